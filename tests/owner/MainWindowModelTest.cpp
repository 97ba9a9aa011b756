// SPDX-License-Identifier: MIT
#include "owner/ProgramUnits.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

#include "core/Clock.h"
#include "core/Error.h"
#include "core/UiPort.h"
#include "league/Calendar.h"
#include "league/LeagueData.h"
#include "league/ProgramState.h"
#include "league/RosterState.h"
#include "owner/MainWindowModel.h"
#include "owner/MainWindowView.h"
#include "owner/RegistryKeys.h"
#include "owner/TeamIdentity.h"
#include "platform/FileSystem.h"
#include "platform/SettingsStore.h"
#include "scoring/StatsStore.h"
#include "scoring/WeekPoints.h"
#include "tests/support/OwnerArchiveFixtures.h"
#include "tests/support/SampleLeague.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace quil {
namespace {

using Calls = std::vector<std::string>;

// Dates are compared as text so that a failure prints a readable day instead of a day number.
std::string date(DayNumber d)
{
    return formatDate(d, "mm/dd/yyyy");
}

// Week 0 is the preseason and weeks(season) + 1 the postseason. Both have entries in this table,
// so tests may pass either.
DayNumber weekStart(int season, int week)
{
    return calendar().SeasonWeekDates[season][week];
}

// Number of the last regular week. It differs by season, so tests derive their limits from it
// instead of using a fixed number.
int weeks(int season)
{
    return calendar().WeeksPerSeason[season];
}

// A recording UI that also keeps what each input box was asked with.
class GateUi : public RecordingUi
{
public:
    // Owns its strings, because the arguments of inputBox are views that need not outlive the
    // call.
    struct Ask
    {
        std::string caption;
        std::string prompt;
        std::string initial;
        bool masked;
    };
    std::optional<std::string> inputBox(std::string_view title, std::string_view prompt, std::string_view initial,
                                        bool masked) override
    {
        // Recorded first, then passed to the base class, which supplies the scripted answer.
        asks.push_back({std::string(title), std::string(prompt), std::string(initial), masked});
        return RecordingUi::inputBox(title, prompt, initial, masked);
    }
    std::vector<Ask> asks;
};

// A main-window view that records what it is asked, and stands in for the windows of other commands.
class RecordingView : public MainWindowView
{
public:
    // The log belongs to the caller and must outlive the view. Sharing it lets a test compare the
    // order of different calls in one list.
    explicit RecordingView(Calls& calls) : m_calls(calls)
    {
    }

    void refresh() override
    {
        m_calls.push_back("refresh");
    }
    void createReportMenu() override
    {
        m_calls.push_back("reportMenu");
    }
    void showLeagueDate(DayNumber d) override
    {
        // The date is part of the entry, so one comparison checks both the order of the calls and
        // the day shown.
        m_calls.push_back("field:" + date(d));
    }
    bool showPreferences() override
    {
        // With no dialog set, the base class answers, and it is the base class that reports the
        // command as not available yet.
        if (!preferencesDialog) {
            return MainWindowView::showPreferences();
        }
        return preferencesDialog();
    }
    void showTransactions() override
    {
        // Falls back to the base class in the same way. When the window exists, only a counter
        // moves and nothing is added to the call log.
        if (!lineupWindow) {
            MainWindowView::showTransactions();
            return;
        }
        ++transactionsShown;
    }
    bool hasStatsWindows() const override
    {
        return statsWindows;
    }
    std::optional<int> selectPlayer() override
    {
        // Each script of picks has to end with an empty entry, which stops the picking. Running
        // past the end would make at() throw.
        return picks.at(nextPick++);
    }
    void editTeamStats(int player) override
    {
        // Logged before the possible throw, so a failing editor still appears in the list of
        // calls.
        m_calls.push_back("team:" + std::to_string(player));
        if (player == failingEditor) {
            throw RangeError("no such team");
        }
    }
    void editIndividualStats(int player) override
    {
        m_calls.push_back("ind:" + std::to_string(player));
    }

