// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <string>

namespace quil {

// The folder of the program's data files, with a trailing separator: $QUIL99_PROGRAM_DIR when that is
// set, else the folder of the running executable.
std::string programDir();

// The running executable's file; empty when the system cannot tell.
std::filesystem::path runningExecutable();

} // namespace quil
