// SPDX-License-Identifier: MIT
// opening the league archive and loading its members.
#include "owner/LeagueOpen.h"

#include "core/AsciiCase.h"
#include "core/Error.h"
#include "core/UiPort.h"
#include "league/LeagueData.h"
#include "league/MemberReader.h"
#include "league/PlayerIndex.h"
#include "league/PreviousSeasonConversion.h"
#include "league/ProgramState.h"
#include "league/Rosters.h"
#include "owner/MainWindowView.h"
#include "owner/SeasonSwitch.h"
#include "platform/FileSystem.h"
#include "platform/ZipArchive.h"
#include "reports/ReportStorage.h"

#include <filesystem>
#include <optional>

namespace fs = std::filesystem;

namespace quil {
namespace {

// Opens a league archive, decides which format it holds, and either loads its members or converts
// a previous-season league. Paths are read fully into memory, and the bytes then go through one
// shared routine, whichever way the open was asked for. Failures before the reset put the earlier
// file name back and leave the loaded league alone. Once the reset has begun the earlier league
// cannot be recovered, so a failure there leaves no league open. The program state and the
// remembered opened name must therefore change together.
constexpr const char* kLeagueMember = "ZELKDATA.LEG";
constexpr const char* kCaptionPrefix = "ZELK99 Rosterkeep - [";

enum class Format { Current, Previous, None };

// Step 3: the current-format test over every "ZELKDATA.LEG" entry.
Format formatOf(const ZipReader& zip)
{
    bool sawLeague = false;
    bool current = false;
    const auto& names = zip.names();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!equalsNoCase(names[i], kLeagueMember)) {
            continue;
        }
        sawLeague = true;
        try {
            bool more = false;
            // Read by index rather than by name, so duplicates of the same name are each tested.
            // Only the header is extracted.
            const Bytes head = zip.extractPrefixAt(i, kMemberHeaderSize, more);
            if (head.empty()) {
                current = true; // extracts to nothing
            } else if (head.size() < kMemberHeaderSize) {
                showError(kLeagueCorruptText);
                // A damaged entry still counts as current, so the open goes on to the member load
                // instead of trying a conversion.
                current = true;
            } else if (le::i32(head, 0) != 0) {
                current = true;
            }
        } catch (const QuilError&) {
            showError(kLeagueCorruptText);
            current = true;
        }
    }
    if (current) {
        return Format::Current;
    }
    return sawLeague ? Format::Previous : Format::None;
}

// Step 4: the conversion runs on the first ".LEG" entry only.
bool convertPrevious(const ZipReader& zip)
{
    const auto& names = zip.names();
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Uppercasing ASCII keeps the length, so the position found here also fits the original
        // name: "Sunday.leg" gives 6 and the stem "Sunday".
        const std::string upper = upperAscii(names[i]);
        const std::size_t dot = upper.find(".LEG");
        if (dot == std::string::npos) {
            continue;
        }
        // Returns after the first match even when its conversion fails; later entries are not
        // tried.
        return ConvertPreviousSeasonLeague(zip, i, std::string_view(names[i]).substr(0, dot));
    }
    return false;
}

bool hasLegEntry(const ZipReader& zip)
{
    for (const std::string& name : zip.names()) {
        if (containsNoCase(name, ".LEG")) {
            return true;
        }
    }
    return false;
}

// Both copies of the name are cleared. Were openedFileName kept, a later failed open would bring
// back the name of a league no longer in memory.
void leaveNoLeague()
{
    ProgramState& p = program();
    p.LeagueLoaded = false;
    p.MemoryLeagueOpen = false;
    p.LeagueFileName.clear();
    leagueOpenState().openedFileName.clear();
}

// After a league is in memory: rosters, the player index with the league's positions, player status. The
// rosters and the status as of the league date come from one pass over the history: neither reads what the
// index sets (the positions), nor the index what they set.
void rebuildAfterLeagueOpen()
{
    RebuildRostersAndStatus(0);
    BuildPlayerIndex(false);
}

// Step 6: the reset and the member loads. True when the league is loaded.
bool loadCurrentLeague(const std::string& path, ZipReader zip, const LoadOrder& order)
{
    ProgramState& p = program();
    BusyCursor busy;
    // From the reset on the earlier league is gone: until the load ends there is no league open.
    p.LeagueLoaded = false;
    p.MemoryLeagueOpen = false;
    // `path` may be a reference to LeagueFileName itself, as OpenLeague passes it, so nothing may
    // rely on `path` once that name is changed.
    p.LeagueFileName = path;
    LeagueZip() = std::move(zip);
    const LoadOutcome loaded = LoadLeagueMembers(LeagueZip(), order);
    if (loaded.completed) {
        // The commissioner's report definitions from the league archive, then the owner's own.
        LoadReportDefinitionLists(LeagueZip(), p.LeagueFileName);
    }
    // Closed on success and failure alike, but only after the report definitions, which still read
    // from the archive.
    LeagueZip().close();
    if (!loaded.completed) {
        showError(loaded.error);
        leaveNoLeague();
        return false;
    }

    ui().setMainCaption(kCaptionPrefix + p.LeagueFileName + "]");
    p.LeagueLoaded = true;
    // The stored results' computed flag is cleared here once the results are built.
    rebuildAfterLeagueOpen();
    // A backup counts as a league in memory without a file: its name is dropped and it is not
    // remembered as the last league.
    if (containsNoCase(p.LeagueFileName, ".Z~9")) {
        p.LeagueFileName.clear();
        ui().setMainCaption("ZELK99 Rosterkeep - [League Backup File]");
        p.LeagueLoaded = false;
        p.MemoryLeagueOpen = true;
    } else {
        p.Settings.LastLeagueFileName = p.LeagueFileName;
    }
    // Taken after the backup test, so it is empty for a backup, and keepPrevious then restores an
    // empty name.
    leagueOpenState().openedFileName = p.LeagueFileName;
    return true;
}

