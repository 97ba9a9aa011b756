// SPDX-License-Identifier: MIT
#pragma once

#include "core/Bytes.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quil {

// The path of a file named `name` in `folder`, found without regard to case; the exact name when no
// file matches (so it can be created). When several spellings exist, the exact one wins, else the
// smallest name in byte order, so the choice does not depend on the directory's order.
std::filesystem::path findFileNoCase(const std::filesystem::path& folder, std::string_view name);
// Every entry of `folder` whose name equals `name` without regard to case, sorted by name.
std::vector<std::filesystem::path> findAllFilesNoCase(const std::filesystem::path& folder, std::string_view name);
bool fileExistsNoCase(const std::filesystem::path& folder, std::string_view name);
// The names in a folder, read once for several look-ups without regard to case (as the two above choose);
// a change to the folder after the reading is not seen.
class FolderNames
{
public:
    explicit FolderNames(std::filesystem::path folder);
    std::filesystem::path find(std::string_view name) const;
    std::vector<std::filesystem::path> findAll(std::string_view name) const;

private:
    std::filesystem::path m_folder;
    std::vector<std::string> m_names; // sorted
};
// Calls `visit` with the name of every entry of `folder` ("." and ".." left out), in the directory's
// order; nothing when it cannot be read.
void forEachEntryName(const std::filesystem::path& folder, const std::function<void(std::string_view)>& visit);

// Reads a whole file; throws QuilError(TooLarge) above the cap and QuilError(Io) when it cannot be read
// or is no regular file ("... is not a file": a folder, a FIFO, a device). The file is opened without
// blocking and checked on its descriptor, so a FIFO never holds the program.
Bytes readFile(const std::filesystem::path& path, std::uint64_t cap);
// A buffer for reading files in turn: it grows without zero-filling what a read is about to overwrite, and
// keeps its memory from one file to the next.
class ReadBuffer
{
public:
    // Room for `size` bytes, the first `keep` (at most the room held before) kept; the rest unspecified.
    std::byte* room(std::size_t size, std::size_t keep);
    const std::byte* data() const
    {
        return m_data.get();
    }

private:
    std::unique_ptr<std::byte[]> m_data;
    std::size_t m_capacity = 0;
};
// Reads a whole file into `buffer` as readFile does; the bytes stay valid until the buffer is used again.
ByteView readFileInto(const std::filesystem::path& path, std::uint64_t cap, ReadBuffer& buffer);
// The first `limit` bytes of a regular file (all of a shorter one); throws as readFile does.
Bytes readFilePrefix(const std::filesystem::path& path, std::uint64_t limit);

// What tells one version of a regular file from another without reading it: a replacement gives a new
// inode, a write in place a new size or new modification and change times (to the nanosecond).
struct FileStamp
{
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;

    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};
// The stamp of the regular file at `path` (following a symbolic link); none when the path is no regular
// file or cannot be examined.
std::optional<FileStamp> fileStamp(const std::filesystem::path& path);
// The same of a folder, whose size and times change as entries are added, removed or renamed in it.
std::optional<FileStamp> folderStamp(const std::filesystem::path& path);

// Replaces a file atomically: a temporary beside it, flushed and renamed into place. Throws QuilError(Io)
// when it cannot be written in full; the old file is then left as it was. When `placed` is given, it
// receives the stamp of the file now in place, or none when something else changed that file between
// its write and the look after the rename.
void writeFileAtomic(const std::filesystem::path& path, ByteView data,
                     std::filesystem::perms perms = std::filesystem::perms::owner_read |
                                                    std::filesystem::perms::owner_write |
                                                    std::filesystem::perms::group_read |
                                                    std::filesystem::perms::others_read,
                     std::optional<FileStamp>* placed = nullptr);

// The last-write time in whole seconds since 1970 UTC (following a symbolic link); none when the path
// does not exist or cannot be examined.
std::optional<std::int64_t> lastWriteTime(const std::filesystem::path& path);

// The commit steps of an extraction (each link or rename that puts a file in place), as the system calls
// they are: each returns what the call returns and sets errno. The commit takes the layer as a parameter,
// the system's by default; a test passes one whose steps fail to stop a commit half way. (A staged file's
// writes go through OutputFile.)
class FileWriteSteps
{
public:
    virtual ~FileWriteSteps() = default;
    virtual int link(const char* from, const char* to);
    virtual int rename(const char* from, const char* to);
};

// The system's steps.
FileWriteSteps& systemWriteSteps();

} // namespace quil
