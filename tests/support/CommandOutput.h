// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace quil::test {

// Runs a shell command of the test (an independent checker such as /usr/bin/python3) and returns what
// it printed on standard output; `exitStatus`, when given, receives its exit status.
std::string commandOutput(const std::string& command, int* exitStatus = nullptr);

} // namespace quil::test
