// SPDX-License-Identifier: MIT
#include "platform/FileInUse.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace fs = std::filesystem;

namespace quil {
namespace {

std::vector<fs::path>& heldPaths()
{
    static std::vector<fs::path> paths;
    return paths;
}

fs::path normal(const fs::path& p)
{
    std::error_code ec;
    const fs::path abs = fs::absolute(p, ec);
    return (ec ? p : abs).lexically_normal();
}

} // namespace

bool fileInUse(const fs::path& path)
{
    const fs::path n = normal(path);
    if (std::find(heldPaths().begin(), heldPaths().end(), n) != heldPaths().end()) {
        return true;
    }
    struct stat st
    {
    };
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return false;
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return errno == ETXTBSY;
    }
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd); // releases a lock we took
    return locked;
}

ScopedFileInUse::ScopedFileInUse(fs::path path) : m_path(normal(path))
{
    heldPaths().push_back(m_path);
}

ScopedFileInUse::~ScopedFileInUse()
{
    const auto it = std::find(heldPaths().begin(), heldPaths().end(), m_path);
    if (it != heldPaths().end()) {
        heldPaths().erase(it);
    }
}

} // namespace quil
