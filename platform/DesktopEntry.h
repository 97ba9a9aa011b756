// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quil {

// The Exec value of a desktop entry for argv: each argument in double quotes, with '"', '`', '$' and
// '\' preceded by a backslash and '%' written "%%". (writeDesktopEntry then applies the string escapes.)
std::string desktopExec(const std::vector<std::string>& argv);

// A string value with the desktop-entry escapes: "\\" for a backslash, "\n", "\t", "\r", and "\s" for
// a leading blank.
std::string escapeDesktopValue(const std::string& value);

// A string value with those escapes undone (any other escaped character stands for itself).
std::string unescapeDesktopValue(std::string_view value);

// Writes a "[Desktop Entry]" group with the keys in the order given (UTF-8, LF), atomically.
// Throws QuilError(Io) when it cannot be written.
void writeDesktopEntry(const std::filesystem::path& file, const std::vector<std::pair<std::string, std::string>>& keys,
                       std::filesystem::perms mode = std::filesystem::perms::owner_read |
                                                     std::filesystem::perms::owner_write |
                                                     std::filesystem::perms::group_read |
                                                     std::filesystem::perms::others_read);

} // namespace quil
