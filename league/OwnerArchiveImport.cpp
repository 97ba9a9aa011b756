// SPDX-License-Identifier: MIT
#include "league/OwnerArchiveImport.h"

#include "core/AsciiCase.h"
#include "core/Error.h"
#include "core/UiPort.h"
#include "league/ProSchedule.h"
#include "platform/FileSystem.h"
#include "platform/ZipArchive.h"

#include <algorithm>
#include <exception>
#include <map>
#include <memory>
#include <utility>

namespace fs = std::filesystem;

namespace quil {
namespace {

StagedEntry stageWithin(const ZipReader& zip, std::size_t index, const std::shared_ptr<StagingFolder>& staging,
                        std::uint64_t cap, std::uint64_t total, std::uint64_t& used)
{
    const std::uint64_t room = total - std::min(used, total);
    try {
        StagedEntry staged = stageEntry(zip, index, staging, std::min(cap, room));
        used += staged.size();
        return staged;
    } catch (const QuilError& e) {
        // The entry alone may be small: say which limit it reached.
        require(e.code() != ErrorCode::TooLarge || room >= cap, ErrorCode::TooLarge,
                "the entries together are larger than " + std::to_string(total) + " bytes");
        throw;
    }
}

} // namespace

void openOwnerArchive(ZipReader& zip, Bytes archive)
{
    const auto refuse = [](std::uint64_t count) {
        raise(ErrorCode::TooLarge, "the archive lists " + std::to_string(count) + " entries, more than " +
                                       std::to_string(kOwnerArchiveMaxEntries));
    };
    // The end record's count first, so that a long directory is refused without being read; the directory's
    // own count after, whatever the end record said.
    if (const auto stated = zipEntryCount(archive); stated && *stated > kOwnerArchiveMaxEntries) {
        zip.close();
        refuse(*stated);
    }
    zip.open(std::move(archive));
    if (zip.names().size() > kOwnerArchiveMaxEntries) {
        const std::size_t count = zip.names().size();
        zip.close();
        refuse(count);
    }
}

OwnerArchivePlan planOwnerArchive(const ZipReader& zip)
{
    OwnerArchivePlan plan;
    // Upper-case base name -> the entry that supplies it (the later one wins).
    std::map<std::string, std::size_t> proFiles;
    const std::size_t count = zip.names().size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::optional<std::string> base = safeBaseName(zip.names()[i]);
        if (!base) {
            continue;
        }
        bool plain = true;
        try {
            plain = isPlainFileEntry(zip, i);
        } catch (const std::exception&) {
            // An entry the directory cannot describe stays a candidate: staging it fails and stops the import.
        }
        if (!plain) {
            continue;
        }
        const std::string upper = upperAscii(*base);
        if (endsWithNoCase(upper, ".Z99")) {
            proFiles[upper] = i;
        }
        if (upper.find(".ZZ9") != std::string::npos) {
            plan.league = i;
        }
    }
    for (const auto& [name, index] : proFiles) {
        plan.proFiles.push_back(index);
    }
    std::sort(plan.proFiles.begin(), plan.proFiles.end());
    return plan;
}

void removeLeftoverImportFiles(const fs::path& programDir, const fs::path& leagueDir)
{
    for (const fs::path& folder : {programDir, leagueDir}) {
        if (!folder.empty()) {
            removeLeftoverStaging(folder);
        }
    }
}

