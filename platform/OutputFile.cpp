// SPDX-License-Identifier: MIT
#include "platform/OutputFile.h"

#include "core/Error.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace quil {
namespace {

// Writes files through an owned descriptor, keeping its own record of position and size, and puts
// a finished temporary file in place by a rename. `write` asks the quotas how much growth they
// allow, places the bytes with pwrite at the recorded position and lets `advance` update the
// record. `commit` flushes, closes, renames and then syncs the folder; until it succeeds, the
// destructor removes the temporary file through `discard`. Live quotas register themselves in one
// process-wide list, which `holding` searches by folder.
std::string errnoText()
{
    return std::strerror(errno);
}

// Flushes the folder's own entries, so that a rename in it lasts through a crash. Failures are
// passed over, since the rename has already happened by then.
void syncFolder(const fs::path& folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Works from the text and the current folder, so links stay unresolved and the file need not
// exist: /a/./b/../c becomes /a/c.
fs::path absoluteNormal(const fs::path& p)
{
    std::error_code ec;
    fs::path abs = fs::absolute(p, ec);
    return (ec ? p : abs).lexically_normal();
}

// `path` lies in `folder` or below it (both absolute and normal).
bool isWithin(const fs::path& path, const fs::path& folder)
{
    // Whole elements are compared, not text, so the folder /data/a does not hold /data/ab/x: "ab"
    // differs from "a".
    auto f = folder.begin();
    auto p = path.begin();
    for (; f != folder.end(); ++f, ++p) {
        if (f->empty()) {
            continue; // a trailing separator
        }
        if (p == path.end() || *p != *f) {
            return false;
        }
    }
    return true;
}

// Live quotas in order of construction, which settles ties in `holding`. The list is built on
// first use, whatever the order of static initialization.
std::vector<ScopedWriteQuota*>& quotas()
{
    static std::vector<ScopedWriteQuota*> list;
    return list;
}

} // namespace

OutputFile::OutputFile(int fd, fs::path path, fs::path target, bool temporary, std::uint64_t size)
    : m_fd(fd), m_path(std::move(path)), m_target(std::move(target)), m_temporary(temporary), m_size(size)
{
}

OutputFile OutputFile::createNew(const fs::path& path, fs::perms perms)
{
    // The umask cuts the mode given to open, so fchmod applies the bits again: under a umask of
    // 077, 0644 would otherwise end as 0600.
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(perms));
    if (fd < 0) {
        raise(ErrorCode::Io, "cannot create " + path.string() + ": " + errnoText());
    }
    ::fchmod(fd, static_cast<mode_t>(perms));
    return OutputFile(fd, path, {}, false);
}

OutputFile OutputFile::openForUpdate(const fs::path& path)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        raise(ErrorCode::Io, "cannot open " + path.string() + ": " + errnoText());
    }
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        raise(ErrorCode::Io, "cannot open " + path.string() + ": not a regular file");
    }
    // The position starts at 0 and the size at the file's present length, so writing over old
    // bytes counts as no growth.
    return OutputFile(fd, path, {}, false, static_cast<std::uint64_t>(st.st_size));
}

OutputFile OutputFile::temporaryBeside(const fs::path& target, std::string_view prefix, fs::perms perms)
{
    // Sharing the target's folder keeps the later rename within one file system, where it can
    // replace the target in one step.
    const fs::path folder = target.parent_path();
    std::string pattern = (folder / (std::string(prefix) + "XXXXXX")).string();
    // mkostemp writes the characters it picks over the X's, so it needs a writable, terminated
    // copy; that buffer then holds the real name.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // mkstemp creates the file exclusively (never through a link).
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        raise(ErrorCode::Io,
              "cannot create a file in " + (folder.empty() ? std::string(".") : folder.string()) + ": " + errnoText());
    }
    ::fchmod(fd, static_cast<mode_t>(perms));
    return OutputFile(fd, fs::path(name.data()), target, true);
}

