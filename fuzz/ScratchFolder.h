// SPDX-License-Identifier: MIT
#pragma once

// One scratch folder per fuzzing process under the system's temporary folder, removed at exit.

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
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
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