std::optional<StagedOwnerArchive> stageOwnerArchive(const ZipReader& zip, const OwnerArchivePlan& plan,
                                                    const fs::path& programDir, const fs::path& leagueDir,
                                                    OwnerStagingError& error, const OwnerArchiveCaps& caps)
{
    removeLeftoverImportFiles(programDir, leagueDir);
    StagedOwnerArchive staged;
    std::uint64_t used = 0;
    std::size_t current = 0;
    try {
        // One staging folder in each target folder, for the whole import.
        std::shared_ptr<StagingFolder> proStaging;
        for (std::size_t index : plan.proFiles) {
            current = index;
            require(!programDir.empty(), ErrorCode::Io, "no program folder is set");
            if (!proStaging) {
                proStaging = StagingFolder::create(programDir);
            }
            staged.proFiles.push_back(stageWithin(zip, index, proStaging, caps.proFile, caps.total, used));
        }
        if (plan.league) {
            current = *plan.league;
            require(!leagueDir.empty(), ErrorCode::Io, "no league folder is set");
            staged.league.emplace(
                stageWithin(zip, *plan.league, StagingFolder::create(leagueDir), caps.league, caps.total, used));
        }
    } catch (const std::exception& e) {
        error.entry = current < zip.names().size() ? zip.names()[current] : std::string();
        error.reason = e.what();
        return std::nullopt; // the staged entries remove their files
    }
    return staged;
}

std::vector<fs::path> commitOwnerArchive(StagedOwnerArchive& staged, bool withLeague, FileWriteSteps& steps)
{
    std::vector<StagedEntry*> entries;
    entries.reserve(staged.proFiles.size() + 1);
    for (StagedEntry& e : staged.proFiles) {
        entries.push_back(&e);
    }
    if (withLeague && staged.league) {
        entries.push_back(&*staged.league);
    }
    std::vector<fs::path> written = commitStaged(entries, steps);
    if (staged.league && !withLeague) {
        staged.league->discard();
    }
    return written;
}

OwnerArchiveResult importOwnerArchive(const std::string& path, const OwnerArchiveFolders& folders,
                                      OwnerImportCaller& caller)
{
    OwnerArchiveResult result;
    auto error = [&](const std::string& text) { caller.message(MessageType::Error, text); };

    // The archive is read into a reader of this import only.
    ZipReader zip;
    try {
        openOwnerArchive(zip, readFile(path, kOwnerArchiveFileCap));
    } catch (const std::exception& e) {
        error(kCannotReadOwnerZipText + path + ": " + e.what());
        return result;
    }

    // Everything is staged before anything is replaced: the pro data files never mix two weeks.
    const OwnerArchivePlan plan = planOwnerArchive(zip);
    OwnerStagingError failure;
    std::optional<StagedOwnerArchive> staged =
        stageOwnerArchive(zip, plan, folders.programDir, folders.leagueDir, failure);
    if (!staged) {
        error(kImportFailedNothingText + failure.entry + ": " + failure.reason);
        return result;
    }

    try {
        caller.beforeReplacing();
    } catch (const std::exception& e) {
        error(std::string(kImportFailedNothingText) + e.what());
        return result;
    }

    if (staged->proFiles.empty()) {
        caller.message(MessageType::Warning, kZeroFilesText);
    }
    // The owner is asked before anything is replaced, so that the commit is one step: all or nothing.
    bool withLeague = staged->league.has_value();
    if (withLeague) {
        const fs::path target = staged->league->targetPath();
        std::error_code ec;
        withLeague = !fs::exists(fs::symlink_status(target, ec)) || caller.replaceLeague(target);
    }
    std::vector<fs::path> written;
    try {
        written = commitOwnerArchive(*staged, withLeague);
    } catch (const std::exception& e) {
        error(kImportFailedNothingText + std::string(e.what()));
        return result;
    }
    for (std::size_t i = 0; i < staged->proFiles.size(); ++i) {
        const std::string name = written[i].filename().string();
        result.proSchedule = result.proSchedule || equalsNoCase(name, kProScheduleFileName);
        result.statsFiles = result.statsFiles || upperAscii(name).starts_with("STATS");
    }
    // Without a league the player files and the league stay as they were.
    if (!withLeague) {
        error(kLeagueMissingText);
        result.outcome = ImportOutcome::LeagueMissing;
        return result;
    }
    result.leaguePath = written.back();
    result.outcome = ImportOutcome::Opened;
    return result;
}

} // namespace quil
