// SPDX-License-Identifier: MIT
// The Stats Checker's model: the outline, the header and event lines, and the list's overflow.
#include "owner/StatsCheckerModel.h"

#include "tests/scoring/PointsTestSupport.h"
#include "tests/support/FivePlayerIndex.h"

#include <gtest/gtest.h>

namespace quil::test {
namespace {

// Drives a StatsCheckerModel over a five-player league whose week 1 of 1999 has been computed.
// Events are pushed straight into the shared points engine, the outline is built, and clicks on
// its nodes then append header and event lines to the model's list. The line formats are also
// checked directly through static functions that need no model. The order matters: the week is
// computed before the events are added, and the outline exists before a node is looked up and
// clicked.
std::string blanks(std::size_t n)
{
    return std::string(n, ' ');
}

class StatsCheckerModelTest : public PointsTest
{
protected:
    // The overflow test calls this again for its cases, so it must leave no events of an earlier
    // case in the points engine; leftovers would change the line counts expected there.
    void SetUp() override
    {
        PointsTest::SetUp();
        buildFivePlayerIndex();
        settings().setU8(TScoringSettings::kDecimalsAllowed, 1);
        settings().setU8(TScoringSettings::kDecimals, 1);
        settings().setU8(TScoringSettings::kNarrowPlayerWidth, 2);
        ComputeWeekPoints(1999, 1, true); // the week computed: the events below stand as its own
    }
    // `count` events of one player, appended in player order.
    static void addEvents(int player, int count, int category = 12, float value = 10, double points = 1.0)
    {
        for (int i = 0; i < count; ++i) {
            // The casts are needed because braced initialisation does not accept a narrowing from
            // int; a category above 255 would wrap without notice.
            pointsEngine().ScoringEvents.push_back(
                {static_cast<std::int16_t>(player), static_cast<std::uint8_t>(category), value, points});
        }
    }
    // Finds the first node with this player number by a linear search. The result goes straight
    // into click, so a player missing from the outline would pass -1 there.
    static int nodeOf(const StatsCheckerModel& m, int player)
    {
        for (std::size_t i = 0; i < m.nodes().size(); ++i) {
            if (m.nodes()[i].player == player) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
};

TEST_F(StatsCheckerModelTest, outlineGroupsByTeamAndPositionAndFlagsPlayersWithEvents)
{
    addEvents(kAdams, 1);
    StatsCheckerModel m;
    m.BuildStatsOutline();
    std::vector<std::string> texts;
    for (const StatsOutlineNode& n : m.nodes()) {
        // The kind becomes a prefix, so that one comparison of string lists checks order, kind and
        // text together.
        texts.push_back(std::string(n.kind == StatsOutlineNode::Kind::Team       ? "T:"
                                    : n.kind == StatsOutlineNode::Kind::Position ? "P:"
                                                                                 : "  ") +
                        n.text);
    }
    // Names are padded to 24 columns: 8 letters and 16 blanks here, 7 and 17 for COLE,CY. The
    // points follow for a player with events and are his computed week's points, not the 1.0 of
    // the event just added.
    const std::string adams = "ADAMS,AL" + blanks(16) + StatsCheckerModel::pointsText(WeekPoints(1999, 1, kAdams));
    EXPECT_EQ(texts,
              (std::vector<std::string>{"T:Buffalo Bills", "P:QB", "  " + adams, "P:RB", "  BAKER,BO" + blanks(16),
                                        "  COLE,CY" + blanks(17), "T:Indianapolis Colts", "P:QB",
                                        "  BROWN,BOB" + blanks(15), "P:K ", "  EAST,ED" + blanks(17)}));
    // Building the outline also leaves its traces in shared state: the player index stays in this
    // sort order, and workFlag tells who has events.
    EXPECT_EQ(rosterState().PlayerIndexSort, static_cast<int>(PlayerSort::ProTeamPositionName));
    EXPECT_EQ(players().PlayerFantasy[kAdams].workFlag, 1);
    EXPECT_EQ(players().PlayerFantasy[kBaker].workFlag, 0);
    // Changed after the outline was built: seasonText reads the current week when it is called.
    program().CurrentWeek = 5;
    EXPECT_EQ(m.seasonText(), "1999 Week #5");

    // A team or position node only toggles.
    const StatsClickAnswer team = m.click(0);
    EXPECT_TRUE(team.toggle);
    EXPECT_TRUE(m.lines().empty());
    // A player without events: his header line only.
    m.click(nodeOf(m, kBaker));
    ASSERT_EQ(m.lines().size(), 1u);
    EXPECT_TRUE(m.lines()[0].header);
    // The outline text is BAKER,BO and 16 blanks; the header puts seven more at the last blank,
    // which makes 23.
    EXPECT_EQ(m.lines()[0].text, "BAKER,BO" + blanks(23));
}

TEST_F(StatsCheckerModelTest, headerAndEventLines)
{
    // The last blank grows by seven, so 16 blanks become 23. Without a blank the seven go in
    // front, and the result is held to 40 characters: 7 blanks leave room for 33 of the 40 letters
    // below.
    EXPECT_EQ(StatsCheckerModel::headerText("ADAMS,AL" + blanks(16) + "20.7"), "ADAMS,AL" + blanks(23) + "20.7");
    EXPECT_EQ(StatsCheckerModel::headerText("NOBLANKS"), blanks(7) + "NOBLANKS");
    const std::string word40(40, 'W');
    EXPECT_EQ(StatsCheckerModel::headerText(word40), blanks(7) + word40.substr(0, 33));
    const std::string long50 = std::string(30, 'A') + " " + std::string(19, 'B');
    // Cut to 40 first (the blank at 30 is then the last), then the blanks, then cut again.
    EXPECT_EQ(StatsCheckerModel::headerText(long50), std::string(30, 'A') + blanks(8) + "BB");

    addManualScore(1999, 1, kEast, 2.0F);
    // The first manual score stands at index 1. For category 0 the event's value is this index, so
    // value 1 finds the description, while 0 and 7 fall back to the general text.
    manualScores().ManualScores[1].setText(TManualScore::kDescription, kManualScoreDescriptionLength, "Bonus for week");
    struct Case
    {
        int category;
        double value;
        double points;
        std::string line;
    };
    // Description and value fill 27 columns and the points start right after them, whatever their
    // width: " 25yd Passing TD" has 16 characters and gets 11 blanks. Fractional values show two
    // decimals, but the passer rating is rounded to a whole number, 105.83 to 106. The points are
    // rounded to one decimal; -1.25 is an exact tie in binary and gives -1.2.
    const std::vector<Case> cases = {
        {0, 1, 2.0, "Bonus for week" + blanks(13) + "2.0"},
        {0, 0, 2.0, " Manual Score Entry" + blanks(8) + "2.0"},
        {0, 7, 2.0, " Manual Score Entry" + blanks(8) + "2.0"},
        {2, 25, 4.0, " 25yd Passing TD" + blanks(11) + "4.0"},
        {61, 1.5, 2.0, " 1.50 Sacks" + blanks(16) + "2.0"},
        {7, 0.6, 0.0, " 0.60 Comp Pct" + blanks(13) + "0.0"},
        {9, 105.83, 2.0, "106 Passer Rating" + blanks(10) + "2.0"},
        {91, 14, -1.0, " 14 QB Sacked Yardage" + blanks(6) + "-1.0"},
        {43, 22.5, 1.0, "22.50Avg Kick Return Yds" + blanks(3) + "1.0"},
        {3, 287, 11.48, "287 Passing Yards" + blanks(10) + "11.5"},
        {12, 12, -1.25, " 12 Rushing Yards" + blanks(10) + "-1.2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StatsCheckerModel::eventLine(c.category, c.value, c.points), c.line) << c.category;
    }
    // A long description and wide points: cut to 40.
    EXPECT_EQ(StatsCheckerModel::eventLine(102, 1, 12345.6), "  1 Prevented 4th Down Conversions12345.");
    settings().setU8(TScoringSettings::kDecimalsAllowed, 0);
    // With decimals not allowed the points are a whole number with a blank in front, although
    // kDecimals is still 1.
    EXPECT_EQ(StatsCheckerModel::eventLine(2, 25, 4.0), " 25yd Passing TD" + blanks(11) + " 4");
    // Whether a blank separates value and name is up to the name: this one has none in front,
    // hence "22.50Avg" above, and the next one brings its own.
    EXPECT_EQ(statsCategoryText(43), "Avg Kick Return Yds");
    EXPECT_EQ(statsCategoryText(102), " Prevented 4th Down Conversions");
}

TEST_F(StatsCheckerModelTest, theListDropsTheOldestTenLinesAtAHundredAndBeeps)
{
    struct Case
    {
        int before; // lines already there: one player of this many events clicked first, header included
        int events;
        int count;
        int header;
        int beeps;
        std::optional<int> selected;
        std::optional<int> firstVisible;
    };
    // A click adds one header and the player's events, and ten lines go whenever the list reaches
    // 100. First case: 95 + 11 - 10 = 96, the header moves from 95 to 85, and the view starts ten
    // lines above it. Second: 121 lines lose ten three times, leaving 91; the header is gone, its
    // slot is 0 - 30, and nothing is selected. Third: 89 + 11 is exactly 100, which is enough to
    // drop ten.
    for (const Case& c : {Case{95, 10, 96, 85, 1, 85, 75}, Case{0, 120, 91, -30, 3, std::nullopt, std::nullopt},
                          Case{89, 10, 90, 79, 1, 79, 69}}) {
        SetUp();
        if (c.before > 0) {
            // One event fewer than the lines wanted, since the header takes a line too.
            addEvents(kAdams, c.before - 1);
        }
        addEvents(kEast, c.events);
        StatsCheckerModel m;
        m.BuildStatsOutline();
        if (c.before > 0) {
            m.click(nodeOf(m, kAdams));
            ASSERT_EQ(static_cast<int>(m.lines().size()), c.before);
        }
        // Taken just before East's click, so that the difference counts his beeps alone.
        const int beepsBefore = uiRec.get().beeps;
        const StatsClickAnswer a = m.click(nodeOf(m, kEast));
        EXPECT_EQ(static_cast<int>(m.lines().size()), c.count) << c.before;
        EXPECT_EQ(m.headerSlot(), c.header) << c.before;
        EXPECT_EQ(uiRec.get().beeps - beepsBefore, c.beeps) << c.before;
        EXPECT_EQ(a.selectedLine, c.selected) << c.before;
        EXPECT_EQ(a.firstVisibleLine, c.firstVisible) << c.before;
    }
}

} // namespace
} // namespace quil::test
