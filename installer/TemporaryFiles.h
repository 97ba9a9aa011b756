// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace quil {

// The native file a registry value names when it is one the installer made for itself: a regular file
// (not a symbolic link) directly in the installer's temporary folder, with `extension` (".1", ".bat";
// compared without regard to case; empty: any). Values naming anything else are never acted on.
std::optional<std::filesystem::path> installerTemporaryFile(std::string_view windowsPath, std::string_view extension);

} // namespace quil
