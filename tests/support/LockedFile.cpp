// SPDX-License-Identifier: MIT
#include "tests/support/LockedFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <stdexcept>

namespace quil::test {

LockedFile::LockedFile(const std::filesystem::path& file) : m_fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC))
{
    // A lock belongs to this open file, so a second open of the file, even in this process, finds it taken.
    if (m_fd < 0 || ::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        throw std::runtime_error("cannot lock " + file.string());
    }
}

LockedFile::~LockedFile()
{
    release();
}

void LockedFile::release()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

} // namespace quil::test
