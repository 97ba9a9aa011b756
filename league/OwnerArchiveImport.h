// SPDX-License-Identifier: MIT
#pragma once

// The file work of the weekly owner archive import: the week's pro data files go to the program folder
// and the league archive to the league folder. Every entry is written to a temporary file first, so a
// damaged or hostile archive changes nothing on disk. The command around it (the file dialog, reading
// the player files and opening the league) is the owner program's ImportOwnerZip.

#include "core/Bytes.h"
#include "core/UiPort.h"
#include "platform/SafeExtract.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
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

// Where the import writes: the program folder (pro data files) and the league folder.
struct OwnerArchiveFolders
{
    std::filesystem::path programDir;
    std::filesystem::path leagueDir;
};

// What the file work says and asks while it works; the command shows and answers.
class OwnerImportCaller
{
public:
    virtual ~OwnerImportCaller() = default;
    virtual void message(MessageType type, const std::string& text) = 0;
    // Once every entry is staged, before the first file is replaced. Throws to stop the import with
    // nothing updated.
    virtual void beforeReplacing() = 0;
    // Whether the league file that exists at `target` is replaced.
    virtual bool replaceLeague(const std::filesystem::path& target) = 0;
};

// How the file work ended: Aborted, LeagueMissing, or Opened when the league file was written (the
// command then opens it).
struct OwnerArchiveResult
{
    ImportOutcome outcome = ImportOutcome::Aborted;
    std::filesystem::path leaguePath; // the league file written
    bool proSchedule = false;         // the pro schedule file was replaced
    bool statsFiles = false;          // a statistics file was replaced
};

// Reads the archive at `path`, stages every entry it takes, asks the caller's consent when a league file
// exists, then replaces the files all or nothing (commitOwnerArchive).
OwnerArchiveResult importOwnerArchive(const std::string& path, const OwnerArchiveFolders& folders,
                                      OwnerImportCaller& caller);

// Limits on what an owner archive may hold; the sizes are counted while inflating.
inline constexpr std::uint64_t kOwnerArchiveFileCap = 256ull << 20;
inline constexpr std::uint64_t kOwnerArchiveTotalCap = 256ull << 20;
inline constexpr std::uint64_t kOwnerProFileCap = 16ull << 20;
inline constexpr std::uint64_t kOwnerLeagueCap = 64ull << 20;
inline constexpr std::size_t kOwnerArchiveMaxEntries = 10000;

// The texts of the import.
inline constexpr const char* kZeroFilesText = "Warning: Zero Files Found - Nothing Updated";
inline constexpr const char* kLeagueMissingText = "Error: League File Missing";
inline constexpr const char* kCannotReadOwnerZipText = "Error: Cannot Read Owner Zip File\r";
inline constexpr const char* kImportFailedNothingText = "Error: Import Failed - Nothing Updated\r";
inline constexpr const char* kImportFailedText = "Error: Import Failed\r";

// Reads an owner archive's directory; throws QuilError for an unreadable archive or one with more than
// kOwnerArchiveMaxEntries entries (refused by the count of its end record before the directory is read).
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
// paths written, the pro data files in their order, then the league. The staged archive is used up. The
// links and renames go through `steps`.
std::vector<std::filesystem::path> commitOwnerArchive(StagedOwnerArchive& staged, bool withLeague,
                                                      FileWriteSteps& steps = systemWriteSteps());

} // namespace quil
