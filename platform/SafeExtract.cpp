// SPDX-License-Identifier: MIT
#include "platform/SafeExtract.h"

#include "core/AsciiCase.h"
#include "core/Error.h"
#include "platform/ZipArchive.h"

#include "platform/FileSystem.h"
#include "platform/OutputFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace quil {
namespace {

std::string errnoText()
{
    return std::strerror(errno);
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

// mkstemp and mkdtemp fill in a pattern's trailing six X in place.
std::vector<char> pattern(const fs::path& folder, std::string_view prefix)
{
    const std::string text = (folder / (std::string(prefix) + "XXXXXX")).string();
    std::vector<char> out(text.begin(), text.end());
    out.push_back('\0');
    return out;
}

// The folder's entries, looked up by exact name or without regard to case, listed once.
struct FolderIndex
{
    std::unordered_set<std::string> exact;
    std::unordered_map<std::string, std::string> byUpper; // the smallest spelling of each name
    std::size_t nameLimit = 255;
    std::string notWritable; // why the folder takes no new file; empty when it does

    explicit FolderIndex(const fs::path& folder)
    {
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            std::string name = it->path().filename().string();
            auto [slot, added] = byUpper.try_emplace(upperAscii(name), name);
            if (!added && name < slot->second) {
                slot->second = name;
            }
            exact.insert(std::move(name));
        }
        nameLimit = fileNameLimit(folder);
        if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
            notWritable = errnoText();
        }
    }

    fs::path target(const fs::path& folder, const std::string& base) const
    {
        if (exact.contains(base)) {
            return folder / base;
        }
        const auto it = byUpper.find(upperAscii(base));
        return folder / (it != byUpper.end() ? it->second : base);
    }
};

// Flushes every staged file to disk: one file-system sync per staging folder, each file's own only where
// that fails.
void flushStaged(std::span<StagedEntry* const> entries)
{
    std::set<fs::path> synced;
    std::set<fs::path> failed;
    for (StagedEntry* e : entries) {
        const fs::path folder = e->tempPath().parent_path();
        if (!synced.contains(folder) && !failed.contains(folder)) {
            const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            const bool ok = fd >= 0 && ::syncfs(fd) == 0;
            if (fd >= 0) {
                ::close(fd);
            }
            (ok ? synced : failed).insert(folder);
        }
        if (failed.contains(folder)) {
            const int fd = ::open(e->tempPath().c_str(), O_RDONLY | O_CLOEXEC);
            const bool ok = fd >= 0 && ::fsync(fd) == 0;
            const std::string why = ok ? std::string() : errnoText(); // before close can change errno
            if (fd >= 0) {
                ::close(fd);
            }
            require(ok, ErrorCode::Io, "cannot write " + e->baseName() + ": " + why);
        }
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

std::size_t fileNameLimit(const fs::path& folder)
{
    errno = 0;
    const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    return limit > 0 ? static_cast<std::size_t>(limit) : static_cast<std::size_t>(NAME_MAX);
}

StagingFolder::StagingFolder(fs::path target, fs::path path, int lock)
    : m_target(std::move(target)), m_path(std::move(path)), m_lock(lock)
{
}

std::shared_ptr<StagingFolder> StagingFolder::create(const fs::path& target)
{
    std::vector<char> name = pattern(target, kStagingPrefix);
    // The reason is read after the call has failed: as an argument beside the call it could be read first.
    if (::mkdtemp(name.data()) == nullptr) {
        raise(ErrorCode::Io, "cannot create a folder in " + target.string() + ": " + errnoText());
    }
    const fs::path path(name.data());
    // The lock tells removeLeftoverStaging that this folder is in use.
    const int lock = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lock < 0 || ::flock(lock, LOCK_EX | LOCK_NB) != 0) {
        const std::string why = errnoText();
        if (lock >= 0) {
            ::close(lock);
        }
        ::rmdir(path.c_str());
        raise(ErrorCode::Io, "cannot lock " + path.string() + ": " + why);
    }
    return std::shared_ptr<StagingFolder>(new StagingFolder(target, path, lock));
}

fs::path StagingFolder::newEntryPath()
{
    return m_path / ("entry-" + std::to_string(++m_entries));
}

StagingFolder::~StagingFolder()
{
    std::error_code ec;
    fs::remove_all(m_path, ec);
    ::close(m_lock);
}

std::size_t removeLeftoverStaging(const fs::path& folder) noexcept
{
    std::size_t removed = 0;
    try {
        std::vector<fs::path> found;
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (name.starts_with(kStagingPrefix) || name.starts_with(kOldTemporaryPrefix)) {
                found.push_back(it->path());
            }
        }
        for (const fs::path& path : found) {
            const fs::file_status st = fs::symlink_status(path, ec);
            if (ec) {
                continue;
            }
            const std::string name = path.filename().string();
            if (name.starts_with(kOldTemporaryPrefix)) {
                // mkstemp's six characters after the prefix; never anything an archive could have named.
                if (fs::is_regular_file(st) && name.size() == kOldTemporaryPrefix.size() + 6 &&
                    ::unlink(path.c_str()) == 0) {
                    ++removed;
                }
                continue;
            }
            if (!fs::is_directory(st)) {
                continue;
            }
            const int lock = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (lock < 0) {
                continue;
            }
            // A folder whose lock is held belongs to an extraction still running.
            if (::flock(lock, LOCK_EX | LOCK_NB) == 0 && fs::remove_all(path, ec) > 0 && !ec) {
                ++removed;
            }
            ::close(lock);
        }
    } catch (...) {
        // Leftovers are only clutter: whatever cannot be removed now is tried again next time.
    }
    return removed;
}

