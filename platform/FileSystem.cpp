// SPDX-License-Identifier: MIT
#include "platform/FileSystem.h"

#include "core/AsciiCase.h"
#include "core/Error.h"
#include "platform/OutputFile.h"
#include "platform/ZipArchive.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <random>

namespace fs = std::filesystem;

namespace quil {

void forEachEntryName(const fs::path& folder, const std::function<void(std::string_view)>& visit)
{
    if (folder.empty()) {
        return;
    }
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), &::closedir);
    if (!dir) {
        return;
    }
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view name(entry->d_name);
        if (name != "." && name != "..") {
            visit(name);
        }
    }
}

FolderNames::FolderNames(fs::path folder) : m_folder(std::move(folder))
{
    forEachEntryName(m_folder, [this](std::string_view entryName) { m_names.emplace_back(entryName); });
    std::sort(m_names.begin(), m_names.end());
}

fs::path FolderNames::find(std::string_view name) const
{
    const auto exact = std::lower_bound(m_names.begin(), m_names.end(), name);
    if (exact != m_names.end() && *exact == name) {
        return m_folder / *exact;
    }
    // Sorted: the first match is the smallest name in byte order.
    for (const std::string& entryName : m_names) {
        if (equalsNoCase(entryName, name)) {
            return m_folder / entryName;
        }
    }
    return m_folder / std::string(name);
}

std::vector<fs::path> FolderNames::findAll(std::string_view name) const
{
    std::vector<fs::path> out;
    for (const std::string& entryName : m_names) {
        if (equalsNoCase(entryName, name)) {
            out.push_back(m_folder / entryName);
        }
    }
    return out;
}

fs::path findFileNoCase(const fs::path& folder, std::string_view name)
{
    const fs::path exact = folder / std::string(name);
    std::error_code ec;
    if (fs::exists(exact, ec)) {
        return exact;
    }
    return FolderNames(folder).find(name);
}

std::vector<fs::path> findAllFilesNoCase(const fs::path& folder, std::string_view name)
{
    return FolderNames(folder).findAll(name);
}

bool fileExistsNoCase(const fs::path& folder, std::string_view name)
{
    std::error_code ec;
    return fs::is_regular_file(findFileNoCase(folder, name), ec);
}

namespace {

// A descriptor closed at the end of its scope.
class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd)
    {
    }
    ~Descriptor()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const
    {
        return m_fd;
    }

private:
    int m_fd;
};

// Opens `path` for reading without blocking and checks that it is a regular file; its size in `size`.
int openRegularFile(const fs::path& path, std::uint64_t& size)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    require(fd >= 0, ErrorCode::Io, "cannot open " + path.string() + ": " + std::strerror(errno));
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        raise(ErrorCode::Io, path.string() + " is not a file");
    }
    size = static_cast<std::uint64_t>(st.st_size);
    return fd;
}

// Reads up to `limit` bytes from `fd` straight into a buffer that `room(n, kept)` makes hold n bytes, the
// first `kept` (those read so far) kept. The buffer is sized for the `expected` bytes the file had when
// opened and one more, to see a file that grew; a longer file is read on in growing steps. Gives the number
// of bytes read.
template <typename Room>
std::size_t readUpTo(int fd, const fs::path& path, std::uint64_t limit, std::uint64_t expected, Room&& room)
{
    constexpr std::uint64_t kStep = 64 * 1024;
    std::size_t size = static_cast<std::size_t>(std::min(limit, std::min(expected, UINT64_MAX - 1) + 1));
    std::byte* data = room(size, 0);
    std::size_t filled = 0;
    while (filled < limit) {
        if (filled == size) {
            const std::uint64_t grown = std::max<std::uint64_t>(kStep, size * std::uint64_t{2});
            size = static_cast<std::size_t>(std::min(limit, grown));
            data = room(size, filled);
        }
        const ssize_t n = ::read(fd, data + filled, size - filled);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        require(n >= 0, ErrorCode::Io, "cannot read " + path.string() + ": " + std::strerror(errno));
        if (n == 0) {
            break;
        }
        filled += static_cast<std::size_t>(n);
    }
    return filled;
}