    // What the Preferences dialog does, when there is one.
    bool (*preferencesDialog)() = nullptr;
    bool lineupWindow = false;
    int transactionsShown = 0;
    bool statsWindows = false;
    std::vector<std::optional<int>> picks;
    std::size_t nextPick = 0;
    // Player number for which editTeamStats throws. Zero matches none of the picks used here, so
    // by default nothing fails.
    int failingEditor = 0;

private:
    Calls& m_calls;
};

// Each test gets fresh program state, a fixed day, and settings stored in a temporary directory.
// The member order matters: the directory and environment precede the store, the store precedes
// the model, and the call log precedes the view, because later members use earlier ones and are
// destroyed first.
class MainWindowModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Program state is global and would otherwise carry over from an earlier test. The
        // calendar is then rebuilt, since the week and date helpers read it.
        ResetProgramState();
        BuildCalendar();
        installedUi.emplace(ui);
        clock.setToday(dayNumber(1999, 10, 5));
    }
    void TearDown() override
    {
        // The recording UI is uninstalled before the state is reset and before the member it
        // points to is destroyed.
        installedUi.reset();
        ResetProgramState();
    }

    FixedClock clock;
    const ScopedPort<Clock> clockPort{clock};

    // A league of `teams` teams in 1999 with a position in use; team slot t has id t and password "pw<t>".
    void loadLeague(int teams = 10)
    {
        ProgramState& p = program();
        p.LeagueLoaded = true;
        // The name without its extension becomes the prefix of the stored settings, such as
        // MYLEAGUE.TID in the preferences test.
        p.LeagueFileName = (dir.path() / "MYLEAGUE.ZZ9").string();
        LeagueData& L = league();
        L.LeagueHead.setText(TLeagueHeader::kLeagueName, 60, "Harbor League");
        // Each season gets its own commissioner name, so a test can tell from the text which
        // season's record it is looking at.
        for (int s = kFirstFanSeason; s <= kLastFanSeason; ++s) {
            TFanSeason& f = L.FanSeasons[s];
            f.setI16(TFanSeason::kSeason, static_cast<std::int16_t>(s));
            f.setText(TFanSeason::kCommissioner, 60, "Pat Keeper " + std::to_string(s));
            f.setI32(TFanSeason::kTeamCount, teams);
            // Without a position in use, most commands are disabled even when the league has
            // teams.
            f.setPositionSetting(3, PositionSetting::InUse, 1);
        }
        // The working copy is separate from the stored seasons. Edits go to it and reach
        // FanSeasons only when the season is stored. It starts as 1999 whatever season a test
        // later moves to.
        L.CurrentFanSeason = L.FanSeasons[1999];
        for (int t = 1; t <= teams; ++t) {
            L.FantasyTeams[t].setI16(TFantasyTeam::kId, static_cast<std::int16_t>(t));
            L.LeagueHead.setTeamPassword(t, "pw" + std::to_string(t));
        }
    }

    // Sets season, week and date together without going through the model, so nothing is replayed
    // or logged. It leaves CurrentFanSeason alone, so after moving to another season the working
    // copy is still the one from loadLeague.
    void at(int season, int week)
    {
        program().CurrentSeason = static_cast<std::int16_t>(season);
        program().CurrentWeek = static_cast<std::uint8_t>(week);
        program().LeagueDate = weekStart(season, week);
    }

    test::TempDir dir;
    // Redirects the settings directory. It must be constructed before the store, which asks for
    // the default file at once.
    test::ScopedEnv env{"QUIL_REGISTRY_DIR", dir.path().string()};
    SettingsStore store{SettingsStore::defaultFile()};
    GateUi ui;
    // Optional so that SetUp can install the UI and TearDown can remove it, instead of tying both
    // to member lifetimes.
    std::optional<ScopedPort<UiPort>> installedUi;
    MainWindowModel model{store};
    Calls calls;
    RecordingView view{calls};
    ScopedPort<MainWindowView> installed{view};
};

// ---- Command states ------------------------------------------------------------------------------

