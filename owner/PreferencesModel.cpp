// SPDX-License-Identifier: MIT
#include "owner/PreferencesModel.h"

#include "core/AsciiCase.h"
#include "core/UiPort.h"
#include "league/Calendar.h"
#include "league/LeagueData.h"
#include "league/PlayerIndex.h"
#include "owner/LeagueOpen.h"
#include "scoring/StatsStore.h"
#include "scoring/WeekPoints.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace quil {
namespace {

namespace fs = std::filesystem;

// Reads the program-wide settings into a PreferencesChoices, and writes such a set back on accept.
// The folder and auto-open choices do not wait for accept: they change the settings at once. The
// constructor copies the settings, so the model must be built before either of these runs, and
// cancel puts that copy back over whatever changed since. The helpers check a folder, create it
// after asking, and normalise its path.
bool isFolder(const std::string& path)
{
    // With an error code the check does not throw: a path that cannot be examined counts as no
    // folder.
    std::error_code ec;
    return !path.empty() && fs::is_directory(fs::path(path), ec);
}

std::string withOneTrailingSlash(std::string path)
{
    // The size test keeps the root: "///" shrinks to "/" and stays so, while "/a//" becomes "/a/".
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    if (path != "/") {
        path += '/';
    }
    return path;
}

// Makes the answered folder exist, asking first. False when it does not exist afterwards.
bool ensureFolder(const std::string& path)
{
    if (isFolder(path)) {
        return true;
    }
    const std::string question = std::string(kFolderMissingText) + path + std::string(kFolderMissingQuestion);
    if (ui().messageBox(MessageType::Confirmation, question, Buttons::YesNo) != Button::Yes) {
        return false;
    }
    std::error_code ec;
    fs::create_directories(fs::path(path), ec);
    if (!ec) {
        // The mode applies to the last folder of the path only. Its failure is dropped by the
        // clear, so just the creation and the check below decide the result.
        fs::permissions(fs::path(path), fs::perms(0755), ec);
        ec.clear();
    }
    if (ec || !isFolder(path)) {
        const std::string reason = ec ? ec.message() : std::string("Not a folder");
        showError(std::string(kCreateFolderFailedText) + path + "\r" + reason);
        return false;
    }
    return true;
}

// A position outside the list falls back to 0: with a count of 3, 2 stays 2, while 3 and -1 become
// 0.
int inList(int index, std::size_t count)
{
    return index >= 0 && static_cast<std::size_t>(index) < count ? index : 0;
}

} // namespace

std::string_view preferencesFolderTitle(PreferencesFolder folder)
{
    switch (folder) {
    case PreferencesFolder::League:
        return "League Files";
    case PreferencesFolder::OwnerFiles:
        return "Weekly Owner Files";
    case PreferencesFolder::Reports:
        return "Reports";
    }
    // Reached only by a value outside the enumeration.
    return {};
}

std::string autoOpenLeagueName(std::string_view path)
{
    const std::size_t slash = path.find_last_of('/');
    const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    const std::size_t dot = path.find_last_of('.');
    // A dot before the file name belongs to a folder: "/a.b/x" becomes "/a.b/x.ZZ9", while
    // "/a/x.txt" becomes "/a/x.ZZ9".
    if (dot == std::string_view::npos || dot < nameStart) {
        return std::string(path) + std::string(kLeagueExtension);
    }
    if (equalsNoCase(path.substr(dot), kLeagueExtension)) {
        return std::string(path);
    }
    return std::string(path.substr(0, dot)) + std::string(kLeagueExtension);
}

PreferencesModel::PreferencesModel() : m_saved(program().Settings)
{
}

std::vector<std::string> PreferencesModel::teamItems()
{
    std::vector<std::string> items{std::string(kNoTeamItem)};
    LeagueData& l = league();
    const int teams = l.CurrentFanSeason.teamsInUse();
    for (int slot = 1; slot <= teams; ++slot) {
        const TFantasyTeam& team = l.FantasyTeams[slot];
        items.push_back(std::to_string(team.number()) + ". " + team.name() + " (" + team.ownerName() + ")");
    }
    return items;
}

std::vector<std::string> PreferencesModel::fanTeamFormatItems()
{
    return league().TeamNameFormats;
}

