// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace quil {

// The owner program's key under the user's registry, and its sections.
inline constexpr std::string_view kRegistryKey = "Software\\Brackwater Software\\Quillan1999";
// Settings, the per-league team values and the main window's placement.
inline constexpr std::string_view kMainSection = "QuillanMain";

// The full key of a section: kRegistryKey + "\" + section.
inline std::string registrySection(std::string_view section)
{
    std::string key(kRegistryKey);
    key.push_back('\\');
    key.append(section);
    return key;
}

} // namespace quil