// A whole regular file of at most `cap` bytes read through `room` as above; the number of bytes read.
template <typename Room> std::size_t readWhole(const fs::path& path, std::uint64_t cap, Room&& room)
{
    std::uint64_t size = 0;
    const Descriptor fd(openRegularFile(path, size));
    const auto tooLarge = [&] { return path.string() + " is larger than " + std::to_string(cap) + " bytes"; };
    if (size > cap) {
        raise(ErrorCode::TooLarge, tooLarge());
    }
    // One byte past the cap tells a file that grew since it was looked at.
    const std::size_t filled = readUpTo(fd.get(), path, cap == UINT64_MAX ? cap : cap + 1, size, room);
    if (filled > cap) {
        raise(ErrorCode::TooLarge, tooLarge());
    }
    return filled;
}

// Room in a byte vector (zero-filled as it grows).
auto roomIn(Bytes& out)
{
    return [&out](std::size_t n, std::size_t) {
        out.resize(n);
        return out.data();
    };
}

} // namespace

Bytes readFile(const fs::path& path, std::uint64_t cap)
{
    Bytes out;
    out.resize(readWhole(path, cap, roomIn(out)));
    return out;
}

std::byte* ReadBuffer::room(std::size_t size, std::size_t keep)
{
    if (size > m_capacity) {
        // Half as much again, so that files of similar sizes read in turn need one allocation.
        const std::size_t capacity = std::max(size, m_capacity + m_capacity / 2);
        auto grown = std::make_unique_for_overwrite<std::byte[]>(capacity);
        if (keep > 0) {
            std::memcpy(grown.get(), m_data.get(), keep);
        }
        m_data = std::move(grown);
        m_capacity = capacity;
    }
    return m_data.get();
}

ByteView readFileInto(const fs::path& path, std::uint64_t cap, ReadBuffer& buffer)
{
    const std::size_t size =
        readWhole(path, cap, [&buffer](std::size_t n, std::size_t kept) { return buffer.room(n, kept); });
    return {buffer.data(), size};
}

Bytes readFilePrefix(const fs::path& path, std::uint64_t limit)
{
    std::uint64_t size = 0;
    const Descriptor fd(openRegularFile(path, size));
    Bytes out;
    out.resize(readUpTo(fd.get(), path, limit, size, roomIn(out)));
    return out;
}

int FileWriteSteps::link(const char* from, const char* to)
{
    return ::link(from, to);
}

int FileWriteSteps::rename(const char* from, const char* to)
{
    return ::rename(from, to);
}

FileWriteSteps& systemWriteSteps()
{
    static FileWriteSteps system;
    return system;
}

namespace {

FileStamp stampOf(const struct stat& st)
{
    const auto ns = [](const timespec& t) { return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; };
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
            static_cast<std::uint64_t>(st.st_size), ns(st.st_mtim), ns(st.st_ctim)};
}

} // namespace

std::optional<FileStamp> fileStamp(const fs::path& path)
{
    struct stat st
    {
    };
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return std::nullopt;
    }
    return stampOf(st);
}

std::optional<FileStamp> folderStamp(const fs::path& path)
{
    struct stat st
    {
    };
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        return std::nullopt;
    }
    return stampOf(st);
}

void writeFileAtomic(const fs::path& path, ByteView data, fs::perms perms, std::optional<FileStamp>* placed)
{
    try {
        // Built by appending: GCC 12 warns (-Wrestrict, a false positive) on `"." + std::string` here.
        std::string prefix = ".";
        prefix += path.filename().string();
        prefix += ".tmp";
        OutputFile out = OutputFile::temporaryBeside(path, prefix, perms);
        if (out.write(data) != data.size()) {
            raise(ErrorCode::Io, "the disk is full");
        }
        // The rename changes only the change time: the same inode, size and modification time after it
        // show that what is in place is what was written here.
        const std::optional<FileStamp> written = placed != nullptr ? fileStamp(out.path()) : std::nullopt;
        out.commit(path);
        if (placed != nullptr) {
            *placed = fileStamp(path);
            const std::optional<FileStamp>& now = *placed;
            if (!written || !now || now->device != written->device || now->inode != written->inode ||
                now->size != written->size || now->modifiedNs != written->modifiedNs) {
                placed->reset();
            }
        }
    } catch (const QuilError& e) {
        // The reason, without the temporary file's name.
        const std::string what = e.what();
        const std::size_t colon = what.rfind(": ");
        raise(ErrorCode::Io,
              "cannot write " + path.string() + ": " + (colon == std::string::npos ? what : what.substr(colon + 2)));
    }
}

std::optional<std::int64_t> lastWriteTime(const fs::path& path)
{
    struct stat st
    {
    };
    if (::stat(path.c_str(), &st) != 0) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(st.st_mtim.tv_sec);
}

} // namespace quil
