// SPDX-License-Identifier: MIT
#include "core/Error.h"
#include "league/Calendar.h"
#include "league/PlayerTables.h"
#include "league/Positions.h"
#include "league/RosterState.h"
#include "league/Schedule.h"
#include "reports/builders/ExchangeSort.h"
#include "reports/builders/LayoutBuilder.h"
#include "reports/builders/ReportRow.h"
#include "reports/builders/ReportScopes.h"
#include "reports/builders/ScheduleWalks.h"
#include "reports/builders/WithSection.h"
#include "tests/reports/ReportFixtureTest.h"

#include <gmock/gmock.h>

namespace quil::test {
namespace {

using ::testing::ElementsAre;

struct Failure : std::runtime_error
{
    Failure() : std::runtime_error("the body failed")
    {
    }
};

TEST(WithSection, closesEverySectionWhenABodyThrowsAndRaisesTheBodysError)
{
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
                                         body();
                                     }
                                     WithSection(w, 2, 2, 0, OutputKind::PlainText, body);
                                 }),
                     Failure)
            << depth;
        const std::vector<ReportStreamRecord> records = DecodeReportStream(out.str());
        EXPECT_TRUE(SectionsBalanced(records)) << depth;
        EXPECT_EQ(w.SectionDepth, 0);
        ASSERT_FALSE(records.empty());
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
    layout.add(0, 10, kAlignLeft)
        .add(0, 9, kAlignRight, 1, false, "Record ", "W  L  T")
        .add(1, 5, kAlignRight, 1, true, "Win", "Pct")
        .add(1, 6, kAlignLeft, 2, true, " ", " Strk");
    layout.setLowerHeading(1, "North     ");
    layout.emit(w, 3);
    layout.headingRows(w, 3);
    w.EndReportSection(OutputKind::Csv);
    const std::vector<ReportStreamRecord> r = DecodeReportStream(out.str());
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[1].kind, StreamRecordKind::Layout);
    EXPECT_EQ(r[1].table, 3);
    EXPECT_EQ(r[1].layout.count, 3);
    EXPECT_EQ(r[1].layout.columns[0], (ReportColumn{0, 10, 1, 1}));
    EXPECT_EQ(r[1].layout.columns[1], (ReportColumn{1, 5, 2, 1}));
    EXPECT_EQ(r[1].layout.columns[2], (ReportColumn{1, 6, 1, 2}));
    EXPECT_EQ(r[2].text, "|Win| |");
    EXPECT_EQ(r[2].rule, 0);
    EXPECT_EQ(r[3].text, "North     |Pct| Strk|");
    EXPECT_EQ(r[3].rule, 1);
    EXPECT_THROW(layout.setLowerHeading(4, "x"), RangeError);
}

TEST(ReportRow, titleIsAWholeLineUnlessTheTemplateGivesIt)
{
    for (const OutputKind kind : {OutputKind::PlainText, OutputKind::Html, OutputKind::Csv}) {
        std::ostringstream out;
        ReportStreamWriter w(out, "stream");
        w.BeginReportSection(1, 0, 1);
        ReportRow(w).title(kind, "Title");
        WriteNamePairs(w, 1, {"A", "B", "C"});
        w.EndReportSection(kind);
        std::vector<ReportStreamRecord> r = DecodeReportStream(out.str());
        if (kind != OutputKind::Html) {
            ASSERT_EQ(r[1].kind, StreamRecordKind::TextLine);
            EXPECT_EQ(r[1].text, "Title");
            EXPECT_EQ((std::array{r[1].rule, r[1].align, int{r[1].whole}}), (std::array{2, 1, 1}));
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
    EXPECT_THAT(order, ElementsAre(3, 2, 1));

    std::vector<int> values = {5, 9, 1, 9, 3};
    ExchangeSortDescending(values, [](int v) { return v; });
    EXPECT_THAT(values, ElementsAre(9, 9, 5, 3, 1));
}

TEST(DateInWeek, aWeekRunsFromItsFirstDayToTheNextWeeksFirstDay)
{
    BuildCalendar();
    const SeasonWeeks& w = calendar().SeasonWeekDates[1999];
    const int last = calendar().WeeksPerSeason[1999];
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

class KitScopes : public ReportFixtureTest
{
protected:
    // What the scopes must leave: the index of a fresh BuildPlayerIndex(false) and the positions by id.
    struct Snapshot
    {
        std::vector<int> index;
        std::vector<int> counted; // each indexed player's counted position
        std::vector<std::array<int, 5>> positions;
        bool operator==(const Snapshot&) const = default;
    };
    static Snapshot snapshot()
    {
        Snapshot s;
        const RosterState& r = rosterState();
        for (int n = 1; n <= r.PlayerIndexCount; ++n) {
            s.index.push_back(r.PlayerIndex[n]);
            s.counted.push_back(players().PlayerFantasy[r.PlayerIndex[n]].position);
        }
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
    ReportOptions& current = reportState().CurrentReport;
    current = definition(1);
    current.FromWeek = 3; // a resolved time frame belongs to the running definition
    const ReportOptions running = current;
    try {
        const CurrentReportScope report(DefinitionOfType(7));
        EXPECT_EQ(current.Type, 7);
        const PlayerIndexScope index(ExcludedPlayerSwitches{.qbPlayers = false});
        EXPECT_NE(snapshot(), fresh);
        const PositionOrderScope order;
        throw Failure();
    } catch (const Failure&) {
    }
    EXPECT_EQ(reportState().CurrentReport, running);
    EXPECT_EQ(snapshot(), fresh);
}

TEST_F(KitScopes, definitionOfTypeTakesTheFirstOfTheTypeElseTheDefaults)
{
    makeReportList({{4, 1}, {9, 7}, {5, 7}, {2, 13}});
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
    EXPECT_TRUE(GamesWithBothTeams(0).empty());
    EXPECT_TRUE(GamesWithBothTeams(23).empty());
    week5.games[2].second = 70;
    EXPECT_THROW(GamesWithBothTeams(5), RangeError);
}

} // namespace
} // namespace quil::test