TEST_F(MainWindowModelTest, commandStatesFollowTheLeagueTheWeekAndTheSeasonSettings)
{
    // The rows are placed around this limit: 1 and W-1 lie inside the range where all the weekly
    // commands work, while 0, W and W+1 lie outside it.
    const int w = weeks(1999);
    struct Row
    {
        const char* what;
        bool loaded;
        bool memoryOnly;
        int teams;
        bool positions;
        int week;
        // Byte offset of the season setting to switch on. It is used as an offset only when it
        // isn't 0.
        std::size_t salaryOption; // 0: none
        CommandStates expected;
    };
    // openLeague, setup, modifyReport, seasonTasks, starters, statsChecker, viewStats, viewMenu, browse, reports,
    // reset, kitty, salary
    const CommandStates none{true, false, false, false, false, false, false, false, false, false, false, false, false};
    // Everything is enabled except salary, which also needs its season option.
    const CommandStates midWeek{true, true, true, true, true, true, true, true, true, true, true, true, false};
    // Differs from midWeek in four entries: starters, statsChecker, viewStats and viewMenu are
    // off.
    const CommandStates offWeek{true, true, true, true, false, false, false, false, true, true, true, true, false};
    // Missing teams or positions leave only openLeague and setup, so that an incomplete league can
    // still be completed. A converted league that exists only in memory enables the same commands
    // as a loaded file.
    const Row rows[] = {
        {"no league", false, false, 0, false, 1, 0, none},
        {"week 0", true, false, 10, true, 0, 0, offWeek},
        {"week 1", true, false, 10, true, 1, 0, midWeek},
        {"week W-1", true, false, 10, true, w - 1, 0, midWeek},
        {"week W", true, false, 10, true, w, 0, offWeek},
        {"week W+1", true, false, 10, true, w + 1, 0, offWeek},
        {"no teams",
         true,
         false,
         0,
         true,
         5,
         0,
         {true, true, false, false, false, false, false, false, false, false, false, false, false}},
        {"no position",
         true,
         false,
         10,
         false,
         5,
         0,
         {true, true, false, false, false, false, false, false, false, false, false, false, false}},
        {"converted league in memory", false, true, 10, true, 5, 0, midWeek},
        {"salary option 4735",
         true,
         false,
         10,
         true,
         5,
         TFanSeason::kSalaryOption2,
         {true, true, true, true, true, true, true, true, true, true, true, true, true}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // The state and season are built locally and passed in, so the rows can't affect one
        // another and the global program state plays no part.
        ProgramState state;
        state.LeagueLoaded = r.loaded;
        state.MemoryLeagueOpen = r.memoryOnly;
        state.CurrentWeek = static_cast<std::uint8_t>(r.week);
        TFanSeason season;
        season.setI32(TFanSeason::kTeamCount, r.teams);
        if (r.positions) {
            // A different position from the one loadLeague uses; one position in use is enough,
            // whichever it is.
            season.setPositionSetting(23, PositionSetting::InUse, 1);
        }
        if (r.salaryOption != 0) {
            season.setU8(r.salaryOption, 1);
        }
        EXPECT_EQ(commandStates(state, season), r.expected);
    }
}

// ---- Labels ---------------------------------------------------------------------------------------

TEST_F(MainWindowModelTest, labelsShowWeekSeasonLeagueAndDates)
{
    const DayNumber today = dayNumber(1999, 10, 5);
    ProgramState state;
    state.CurrentSeason = 1999;

    state.CurrentWeek = 0;
    // The texts depend on the state, the flag and the day passed in. The flag controls
    // useCommishVisible, as the second call with true shows.
    MainWindowTexts t = mainWindowTexts(state, false, today);
    EXPECT_EQ(t.week, "PreSeason");
    EXPECT_FALSE(t.weekInSeason);
    EXPECT_EQ(t.season, "1999");
    EXPECT_TRUE(t.homeSeasonLook);
    EXPECT_EQ(t.league, "(none)");
    EXPECT_FALSE(t.leagueInMemory);
    EXPECT_EQ(t.version, "ZELK 1999 Rosterkeep - Version A");
    EXPECT_EQ(t.today, "10/05/1999");
    EXPECT_FALSE(t.useCommishVisible);

    state.CurrentWeek = 5;
    t = mainWindowTexts(state, true, today);
    EXPECT_EQ(t.week, "Week #5");
    EXPECT_TRUE(t.weekInSeason);
    EXPECT_TRUE(t.useCommishVisible);

    // The first week after the regular ones already counts as postseason.
    state.CurrentWeek = static_cast<std::uint8_t>(weeks(1999) + 1);
    EXPECT_EQ(mainWindowTexts(state, false, today).week, "PostSeason");
    state.CurrentSeason = 1993;
    state.CurrentWeek = 22;
    // Week 22 is still a regular week in 1993, so the label must look up the season's own length.
    EXPECT_EQ(mainWindowTexts(state, false, today).week, "Week #22"); // 1993 has one more week

    state.CurrentSeason = 1998;
    t = mainWindowTexts(state, false, today);
    // Seasons other than 1999 are padded with a space on each side and lose the home-season look.
    EXPECT_EQ(t.season, " 1998 ");
    EXPECT_FALSE(t.homeSeasonLook);
}

TEST_F(MainWindowModelTest, leagueLabelNamesTheLeagueInMemoryOnly)
{
    loadLeague();
    program().CurrentSeason = 1999;
    EXPECT_EQ(model.texts().league, "Harbor League (Commissioner Pat Keeper 1999)");
    // Either flag is enough for the league to be named; only when both are off does the label fall
    // back to (none).
    program().LeagueLoaded = false;
    program().MemoryLeagueOpen = true; // a converted league
    EXPECT_EQ(model.texts().league, "Harbor League (Commissioner Pat Keeper 1999)");
    program().MemoryLeagueOpen = false;
    EXPECT_EQ(model.texts().league, "(none)");
}

// ---- Week navigation ------------------------------------------------------------------------------

TEST_F(MainWindowModelTest, weekCommandsStayWithinTheRegularWeeksAndReplayTheRosters)
{
    loadLeague();
    const int w = weeks(1999);
    struct Row
    {
        int before;
        bool next;
        int after;
    };
    // The target week is held between 1 and W from either side. Next from W+1 would be W+2 and
    // becomes W, and previous from 0 would be -1 and becomes 1.
    const Row rows[] = {{0, false, 1}, {1, false, 1},    {12, true, 13},   {12, false, 11},
                        {w, true, w},  {w + 1, true, w}, {w + 1, false, w}};
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.before) + (r.next ? " next" : " prev"));
        at(1999, r.before);
        // Drops the calls of the previous row, because the whole list is compared below.
        calls.clear();
        r.next ? model.nextWeek() : model.previousWeek();
        EXPECT_EQ(program().CurrentWeek, r.after);
        const std::string d = date(weekStart(1999, r.after));
        EXPECT_EQ(date(program().LeagueDate), d);
        // Expected even where the week doesn't move, such as previous from week 1: the command
        // still shows the date and refreshes.
        EXPECT_EQ(calls, (Calls{"field:" + d, "refresh"}));
        // The rosters and player status were replayed as of the new week.
        EXPECT_EQ(date(rosterState().RostersAsOf), d);
        EXPECT_EQ(date(rosterState().StatusAsOf), d);
    }
    // The other expectations are read from the same calendar as the code under test, so one
    // literal date pins the calendar itself.
    EXPECT_EQ(date(weekStart(1999, 1)), "09/11/1999");
    EXPECT_GT(ui.busyShown, 0);
}

