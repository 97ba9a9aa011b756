// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

// Text compared and converted without case, for the ASCII letters only: every other byte, CP1252 and UTF-8
// included, stays as it is and compares exactly. File names, INI names, header fields and commands all
// follow this rule, whatever the locale.
namespace quil {

constexpr char upperAscii(char c) noexcept
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr char lowerAscii(char c) noexcept
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string upperAscii(std::string_view text);
std::string lowerAscii(std::string_view text);

bool equalsNoCase(std::string_view a, std::string_view b) noexcept;
bool startsWithNoCase(std::string_view text, std::string_view prefix) noexcept;
bool endsWithNoCase(std::string_view text, std::string_view suffix) noexcept;
bool containsNoCase(std::string_view text, std::string_view part);

} // namespace quil
