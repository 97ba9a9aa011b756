// SPDX-License-Identifier: MIT
#pragma once

#include "platform/OutputFile.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quil {

class ZipReader;

// The part of an archive entry's name after its last '/' or '\', or null when that part cannot name a
// file in a folder of ours: empty, ".", "..", or holding ':' (drive, stream) or a control character.
// An entry name never chooses the folder.
std::optional<std::string> safeBaseName(std::string_view entryName);

// Whether an entry can be extracted as a plain file: not a directory, not a symbolic link.
bool isPlainFileEntry(const ZipReader& zip, std::size_t index);

// One archive entry written to a temporary file in its target folder, waiting to replace its target.
// Dropped without commit, the temporary file is removed.
class StagedEntry
{
public:
    StagedEntry(std::filesystem::path folder, std::string baseName, OutputFile temp, std::uint64_t size);

    const std::string& baseName() const noexcept
    {
        return m_baseName;
    }
    const std::filesystem::path& tempPath() const noexcept
    {
        return m_temp.path();
    }
    std::uint64_t size() const noexcept
    {
        return m_size;
    }
    // The file the commit will replace: an existing entry of the folder whose name equals the base name
    // without regard to case (a symbolic link is replaced, never followed), else folder/base name.
    std::filesystem::path targetPath() const;
    // Renames the temporary file over the target; throws QuilError(Io) when the rename fails (the
    // temporary file is then removed and the target left as it was).
    std::filesystem::path commit();
    void discard() noexcept;

private:
    friend StagedEntry stageEntry(const ZipReader& zip, std::size_t index, const std::filesystem::path& folder,
                                  std::uint64_t cap);

    std::filesystem::path m_folder;
    std::string m_baseName;
    OutputFile m_temp;
    std::uint64_t m_size = 0;
};

// Streams one entry into a new temporary file in `folder` (never named like a pro data file or a league
// archive), checking its CRC and capping its size while streaming, and flushes it to disk.
// Throws QuilError: BadValue for an unsafe name or an entry that is no plain file, TooLarge above the
// cap, Corrupt for a damaged, encrypted or unknown-method entry, Io when the file system refuses.
// On any failure no temporary file is left.
StagedEntry stageEntry(const ZipReader& zip, std::size_t index, const std::filesystem::path& folder, std::uint64_t cap);

// stageEntry, then commit: returns the path written.
std::filesystem::path extractEntrySafely(const ZipReader& zip, std::size_t index, const std::filesystem::path& folder,
                                         std::uint64_t cap);

} // namespace quil