// ---- Season navigation ----------------------------------------------------------------------------

TEST_F(MainWindowModelTest, seasonCommandsKeepTheWeekAndStoreBeforeSelecting)
{
    loadLeague();
    // The working copy still carries 1999's season number here. It must nevertheless be stored
    // under 1997, so the store has to go by CurrentSeason.
    at(1997, 12);
    league().CurrentFanSeason.setText(TFanSeason::kCommissioner, 60, "Edited 1997");
    model.nextSeason();
    EXPECT_EQ(program().CurrentSeason, 1998);
    EXPECT_EQ(program().CurrentWeek, 12);
    EXPECT_EQ(program().LeagueDate, weekStart(1998, 12));
    // 1997's working copy was stored, then 1998's selected.
    EXPECT_EQ(league().FanSeasons[1997].commissioner(), "Edited 1997");
    EXPECT_EQ(league().CurrentFanSeason.commissioner(), "Pat Keeper 1998");
    EXPECT_EQ(calls.back(), "refresh");

    // These are the last and first seasons. A step beyond either end must return without touching
    // the view.
    for (const auto& [season, next] : {std::pair{2000, true}, std::pair{1990, false}}) {
        SCOPED_TRACE(season);
        at(season, 5);
        calls.clear();
        next ? model.nextSeason() : model.previousSeason();
        EXPECT_EQ(program().CurrentSeason, season);
        EXPECT_TRUE(calls.empty());
    }

    at(1999, 3);
    model.previousSeason();
    EXPECT_EQ(program().CurrentSeason, 1998);
    EXPECT_EQ(program().CurrentWeek, 3);
}

TEST_F(MainWindowModelTest, postseasonWeekOf1993BecomesThePostseasonWeekOfTheNextSeason)
{
    loadLeague();
    // 1993 has 22 regular weeks, so 23 is its postseason week. The next season is shorter and has
    // no week 23, so the number can't simply be kept: it has to become that season's own W+1.
    at(1993, 23);
    model.nextSeason();
    EXPECT_EQ(program().CurrentSeason, 1994);
    EXPECT_EQ(program().CurrentWeek, weeks(1994) + 1);
    EXPECT_EQ(program().LeagueDate, weekStart(1994, weeks(1994) + 1));
    // Both sides of the check above come from one table, so an unfilled entry would equal itself.
    // This rules out a zero date.
    EXPECT_GT(program().LeagueDate, 0);
}

