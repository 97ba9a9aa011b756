// SPDX-License-Identifier: MIT
#include "platform/SafeExtract.h"

#include "core/Error.h"
#include "platform/ZipArchive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace quil {
namespace {

std::string errnoText()
{
    return std::strerror(errno);
}

// Writes all of `data`, retrying short writes.
bool writeAll(int fd, ByteView data)
{
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Makes the rename itself durable.
void syncFolder(const fs::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

std::optional<std::string> safeBaseName(std::string_view entryName)
{
    const std::size_t slash = entryName.find_last_of("/\\");
    const std::string_view base = slash == std::string_view::npos ? entryName : entryName.substr(slash + 1);
    if (base.empty() || base == "." || base == "..") {
        return std::nullopt;
    }
    for (char c : base) {
        const auto u = static_cast<unsigned char>(c);
        if (c == ':' || u < 0x20 || u == 0x7F) {
            return std::nullopt;
        }
    }
    return std::string(base);
}

bool isPlainFileEntry(const ZipReader& zip, std::size_t index)
{
    const ZipEntryInfo info = zip.entryInfo(index);
    return !info.directory && !info.symlink;
}

StagedEntry::StagedEntry(fs::path folder, std::string baseName, fs::path temp, std::uint64_t size)
    : m_folder(std::move(folder)), m_baseName(std::move(baseName)), m_temp(std::move(temp)), m_size(size)
{
}

StagedEntry::StagedEntry(StagedEntry&& other) noexcept
    : m_folder(std::move(other.m_folder)), m_baseName(std::move(other.m_baseName)),
      m_temp(std::exchange(other.m_temp, fs::path())), m_size(other.m_size)
{
}

StagedEntry& StagedEntry::operator=(StagedEntry&& other) noexcept
{
    if (this != &other) {
        discard();
        m_folder = std::move(other.m_folder);
        m_baseName = std::move(other.m_baseName);
        m_temp = std::exchange(other.m_temp, fs::path());
        m_size = other.m_size;
    }
    return *this;
}

StagedEntry::~StagedEntry()
{
    discard();
}

void StagedEntry::discard() noexcept
{
    if (!m_temp.empty()) {
        ::unlink(m_temp.c_str());
        m_temp.clear();
    }
}

fs::path StagedEntry::targetPath() const
{
    const fs::path exact = m_folder / m_baseName;
    std::error_code ec;
    if (fs::exists(fs::symlink_status(exact, ec))) {
        return exact;
    }
    for (fs::directory_iterator it(m_folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (equalsNoCase(it->path().filename().string(), m_baseName) && it->path() != m_temp) {
            return it->path();
        }
    }
    return exact;
}

fs::path StagedEntry::commit()
{
    require(!m_temp.empty(), ErrorCode::Io, m_baseName + " is no longer staged");
    const fs::path target = targetPath();
    // rename() replaces a symbolic link itself and refuses to replace a folder.
    if (::rename(m_temp.c_str(), target.c_str()) != 0) {
        const std::string why = errnoText();
        discard();
        raise(ErrorCode::Io, "cannot replace " + target.string() + ": " + why);
    }
    m_temp.clear();
    syncFolder(m_folder);
    return target;
}

StagedEntry stageEntry(const ZipReader& zip, std::size_t index, const fs::path& folder, std::uint64_t cap)
{
    const ZipEntryInfo info = zip.entryInfo(index);
    const std::optional<std::string> base = safeBaseName(info.name);
    require(base.has_value(), ErrorCode::BadValue, "archive entry name \"" + info.name + "\" names no file");
    require(!info.directory && !info.symlink, ErrorCode::BadValue, "archive entry " + info.name + " is no plain file");

    // mkstemp creates the file exclusively (never through a link); its name ends in six random characters.
    std::string pattern = (folder / ".quil-extract-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    require(fd >= 0, ErrorCode::Io, "cannot create a file in " + folder.string() + ": " + errnoText());
    StagedEntry staged(folder, *base, fs::path(name.data()), 0);
    ::fchmod(fd, S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH);

    std::uint64_t size = 0;
    try {
        zip.streamAt(index, cap, [&](ByteView chunk) {
            if (!writeAll(fd, chunk)) {
                raise(ErrorCode::Io, "cannot write " + staged.tempPath().string() + ": " + errnoText());
            }
            size += chunk.size();
        });
    } catch (...) {
        ::close(fd);
        throw; // the staged entry removes its file
    }
    const bool synced = ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    require(synced && closed, ErrorCode::Io, "cannot write " + staged.tempPath().string() + ": " + errnoText());
    // A directory that misstates an entry's size is a damaged archive, even when the bytes check out.
    require(size == info.size, ErrorCode::Corrupt,
            "the entry holds " + std::to_string(size) + " bytes, the archive says " + std::to_string(info.size));
    staged.m_size = size;
    return staged;
}

fs::path extractEntrySafely(const ZipReader& zip, std::size_t index, const fs::path& folder, std::uint64_t cap)
{
    StagedEntry staged = stageEntry(zip, index, folder, cap);
    return staged.commit();
}

} // namespace quil