// Clearing the source's temporary flag matters as much as taking its descriptor: its destructor
// would otherwise unlink the file now owned here.
OutputFile::OutputFile(OutputFile&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_path(std::move(other.m_path)), m_target(std::move(other.m_target)),
      m_temporary(std::exchange(other.m_temporary, false)), m_position(std::exchange(other.m_position, 0)),
      m_size(std::exchange(other.m_size, 0))
{
}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept
{
    if (this != &other) {
        // `discard` needs the old path and descriptor, so it runs before the fields are replaced.
        // For a file that is not temporary it does nothing, and the close below does the work.
        discard();
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        m_fd = std::exchange(other.m_fd, -1);
        m_path = std::move(other.m_path);
        m_target = std::move(other.m_target);
        m_temporary = std::exchange(other.m_temporary, false);
        m_position = std::exchange(other.m_position, 0);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

OutputFile::~OutputFile()
{
    discard();
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

std::size_t OutputFile::write(ByteView data)
{
    if (m_fd < 0) {
        raise(ErrorCode::Io, "cannot write " + m_path.string() + ": the file is closed");
    }
    // Only bytes that make the file longer take room on the disk.
    const std::uint64_t end = m_position + data.size();
    // With size 100, position 90 and 30 bytes, end is 120 and growth 20. If 5 are granted, allowed
    // is 30 - (20 - 5) = 15: ten old bytes overwritten and five new ones. From position 150, past
    // the end, growth is the 30 bytes themselves; the gap is not counted.
    const std::uint64_t growth = end > m_size ? end - std::max(m_size, m_position) : 0;
    const std::uint64_t grantedGrowth = ScopedWriteQuota::take(m_path, growth);
    const std::size_t allowed = data.size() - static_cast<std::size_t>(growth - grantedGrowth);
    std::size_t done = 0;
    while (done < allowed) {
        const ssize_t n = ::pwrite(m_fd, data.data() + done, allowed - done, static_cast<off_t>(m_position + done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == ENOSPC || errno == EDQUOT)) {
            break;
        }
        if (n <= 0) {
            // The text is taken before the calls below can change errno. Bytes already placed are
            // still recorded, so position and size hold true after the throw.
            const std::string why = n < 0 ? errnoText() : std::string("nothing written");
            ScopedWriteQuota::giveBack(m_path, std::min<std::uint64_t>(grantedGrowth, allowed - done));
            advance(done);
            raise(ErrorCode::Io, "cannot write " + m_path.string() + ": " + why);
        }
        done += static_cast<std::size_t>(n);
    }
    // New bytes lie at the end of the data, so they are the first to go missing. With 5 granted,
    // 15 allowed and 8 done, 7 are left and min(5, 7) returns all 5; the minimum keeps overwritten
    // bytes from being credited.
    ScopedWriteQuota::giveBack(m_path, std::min<std::uint64_t>(grantedGrowth, allowed - done));
    advance(done);
    return done;
}

void OutputFile::advance(std::size_t written) noexcept
{
    m_position += written;
    // Overwriting inside the file leaves the size alone; it rises when the position passes the old
    // end.
    m_size = std::max(m_size, m_position);
}

void OutputFile::seek(std::uint64_t position)
{
    // off_t is signed, so a larger position would turn negative in pwrite. Nothing else is
    // checked: a seek past the end is allowed and touches the record alone.
    if (position > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) {
        raise(ErrorCode::Io, "cannot seek in " + m_path.string() + ": " + std::strerror(EINVAL));
    }
    m_position = position;
}

std::uint64_t OutputFile::position() const noexcept
{
    return m_position;
}

std::uint64_t OutputFile::size() const noexcept
{
    return m_size;
}

// The position stays where it was, so after a cut below it the next write leaves a gap that reads
// as zeros.
void OutputFile::truncate(std::uint64_t size)
{
    if (::ftruncate(m_fd, static_cast<off_t>(size)) != 0) {
        raise(ErrorCode::Io, "cannot truncate " + m_path.string() + ": " + errnoText());
    }
    m_size = size;
}

bool OutputFile::setLastWriteTime(std::int64_t unixSeconds)
{
    struct timespec times[2];
    times[0].tv_sec = 0;
    // UTIME_OMIT leaves the access time as it is; the seconds beside it are then ignored.
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(unixSeconds);
    times[1].tv_nsec = 0;
    return m_fd >= 0 && ::futimens(m_fd, times) == 0;
}

void OutputFile::setPermissions(fs::perms perms)
{
    ::fchmod(m_fd, static_cast<mode_t>(perms));
}

void OutputFile::sync()
{
    if (m_fd < 0 || ::fsync(m_fd) != 0) {
        raise(ErrorCode::Io, "cannot write " + m_path.string() + ": " + errnoText());
    }
}

void OutputFile::close()
{
    if (m_fd >= 0) {
        // The field becomes -1 before the result is known, so a failed close is not repeated by
        // the destructor on a number that may by then belong to another file.
        if (::close(std::exchange(m_fd, -1)) != 0) {
            raise(ErrorCode::Io, "cannot write " + m_path.string() + ": " + errnoText());
        }
    }
}

fs::path OutputFile::commit(const fs::path& target)
{
    if (!m_temporary) {
        raise(ErrorCode::Io, m_path.string() + " is not waiting to replace a file");
    }
    const fs::path dest = target.empty() ? m_target : target;
    try {
        // `sync` raises on a closed file, so a temporary one closed earlier goes straight to the
        // rename. Flushing first keeps a crash from leaving the target's name on unwritten data.
        if (m_fd >= 0) {
            sync();
            close();
        }
    } catch (...) {
        discard();
        throw;
    }
    // rename() replaces a symbolic link itself and refuses to replace a folder.
    if (::rename(m_path.c_str(), dest.c_str()) != 0) {
        // Saved first, because the close and unlink in `discard` can change errno.
        const std::string why = errnoText();
        discard();
        raise(ErrorCode::Io, "cannot replace " + dest.string() + ": " + why);
    }
    // From here the old name is no longer this object's, and the destructor must not unlink it.
    m_temporary = false;
    syncFolder(dest.parent_path());
    return dest;
}

// Clears the flag at the end, so repeated calls do nothing; `commit`'s error paths and the
// destructor can both come here.
void OutputFile::discard() noexcept
{
    if (!m_temporary) {
        return;
    }
    if (m_fd >= 0) {
        ::close(std::exchange(m_fd, -1));
    }
    ::unlink(m_path.c_str());
    m_temporary = false;
}

fs::perms permissionsOrDefault(const fs::path& path, fs::perms fallback)
{
    struct stat st
    {
    };
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        // The mask drops the file type and keeps the permission, set-id and sticky bits: 0100644
        // becomes 0644.
        return static_cast<fs::perms>(st.st_mode & 07777);
    }
    return fallback;
}

ScopedWriteQuota::ScopedWriteQuota(const fs::path& folder, std::uint64_t bytes)
    : m_folder(absoluteNormal(folder)), m_allowance(bytes), m_remaining(bytes)
{
    // The list holds this object's address, so the object has to stay in place until its
    // destructor takes it out.
    quotas().push_back(this);
}

ScopedWriteQuota::~ScopedWriteQuota()
{
    std::erase(quotas(), this);
}

void ScopedWriteQuota::reset()
{
    m_remaining = m_allowance;
}

void ScopedWriteQuota::set(std::uint64_t bytes)
{
    m_allowance = bytes;
    m_remaining = bytes;
}

std::uint64_t ScopedWriteQuota::remaining() const
{
    return m_remaining;
}

ScopedWriteQuota* ScopedWriteQuota::holding(const fs::path& file)
{
    if (quotas().empty()) {
        return nullptr;
    }
    const fs::path path = absoluteNormal(file);
    ScopedWriteQuota* best = nullptr;
    for (ScopedWriteQuota* quota : quotas()) {
        // The folders that pass all hold the same path, so the longest text is the deepest folder.
        // On equal lengths `>=` lets the quota made later win.
        if (isWithin(path, quota->m_folder) &&
            (best == nullptr || quota->m_folder.native().size() >= best->m_folder.native().size())) {
            best = quota;
        }
    }
    return best;
}

std::uint64_t ScopedWriteQuota::take(const fs::path& file, std::uint64_t wanted)
{
    ScopedWriteQuota* quota = holding(file);
    if (quota == nullptr) {
        return wanted;
    }
    const std::uint64_t granted = std::min(wanted, quota->m_remaining);
    quota->m_remaining -= granted;
    return granted;
}

// Looks the quota up afresh, so the balance comes out right while the same quota still holds the
// file as when `take` charged it.
void ScopedWriteQuota::giveBack(const fs::path& file, std::uint64_t bytes)
{
    if (bytes == 0) {
        return;
    }
    if (ScopedWriteQuota* quota = holding(file)) {
        quota->m_remaining += bytes;
    }
}

} // namespace quil
