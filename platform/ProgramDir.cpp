// SPDX-License-Identifier: MIT
#include "platform/ProgramDir.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace quil {

// Locates the program's data folder from an environment override, else from the executable that
// Linux exposes as /proc/self/exe, else from the current directory.
fs::path runningExecutable()
{
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self;
}

std::string programDir()
{
    fs::path dir;
    std::error_code ec;
    if (const char* env = std::getenv("QUIL99_PROGRAM_DIR"); env != nullptr && *env != '\0') {
        dir = fs::absolute(env, ec);
        if (ec) {
            dir = env;
        }
    } else {
        dir = runningExecutable().parent_path();
        if (ec || dir.empty()) {
            dir = fs::current_path(ec);
        }
    }
    std::string out = dir.string();
    // Callers can append a file name directly; the root folder keeps its single slash.
    if (out.empty() || out.back() != '/') {
        out.push_back('/');
    }
    return out;
}

} // namespace quil
