// SPDX-License-Identifier: MIT
#pragma once

// The weekly owner archive import: the week's pro data files go to the program folder and the league
// archive to the league folder, then the player files are read again, the league is opened and the
// season's statistics are reloaded. Every entry is written to a temporary file first, so a damaged or
// hostile archive changes nothing on disk.

#include "core/Bytes.h"
#include "platform/SafeExtract.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quil {

class ZipReader;

enum class ImportOutcome {
    Cancelled,     // the file dialog was cancelled; nothing changed
    Aborted,       // the archive could not be read or staged, or a file could not be replaced
    LeagueMissing, // no league entry, or the owner kept the existing league file
    Opened,        // the league from the archive is open
    OpenFailed,    // the league file was written but did not open
};

// Runs the whole import with its own dialog and messages.
ImportOutcome ImportOwnerZip();

// Calls into the statistics store, which is built on top of the league (filled when the scoring unit starts).
struct OwnerImportHooks
{
    // Writes the loaded season's statistics when they were edited and clears the edit flag; throws when
    // a file cannot be written.
    std::function<void()> saveEditedStats;
    // Drops the statistics tables and reads the season's files again.
    std::function<void(int season)> reloadSeasonStats;
    // The same for the season loaded now, when one is.
    std::function<void()> reloadLoadedStats;
};
OwnerImportHooks& ownerImportHooks();

// Limits on what an owner archive may hold; the sizes are counted while inflating.
inline constexpr std::uint64_t kOwnerArchiveFileCap = 256ull << 20;
inline constexpr std::uint64_t kOwnerArchiveTotalCap = 256ull << 20;
inline constexpr std::uint64_t kOwnerProFileCap = 16ull << 20;
inline constexpr std::uint64_t kOwnerLeagueCap = 64ull << 20;
inline constexpr std::size_t kOwnerArchiveMaxEntries = 10000;

// The texts of the import.
inline constexpr const char* kOwnerArchiveTitle = "Open Rosterkeep File";
inline constexpr const char* kOwnerArchiveFilter = "Rosterkeep Files (*.ZIP)|*.ZIP";
inline constexpr const char* kZeroFilesText = "Warning: Zero Files Found - Nothing Updated";
inline constexpr const char* kLeagueMissingText = "Error: League File Missing";
inline constexpr const char* kCannotReadOwnerZipText = "Error: Cannot Read Owner Zip File\r";
inline constexpr const char* kImportFailedNothingText = "Error: Import Failed - Nothing Updated\r";
inline constexpr const char* kImportFailedText = "Error: Import Failed\r";
std::string leagueOverwriteQuestion(const std::string& path);

// Reads an owner archive's directory; throws QuilError for an unreadable archive or one with more than
// kOwnerArchiveMaxEntries entries.
void openOwnerArchive(ZipReader& zip, Bytes archive);

// The entries the import takes, judged by their safe base names (unsafe names, folders and links are
// passed over): one pro data file (*.Z99) per base name without regard to case, the later entry winning,
// and the last entry whose base name contains ".ZZ9".
struct OwnerArchivePlan
{
    std::vector<std::size_t> proFiles; // in archive order
    std::optional<std::size_t> league;
};
OwnerArchivePlan planOwnerArchive(const ZipReader& zip);

// The planned entries, each in a temporary file beside its target.
struct StagedOwnerArchive
{
    std::vector<StagedEntry> proFiles;
    std::optional<StagedEntry> league;
};

// Removes what an import stopped by a crash or a kill left in the two folders (removeLeftoverStaging).
// Start-up calls it; so does every staging.
void removeLeftoverImportFiles(const std::filesystem::path& programDir, const std::filesystem::path& leagueDir);

// Why staging stopped: the entry's name as the archive gives it, and the reason.
struct OwnerStagingError
{
    std::string entry;
    std::string reason;
};

// The size caps of one staging; tests set smaller ones.
struct OwnerArchiveCaps
{
    std::uint64_t proFile = kOwnerProFileCap;
    std::uint64_t league = kOwnerLeagueCap;
    std::uint64_t total = kOwnerArchiveTotalCap;
};

// Stages every planned entry, within the size caps, into one staging folder in each target folder
// (after removing what a stopped import left there). On failure nothing is left staged and the error is
// returned in `error`.
std::optional<StagedOwnerArchive> stageOwnerArchive(const ZipReader& zip, const OwnerArchivePlan& plan,
                                                    const std::filesystem::path& programDir,
                                                    const std::filesystem::path& leagueDir, OwnerStagingError& error,
                                                    const OwnerArchiveCaps& caps = {});

// Puts the staged pro data files, and the league entry when `withLeague`, in place all or nothing
// (commitStaged): after a failure every file is as it was, and QuilError names the entry. Returns the
// paths written, the pro data files in their order, then the league. The staged archive is used up.
std::vector<std::filesystem::path> commitOwnerArchive(StagedOwnerArchive& staged, bool withLeague);

} // namespace quil
