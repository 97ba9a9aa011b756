// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace quil::test {

// Runs a shell command of the test (an independent checker such as /usr/bin/python3) and returns what
// it printed on standard output; `exitStatus`, when given, receives its exit status.
std::string commandOutput(const std::string& command, int* exitStatus = nullptr);

// A path quoted for the shell (single quotes).
std::string shellQuoted(const std::filesystem::path& path);
// "key=value" lines (an independent checker's flat output) as a map.
std::map<std::string, std::string> flatLines(const std::string& text);
// A file's bytes as text; empty when it cannot be read.
std::string readTextFile(const std::filesystem::path& file);

} // namespace quil::test
