// SPDX-License-Identifier: MIT
#include "platform/FileSystem.h"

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

fs::path findFileNoCase(const fs::path& folder, std::string_view name)
{
    const fs::path exact = folder / std::string(name);
    std::error_code ec;
    if (fs::exists(exact, ec)) {
        return exact;
    }
    std::string best;
    bool found = false;
    forEachEntryName(folder, [&](std::string_view entryName) {
        if (equalsNoCase(entryName, name) && (!found || entryName < best)) {
            best = entryName;
            found = true;
        }
    });
    return found ? folder / best : exact;
}

std::vector<fs::path> findAllFilesNoCase(const fs::path& folder, std::string_view name)
{
    std::vector<std::string> names;
    forEachEntryName(folder, [&](std::string_view entryName) {
        if (equalsNoCase(entryName, name)) {
            names.emplace_back(entryName);
        }
    });
    std::sort(names.begin(), names.end());
    std::vector<fs::path> out;
    out.reserve(names.size());
    for (const std::string& n : names) {
        out.push_back(folder / n);
    }
    return out;
}

bool fileExistsNoCase(const fs::path& folder, std::string_view name)
{
    std::error_code ec;
    return fs::is_regular_file(findFileNoCase(folder, name), ec);
}

namespace {

int g_stepsBeforeFailure = -1; // below zero: no fault injected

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

// Reads up to `limit` bytes from `fd` straight into the result, sized for the `expected` bytes the file
// had when opened (and one more, to see a file that grew); a longer file is read on in growing steps.
Bytes readUpTo(int fd, const fs::path& path, std::uint64_t limit, std::uint64_t expected)
{
    constexpr std::uint64_t kStep = 64 * 1024;
    Bytes out(static_cast<std::size_t>(std::min(limit, std::min(expected, UINT64_MAX - 1) + 1)));
    std::size_t filled = 0;
    while (filled < limit) {
        if (filled == out.size()) {
            const std::uint64_t grown = std::max<std::uint64_t>(kStep, out.size() * std::uint64_t{2});
            out.resize(static_cast<std::size_t>(std::min(limit, grown)));
        }
        const ssize_t n = ::read(fd, out.data() + filled, out.size() - filled);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        require(n >= 0, ErrorCode::Io, "cannot read " + path.string() + ": " + std::strerror(errno));
        if (n == 0) {
            break;
        }
        filled += static_cast<std::size_t>(n);
    }
    out.resize(filled);
    return out;
}

} // namespace

Bytes readFile(const fs::path& path, std::uint64_t cap)
{
    std::uint64_t size = 0;
    const Descriptor fd(openRegularFile(path, size));
    const auto tooLarge = [&] { return path.string() + " is larger than " + std::to_string(cap) + " bytes"; };
    if (size > cap) {
        raise(ErrorCode::TooLarge, tooLarge());
    }
    // One byte past the cap tells a file that grew since it was looked at.
    Bytes out = readUpTo(fd.get(), path, cap == UINT64_MAX ? cap : cap + 1, size);
    if (out.size() > cap) {
        raise(ErrorCode::TooLarge, tooLarge());
    }
    return out;
}

Bytes readFilePrefix(const fs::path& path, std::uint64_t limit)
{
    std::uint64_t size = 0;
    const Descriptor fd(openRegularFile(path, size));
    return readUpTo(fd.get(), path, limit, size);
}

FileFaultInjection::FileFaultInjection(int stepsBeforeFailure)
{
    g_stepsBeforeFailure = stepsBeforeFailure;
}

FileFaultInjection::~FileFaultInjection()
{
    g_stepsBeforeFailure = -1;
}

bool fileWriteStepAllowed()
{
    if (g_stepsBeforeFailure < 0) {
        return true;
    }
    if (g_stepsBeforeFailure == 0) {
        errno = ENOSPC;
        return false;
    }
    --g_stepsBeforeFailure;
    return true;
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