PreferencesChoices PreferencesModel::initialChoices() const
{
    const SystemSettings& s = program().Settings;
    PreferencesChoices c;
    const int teams = league().CurrentFanSeason.teamsInUse();
    // A stored team beyond the teams in use shows as no team: with 10 teams, 11 gives 0. The
    // stored setting itself is not changed here.
    c.team = s.TeamID >= 1 && s.TeamID <= teams ? s.TeamID : 0;
    c.password = s.TeamPassword;
    c.useLastSeason = s.UseLastSeason;
    c.autoOpenFile = s.AutoOpenFile;
    c.lastLeague = s.AutoOpenLastLeague;
    c.reportType = inList(s.ReportType, 3);
    c.fanTeamFormat = inList(s.FanTeamFormat, std::max<std::size_t>(fanTeamFormatItems().size(), 1));
    c.hideNoTeam = s.HideNoTeam;
    return c;
}

bool PreferencesModel::chooseAutoOpenFile()
{
    SystemSettings& s = program().Settings;
    FileDialogRequest request;
    request.title = std::string(kSelectLeagueFileTitle);
    request.initialDir = s.LeagueDir;
    request.filter = leagueDialogFilter();
    const std::optional<std::string> chosen = ui().openFileDialog(request);
    if (!chosen || chosen->empty()) {
        return false;
    }
    s.AutoOpenFileName = autoOpenLeagueName(*chosen);
    return true;
}

// The reference goes straight into the live settings, so assigning through it takes effect at
// once.
std::string& PreferencesModel::folderField(PreferencesFolder folder)
{
    SystemSettings& s = program().Settings;
    switch (folder) {
    case PreferencesFolder::League:
        return s.LeagueDir;
    case PreferencesFolder::OwnerFiles:
        return s.OwnerFileDir;
    case PreferencesFolder::Reports:
        break;
    }
    return s.ReportDir;
}

bool PreferencesModel::chooseFolder(PreferencesFolder folder)
{
    std::string& field = folderField(folder);
    bool changed = false;
    // The fallback is written before the dialog opens and stays even if the user then cancels.
    // That is why the early return below answers with changed instead of false.
    if (!isFolder(field)) {
        changed = field != program().ProgramDir;
        field = program().ProgramDir;
    }
    const std::optional<std::string> answer = ui().folderDialog(preferencesFolderTitle(folder), field);
    if (!answer || answer->empty() || !ensureFolder(*answer)) {
        return changed;
    }
    field = withOneTrailingSlash(*answer);
    return true;
}

void PreferencesModel::accept(const PreferencesChoices& choices)
{
    ProgramState& p = program();
    SystemSettings& s = p.Settings;
    ClearWeekComputed();
    RecalcTeamPoints();
    s.UseLastSeason = choices.useLastSeason;
    // The season before is never one the calendar does not have.
    p.StatsSeason = choices.useLastSeason ? static_cast<std::int16_t>(std::max(p.CurrentSeason - 1, kFirstSeason))
                                          : p.CurrentSeason;
    s.TeamID = static_cast<std::int16_t>(choices.team);
    s.TeamPassword = choices.password;
    s.AutoOpenFile = choices.autoOpenFile;
    s.AutoOpenLastLeague = choices.lastLeague;
    // The cast narrows without a check, so the choice must be a list position. A -1 would be
    // stored as 255, which initialChoices then shows as the first item.
    s.ReportType = static_cast<std::uint8_t>(choices.reportType);
    s.FanTeamFormat = static_cast<std::uint8_t>(choices.fanTeamFormat);
    s.HideNoTeam = choices.hideNoTeam;
    // Comes last, so that the index is built with the new settings and StatsSeason in place. The
    // argument is true only when neither league flag is set.
    BuildPlayerIndex(!(p.LeagueLoaded || p.MemoryLeagueOpen));
}

void PreferencesModel::cancel()
{
    // StatsSeason lies outside Settings, so this does not undo the value that accept gives it.
    program().Settings = m_saved;
}

void PreferencesModel::revealStoredPassword()
{
    ui().messageBox(MessageType::Information, program().Settings.TeamPassword, Buttons::Ok);
}

} // namespace quil
