// SPDX-License-Identifier: MIT
#include "scoring/PlayerStatTotals.h"
#include "core/UiPort.h"
#include "league/LeagueData.h"
#include "league/PlayerTables.h"
#include "league/ProgramState.h"
#include "scoring/ScoringDefinitions.h"
#include "scoring/StatCategories.h"
#include "scoring/StatsReportList.h"
#include "scoring/StatsStore.h"
#include "scoring/WeekPoints.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/ReportFixtureLeague.h"
#include "tests/support/StatsWorld.h"
#include "tests/support/TempDir.h"

#include <gmock/gmock.h>

#include <functional>
#include <map>
#include <set>

namespace quil::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Checks the path from weekly statistics entries to the totals per player and on to the sorted
// report list. The fixture opens a small league; accumulate then computes the season's fantasy
// points and walks the weeks of a range into the shared PlayerStatTotals table, from which
// BuildStatsReportList picks and sorts players. Averages and percentages are kept as whole
// hundredths. An unchanged request is answered from the last walk, so a test that changes entries
// directly has to announce the edit or clear the reuse. Two plain tests cover the category
// catalogue and the weeks a range expands to.
TEST(StatCategories, theCatalogueIsThePartsTableAndTheOrderAPermutation)
{
    const std::string listed = commandOutput(
        "/usr/bin/python3 -c \"import json,sys; [print(str(c['id']) + '|' + c['name'] + '|' + c['header']) for c in "
        "json.load(open(sys.argv[1]))]\" '" +
        std::string(QUIL_TESTDATA_DIR) + "/scoring/stat_categories.json'");
    std::string ours;
    for (int id = 1; id <= kStatCategoryCount; ++id) {
        const TStatCategory& c = StatCategories()[id];
        ours += std::to_string(id) + "|" + std::string(c.name) + "|" + std::string(c.header) + "\n";
        EXPECT_LE(c.name.size(), kStatCategoryNameLength) << id;
        EXPECT_LE(c.header.size(), kStatCategoryHeaderLength) << id;
        EXPECT_EQ(std::count(c.header.begin(), c.header.end(), '~'), 1) << id;
    }
    EXPECT_EQ(ours, listed);
    EXPECT_TRUE(StatCategories()[74].name.empty());
    const StatCategoryDisplayOrder& order = StatCategoryOrder();
    EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), 73u);
    EXPECT_EQ(*std::min_element(order.begin(), order.end()), 1);
    EXPECT_EQ(*std::max_element(order.begin(), order.end()), 73);
}

