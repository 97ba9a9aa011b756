// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace quil::test {

// The path in single quotes for the shell.
std::string quoted(const std::filesystem::path& path);
// "key=value" lines as a map.
std::map<std::string, std::string> flat(const std::string& text);
// A whole file's bytes; empty when it cannot be read.
std::string readText(const std::filesystem::path& file);
// Writes the bytes, making the folders first.
void writeText(const std::filesystem::path& file, const std::string& text);

} // namespace quil::test
