// SPDX-License-Identifier: MIT
#pragma once

#include "platform/FileSystem.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quil {

class ZipReader;

// The part of an archive entry's name after its last '/' or '\', or null when that part cannot name a
// file in a folder of ours: empty, ".", "..", or holding ':' (drive, stream) or a control character.
// An entry name never chooses the folder.
std::optional<std::string> safeBaseName(std::string_view entryName);

// Whether an entry can be extracted as a plain file: not a directory, not a symbolic link.
bool isPlainFileEntry(const ZipReader& zip, std::size_t index);

// The longest file name `folder`'s file system takes, in bytes (255 on Linux's file systems).
std::size_t fileNameLimit(const std::filesystem::path& folder);

// One extraction's scratch folder inside its target folder, ".quil-staging-" and six random
// characters: the staged files and the copies of the files they replace live there until the commit
// is over. It is locked while it exists and removed with everything in it when it goes away, so a
// stopped extraction leaves at most this one folder, which removeLeftoverStaging clears later.
class StagingFolder
{
public:
    // Creates the folder in `target`; throws QuilError(Io) when the file system refuses.
    static std::shared_ptr<StagingFolder> create(const std::filesystem::path& target);
    ~StagingFolder();
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    // The folder the staged files go to.
    const std::filesystem::path& target() const noexcept
    {
        return m_target;
    }
    const std::filesystem::path& path() const noexcept
    {
        return m_path;
    }
    // A name in the folder no staged entry has had yet: "entry-" and a number.
    std::filesystem::path newEntryPath();

private:
    StagingFolder(std::filesystem::path target, std::filesystem::path path, int lock);

    std::filesystem::path m_target;
    std::filesystem::path m_path;
    int m_lock = -1;
    std::uint64_t m_entries = 0;
};

// The name prefix of staging folders, and of the temporary files of earlier versions (one per entry,
// directly in the target folder).
inline constexpr std::string_view kStagingPrefix = ".quil-staging-";
inline constexpr std::string_view kOldTemporaryPrefix = ".quil-extract-";

// Removes what a stopped extraction left in `folder`: staging folders no running extraction holds, and
// temporary files of earlier versions. Never fails; returns how many were removed.
std::size_t removeLeftoverStaging(const std::filesystem::path& folder) noexcept;

// One archive entry written to a temporary file in a staging folder, waiting to replace its target.
// Dropped without commit, the temporary file is removed (and the staging folder with its last entry).
class StagedEntry
{
public:
    StagedEntry(std::shared_ptr<StagingFolder> staging, std::string baseName, std::filesystem::path temp,
                std::uint64_t size);
    StagedEntry(StagedEntry&& other) noexcept;
    StagedEntry& operator=(StagedEntry&& other) noexcept;
    StagedEntry(const StagedEntry&) = delete;
    StagedEntry& operator=(const StagedEntry&) = delete;
    ~StagedEntry();

    const std::string& baseName() const noexcept
    {
        return m_baseName;
    }
    const std::filesystem::path& tempPath() const noexcept
    {
        return m_temp;
    }
    std::uint64_t size() const noexcept
    {
        return m_size;
    }
    // The folder the entry goes to.
    const std::filesystem::path& folder() const noexcept;
    // The file the commit will replace: an existing entry of the folder whose name is the base name,
    // else the smallest one equal to it without regard to case (a symbolic link is replaced, never
    // followed), else folder/base name.
    std::filesystem::path targetPath() const;
    // commitStaged of this entry alone.
    std::filesystem::path commit(FileWriteSteps& steps = systemWriteSteps());
    void discard() noexcept;

private:
    friend StagedEntry stageEntry(const ZipReader& zip, std::size_t index, std::shared_ptr<StagingFolder> staging,
                                  std::uint64_t cap);
    friend std::vector<std::filesystem::path> commitStaged(std::span<StagedEntry* const> entries,
                                                           FileWriteSteps& steps);

    std::shared_ptr<StagingFolder> m_staging;
    std::string m_baseName;
    std::filesystem::path m_temp;
    std::uint64_t m_size = 0;
};

// Streams one entry into a new temporary file of `staging` (never named like a pro data file or a
// league archive), checking its CRC and capping its size while streaming. Throws QuilError: BadValue for
// an unsafe name, a name longer than the file system takes or an entry that is no plain file, TooLarge
// above the cap, Corrupt for a damaged, encrypted or unknown-method entry, Io when the file system
// refuses. On any failure no temporary file is left.
StagedEntry stageEntry(const ZipReader& zip, std::size_t index, std::shared_ptr<StagingFolder> staging,
                       std::uint64_t cap);
// The same into a staging folder of its own in `folder`.
StagedEntry stageEntry(const ZipReader& zip, std::size_t index, const std::filesystem::path& folder, std::uint64_t cap);

// Puts every staged entry in place of its target, all or nothing. Before the first rename each folder
// is listed once, every target is checked (a base name within the file system's limit, nothing, a
// regular file or a link at the target, the folder writable) and the staged files are flushed to disk
// as one batch. Each file being replaced is first linked (or, where links fail, moved) into its staging
// folder; when any later step fails, the files already put in place are taken out again in reverse
// order and the old ones put back, so every target is as it was, and QuilError(Io) names the entry.
// Returns the paths written, in the entries' order. Every entry is done with afterwards. The links and
// renames go through `steps`.
std::vector<std::filesystem::path> commitStaged(std::span<StagedEntry* const> entries,
                                                FileWriteSteps& steps = systemWriteSteps());

// stageEntry, then commit: returns the path written.
std::filesystem::path extractEntrySafely(const ZipReader& zip, std::size_t index, const std::filesystem::path& folder,
                                         std::uint64_t cap);

} // namespace quil