TEST_F(MainWindowModelTest, refusedSeasonStoreChangesNothingAndIsShown)
{
    loadLeague();
    at(1999, 4);
    // No room in the team history for the season's teams: the store is refused.
    league().LeagueHead.setCount(TLeagueHeader::kTeamHistoryCount, kTeamHistoryCapacity);
    model.nextSeason();
    // Storing comes before the move, so when it is refused the season and week must still be the
    // old ones.
    EXPECT_EQ(program().CurrentSeason, 1999);
    EXPECT_EQ(program().CurrentWeek, 4);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].type, MessageType::Error);
}

// ---- Date changes ---------------------------------------------------------------------------------

TEST_F(MainWindowModelTest, pickedDatesAreClampedToTheLeagueYearsAndKeepTheirWeekDates)
{
    loadLeague();
    // Offset names the season field that must receive the clamped day: the preseason date for the
    // early pick and the postseason date for the late one.
    struct Row
    {
        DayNumber picked;
        std::string day;
        int season;
        int week; // -1: the postseason week
        std::size_t offset;
    };
    // A day in January 1990 precedes the first league year and moves up to its first day, in week
    // 0. A day in 2005 moves back to the last day of league year 2000, in the postseason week.
    const Row rows[] = {
        {dayNumber(1990, 1, 1), "04/22/1990", 1990, 0, TFanSeason::kWeek0Date},
        {dayNumber(2005, 1, 1), "03/31/2001", 2000, -1, TFanSeason::kPostseasonDate},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.day);
        at(1999, 5);
        model.leagueDateChanged(r.picked);
        // The postseason week depends on the season's length, so -1 is resolved here instead of
        // writing a number in the table.
        const int week = r.week < 0 ? weeks(r.season) + 1 : r.week;
        EXPECT_EQ(date(program().LeagueDate), r.day);
        EXPECT_EQ(program().CurrentSeason, r.season);
        EXPECT_EQ(program().CurrentWeek, week);
        // Both copies: the working copy is what the next store keeps.
        EXPECT_EQ(date(league().FanSeasons[r.season].i32(r.offset)), r.day);
        EXPECT_EQ(date(league().CurrentFanSeason.i32(r.offset)), r.day);
        EXPECT_EQ(calls.back(), "refresh");
    }
    // The working copy survives the next season change.
    model.previousSeason();
    // Leaving 2000 writes the working copy over the stored season. Had only the stored one
    // received the date, this step would have replaced it with the old value.
    EXPECT_EQ(date(league().FanSeasons[2000].i32(TFanSeason::kPostseasonDate)), "03/31/2001");
}

TEST_F(MainWindowModelTest, sameSeasonDateReplaysNothingAndOtherSeasonKeepsThePickedDay)
{
    loadLeague();
    at(1999, 5);
    // The season doesn't change, so the week is worked out from the date and the view receives
    // just two calls.
    model.leagueDateChanged(dayNumber(1999, 10, 5));
    EXPECT_EQ(calls, (Calls{"field:10/05/1999", "refresh"}));
    EXPECT_EQ(program().CurrentWeek, DateToSeasonWeek(dayNumber(1999, 10, 5)).week);

    calls.clear();
    league().CurrentFanSeason.setText(TFanSeason::kCommissioner, 60, "Edited 1999");
    // Three days past the start of week 6 still belongs to week 6. The picked day has to survive
    // as it is and not be rounded back to the week's start.
    const DayNumber picked = weekStart(1998, 6) + 3; // mid-week
    model.leagueDateChanged(picked);
    // Changing season by date stores the old working copy first, just as the season commands do.
    EXPECT_EQ(league().FanSeasons[1999].commissioner(), "Edited 1999");
    EXPECT_EQ(league().CurrentFanSeason.commissioner(), "Pat Keeper 1998");
    EXPECT_EQ(program().CurrentSeason, 1998);
    EXPECT_EQ(program().CurrentWeek, 6);
    EXPECT_EQ(program().LeagueDate, picked);
    // The refresh is the last call, so the date label is the one before it.
    EXPECT_EQ(calls[calls.size() - 2], "field:" + date(picked)); // the label shows the picked day
}

