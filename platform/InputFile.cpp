// SPDX-License-Identifier: MIT
#include "platform/InputFile.h"

#include "core/Error.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace quil {

// Opens a regular file and serves positioned reads from a descriptor that the object owns alone.
// `open` records the size once; `read` checks its range against that figure and then relies on
// `readAt`, which loops over pread. No call moves a file position, so reads may come in any order.
// A move hands the descriptor on and leaves -1, which the destructor skips.
std::optional<InputFile> InputFile::open(const std::filesystem::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    return InputFile(fd, static_cast<std::uint64_t>(st.st_size));
}

InputFile::InputFile(InputFile&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_size(std::exchange(other.m_size, 0))
{
}

InputFile& InputFile::operator=(InputFile&& other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        m_fd = std::exchange(other.m_fd, -1);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

InputFile::~InputFile()
{
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

std::size_t InputFile::readAt(std::uint64_t offset, std::span<std::byte> buffer) const
{
    std::size_t done = 0;
    while (done < buffer.size()) {
        const ssize_t got =
            ::pread(m_fd, buffer.data() + done, buffer.size() - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        require(got >= 0, ErrorCode::Io, std::string("cannot read: ") + std::strerror(errno));
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return done;
}

std::optional<Bytes> InputFile::read(std::uint64_t offset, std::uint64_t n) const
{
    // With the offset tested first, the subtraction cannot wrap, as offset + n could. With size
    // 10, offset 8 and n 3, 3 > 2 gives none.
    if (offset > m_size || n > m_size - offset || n > (std::uint64_t{1} << 24)) {
        return std::nullopt;
    }
    Bytes out(static_cast<std::size_t>(n));
    // The size dates from `open`, so a file that has shrunk since then ends up here.
    if (readAt(offset, out) != out.size()) {
        return std::nullopt;
    }
    return out;
}

} // namespace quil