StagedEntry::StagedEntry(std::shared_ptr<StagingFolder> staging, std::string baseName, fs::path temp,
                         std::uint64_t size)
    : m_staging(std::move(staging)), m_baseName(std::move(baseName)), m_temp(std::move(temp)), m_size(size)
{
}

StagedEntry::StagedEntry(StagedEntry&& other) noexcept
    : m_staging(std::move(other.m_staging)), m_baseName(std::move(other.m_baseName)),
      m_temp(std::exchange(other.m_temp, fs::path())), m_size(other.m_size)
{
}

StagedEntry& StagedEntry::operator=(StagedEntry&& other) noexcept
{
    if (this != &other) {
        discard();
        m_staging = std::move(other.m_staging);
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

const fs::path& StagedEntry::folder() const noexcept
{
    static const fs::path none;
    return m_staging ? m_staging->target() : none;
}

fs::path StagedEntry::targetPath() const
{
    return FolderIndex(folder()).target(folder(), m_baseName);
}

fs::path StagedEntry::commit(FileWriteSteps& steps)
{
    StagedEntry* self = this;
    return commitStaged(std::span<StagedEntry* const>(&self, 1), steps).front();
}

std::vector<fs::path> commitStaged(std::span<StagedEntry* const> entries, FileWriteSteps& steps)
{
    // Whatever happens, every entry is done with at the end: its temporary file removed or in place.
    struct Finish
    {
        std::span<StagedEntry* const> entries;
        ~Finish()
        {
            for (StagedEntry* e : entries) {
                e->discard();
                e->m_staging.reset();
            }
        }
    } finish{entries};

    std::map<fs::path, FolderIndex> indexes;
    std::vector<fs::path> targets;
    targets.reserve(entries.size());
    for (StagedEntry* e : entries) {
        require(!e->m_temp.empty(), ErrorCode::Io, e->m_baseName + " is no longer staged");
        const fs::path& folder = e->folder();
        auto it = indexes.find(folder);
        if (it == indexes.end()) {
            it = indexes.emplace(folder, FolderIndex(folder)).first;
        }
        const FolderIndex& index = it->second;
        require(e->m_baseName.size() <= index.nameLimit, ErrorCode::Io,
                e->m_baseName + ": the name is longer than " + std::to_string(index.nameLimit) + " bytes");
        require(index.notWritable.empty(), ErrorCode::Io,
                e->m_baseName + ": cannot write in " + folder.string() + ": " + index.notWritable);
        fs::path target = index.target(folder, e->m_baseName);
        struct stat st
        {
        };
        if (::lstat(target.c_str(), &st) == 0) {
            // rename() would replace a link itself, never its target; anything else but a file stays.
            require(S_ISREG(st.st_mode) || S_ISLNK(st.st_mode), ErrorCode::Io,
                    e->m_baseName + ": cannot replace " + target.string() + ": " +
                        (S_ISDIR(st.st_mode) ? "a folder is in the way" : "it is not a file"));
        }
        targets.push_back(std::move(target));
    }
    flushStaged(entries);

    // What each step did, so that it can be undone.
    struct Done
    {
        fs::path target;
        fs::path saved; // the file replaced, kept in the staging folder; empty when there was none
    };
    std::vector<Done> done;
    done.reserve(entries.size());
    try {
        for (std::size_t k = 0; k < entries.size(); ++k) {
            StagedEntry& e = *entries[k];
            const fs::path& target = targets[k];
            Done step{target, {}};
            struct stat st
            {
            };
            if (::lstat(target.c_str(), &st) == 0) {
                step.saved = e.m_staging->path() / ("replaced-" + std::to_string(k));
                // A link keeps the old file in place until the rename; where links fail, it moves aside.
                const bool linked = steps.link(target.c_str(), step.saved.c_str()) == 0;
                if (!linked && steps.rename(target.c_str(), step.saved.c_str()) != 0) {
                    raise(ErrorCode::Io, e.m_baseName + ": cannot keep " + target.string() + ": " + errnoText());
                }
            }
            if (steps.rename(e.m_temp.c_str(), target.c_str()) != 0) {
                const std::string why = errnoText();
                if (!step.saved.empty()) {
                    ::rename(step.saved.c_str(), target.c_str()); // it may have moved aside
                }
                raise(ErrorCode::Io, e.m_baseName + ": cannot replace " + target.string() + ": " + why);
            }
            e.m_temp.clear();
            done.push_back(std::move(step));
        }
    } catch (...) {
        for (auto it = done.rbegin(); it != done.rend(); ++it) {
            if (it->saved.empty()) {
                ::unlink(it->target.c_str());
            } else {
                ::rename(it->saved.c_str(), it->target.c_str());
            }
        }
        for (const auto& [folder, index] : indexes) {
            syncFolder(folder);
        }
        throw;
    }
    for (const auto& [folder, index] : indexes) {
        syncFolder(folder);
    }
    return targets;
}

StagedEntry stageEntry(const ZipReader& zip, std::size_t index, std::shared_ptr<StagingFolder> staging,
                       std::uint64_t cap)
{
    const ZipEntryInfo info = zip.entryInfo(index);
    const std::optional<std::string> base = safeBaseName(info.name);
    require(base.has_value(), ErrorCode::BadValue, "archive entry name \"" + info.name + "\" names no file");
    require(!info.directory && !info.symlink, ErrorCode::BadValue, "archive entry " + info.name + " is no plain file");
    const std::size_t limit = fileNameLimit(staging->target());
    require(base->size() <= limit, ErrorCode::BadValue,
            "the name is longer than the file system takes (" + std::to_string(limit) + " bytes)");

    // Created exclusively in the staging folder, never through a link; on any failure below the staged entry
    // removes it.
    OutputFile file = OutputFile::createNew(staging->newEntryPath());
    StagedEntry staged(std::move(staging), *base, file.path(), 0);
    std::uint64_t size = 0;
    zip.streamAt(index, cap, [&](ByteView chunk) {
        require(file.write(chunk) == chunk.size(), ErrorCode::Io,
                "cannot write " + staged.tempPath().string() + ": the disk is full");
        size += chunk.size();
    });
    // The commit flushes the staged files to disk in one batch.
    file.close();
    // A directory that misstates an entry's size is a damaged archive, even when the bytes check out.
    require(size == info.size, ErrorCode::Corrupt,
            "the entry holds " + std::to_string(size) + " bytes, the archive says " + std::to_string(info.size));
    staged.m_size = size;
    return staged;
}

StagedEntry stageEntry(const ZipReader& zip, std::size_t index, const fs::path& folder, std::uint64_t cap)
{
    return stageEntry(zip, index, StagingFolder::create(folder), cap);
}

fs::path extractEntrySafely(const ZipReader& zip, std::size_t index, const fs::path& folder, std::uint64_t cap)
{
    StagedEntry staged = stageEntry(zip, index, folder, cap);
    return staged.commit();
}

} // namespace quil