// ---- Starters password gate -----------------------------------------------------------------------

TEST_F(MainWindowModelTest, startersAsksForTheTeamPasswordOnlyWhenTheRememberedOneIsWrong)
{
    // The answer has two levels: an empty outer value means that no prompt is expected, and an
    // empty inner value means that the prompt is cancelled.
    struct Row
    {
        const char* what;
        int teamId;
        const char* stored;
        std::optional<std::optional<std::string>> answer; // nothing: no answer scripted
        bool asked;
        std::vector<std::string> messages;
        bool opens;
    };
    // Passwords are compared with case, so PW3 fails for pw3. Cancelling closes quietly without a
    // message. Team 0 and slot 12 in a league of ten name no team, so there is nothing to ask and
    // the window opens.
    const Row rows[] = {
        {"no team", 0, "", std::nullopt, false, {}, true},
        {"right password", 3, "pw3", std::nullopt, false, {}, true},
        {"right answer", 3, "bad", std::optional<std::string>("pw3"), true, {}, true},
        {"wrong answer", 3, "bad", std::optional<std::string>("PW3"), true, {"Incorrect Team Password"}, false},
        {"cancelled", 3, "bad", std::optional<std::string>(), true, {}, false},
        {"slot past the teams", 12, "bad", std::nullopt, false, {}, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Reloaded for each row, while the UI and the counter are cleared separately because
        // loadLeague doesn't touch them.
        loadLeague(10);
        program().Settings.TeamID = static_cast<std::int16_t>(r.teamId);
        program().Settings.TeamPassword = r.stored;
        ui.clear();
        ui.asks.clear();
        ui.inputAnswers.clear();
        if (r.answer) {
            ui.inputAnswers.push_back(*r.answer);
        }
        view.lineupWindow = true;
        view.transactionsShown = 0;
        model.starters();
        // An assertion, because the checks below read the first entry.
        ASSERT_EQ(ui.asks.size(), r.asked ? 1u : 0u);
        if (r.asked) {
            EXPECT_EQ(ui.asks[0].caption, "Enter Team Password");
            EXPECT_EQ(ui.asks[0].prompt, "Password:");
            // The prompt starts with the remembered password, which is why it has to be masked.
            EXPECT_EQ(ui.asks[0].initial, r.stored);
            EXPECT_TRUE(ui.asks[0].masked);
        }
        EXPECT_EQ(ui.texts(), r.messages);
        if (!r.messages.empty()) {
            EXPECT_EQ(ui.messages[0].type, MessageType::Warning);
        }
        EXPECT_EQ(view.transactionsShown, r.opens ? 1 : 0);
    }
}

TEST_F(MainWindowModelTest, rightAnswerIsRememberedForTheRunAndSlotsCompareByTeamId)
{
    loadLeague(10);
    program().Settings.TeamID = 3;
    program().Settings.TeamPassword = "old";
    // Only one answer is scripted for two calls, so the second call must succeed from the password
    // remembered by the first.
    ui.inputAnswers = {std::optional<std::string>("pw3")};
    view.lineupWindow = true;
    // A reference, so it follows the view's counter through all the calls below.
    const int& opened = view.transactionsShown;
    model.starters();
    model.starters();
    EXPECT_EQ(ui.asks.size(), 1u);
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(program().Settings.TeamPassword, "pw3");

    // Slot 3 holding team id 7: its password is team 7's.
    league().FantasyTeams[3].setI16(TFantasyTeam::kId, 7);
    // No answer is scripted any more. Asking again would raise the count of prompts above one, so
    // the unchanged count shows that pw7 was accepted.
    program().Settings.TeamPassword = "pw7";
    model.starters();
    EXPECT_EQ(ui.asks.size(), 1u);
    EXPECT_EQ(opened, 3);
    // An id outside the teams names no team: the window opens.
    league().FantasyTeams[3].setI16(TFantasyTeam::kId, 99);
    program().Settings.TeamPassword = "anything";
    model.starters();
    EXPECT_EQ(opened, 4);
    // All the test passwords that were set for teams begin with pw, so this search would find one
    // that leaked into a message.
    for (const std::string& t : ui.texts()) {
        EXPECT_EQ(t.find("pw"), std::string::npos);
    }
}

TEST_F(MainWindowModelTest, startersWithoutTheLineupWindowSaysItIsNotAvailable)
{
    loadLeague();
    // lineupWindow keeps its default of false, so the view's base class handles the command.
    model.starters();
    EXPECT_EQ(ui.texts(), std::vector<std::string>{"This command is not available yet."});
}

// ---- Preferences tail -----------------------------------------------------------------------------

TEST_F(MainWindowModelTest, preferencesWritesTheTeamIdentityWhateverTheAnswerAndChecksThePassword)
{
    loadLeague(10);
    // The password is stored scrambled, so the expected text is produced with the same key instead
    // of being written out.
    const std::string key = scrambleKey(store);
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        ui.clear();
        // The plus sign turns each lambda into a plain function pointer. Without it the two
        // branches would have different types and the conditional wouldn't compile.
        view.preferencesDialog = ok ? +[] {
            program().Settings.TeamID = 3;
            program().Settings.TeamPassword = "nope";
            return true;
        }
                                    : +[] {
                                          program().Settings.TeamID = 3;
                                          program().Settings.TeamPassword = "nope";
                                          return false;
                                      };
        model.preferences();
        // A second store opened on the same file shows what was really written, not what the first
        // store holds in memory.
        const SettingsStore reread(SettingsStore::defaultFile());
        EXPECT_EQ(reread.readString(registrySection(kMainSection), "MYLEAGUE.TID"), "3");
        EXPECT_EQ(reread.readString(registrySection(kMainSection), "MYLEAGUE.CID"), scramble("nope", key));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].type, MessageType::Information);
        EXPECT_EQ(ui.messages[0].text, "Incorrect Team Owner Password.");
    }

    ui.clear();
    view.preferencesDialog = [] {
        // Team 0 has no password to check, so no message may follow even though nope is still
        // remembered.
        program().Settings.TeamID = 0;
        return true;
    };
    model.preferences();
    EXPECT_TRUE(ui.messages.empty());

    // Without the dialog the command says so and the tail still runs.
    ui.clear();
    view.preferencesDialog = nullptr;
    program().Settings.TeamID = 4;
    program().Settings.TeamPassword = "pw4";
    model.preferences();
    EXPECT_EQ(ui.texts(), std::vector<std::string>{"This command is not available yet."});
    EXPECT_EQ(SettingsStore(SettingsStore::defaultFile()).readString(registrySection(kMainSection), "MYLEAGUE.TID"),
              "4");
}

