// SPDX-License-Identifier: MIT
#pragma once

#include "core/Bytes.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace quil {

// An open file for writing. Made one of three ways: a new file created exclusively, an existing file
// opened for update, or a temporary file created exclusively beside a target, which `commit` renames
// over the target and which is removed when dropped uncommitted. No form ever writes through a
// symbolic link. Opening throws QuilError(Io).
class OutputFile
{
public:
    static constexpr std::filesystem::perms kDefaultPerms =
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write | std::filesystem::perms::group_read |
        std::filesystem::perms::others_read;

    static OutputFile createNew(const std::filesystem::path& path, std::filesystem::perms perms = kDefaultPerms);
    static OutputFile openForUpdate(const std::filesystem::path& path);
    // `prefix` starts the temporary file's name (followed by six random characters).
    static OutputFile temporaryBeside(const std::filesystem::path& target, std::string_view prefix = ".quil-tmp-",
                                      std::filesystem::perms perms = kDefaultPerms);

    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&& other) noexcept;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();

    const std::filesystem::path& path() const noexcept
    {
        return m_path;
    }
    bool isOpen() const noexcept
    {
        return m_fd >= 0;
    }

    // The bytes placed: all of them, or fewer when the disk (or a ScopedWriteQuota) is full. Any other
    // failure throws QuilError(Io).
    std::size_t write(ByteView data);
    // The position and size this file's own writes, seeks and truncations leave.
    void seek(std::uint64_t position);
    std::uint64_t position() const noexcept;
    std::uint64_t size() const noexcept;
    void truncate(std::uint64_t size);
    // Whole seconds since 1970 UTC; false when the file system refuses.
    bool setLastWriteTime(std::int64_t unixSeconds);
    void setPermissions(std::filesystem::perms perms);
    // Flushes to the disk; throws QuilError(Io).
    void sync();
    // Closes the file (a temporary one stays until committed or dropped).
    void close();

    // The temporary form: flushes, closes and renames the file over `target` (the target given at
    // creation when empty). A symbolic link there is replaced, never followed. Throws QuilError(Io)
    // when the rename fails; the temporary file is then removed and the target left as it was.
    std::filesystem::path commit(const std::filesystem::path& target = {});
    // Removes an uncommitted temporary file (closing it first).
    void discard() noexcept;

private:
    OutputFile(int fd, std::filesystem::path path, std::filesystem::path target, bool temporary,
               std::uint64_t size = 0);
    void advance(std::size_t written) noexcept;

    int m_fd = -1;
    std::filesystem::path m_path;
    std::filesystem::path m_target;
    bool m_temporary = false;
    std::uint64_t m_position = 0;
    std::uint64_t m_size = 0;
};

// The permission bits of the regular file at `path` (not through a link), else `fallback`.
std::filesystem::perms permissionsOrDefault(const std::filesystem::path& path,
                                            std::filesystem::perms fallback = OutputFile::kDefaultPerms);

// Test hook standing for a small disk: writes to files below `folder` may make them `bytes` longer in
// all (overwriting within a file takes no room); the write that would pass that is short. Nests; the innermost quota
// holding a file counts.
class ScopedWriteQuota
{
public:
    ScopedWriteQuota(const std::filesystem::path& folder, std::uint64_t bytes);
    ~ScopedWriteQuota();
    ScopedWriteQuota(const ScopedWriteQuota&) = delete;
    ScopedWriteQuota& operator=(const ScopedWriteQuota&) = delete;

    // A fresh disk: the full allowance again.
    void reset();
    void set(std::uint64_t bytes);
    std::uint64_t remaining() const;

    // How many of `wanted` bytes a write to `file` may place now, taking them from its quota.
    static std::uint64_t take(const std::filesystem::path& file, std::uint64_t wanted);
    // Gives back bytes taken but not written.
    static void giveBack(const std::filesystem::path& file, std::uint64_t bytes);

private:
    static ScopedWriteQuota* holding(const std::filesystem::path& file);

    std::filesystem::path m_folder;
    std::uint64_t m_allowance;
    std::uint64_t m_remaining;
};

} // namespace quil