// The first season starts at the given week, later ones at week 1, and each ends at its own last
// week. 1993 runs to week 18 and 1994 to 17; 1999 stops at 17, or at 21 with the postseason. A
// start week of 0 becomes 1, a start season of 0 begins with 1988, and a range that runs backwards
// is empty.
TEST(StatsRangeWeeks, walksInsideTheSeasonsCapsAndEnds)
{
    using Weeks = std::vector<std::pair<int, int>>;
    // The weeks from and to are both included; a from above to gives an empty list.
    const auto span = [](int season, int from, int to) {
        Weeks w;
        for (int week = from; week <= to; ++week) {
            w.emplace_back(season, week);
        }
        return w;
    };
    const auto join = [](Weeks a, const Weeks& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const struct
    {
        StatsRange range;
        Weeks weeks;
    } rows[] = {
        {{1999, 3, 1999, 5, false}, span(1999, 3, 5)},
        {{1993, 15, 1994, 3, true}, join(span(1993, 15, 18), span(1994, 1, 3))},
        {{1994, 16, 1994, 20, true}, span(1994, 16, 17)},
        {{1999, 17, 1999, 22, false}, span(1999, 17, 17)},
        {{1999, 17, 1999, 22, true}, span(1999, 17, 21)},
        {{1998, 0, 1998, 2, false}, span(1998, 1, 2)},
        {{1999, 5, 1998, 3, false}, {}},
        {{0, 1, 1988, 2, false}, span(1988, 1, 2)},
        {{1993, 1, 1993, 40, false}, span(1993, 1, 18)},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(StatsRangeWeeks(r.range), r.weeks)
            << r.range.fromSeason << ":" << r.range.fromWeek << ".." << r.range.toSeason << ":" << r.range.toWeek;
    }
}

// Opens the small league before each test. The totals and the league live in shared program state,
// so tests that change settings or entries work on the same tables the code under test reads.
class PlayerStatTotals : public ::testing::Test
{
protected:
    void SetUp() override
    {
        open(miniReportLeague());
    }
    // Can be called again within a test to load a changed league into the same folder. A failed
    // assertion here returns from this helper only, not from a test body that called it.
    void open(const ReportFixtureLeague& fixture)
    {
        ScopedRecordingUi ui;
        ASSERT_TRUE(openReportFixture(fixture, root.path() / "program")) << ::testing::PrintToString(ui->texts());
    }
    // Gives a reference into the live table, so the values change with the next accumulation.
    static const TPlayerStatTotals& of(int player)
    {
        return playerStats().PlayerStatTotals[player];
    }
    // Runs both computations over the same range: the first fills the season points in
    // PlayerFantasy, the second the totals table. Tests interested only in categories call
    // AccumulatePlayerStats alone.
    static void accumulate(StatsRange range = {1999, 3, 1999, 5, false}, StatsScope scope = {})
    {
        ComputeSeasonTotals(range.fromSeason, range.fromWeek, range.toSeason, range.toWeek, range.includePostseason);
        AccumulatePlayerStats(range, scope);
    }
    TempDir root;
};

TEST_F(PlayerStatTotals, theSmallLeaguesWeeksGiveTheWorkedTotals)
{
    accumulate();
    // Ratios are rounded to hundredths. For player 1001, 445 yards on 34 completions is 13.09,
    // kept as 1309, and 34 of 58 is 58.62 percent, kept as 5862. Category 19 adds 445 and 12 to
    // 457, and category 20 divides that by 58 + 4 plays: 7.37, kept as 737.
    const std::map<int, std::map<int, int>> expected = {
        {1001,
         {{7, 34},
          {8, 58},
          {5, 445},
          {4, 3},
          {10, 1},
          {14, 4},
          {12, 12},
          {6, 1309},
          {9, 5862},
          {13, 300},
          {19, 457},
          {20, 737},
          {3, 18}}},
        {1002, {{7, 40}, {8, 71}, {5, 450}, {10, 3}, {6, 1125}, {9, 5634}}},
        {1004, {{7, 25}, {8, 40}, {5, 300}}},
        {1200, {{14, 24}, {12, 120}, {11, 1}, {13, 500}, {19, 120}, {20, 500}}},
        {1202, {{14, 22}, {12, 120}}},
        {1201, {{14, 18}, {12, 78}}},
        {1205, {{14, 8}, {12, 40}}},
        {1500, {{26, 4}, {68, 167}, {27, 0}, {29, 6}, {30, 1}, {28, 10000}, {31, 8571}}},
    };
    for (const auto& [player, totals] : expected) {
        EXPECT_EQ(of(player).included, 1) << player;
        for (const auto& [category, value] : totals) {
            EXPECT_EQ(of(player).at(category), value) << player << " category " << category;
        }
    }
    const std::map<int, double> seasonPoints = {{1001, 30}, {1002, 18}, {1004, 12}, {1200, 18},
                                                {1202, 12}, {1201, 6},  {1205, 4},  {1500, 21}};
    for (const auto& [player, points] : seasonPoints) {
        EXPECT_EQ(players().PlayerFantasy[player].seasonPoints, points) << player;
    }
    EXPECT_EQ(of(1203).included, 0); // LANE has no statistics
    // Starters of the first day of each week: BAKER and VOSS throughout, HILL in week 4; DIAZ and ROSS.
    const std::map<int, float> starterPoints = {{1001, 30}, {1500, 21}, {1200, 7}, {1002, 18},
                                                {1201, 6},  {1202, 0},  {1205, 0}, {1004, 0}};
    for (const auto& [player, points] : starterPoints) {
        EXPECT_EQ(of(player).starterPoints, points) << player;
        EXPECT_EQ(of(player).gamesDivisor, 0) << player; // no games-played records
    }
    // Every unit of every base is included, with nothing but its games to total without team records.
    for (const int unit : {401, 431, 451, 501, 551, 601, 651, 701, 781}) {
        EXPECT_EQ(of(unit).included, 1) << unit;
        // A copy, so zeroing the games entry leaves the shared table as it was.
        auto totals = of(unit).totals;
        totals[71] = 0;
        EXPECT_EQ(totals, decltype(totals){}) << unit;
    }
}

// Scope 0 takes {1, 1} as it is. Scope 1 loses the points when the conference differs, scope 2
// when the second number differs, and scope 3 gives none even for {1, 1}.
TEST_F(PlayerStatTotals, starterPointsFollowTheOwnershipScopeAndTheCurrentSeasonOnly)
{
    const struct
    {
        int ownershipScope;
        StatsScope scope;
        float baker, diaz;
    } rows[] = {
        {0, {1, 1}, 30, 18}, {1, {1, 1}, 30, 18}, {1, {2, 1}, 0, 0},
        {2, {1, 2}, 0, 0},   {2, {1, 1}, 30, 18}, {3, {1, 1}, 0, 0},
    };
    for (const auto& r : rows) {
        // Each row starts from a fresh league, as the ownership scope has to be in the fixture
        // before it is opened.
        ReportFixtureLeague f = miniReportLeague();
        f.season.ownershipScope = r.ownershipScope;
        open(f);
        accumulate({1999, 3, 1999, 5, false}, r.scope);
        EXPECT_EQ(of(1001).starterPoints, r.baker) << r.ownershipScope << " " << r.scope.conference;
        EXPECT_EQ(of(1002).starterPoints, r.diaz) << r.ownershipScope << " " << r.scope.conference;
    }
    program().CurrentSeason = 1998; // the weeks are of another season than the current one
    accumulate();
    EXPECT_EQ(of(1001).starterPoints, 0);
}

// With none of passing, rushing and receiving ticked, all three count: 100 + 20 + 3. Ticking one
// or more of them limits the sum to those. Punt returns are added only when ticked, and ticking
// them alone still leaves the other three in, which gives 163. Position 9 gets no total whatever
// is ticked.
TEST_F(PlayerStatTotals, totalYardsFollowThePositionsComponents)
{
    using Y = TScoringSettings;
    const struct
    {
        int position;
        std::vector<Y::YardageComponent> components;
        int total, returns;
    } rows[] = {
        {2, {}, 100 + 20 + 3, 0},
        {2, {Y::Rushing}, 20, 0},
        {2, {Y::Passing, Y::Receiving}, 100 + 3, 0},
        {2, {Y::PuntReturnYardage}, 100 + 20 + 3 + 40, 40},
        {9, {Y::Passing, Y::Rushing, Y::Receiving, Y::PuntReturnYardage}, 0, 0},
    };
    LoadSeasonStats(1999, true);
    for (const auto& r : rows) {
        TScoringSettings& s = scoringDefinitions().ScoringSettings;
        // The settings persist from row to row, so the previous row's components are switched off
        // first.
        for (const Y::YardageComponent c : {Y::Passing, Y::Rushing, Y::Receiving, Y::PuntReturnYardage}) {
            s.setYardageComponent(r.position, c, false);
        }
        for (const Y::YardageComponent c : r.components) {
            s.setYardageComponent(r.position, c, true);
        }
        setStatsPlayer(1900, r.position, 3);
        // Empties week 9; otherwise the entries of the earlier rows would be added to this one's.
        statsStore().IndStats[9].count = 0;
        addStatsEntry(9, 1900, 2, 100, 10, 5);
        addStatsEntry(9, 1900, 3, 20, 4);
        addStatsEntry(9, 1900, 4, 3, 1);
        addStatsEntry(9, 1900, 13, 40, 2);
        // Every row asks for the same range and scope, so without this the totals of the row
        // before could be handed back.
        ClearPlayerStatsReuse();
        AccumulatePlayerStats({1999, 9, 1999, 9, false}, {});
        EXPECT_EQ(of(1900).at(19), r.total) << r.position << " with " << r.components.size();
        EXPECT_EQ(of(1900).at(21), r.returns) << r.position << " with " << r.components.size();
    }
    // Derived: the punt returns join the yardage divisor with their component (10 + 4 + 1 + 2 plays).
    EXPECT_EQ(of(1900).at(20), 0);
    // 40 yards on 2 returns is 20.00. This average does not depend on the yardage components, as
    // the last row's position has no total yardage.
    EXPECT_EQ(of(1900).at(37), 2000);
}

// Worked values: 125 yards on 10 completions is 12.50, and 200 on 5 is 40.00. 10 of 15 passes and
// 2 of 3 kicks both come to 66.67 percent. A category whose divisor is zero stays 0 and causes no
// division.
TEST_F(PlayerStatTotals, derivedCategoriesInHundredthsAndOnlyWithADivisor)
{
    LoadSeasonStats(1999, true);
    setStatsPlayer(1901, 2, 3);
    addStatsEntry(9, 1901, 2, 125, 15, 10);
    addStatsEntry(9, 1901, 1, 40, 12);
    addStatsEntry(9, 1901, 1, 45, 12);
    // A negative length is an attempt that was not made: it raises the kicks to 3 while the made
    // ones stay at 2.
    addStatsEntry(9, 1901, 1, -30, 12);
    addStatsEntry(9, 1901, 12, 200, 5, 2);
    AccumulatePlayerStats({1999, 9, 1999, 10, false}, {});
    EXPECT_EQ(of(1901).at(6), 1250);
    EXPECT_EQ(of(1901).at(9), 6667);
    EXPECT_EQ(of(1901).at(28), 6667);
    EXPECT_EQ(of(1901).at(34), 4000);
    EXPECT_EQ(of(1901).at(73), 2);
    EXPECT_EQ(of(1901).at(22), 0);
    EXPECT_EQ(of(1901).at(13), 0); // no rushes: no average
    EXPECT_EQ(of(1901).at(31), 0);
}

TEST_F(PlayerStatTotals, totalsAreThirtyTwoBitsWide)
{
    LoadSeasonStats(1999, true);
    setStatsPlayer(1902, 2, 3);
    // Twelve weeks of 3000 yards make 36000, beyond the 32767 a signed 16-bit total could hold.
    for (int week = 6; week <= 17; ++week) {
        addStatsEntry(week, 1902, 2, 3000, 40, 30);
    }
    AccumulatePlayerStats({1999, 6, 1999, 17, false}, {});
    EXPECT_EQ(of(1902).at(5), 36000);
}

TEST_F(PlayerStatTotals, gamesPlayedCountFlaggedWeeksOfEverySeason)
{
    ReportFixtureLeague f = miniReportLeague();
    // Two flagged weeks in each of two seasons, and the range spans both, so the divisor is 4. The
    // flags go into the fixture before it is opened.
    for (const auto& [season, week] : {std::pair{1998, 2}, {1998, 3}, {1999, 3}, {1999, 4}}) {
        f.proData.gamesPlayed.push_back({.player = 1001, .season = season, .week = week, .value = 1});
    }
    open(f);
    accumulate({1998, 1, 1999, 5, false});
    EXPECT_EQ(of(1001).at(71), 4);
    EXPECT_EQ(of(1001).gamesDivisor, 4);
    StatsListOptions o;
    o.use[2] = true;
    o.sortIds = {72};
    BuildStatsReportList(2, o);
    ASSERT_FALSE(playerStats().StatsReportList.empty());
    EXPECT_EQ(playerStats().StatsReportList.front().player, 1001);
    // Sort key 72 divides by the games: 30 points over 4 games is 7.5.
    EXPECT_FLOAT_EQ(playerStats().StatsReportList.front().keys[0], 30.0f / 4);
}

TEST_F(PlayerStatTotals, anUnchangedCallIsReusedAndAnyChangedInputWalksAgain)
{
    accumulate();
    // Writes a value no walk would produce into the table. If it is still there after the next
    // call, the totals were reused; a new walk puts 445 back.
    const auto mark = [] { playerStats().PlayerStatTotals[1001].at(5) = -1; };
    const auto reused = [] { return playerStats().PlayerStatTotals[1001].at(5) == -1; };
    mark();
    accumulate();
    EXPECT_TRUE(reused());

    // Each entry changes one input the reuse depends on: the entries, the scope, an explicit
    // clearing, the revision of the scoring definitions and the range. The direct edit is followed
    // by MarkStatsEdited to announce it.
    const std::function<void()> changes[] = {
        [] {
            addStatsEntry(5, 1201, 3, 1, 1);
            MarkStatsEdited();
        },
        [] {
            AccumulatePlayerStats({1999, 3, 1999, 5, false}, {2, 1});
        },
        [] { ClearPlayerStatsReuse(); },
        [] { ++scoringDefinitions().Revision; },
        [] {
            accumulate({1999, 3, 1999, 5, true});
        },
    };
    for (std::size_t n = 0; n < std::size(changes); ++n) {
        // Starts each round from a finished walk with the default arguments, so that the mark is
        // set on totals an unchanged call would reuse.
        accumulate();
        mark();
        // The second and fifth changes walk with other arguments themselves, which already
        // overwrites the mark; the default call after them has to walk back to the default totals.
        changes[n]();
        accumulate();
        EXPECT_FALSE(reused()) << n;
        // Still 445, as the added entry belongs to player 1201 and the postseason flag adds no
        // weeks to a range ending at week 5.
        EXPECT_EQ(of(1001).at(5), 445) << n;
    }
}

TEST_F(PlayerStatTotals, theListFollowsUseTeamPosAndSortsStably)
{
    accumulate();
    // Takes the options by value, so the corrections BuildStatsReportList makes to them do not
    // reach the caller.
    const auto listedPlayers = [](StatsListOptions o) {
        BuildStatsReportList(0, o);
        std::vector<int> out;
        for (const TStatsReportEntry& e : playerStats().StatsReportList) {
            out.push_back(e.player);
        }
        return out;
    };
    StatsListOptions qb;
    qb.use[2] = true;
    qb.sortIds = {10};
    // This category sorts upwards: player 1004 has none, 1001 has 1 and 1002 has 3.
    EXPECT_THAT(listedPlayers(qb), ElementsAre(1004, 1001, 1002)); // the fewest interceptions first

    StatsListOptions repaired;
    repaired.use[3] = true;
    repaired.sortIds = {0, 12};
    EXPECT_THAT(listedPlayers(repaired), ElementsAre(1200, 1202, 1201, 1205));
    // Called directly this time to see the correction: the sort id 0 names no category and is
    // replaced by 1 in the caller's options.
    BuildStatsReportList(3, repaired);
    EXPECT_THAT(repaired.sortIds, ElementsAre(1, 12));

    // Equal keys keep player-number order.
    StatsListOptions none;
    none.use[3] = true;
    none.sortIds = {30};
    EXPECT_THAT(listedPlayers(none), ElementsAre(1200, 1201, 1202, 1205));

    // Units and individuals of the four positions with units.
    const struct
    {
        int player, position;
        bool use, teamPos, listed;
    } rows[] = {
        {401, 5, true, false, false}, {401, 5, false, true, true},   {701, 6, false, true, true},
        {800, 6, true, false, true},  {1500, 6, false, true, false}, {1400, 4, true, false, true},
    };
    for (const auto& r : rows) {
        setStatsPlayer(r.player, r.position, 3);
        // Set by hand, since the totals were walked before these players were put in place and the
        // list depends on this flag.
        playerStats().PlayerStatTotals[r.player].included = 1;
        StatsListOptions o;
        o.use[static_cast<std::size_t>(r.position)] = r.use;
        o.teamPos[static_cast<std::size_t>(r.position)] = r.teamPos;
        const std::vector<int> players = listedPlayers(o);
        EXPECT_EQ(std::find(players.begin(), players.end(), r.player) != players.end(), r.listed)
            << r.player << " use " << r.use << " teamPos " << r.teamPos;
    }
}

} // namespace
} // namespace quil::test
