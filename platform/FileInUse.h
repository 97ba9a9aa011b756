// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>

namespace quil {

// Whether a regular file is held by another program now: a program runs from it (opening it for
// writing fails with ETXTBSY) or another process holds an advisory lock on it. A missing file, a
// folder, a symbolic link and any other error count as not in use. Nothing is written.
bool fileInUse(const std::filesystem::path& path);

} // namespace quil
