// SPDX-License-Identifier: MIT
#include "owner/MainWindowModel.h"

#include "core/Clock.h"
#include "core/Revision.h"
#include "core/UiPort.h"
#include "league/Calendar.h"
#include "league/LeagueData.h"
#include "league/Rosters.h"
#include "owner/LeagueOpen.h"
#include "owner/MainWindowView.h"
#include "owner/OwnerImport.h"
#include "owner/SeasonSwitch.h"
#include "owner/SelectPlayerModel.h"
#include "owner/StatsCheckerModel.h"
#include "owner/TeamIdentity.h"
#include "platform/FileSystem.h"
#include "reports/ReportState.h"
#include "reports/ReportStorage.h"
#include "scoring/StatsStore.h"
#include "scoring/WeekPoints.h"

#include <algorithm>
#include <exception>

namespace quil {
namespace {

constexpr int kPositionCount = 24;
// Player numbers of the team defense, special teams and offense units: the team statistics editor.
constexpr int kFirstTeamStatsPlayer = 500;
constexpr int kLastTeamStatsPlayer = 649;

int weeksOf(int season)
{
    return calendar().WeeksPerSeason[season];
}

template <typename F> void guarded(F&& command)
{
    try {
        command();
    } catch (const std::exception& e) {
        showError(e.what());
    }
}

void notAvailable()
{
    showInformation(kNotAvailableText);
}

} // namespace

CommandStates commandStates(const ProgramState& state, const TFanSeason& season)
{
    CommandStates s;
    const bool inMemory = state.LeagueLoaded || state.MemoryLeagueOpen;
    bool positionsInUse = false;
    for (int p = 0; p < kPositionCount; ++p) {
        positionsInUse = positionsInUse || season.positionSetting(p, PositionSetting::InUse) != 0;
    }
    const bool hasTeams = season.teamCount() >= 1;

    s.openLeague = true;
    s.setupMenu = inMemory;
    s.modifyReport = hasTeams && positionsInUse;
    s.seasonTasks = inMemory && hasTeams && positionsInUse;
    const int w = weeksOf(state.CurrentSeason);
    s.starters = s.seasonTasks && state.CurrentWeek > 0 && state.CurrentWeek < w;
    s.statsChecker = s.starters;
    s.viewStats = s.starters;
    s.viewMenu = s.starters;
    s.browsePlayers = s.seasonTasks;
    s.reports = s.seasonTasks;
    s.resetLeague = s.seasonTasks;
    s.kittyButton = s.seasonTasks;
    s.salary = season.u8(TFanSeason::kSalaryOption1) != 0 || season.u8(TFanSeason::kSalaryOption2) != 0 ||
               season.u8(TFanSeason::kSalaryOption3) != 0;
    return s;
}

MainWindowTexts mainWindowTexts(const ProgramState& state, bool useCommishReports, DayNumber today)
{
    MainWindowTexts t;
    t.useCommishVisible = useCommishReports;
    t.version = std::string(kVersionText);

    const int w = weeksOf(state.CurrentSeason);
    if (state.CurrentWeek >= 1 && state.CurrentWeek <= w) {
        t.week = "Week #" + std::to_string(state.CurrentWeek);
        t.weekInSeason = true;
    } else {
        t.week = state.CurrentWeek == w + 1 ? "PostSeason" : "PreSeason";
        t.weekInSeason = false;
    }
    t.today = formatDate(today, "mm/dd/yyyy");
    t.leagueDate = formatDate(state.LeagueDate, "mm/dd/yyyy");

    const std::string season = std::to_string(state.CurrentSeason);
    t.homeSeasonLook = state.CurrentSeason == kHomeSeason;
    t.season = t.homeSeasonLook ? season : " " + season + " ";

    // A converted or backup league is in memory too; with none the label says so.
    t.leagueInMemory = state.LeagueLoaded || state.MemoryLeagueOpen;
    if (t.leagueInMemory) {
        const LeagueData& L = league();
        t.league = L.LeagueHead.leagueName() + " (Commissioner " + L.CurrentFanSeason.commissioner() + ")";
    } else {
        t.league = std::string(kNoLeagueText);
    }
    return t;
}

DayNumber clampLeagueDate(DayNumber day)
{
    const CalendarState& c = calendar();
    return std::clamp(day, c.LeagueYearStart[1990], c.LeagueYearStart[2001] - 1);
}

std::string findOwnerInfo(const std::string& programDir)
{
    if (!fileExistsNoCase(programDir, kOwnerInfoFileName)) {
        return {};
    }
    return findFileNoCase(programDir, kOwnerInfoFileName).string();
}

MainWindowModel::MainWindowModel(SettingsStore& store) : m_store(store)
{
}

MainWindowTexts MainWindowModel::texts() const
{
    return mainWindowTexts(program(), reportState().UseCommishReports, port<Clock>().today());
}

CommandStates MainWindowModel::states() const
{
    return commandStates(program(), league().CurrentFanSeason);
}

void MainWindowModel::weekChanged()
{
    ProgramState& p = program();
    p.LeagueDate = calendar().SeasonWeekDates[p.CurrentSeason][p.CurrentWeek];
    mainWindowView().showLeagueDate(p.LeagueDate);
    {
        BusyCursor busy;
        RebuildRostersAndStatus(p.LeagueDate);
    }
    mainWindowView().refresh();
}

void MainWindowModel::nextWeek()
{
    guarded([this] {
        ProgramState& p = program();
        // Never into the postseason week; from there back to the last regular week.
        p.CurrentWeek = static_cast<std::uint8_t>(std::clamp(p.CurrentWeek + 1, 1, weeksOf(p.CurrentSeason)));
        weekChanged();
    });
}

void MainWindowModel::previousWeek()
{
    guarded([this] {
        ProgramState& p = program();
        // Never into the preseason week: from week 0 or 1 the result is week 1.
        p.CurrentWeek = static_cast<std::uint8_t>(std::clamp(p.CurrentWeek - 1, 1, weeksOf(p.CurrentSeason)));
        weekChanged();
    });
}

void MainWindowModel::changeSeason(int delta)
{
    guarded([this, delta] {
        ProgramState& p = program();
        if ((delta > 0 && p.CurrentSeason >= kLastNextSeason) ||
            (delta < 0 && p.CurrentSeason <= kFirstPreviousSeason)) {
            return;
        }
        BusyCursor busy;
        const int old = p.CurrentSeason;
        const int next = old + delta;
        StoreSeason(old);
        p.CurrentSeason = static_cast<std::int16_t>(next);
        // The week is kept, but never past the new season's postseason week (1993 has one more week).
        p.CurrentWeek = static_cast<std::uint8_t>(std::min<int>(p.CurrentWeek, weeksOf(next) + 1));
        SelectSeason(next);
        mainWindowView().refresh();
    });
}

void MainWindowModel::nextSeason()
{
    changeSeason(+1);
}

void MainWindowModel::previousSeason()
{
    changeSeason(-1);
}

void MainWindowModel::leagueDateChanged(DayNumber picked)
{
    guarded([this, picked] {
        ProgramState& p = program();
        LeagueData& L = league();
        const DayNumber day = clampLeagueDate(picked);
        const SeasonWeek sw = DateToSeasonWeek(day);
        const int old = p.CurrentSeason;
        const bool seasonChanged = sw.season != old;
        if (seasonChanged) {
            BusyCursor busy;
            // Stored first: a refused store changes nothing.
            StoreSeason(old);
            p.LeagueDate = day;
            p.CurrentSeason = sw.season;
            p.CurrentWeek = sw.week;
            SelectSeason(sw.season);
        }
        // The season selection moved the date to the week's first day: the picked day stays.
        p.LeagueDate = day;
        p.CurrentSeason = sw.season;
        p.CurrentWeek = sw.week;

        // The preseason and postseason dates are kept in the season's settings, in the stored copy and
        // in the working copy that the next store copies over it.
        const int w = weeksOf(sw.season);
        const std::size_t offset = sw.week == 0       ? TFanSeason::kWeek0Date
                                   : sw.week == w + 1 ? TFanSeason::kPostseasonDate
                                                      : 0;
        if (offset != 0 && sw.season >= kFirstFanSeason && sw.season <= kLastFanSeason) {
            L.FanSeasons[sw.season].setI32(offset, day);
            L.CurrentFanSeason.setI32(offset, day);
            L.Revision = newRevision();
        }
        mainWindowView().showLeagueDate(day);
        mainWindowView().refresh();
    });
}

void MainWindowModel::afterLeagueOpen()
{
    ProgramState& p = program();
    SelectSeason(p.CurrentSeason);
    mainWindowView().refresh();
    // The header's date goes through the date field's handler.
    leagueDateChanged(league().LeagueHead.leagueDate());
    mainWindowView().createReportMenu();
    readTeamIdentity(m_store, p.LeagueFileName, p.Settings);
}

void MainWindowModel::openLeague()
{
    guarded([this] {
        // The personal report definitions of the league in memory, before the owner picks another.
        if (program().LeagueLoaded) {
            SaveReportSettings(true, leagueOpenState().openedFileName);
        }
        if (!OpenLeagueDialog()) {
            // A failed open keeps (or clears) the league as the opening left it; the window shows that.
            mainWindowView().refresh();
            return;
        }
        afterLeagueOpen();
    });
}

void MainWindowModel::importOwnerZip()
{
    guarded([this] {
        switch (ImportOwnerZip()) {
        case ImportOutcome::Cancelled:
        case ImportOutcome::Aborted:
            return; // the league in memory is untouched
        case ImportOutcome::LeagueMissing:
        case ImportOutcome::Opened:
        case ImportOutcome::OpenFailed:
            afterLeagueOpen();
            return;
        }
    });
}

bool MainWindowModel::passwordMatches(int teamId) const
{
    // Exact and case-sensitive; both sides are the league's Windows-1252 text held as UTF-8.
    return program().Settings.TeamPassword == league().LeagueHead.teamPassword(teamId);
}

void MainWindowModel::preferences()
{
    guarded([this] {
        ProgramState& p = program();
        mainWindowView().showPreferences();
        // Written whatever the dialog's answer.
        writeTeamIdentity(m_store, p.LeagueFileName, p.Settings);
        if (const auto id = ownerTeamId(); id && !passwordMatches(*id)) {
            showInformation(kIncorrectOwnerPasswordText);
        }
    });
}

bool MainWindowModel::passwordGate()
{
    const auto id = ownerTeamId();
    if (!id || passwordMatches(*id)) {
        return true;
    }
    ProgramState& p = program();
    const auto answer = ui().inputBox(kPasswordCaption, kPasswordPrompt, p.Settings.TeamPassword, true);
    if (!answer) {
        return false;
    }
    p.Settings.TeamPassword = *answer;
    if (!passwordMatches(*id)) {
        showWarning(kIncorrectPasswordText);
        return false;
    }
    return true;
}

void MainWindowModel::starters()
{
    guarded([this] {
        if (!passwordGate()) {
            return;
        }
        mainWindowView().showTransactions();
    });
}

void MainWindowModel::viewStats()
{
    MainWindowView& view = mainWindowView();
    if (!view.hasStatsWindows()) {
        notAvailable();
        return;
    }
    guarded([&view] {
        LoadSeasonStats(program().StatsSeason, false);
        while (const auto player = SelectPlayer()) {
            // A failure of one editor is shown and the owner picks the next player.
            guarded([&view, p = *player] {
                if (p >= kFirstTeamStatsPlayer && p <= kLastTeamStatsPlayer) {
                    view.editTeamStats(p);
                } else {
                    view.editIndividualStats(p);
                }
            });
        }
    });
}

void MainWindowModel::statsChecker()
{
    guarded([] {
        const ProgramState& p = program();
        ComputeWeekPoints(p.StatsSeason, p.CurrentWeek, true);
        UpdatePlayerStatus(p.StatsSeason, p.CurrentWeek);
        StatsCheckerModel model;
        {
            BusyCursor busy;
            model.BuildStatsOutline();
        }
        mainWindowView().showStatsChecker(model);
    });
}

void MainWindowModel::browsePlayers()
{
    guarded([] { mainWindowView().showPlayerInformation(); });
}

void MainWindowModel::recalculateScores()
{
    guarded([] {
        // Every week's points of every season are computed again.
        ClearWeekComputed();
        ResetComputedSeason();
        RecalcTeamPoints();
        showInformation(kScoresRecalculatedText);
    });
}

} // namespace quil
