// SPDX-License-Identifier: MIT
#pragma once

// One scratch folder per fuzzing process, removed at exit. It lies in memory (/dev/shm) where the system
// has that, so that the product's atomic writes do not wait for the disk on every input.

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace quil::fuzz {

struct ScratchFolder
{
    std::filesystem::path root;

    explicit ScratchFolder(const char* prefix)
    {
        std::error_code ec;
        const std::filesystem::path memory = "/dev/shm";
        const std::filesystem::path parent =
            std::filesystem::is_directory(memory, ec) ? memory : std::filesystem::temp_directory_path();
        std::string pattern = (parent / (std::string(prefix) + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            __builtin_trap();
        }
        root = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
};

} // namespace quil::fuzz
