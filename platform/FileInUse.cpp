// SPDX-License-Identifier: MIT
#include "platform/FileInUse.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace fs = std::filesystem;

namespace quil {

// Probes a regular file by opening it for writing and trying an exclusive flock; O_NONBLOCK and
// LOCK_NB keep both steps from waiting, and only ETXTBSY or EWOULDBLOCK counts as in use.
bool fileInUse(const fs::path& path)
{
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

} // namespace quil