// ---- Open League and the weekly archive ------------------------------------------------------------

TEST_F(MainWindowModelTest, openLeagueRunsTheAfterOpenStepsInOrder)
{
    loadLeague();
    at(1999, 5);
    // An empty answer means that the file dialog was cancelled. Even then the window is refreshed
    // once, but the date and report menu are left alone.
    ui.fileAnswers = {std::nullopt};
    model.openLeague();
    EXPECT_EQ(calls, (Calls{"refresh"}));

    // A successful open: the new league's date comes through the date handler.
    test::writeSampleLeague(dir.path() / "league");
    const std::string path = (dir.path() / "league" / "SAMPLE.ZZ9").string();
    // Written before the league is opened, so that opening has a remembered team and scrambled
    // password to read back for this file name.
    store.writeString(registrySection(kMainSection), "SAMPLE.TID", "2");
    store.writeString(registrySection(kMainSection), "SAMPLE.CID", scramble("pw2", scrambleKey(store)));
    calls.clear();
    ui.fileAnswers = {path};
    model.openLeague();
    // The date is shown and the window refreshed twice before the report menu is built, and the
    // menu must come last.
    EXPECT_EQ(calls, (Calls{"field:11/02/1999", "refresh", "field:11/02/1999", "refresh", "reportMenu"}));
    EXPECT_EQ(program().LeagueFileName, path);
    EXPECT_EQ(date(program().LeagueDate), "11/02/1999");
    EXPECT_EQ(program().Settings.TeamID, 2);
    // Stored scrambled, so finding the plain text here shows that it was unscrambled on the way
    // in.
    EXPECT_EQ(program().Settings.TeamPassword, "pw2");
}

