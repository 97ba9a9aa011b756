// SPDX-License-Identifier: MIT
#include "league/OwnerArchiveImport.h"

#include "core/Error.h"
#include "core/UiPort.h"
#include "league/ProSchedule.h"
#include "platform/FileSystem.h"
#include "platform/ZipArchive.h"

#include <algorithm>
#include <exception>
#include <map>
#include <utility>

namespace fs = std::filesystem;

namespace quil {
namespace {

bool endsWithNoCase(std::string_view text, std::string_view tail)
{
    return text.size() >= tail.size() && equalsNoCase(text.substr(text.size() - tail.size()), tail);
}

StagedEntry stageWithin(const ZipReader& zip, std::size_t index, const fs::path& folder, std::uint64_t cap,
                        std::uint64_t& used)
{
    const std::uint64_t room = kOwnerArchiveTotalCap - std::min(used, kOwnerArchiveTotalCap);
    StagedEntry staged = stageEntry(zip, index, folder, std::min(cap, room));
    used += staged.size();
    return staged;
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

std::optional<StagedOwnerArchive> stageOwnerArchive(const ZipReader& zip, const OwnerArchivePlan& plan,
                                                    const fs::path& programDir, const fs::path& leagueDir,
                                                    OwnerStagingError& error)
{
    StagedOwnerArchive staged;
    std::uint64_t used = 0;
    std::size_t current = 0;
    try {
        for (std::size_t index : plan.proFiles) {
            current = index;
            require(!programDir.empty(), ErrorCode::Io, "no program folder is set");
            staged.proFiles.push_back(stageWithin(zip, index, programDir, kOwnerProFileCap, used));
        }
        if (plan.league) {
            current = *plan.league;
            require(!leagueDir.empty(), ErrorCode::Io, "no league folder is set");
            staged.league.emplace(stageWithin(zip, *plan.league, leagueDir, kOwnerLeagueCap, used));
        }
    } catch (const std::exception& e) {
        error.entry = current < zip.names().size() ? zip.names()[current] : std::string();
        error.reason = e.what();
        return std::nullopt; // the staged entries remove their files
    }
    return staged;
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

    std::size_t committed = 0;
    for (StagedEntry& entry : staged->proFiles) {
        try {
            const fs::path written = entry.commit();
            ++committed;
            const std::string name = written.filename().string();
            result.proSchedule = result.proSchedule || equalsNoCase(name, kProScheduleFileName);
            result.statsFiles = result.statsFiles || upperAscii(name).starts_with("STATS");
        } catch (const std::exception& e) {
            error(kImportFailedText + entry.baseName() + ": " + e.what());
            return result;
        }
    }
    if (committed == 0) {
        caller.message(MessageType::Warning, kZeroFilesText);
    }

    // Without a league the player files and the league stay as they were.
    auto leagueMissing = [&] {
        error(kLeagueMissingText);
        result.outcome = ImportOutcome::LeagueMissing;
        return result;
    };
    if (!staged->league) {
        return leagueMissing();
    }
    StagedEntry& leagueEntry = *staged->league;
    const fs::path target = leagueEntry.targetPath();
    std::error_code ec;
    if (fs::exists(fs::symlink_status(target, ec)) && !caller.replaceLeague(target)) {
        leagueEntry.discard();
        return leagueMissing();
    }
    try {
        result.leaguePath = leagueEntry.commit();
    } catch (const std::exception& e) {
        error(kImportFailedText + leagueEntry.baseName() + ": " + e.what());
        return result;
    }
    result.outcome = ImportOutcome::Opened;
    return result;
}

} // namespace quil