// A failure before the reset: the previous league keeps its file name.
bool keepPrevious()
{
    // Needed because a caller such as OpenLeagueFile has already put the new path into
    // LeagueFileName.
    program().LeagueFileName = leagueOpenState().openedFileName;
    return false;
}

} // namespace

std::string leagueDialogFilter()
{
    return std::string("1999") + " Fantasy " + "Football" + " Files (*" + ".ZZ9" + ")|*" + ".ZZ9";
}

void NewLeague(const LoadOrder& order)
{
    for (const ResetStep& step : order.resets) {
        step.reset();
    }
}

// Exceptions are turned into the outcome, so the caller can clean up. When the reset itself fails,
// no member has been read and stoppedAt stays empty.
LoadOutcome LoadLeagueMembers(const ZipReader& zip, const LoadOrder& order)
{
    LoadOutcome out;
    try {
        NewLeague(order);
    } catch (const std::exception& e) {
        out.completed = false;
        out.error = e.what();
        return out;
    }
    for (const ReadStep& step : order.reads) {
        try {
            step.read(zip, step.member);
            // Recorded only after the reader returns, so the member that failed is named in
            // stoppedAt and not in this list. Members read before it stay loaded.
            out.read.emplace_back(step.member);
        } catch (const std::exception& e) {
            out.completed = false;
            out.stoppedAt = std::string(step.member);
            out.error = e.what();
            break;
        }
    }
    return out;
}

bool OpenLeague()
{
    return OpenLeaguePath(program().LeagueFileName);
}

bool OpenLeaguePath(const std::string& path, const LoadOrder& order)
{
    std::error_code ec;
    // The error-code overload keeps a bad path from throwing. A missing file gives false without a
    // message; telling the user is left to the caller.
    if (path.empty() || !fs::is_regular_file(path, ec)) {
        return keepPrevious();
    }
    Bytes archive;
    try {
        archive = readFile(path, kLeagueArchiveCap);
    } catch (const QuilError&) {
        showError(kNotALeagueText);
        return keepPrevious();
    }
    return OpenLeagueBytes(path, std::move(archive), order);
}

bool OpenLeagueBytes(const std::string& path, Bytes archive, const LoadOrder& order)
{
    ZipReader zip;
    try {
        zip.open(std::move(archive));
    } catch (const QuilError&) {
        showError(kNotALeagueText);
        return keepPrevious();
    }

    const Format format = formatOf(zip);
    if (format == Format::Current) {
        return loadCurrentLeague(path, std::move(zip), order);
    }
    // Reached only when no entry counted as current. A ".LEG" entry under another name also leads
    // to the conversion.
    if (format == Format::Previous || hasLegEntry(zip)) {
        if (!convertPrevious(zip)) {
            return keepPrevious();
        }
        // A converted previous-season league.
        ProgramState& p = program();
        // The converted league exists only in memory, so it has no file name to go back to.
        p.LeagueFileName.clear();
        leagueOpenState().openedFileName.clear();
        p.LeagueLoaded = false;
        p.MemoryLeagueOpen = true;
        ui().setMainCaption("ZELK99 Rosterkeep - [Converted 1998 League]");
        rebuildAfterLeagueOpen();
        showInformation("The 1998 League was Converted.\rUse the \"Tools | League Maintenance\" menu item to\r"
                        "transfer your schedule and scoring system if needed.");
        return true;
    }
    showError(kNotALeagueText);
    return keepPrevious();
}

bool OpenLeagueFile(const std::string& path)
{
    // Set before opening because OpenLeague takes its path from there; a failed open puts the
    // right name back.
    program().LeagueFileName = path;
    if (OpenLeague()) {
        UpdatePlayerStatus(0, kStatusByDate);
        return true;
    }
    showError(kLeagueNotFoundText + path);
    return false;
}

bool OpenLeagueDialog(const LoadOrder& order)
{
    ProgramState& p = program();
    LeagueOpenState& state = leagueOpenState();
    FileDialogRequest request;
    request.title = kOpenLeagueTitle;
    request.fileName = p.LeagueFileName;
    request.initialDir = state.dialogDir.empty() ? p.Settings.LeagueDir : state.dialogDir;
    request.filter = leagueDialogFilter();
    const std::optional<std::string> chosen = ui().openFileDialog(request);
    if (!chosen) {
        return false;
    }
    // Stored before the open, so the next dialog starts in the chosen folder even if this file
    // fails to load.
    state.dialogDir = fs::path(*chosen).parent_path().string();
    return OpenLeaguePath(*chosen, order);
}

bool OpenLeagueAtStartup()
{
    bool opened = false;
    try {
        opened = OpenLeague();
    } catch (const std::exception& e) {
        showError(e.what());
    }
    if (opened) {
        FollowUpStartupOpen();
    }
    return opened;
}

void FollowUpStartupOpen()
{
    ProgramState& p = program();
    // Uses the date held on entry; the header's date replaces it only at the end, after the season
    // has been selected.
    UpdatePlayerStatus(p.LeagueDate, kStatusByDate);
    mainWindowView().createReportMenu();
    SelectSeason(p.CurrentSeason);
    p.LeagueDate = league().LeagueHead.leagueDate();
}

} // namespace quil