TEST_F(MainWindowModelTest, importRunsTheAfterOpenStepsUnlessItChangedNothing)
{
    loadLeague();
    program().ProgramDir = dir.path().string() + "/";
    program().Settings.LeagueDir = (dir.path() / "league").string();
    std::filesystem::create_directories(program().Settings.LeagueDir);
    const std::string junk = (dir.path() / "JUNK.ZIP").string();
    // Present but not an archive, so the import gets past the file dialog and fails while reading.
    writeFileAtomic(junk, toBytes("not an archive"));
    const std::string owner = (dir.path() / "OWNER.ZIP").string();
    writeFileAtomic(owner, test::sampleOwnerArchive());
    // The file dialog's answer, and whether the after-open steps ran.
    const std::pair<std::optional<std::string>, bool> rows[] = {
        {std::nullopt, false}, // cancelled
        {junk, false},         // aborted
        {owner, true},         // opened
    };
    for (const auto& [answer, after] : rows) {
        SCOPED_TRACE(answer.value_or("cancelled"));
        // Each row starts from the same week and password, because the last import replaces both
        // and an earlier row must not decide a later result.
        at(1999, 5);
        league().LeagueHead.setI32(TLeagueHeader::kLeagueDate, dayNumber(1999, 10, 5));
        program().Settings.TeamPassword = "kept";
        calls.clear();
        ui.fileAnswers = {answer};
        model.importOwnerZip();
        if (after) {
            EXPECT_EQ(date(program().LeagueDate), "11/02/1999"); // the sample league's
            // Only the presence of the menu call is checked, not the exact sequence, which the
            // open test covers.
            EXPECT_NE(std::find(calls.begin(), calls.end(), "reportMenu"), calls.end());
            EXPECT_EQ(program().Settings.TeamPassword, ""); // read back from the (empty) registry
        } else {
            // A cancelled or aborted import must not reach any after-open step, so not even a
            // refresh is logged.
            EXPECT_TRUE(calls.empty());
            EXPECT_EQ(program().CurrentWeek, 5);
            EXPECT_EQ(program().LeagueDate, weekStart(1999, 5));
            EXPECT_EQ(program().Settings.TeamPassword, "kept");
        }
    }
}

// ---- View Stats and Recalculate --------------------------------------------------------------------

TEST_F(MainWindowModelTest, viewStatsLoadsTheStatsSeasonThenEditsEachPickedPlayer)
{
    loadLeague();
    program().StatsSeason = 1998;
    program().ProgramDir = dir.path().string() + "/";
    view.statsWindows = true;
    // Numbers 500 to 649 go to the team editor and the rest to the individual one. The picks sit
    // on both edges: 499 and 650 fall just outside the range.
    view.picks = {500, 649, 499, 650, 1234, std::nullopt};
    model.viewStats();
    EXPECT_EQ(calls, (Calls{"team:500", "team:649", "ind:499", "ind:650", "ind:1234"}));
    // The statistics loaded are those of StatsSeason, whatever season the main window shows.
    EXPECT_EQ(statsStore().LoadedStatsSeason, 1998);

    // A failure of one editor is shown once and the owner goes on picking.
    calls.clear();
    ui.clear();
    view.failingEditor = 600;
    view.picks = {600, 1234, std::nullopt};
    // The view keeps its place in the script, so a new list has to be read from the start again.
    view.nextPick = 0;
    model.viewStats();
    // The pick after the failing one is still handled, so the error is caught for each player and
    // not around the whole loop.
    EXPECT_EQ(calls, (Calls{"team:600", "ind:1234"}));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].type, MessageType::Error);

    // Without the statistics windows the command says so once and loads nothing.
    calls.clear();
    ui.clear();
    // Reset from 1998 so that a load would be visible. Zero must remain if the command stops
    // before loading.
    statsStore().LoadedStatsSeason = 0;
    view.statsWindows = false;
    model.viewStats();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(statsStore().LoadedStatsSeason, 0);
    EXPECT_EQ(ui.texts(), std::vector<std::string>{"This command is not available yet."});
}

TEST_F(MainWindowModelTest, recalculateDropsTheComputedPointsThenSaysSo)
{
    ComputeWeekPoints(1999, 3, false);
    ComputeWeekPoints(1999, 22, false);
    // Confirms that there is something to drop, so that the checks after recalculateScores mean
    // something.
    ASSERT_TRUE(IsWeekComputed(1999, 3));
    model.recalculateScores();
    EXPECT_FALSE(IsWeekComputed(1999, 3));
    EXPECT_FALSE(IsWeekComputed(1999, 22));
    // Zero marks a cache that belongs to no season, so the whole cache is dropped and not just the
    // two weeks.
    EXPECT_EQ(weekPointsCache().ComputedSeason, 0);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].type, MessageType::Information);
    EXPECT_EQ(ui.messages[0].text, "The Stored Scores will be Recalculated.");
}

} // namespace
} // namespace quil
