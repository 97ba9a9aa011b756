// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>

namespace quil {

// Whether a regular file is held by another program now: a program runs from it (opening it for
// writing fails with ETXTBSY) or another process holds an advisory lock on it. A missing file, a
// folder, a symbolic link and any other error count as not in use. Nothing is written.
bool fileInUse(const std::filesystem::path& path);

// Test hook: the path counts as in use while this lives.
class ScopedFileInUse
{
public:
    explicit ScopedFileInUse(std::filesystem::path path);
    ~ScopedFileInUse();
    ScopedFileInUse(const ScopedFileInUse&) = delete;
    ScopedFileInUse& operator=(const ScopedFileInUse&) = delete;

private:
    std::filesystem::path m_path;
};

} // namespace quil
