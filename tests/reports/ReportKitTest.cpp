// SPDX-License-Identifier: MIT
#include "core/Error.h"
#include "league/Calendar.h"
#include "league/LeagueData.h"
#include "league/PlayerTables.h"
#include "league/Positions.h"
#include "league/RosterState.h"
#include "league/Schedule.h"
#include "reports/builders/ExchangeSort.h"
#include "reports/builders/LayoutBuilder.h"
#include "reports/builders/OneBehindRows.h"
#include "reports/builders/PlayerType.h"
#include "reports/builders/PositionGroups.h"
#include "reports/builders/ReportRow.h"
#include "reports/builders/ReportScopes.h"
#include "reports/builders/ReportTexts.h"
#include "reports/builders/ScheduleWalks.h"
#include "reports/builders/TeamHeading.h"
#include "reports/builders/TeamRange.h"
#include "reports/builders/WithSection.h"
#include "scoring/WeekPoints.h"
#include "scoring/WeekResults.h"
#include "tests/reports/ReportFixtureTest.h"

#include <gmock/gmock.h>

namespace quil::test {
namespace {

using ::testing::ElementsAre;

// Checks the helpers that report builders share, from section scopes, column layouts and held-back
// rows to schedule walks, team ranges and position groups. The tests of written output send it
// through a ReportStreamWriter into a string stream, close the section, decode the bytes with
// DecodeReportStream and compare the records by position, where record 0 is the section's opening.
// The KitScopes tests instead change the league and report state behind accessors such as
// reportState() and schedule(), then call a helper that reads it. Failure has a type of its own,
// so an expected throw cannot be confused with a RangeError raised by the code under test.
struct Failure : std::runtime_error
{
    Failure() : std::runtime_error("the body failed")
    {
    }
};

TEST(WithSection, closesEverySectionWhenABodyThrowsAndRaisesTheBodysError)
{
    // Depth 1 throws straight inside the outer section, depth 2 inside a section nested in it, so
    // the unwinding has one or two sections to close.
    for (const int depth : {1, 2}) {
        std::ostringstream out;
        ReportStreamWriter w(out, "stream");
        const auto body = [&] {
            w.ReportLine = "a|";
            w.WriteRow(1, 0);
            throw Failure();
        };
        EXPECT_THROW(WithSection(w, 1, 0, 1, OutputKind::PlainText,
                                 [&] {
                                     if (depth == 1) {
                                         // The body always throws, so the nested section below is
                                         // reached only at depth 2.
                                         body();
                                     }
                                     WithSection(w, 2, 2, 0, OutputKind::PlainText, body);
                                 }),
                     Failure)
            << depth;
        const std::vector<ReportStreamRecord> records = DecodeReportStream(out.str());
        // The closing records have to be written while the exception passes through; a helper that
        // closed only on normal return would leave the records unbalanced.
        EXPECT_TRUE(SectionsBalanced(records)) << depth;
        EXPECT_EQ(w.SectionDepth, 0);
        ASSERT_FALSE(records.empty());
        // The outer section was begun with type 1 and the nested one with type 2, so the first
        // record must be the outer one's.
        EXPECT_EQ(records.front().reportType, 1);
    }
}

TEST(WithSection, aFailedClosingLeavesTheBodysError)
{
    // The stream fails at the body's row, and again at every later record.
    std::ostringstream out;
    ReportStreamWriter w(out, "stream");
    EXPECT_THROW(WithSection(w, 1, 0, 1, OutputKind::Csv,
                             [&] {
                                 // With the stream's default exception mask, setting badbit throws
                                 // nothing by itself. The bit stays set, so the closing record
                                 // cannot be written either, and EXPECT_THROW accepts only
                                 // Failure, not the error of that second failure.
                                 out.setstate(std::ios::badbit);
                                 throw Failure();
                             }),
                 Failure);
}

TEST(LayoutBuilder, headingsFollowTheColumnsSwitchedOn)
{
    std::ostringstream out;
    ReportStreamWriter w(out, "stream");
    w.BeginReportSection(1, 0, 1);
    LayoutBuilder layout;
    // The second column is switched off and takes no place at all: the layout counts 3 columns,
    // and Win is columns[1] rather than columns[2].
    layout.add(0, 10, kAlignLeft)
        .add(0, 9, kAlignRight, 1, false, "Record ", "W  L  T")
        .add(1, 5, kAlignRight, 1, true, "Win", "Pct")
        .add(1, 6, kAlignLeft, 2, true, " ", " Strk");
    // Column numbers start at 1 here, so this fills the lower heading of the ten-wide first
    // column, which was added without one.
    layout.setLowerHeading(1, "North     ");
    layout.emit(w, 3);
    layout.headingRows(w, 3);
    w.EndReportSection(OutputKind::Csv);
    const std::vector<ReportStreamRecord> r = DecodeReportStream(out.str());
    // Opening, layout, upper heading, lower heading and closing make the five records; the indexes
    // below rely on that order.
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[1].kind, StreamRecordKind::Layout);
    EXPECT_EQ(r[1].table, 3);
    EXPECT_EQ(r[1].layout.count, 3);
    // The four values are add()'s first four arguments in the same order, with left alignment
    // stored as 1 and right as 2. The last value is 1 where add() was given none.
    EXPECT_EQ(r[1].layout.columns[0], (ReportColumn{0, 10, 1, 1}));
    EXPECT_EQ(r[1].layout.columns[1], (ReportColumn{1, 5, 2, 1}));
    EXPECT_EQ(r[1].layout.columns[2], (ReportColumn{1, 6, 1, 2}));
    // A column without an upper heading still gives an empty cell, so the bars of both heading
    // rows keep matching the layout.
    EXPECT_EQ(r[2].text, "|Win| |");
    EXPECT_EQ(r[2].rule, 0);
    EXPECT_EQ(r[3].text, "North     |Pct| Strk|");
    EXPECT_EQ(r[3].rule, 1);
    // Four columns were added but one is off, so 3 is the highest number accepted; the
    // switched-off column does not count.
    EXPECT_THROW(layout.setLowerHeading(4, "x"), RangeError);
}

TEST(LayoutBuilder, theLowerHeadingRowTakesTheRuleItIsGiven)
{
    std::ostringstream out;
    ReportStreamWriter w(out, "stream");
    w.BeginReportSection(1, 0, 14);
    LayoutBuilder layout;
    layout.add(0, 4, kAlignLeft, 1, true, "Pass", "Yrds");
    // The third argument goes to the lower row alone, and the upper row keeps rule 0. Nothing
    // emitted a layout here, so the heading rows are records 1 and 2.
    layout.headingRows(w, 1, 2);
    w.EndReportSection(OutputKind::Csv);
    const std::vector<ReportStreamRecord> r = DecodeReportStream(out.str());
    EXPECT_EQ(r[1].rule, 0);
    EXPECT_EQ(r[2].text, "Yrds|");
    EXPECT_EQ(r[2].rule, 2);
}

TEST(OneBehindRows, theLastRowPushedTakesTheRule)
{
    // Zero rows must write nothing, one row is first and last at once, and three rows show that
    // the earlier ones get no rule.
    for (const int pushed : {0, 1, 3}) {
        std::ostringstream out;
        ReportStreamWriter w(out, "stream");
        w.BeginReportSection(1, 0, 8);
        // A row's rule depends on whether another row follows, so each push can only release the
        // row before it, with rule 0, and hold the new one.
        OneBehindRows rows(w);
        for (int n = 1; n <= pushed; ++n) {
            rows.push("Wk " + std::to_string(n) + ":|entry|");
        }
        // Writes the held row with rule 1. It has to come before EndReportSection, or the last row
        // would land behind the section's closing record.
        rows.finish();
        rows.finish(); // nothing is held any more
        w.EndReportSection(OutputKind::Csv);
        const std::vector<ReportStreamRecord> r = DecodeReportStream(out.str());
        std::vector<std::pair<std::string, int>> written;
        for (const ReportStreamRecord& record : r) {
            if (record.kind == StreamRecordKind::Row) {
                written.emplace_back(record.text, record.rule);
            }
        }
        std::vector<std::pair<std::string, int>> expected;
        for (int n = 1; n <= pushed; ++n) {
            // For three pushes the expected rules are 0, 0, 1; for a single push just 1.
            expected.emplace_back("Wk " + std::to_string(n) + ":|entry|", n == pushed ? 1 : 0);
        }
        EXPECT_EQ(written, expected) << pushed;
    }
}

TEST(ReportRow, titleIsAWholeLineUnlessTheTemplateGivesIt)
{
    for (const OutputKind kind : {OutputKind::PlainText, OutputKind::Html, OutputKind::Csv}) {
        std::ostringstream out;
        ReportStreamWriter w(out, "stream");
        w.BeginReportSection(1, 0, 1);
        ReportRow(w).title(kind, "Title");
        // Names go two to a row. With three names the second row keeps its bars but has an empty
        // second cell, as "C||" shows below.
        WriteNamePairs(w, 1, {"A", "B", "C"});
        w.EndReportSection(kind);
        std::vector<ReportStreamRecord> r = DecodeReportStream(out.str());
        // For Html the title leaves no record of its own, so the rows follow the opening record
        // directly.
        if (kind != OutputKind::Html) {
            ASSERT_EQ(r[1].kind, StreamRecordKind::TextLine);
            EXPECT_EQ(r[1].text, "Title");
            // Rule 2, alignment 1, whole line. The flag is turned into an int because std::array
            // deduces its type only from elements of one type.
            EXPECT_EQ((std::array{r[1].rule, r[1].align, int{r[1].whole}}), (std::array{2, 1, 1}));
            // Dropping the title record puts the first name row at index 1 for each kind, so the
            // checks below serve all three.
            r.erase(r.begin() + 1);
        }
        EXPECT_EQ(r[1].text, "A||B|");
        EXPECT_EQ(r[2].text, "C||");
    }
}

TEST(ExchangeSortDescending, leavesTiesWhereTheExchangesPutThem)
{
    // Points (1, 1, 2) for teams 1, 2, 3: 3 and 1 swap, then 2 and 1 stay (equal), giving 3, 2, 1.
    std::vector<std::pair<int, double>> teams = {{1, 1.0}, {2, 1.0}, {3, 2.0}};
    ExchangeSortDescending(teams, [](const auto& t) { return t.second; });
    std::vector<int> order;
    for (const auto& t : teams) {
        order.push_back(t.first);
    }
    // A stable sort would give 3, 1, 2. Replacing the exchanges with std::stable_sort would
    // therefore change the order of tied teams and fail here.
    EXPECT_THAT(order, ElementsAre(3, 2, 1));

    std::vector<int> values = {5, 9, 1, 9, 3};
    // The same sort with the value itself as its key: both nines are kept and come first.
    ExchangeSortDescending(values, [](int v) { return v; });
    EXPECT_THAT(values, ElementsAre(9, 9, 5, 3, 1));
}

TEST(DateInWeek, aWeekRunsFromItsFirstDayToTheNextWeeksFirstDay)
{
    // The week dates read below are filled by this call, so it has to come first.
    BuildCalendar();
    const SeasonWeeks& w = calendar().SeasonWeekDates[1999];
    const int last = calendar().WeeksPerSeason[1999];
    // The first day of week 5 is inside and the first day of week 6 is already outside, so
    // neighbouring weeks never share a day. The rows for 1987 and for week 24 use a day that does
    // lie in week 5 of 1999, so their false comes from the season or week asked for, not from the
    // day.
    const struct
    {
        int season, week;
        DayNumber day;
        bool in;
    } rows[] = {
        {1999, 5, w[5], true},
        {1999, 5, w[5] - 1, false},
        {1999, 5, w[6] - 1, true},
        {1999, 5, w[6], false},
        {1999, last + 1, w[last + 1], true}, // the postseason has no end
        {1999, last + 1, w[last + 1] + 400, true},
        {1999, last + 1, w[last + 1] - 1, false},
        {1993, 23, calendar().SeasonWeekDates[1993][23] + 30, true},
        {1999, last + 2, w[last + 1] + 10, false}, // a week without a first day holds nothing
        {1987, 5, w[5], false},
        {1999, 24, w[5], false},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(DateInWeek(r.season, r.week, r.day), r.in) << r.season << " week " << r.week << " day " << r.day;
    }
}

// Adds a way to compare shared state before and after a scope. A snapshot copies values instead of
// keeping references, so later changes to the state cannot alter it.
class KitScopes : public ReportFixtureTest
{
protected:
    // What the scopes must leave: the index of a fresh BuildPlayerIndex(false) and the positions by id.
    struct Snapshot
    {
        std::vector<int> index;
        std::vector<int> counted; // each indexed player's counted position
        std::vector<std::array<int, 5>> positions;
        // Compares the three vectors member by member, so a difference in order counts as much as
        // one in content.
        bool operator==(const Snapshot&) const = default;
    };
    static Snapshot snapshot()
    {
        Snapshot s;
        const RosterState& r = rosterState();
        // The index is counted from 1 to PlayerIndexCount; slot 0 and whatever lies past the count
        // are left out.
        for (int n = 1; n <= r.PlayerIndexCount; ++n) {
            s.index.push_back(r.PlayerIndex[n]);
            // Taken as well as the index, so a scope that put the index back but left a player's
            // counted position changed would be noticed.
            s.counted.push_back(players().PlayerFantasy[r.PlayerIndex[n]].position);
        }
        // Walks the table in its present order, so a position table left in another order shows up
        // even if each record is unchanged.
        for (const TPositionRec& p : positions().Positions) {
            s.positions.push_back({p.id, p.displayOrder, p.usage[0], p.usage[1], p.usage[2]});
        }
        return s;
    }
};

TEST_F(KitScopes, restoreOnEveryPathWhenTheBodyThrows)
{
    BuildPlayerIndex(false);
    const Snapshot fresh = snapshot();
    // A reference to the live definition, so it shows what the scope below puts in place. The copy
    // in running is what the restored state is compared with.
    ReportOptions& current = reportState().CurrentReport;
    current = definition(1);
    current.FromWeek = 3; // a resolved time frame belongs to the running definition
    const ReportOptions running = current;
    try {
        const CurrentReportScope report(DefinitionOfType(7));
        EXPECT_EQ(current.Type, 7);
        const PlayerIndexScope index(ExcludedPlayerSwitches{.qbPlayers = false});
        // Shows that the scope really changed something; without this the comparison after the
        // catch could pass with scopes that do nothing.
        EXPECT_NE(snapshot(), fresh);
        const PositionOrderScope order;
        // Three scopes are open at this point and are destroyed in reverse order: position order
        // first, then player index, then current report.
        throw Failure();
    } catch (const Failure&) {
    }
    EXPECT_EQ(reportState().CurrentReport, running);
    EXPECT_EQ(snapshot(), fresh);
}

TEST_F(KitScopes, definitionOfTypeTakesTheFirstOfTheTypeElseTheDefaults)
{
    // Each pair is a report id and its type. Ids 9 and 5 share type 7, and 9 wins because it
    // stands earlier in the list, not because of its number.
    makeReportList({{4, 1}, {9, 7}, {5, 7}, {2, 13}});
    // List entries count from 1, so this marks report 9. Finding the mark again shows that the
    // stored definition is returned and not the defaults.
    reportState().ReportList[2].IncKitty = true;
    EXPECT_EQ(DefinitionOfType(7).ReportID, 9);
    EXPECT_TRUE(DefinitionOfType(7).IncKitty);
    EXPECT_EQ(DefinitionOfType(13).ReportID, 2);
    EXPECT_EQ(DefinitionOfType(12), DefaultReportOptions(12));
    // Entries past the count are not the list's.
    setReportCount(1);
    EXPECT_EQ(DefinitionOfType(7), DefaultReportOptions(7));
}

TEST_F(KitScopes, gamesWithBothTeamsCheckEveryTeam)
{
    ScheduleWeek& week5 = schedule().CurrentSchedule[5];
    std::vector<int> homes;
    for (const TScheduleGame* g : GamesWithBothTeams(5)) {
        homes.push_back(g->first);
    }
    EXPECT_THAT(homes, ElementsAre(1, 5, 6)); // the game without a visitor is left out
    // Week numbers 0 and 23 give an empty list rather than an error, so a caller can loop without
    // testing the week first.
    EXPECT_TRUE(GamesWithBothTeams(0).empty());
    EXPECT_TRUE(GamesWithBothTeams(23).empty());
    // Games count from 1 as well, so this is the game 5 against 3. A team number of 70 must raise
    // an error instead of being skipped like a missing visitor.
    week5.games[2].second = 70;
    EXPECT_THROW(GamesWithBothTeams(5), RangeError);
}

TEST_F(KitScopes, gamesWithAnyTeamKeepAGameWithOneTeam)
{
    std::vector<std::pair<int, int>> games;
    for (const TScheduleGame* g : GamesWithAnyTeam(5)) {
        games.emplace_back(g->first, g->second);
    }
    // The game 4 against 0 stays in this list, and 0 marks the missing team, so a caller must test
    // for it before using it as a team.
    EXPECT_THAT(games, ElementsAre(std::pair{1, 2}, std::pair{5, 3}, std::pair{6, 7}, std::pair{4, 0}));
    EXPECT_TRUE(GamesWithAnyTeam(0).empty());
    schedule().CurrentSchedule[5].games[4].first = 70; // the one-team game
    EXPECT_THROW(GamesWithAnyTeam(5), RangeError);
    // The bad number sits in the game that has no second team. That game is left out here before
    // its first team is checked, so the three full games still come back.
    EXPECT_EQ(GamesWithBothTeams(5).size(), 3u);
}

TEST_F(KitScopes, seasonWeeksStartAtThePreseasonWeekOnlyWhenTheLeagueReportsIt)
{
    EXPECT_THAT(SeasonWeeksUpTo(3), ElementsAre(1, 2, 3));
    EXPECT_TRUE(SeasonWeeksUpTo(0).empty());
    // Switching the option on puts week 0 in front of week 1. Even a range up to 0 then holds one
    // week, where it was empty before.
    league().CurrentFanSeason.setU8(TFanSeason::kReportOption, 1);
    EXPECT_THAT(SeasonWeeksUpTo(3), ElementsAre(0, 1, 2, 3));
    EXPECT_THAT(SeasonWeeksUpTo(0), ElementsAre(0));
}

TEST_F(KitScopes, teamRangeFallsBackToAllTeamsOutsideTheOrder)
{
    const std::vector<int> all = {1, 2, 3, 4, 5, 6, 7, 8};
    // A position from 1 to 8 decides before GroupTeam, so {3, 1} gives team 1. Position 9 lies
    // outside the eight teams, so {3, 9} falls back to GroupTeam 3. With position 0, a GroupTeam
    // of 0, 9 or 70 means all teams.
    const struct
    {
        int groupTeam, position;
        std::vector<int> expected;
    } rows[] = {
        {0, 0, all}, {2, 0, {2}}, {8, 0, {8}}, {9, 0, all}, {70, 0, all}, {0, 1, {1}}, {3, 1, {1}}, {3, 9, {3}},
    };
    ReportOptions definition = DefaultReportOptions(8);
    for (const auto& r : rows) {
        definition.GroupTeam = static_cast<std::uint16_t>(r.groupTeam);
        EXPECT_EQ(TeamRange(definition, r.position), r.expected) << r.groupTeam << " at " << r.position;
    }
}

TEST_F(KitScopes, effectiveScopeReadsAConferenceOrDivisionTheSeasonLacksAsTheFirst)
{
    const struct
    {
        // Conference and division are corrected separately: {3, 2} becomes {1, 2} and keeps its
        // valid division, while {9, 200} loses both.
        int conf, div;
        ReportScope expected;
    } rows[] = {{2, 2, {2, 2}}, {0, 1, {1, 1}}, {3, 2, {1, 2}}, {9, 200, {1, 1}}, {1, 0, {1, 1}}};
    ReportOptions definition = DefaultReportOptions(14);
    for (const auto& r : rows) {
        definition.ConfID = static_cast<std::uint8_t>(r.conf);
        definition.DivID = static_cast<std::uint8_t>(r.div);
        EXPECT_EQ(EffectiveScope(definition), r.expected) << r.conf << "/" << r.div;
    }
}

TEST_F(KitScopes, excludedPlayerSwitchesAreTheUseAndTeamPosOfTheFourPositions)
{
    ReportOptions definition;
    definition.PositionOptions[2].TeamPos = true;
    definition.PositionOptions[5].Use = true;
    definition.PositionOptions[6].TeamPos = true;
    definition.PositionOptions[7].Use = true;
    definition.PositionOptions[3].Use = true; // no switch of its own
    const ExcludedPlayerSwitches s = excludedPlayerSwitches(definition);
    // Use sets the player switch and TeamPos the unit switch of the same position. Entry 2 has
    // only TeamPos and yields false, true; entry 5 has only Use and yields true, false.
    EXPECT_EQ((std::array{s.qbPlayers, s.qbUnits, s.tePlayers, s.teUnits, s.kPlayers, s.kUnits, s.pPlayers, s.pUnits}),
              (std::array{false, true, true, false, false, true, true, false}));
}

TEST_F(KitScopes, teamHeadingLinesFollowTheSwitches)
{
    ReportFixtureLeague fixture = reportFixtureLeague();
    // The team vector counts from 0, so this is team 2, the one whose owner line below names two
    // people. The change has to be made before open() loads the fixture.
    fixture.teams[1].owner2.name = "Cy Fox";
    open(fixture);
    using Lines = std::vector<std::pair<std::string, int>>;
    // The rule passed in goes to the last line and the lines before it get 0. If the name is off
    // but the owner is on, the number moves to the owner line. With everything off one empty line
    // is still written, so the rule is not lost.
    const struct
    {
        bool num, name, owner, coOwner;
        int team;
        Lines expected;
    } rows[] = {
        {true, true, false, false, 1, {{"1. Ants|", 2}}},
        {true, true, true, false, 1, {{"1. Ants|", 0}, {"Owner ADAMS|", 2}}},
        {false, true, true, true, 2, {{"Bobcats|", 0}, {"Owner BAKER & Cy Fox|", 2}}},
        {true, false, true, false, 2, {{"2. Owner BAKER & Cy Fox|", 2}}}, // IncCoOwner is not read
        {true, false, false, false, 3, {{"3. ", 2}}},
        {false, false, false, false, 3, {{"", 2}}},
    };
    for (const auto& r : rows) {
        ReportOptions definition = DefaultReportOptions(2);
        definition.IncTeamNum = r.num;
        definition.IncTeamName = r.name;
        definition.IncOwner = r.owner;
        definition.IncCoOwner = r.coOwner;
        std::ostringstream out;
        ReportStreamWriter w(out, "stream");
        w.BeginReportSection(1, 0, 2);
        ReportRow row(w);
        WriteTeamHeading(row, definition, r.team, 2);
        w.EndReportSection(OutputKind::Csv);
        Lines lines;
        for (const ReportStreamRecord& record : DecodeReportStream(out.str())) {
            if (record.kind == StreamRecordKind::TextLine) {
                // Every heading line belongs to table 1, the layout a reader of the stream needs
                // for it.
                EXPECT_EQ(record.table, 1);
                lines.emplace_back(record.text, record.rule);
            }
        }
        EXPECT_EQ(lines, r.expected) << r.num << r.name << r.owner << " team " << r.team;
    }
    std::ostringstream out;
    ReportStreamWriter w(out, "stream");
    ReportRow row(w);
    EXPECT_THROW(WriteTeamHeading(row, DefaultReportOptions(2), 70, 2), RangeError);
}

TEST_F(KitScopes, playerTypeDecidesByTheOwnerLimitFlag)
{
    const int taken = 1011;
    const int free = 1012;
    // Only this flag is set, so the sign and the filter below must follow it and not look for the
    // player on a roster.
    players().PlayerFantasy[taken].atOwnerLimit = 1;
    players().PlayerFantasy[free].atOwnerLimit = 0;
    EXPECT_EQ(AvailabilitySign(taken), " ");
    EXPECT_EQ(AvailabilitySign(free), "*");
    // Type 0 passes both players, 1 only the one at the limit, 2 only the other one, and 3
    // neither.
    const struct
    {
        int type;
        bool taken, free;
    } rows[] = {{0, true, true}, {1, true, false}, {2, false, true}, {3, false, false}};
    for (const auto& r : rows) {
        EXPECT_EQ(PassesPlayerType(r.type, taken), r.taken) << r.type;
        EXPECT_EQ(PassesPlayerType(r.type, free), r.free) << r.type;
    }
    EXPECT_EQ(PlayerTypeLine(0), " * indicates the player is available");
    EXPECT_EQ(PlayerTypeLine(1), "(Active Fantasy Players Only)");
    EXPECT_EQ(PlayerTypeLine(2), "(Free Agent Fantasy Players Only)");
}

TEST_F(KitScopes, positionGroupsFollowUseTeamPosCombineAndTheTableOrder)
{
    using Groups = std::vector<std::pair<int, std::vector<int>>>;
    // Flattens each group to its position and member list, so whole results can be compared with
    // ==.
    const auto groupsOf = [](const ReportOptions& definition) {
        Groups groups;
        for (const PositionGroup& g : PositionGroups(definition)) {
            groups.emplace_back(g.position, g.members);
        }
        return groups;
    };
    ReportOptions d;
    auto& p = d.PositionOptions;
    p[2].Use = p[3].Use = p[4].Use = true;
    // Position 4 joins the group of position 3 and loses its own, giving {3, {3, 4}}.
    p[4].Combine = 3;
    EXPECT_EQ(groupsOf(d), (Groups{{2, {2}}, {3, {3, 4}}}));
    // Units alone make a group of the four positions that have them.
    p[6].TeamPos = true;
    // Position 8 has no units, so TeamPos alone makes no group for it, while it does for 6.
    p[8].TeamPos = true;
    EXPECT_EQ(groupsOf(d), (Groups{{2, {2}}, {3, {3, 4}}, {6, {6}}}));
    // A fullback group comes after the receivers by id, between the backs and the receivers by display order.
    p[4].Combine = 0;
    p[14].Use = true;
    EXPECT_EQ(groupsOf(d), (Groups{{2, {2}}, {3, {3}}, {4, {4}}, {6, {6}}, {14, {14}}}));
    {
        // While this scope lives the table is in display order, and 14 moves from the end to
        // between 3 and 4. The inner block ends it, so the checks after it see the order by id
        // again.
        const PositionOrderScope order;
        EXPECT_EQ(groupsOf(d), (Groups{{2, {2}}, {3, {3}}, {14, {14}}, {4, {4}}, {6, {6}}}));
    }
    // Combined into a position the report does not include: no group, and its players in none.
    p[14].Combine = 9;
    const Groups groups = groupsOf(d);
    EXPECT_EQ(groups, (Groups{{2, {2}}, {3, {3}}, {4, {4}}, {6, {6}}}));
    for (const PositionGroup& g : PositionGroups(d)) {
        EXPECT_FALSE(InPositionGroup(g, d, 14)) << g.position;
    }
    // A position combined but not used is not a member.
    p[14].Use = false;
    p[14].Combine = 3;
    // The result counts from 0, so [1] is the group of position 3, the one that 14 names in
    // Combine.
    EXPECT_FALSE(InPositionGroup(PositionGroups(d)[1], d, 14));
    EXPECT_TRUE(InPositionGroup(PositionGroups(d)[1], d, 3));
}

TEST_F(KitScopes, movedTextsReadTheProgramState)
{
    EXPECT_EQ(seasonWeekText(), "1999 WEEK #5");
    ComputeWeekPoints(1999, 5, false);
    ComputeWeekResults(5);
    // The score is read only after both computations have run for week 5, and it is compared with
    // the fixture's own reckoning instead of a fixed number.
    EXPECT_FLOAT_EQ(weekScore(5, 1), reportFixtureWeekScore(5, 1));
}

} // namespace
} // namespace quil::test
