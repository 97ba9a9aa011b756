// SPDX-License-Identifier: MIT
// The two statistics editors' models: what OK writes to the loaded season, what it keeps, and what it
// refuses.
#include "owner/IndividualStatsEditor.h"
#include "owner/TeamStatsEditor.h"

#include "core/Error.h"
#include "tests/scoring/PointsTestSupport.h"
#include "tests/support/FivePlayerIndex.h"

#include <gtest/gtest.h>

namespace quil::test {
namespace {

// Opens the team and individual statistics editors on a small loaded season, changes their form
// values, calls ok and compares the season's records afterwards. An editor takes its week from the
// program's current week and its values from the store, so both are set before it is constructed.
// Besides the values, the tests watch shared marks: StatsChanged, the season's revision and the
// messages shown to the user.
class StatsEditorsTest : public PointsTest
{
protected:
    void SetUp() override
    {
        PointsTest::SetUp();
        buildFivePlayerIndex(true);
    }
    // Copies the week's entries, so that a list taken before an edit does not follow the edit.
    static std::vector<TIndStatEntry> week(int w)
    {
        const auto entries = IndStatEntries(w);
        return {entries.begin(), entries.end()};
    }
};

TEST_F(StatsEditorsTest, teamUnitsGiveTheirProTeamAndOthersAreRefusedBeforeAnyWindow)
{
    // The three kinds of unit count their teams from 500, 550 and 600: 531 - 500 = 31, and 581 -
    // 550 = 31. Numbers in the gaps, such as 540 and 600, belong to no team, and the constructor
    // throws for them.
    for (const auto& [unit, team] :
         std::vector<std::pair<int, int>>{{501, 1}, {531, 31}, {551, 1}, {581, 31}, {601, 1}, {631, 31}}) {
        EXPECT_EQ(teamOfUnit(unit), team) << unit;
    }
    EXPECT_THROW(TeamStatsEditor(600), RangeError);
    EXPECT_THROW(TeamStatsEditor(540), RangeError);
    EXPECT_EQ(TeamStatsEditor(551).teamNameText(), "Buffalo Bills vs.");
    program().CurrentWeek = 5;
    EXPECT_EQ(statsWeekText(), "1999 Wk#5:");
}

TEST_F(StatsEditorsTest, teamOkFlagsRecountsAndMarksEvenWithoutAChange)
{
    // A reference into the loaded season, so what ok writes shows up in rec; before, further down,
    // is a copy.
    TTeamWeekStats& rec = team(1, kBuffalo);
    rec = teamWeek(1, kBuffalo, kIndianapolis, 17);
    addPlay(rec, PassingTD, MakePat, 25);
    addPlay(rec, FieldGoal, NoPointsAfter, 40);
    rec.setField(TTeamWeekStats::NflPoints, 99); // not yet recounted
    const TTeamWeekStats before = rec;
    const auto revision = StatsRevision(1999);

    {
        TeamStatsEditor cancelled(501); // Cancel: the editor is dropped unasked
    }
    EXPECT_FALSE(statsStore().StatsChanged);
    EXPECT_EQ(StatsRevision(1999), revision);

    TeamStatsEditor editor(501);
    editor.ok();
    EXPECT_TRUE(statsStore().StatsChanged);
    EXPECT_GT(StatsRevision(1999), revision);
    // The field constant serves as a byte index here. The other bytes must pass through the form
    // and back unchanged, while the points are expected to be recounted.
    for (std::size_t i = 0; i < TTeamWeekStats::kSize; ++i) {
        if (i != TTeamWeekStats::NflPoints) {
            EXPECT_EQ(rec.bytes()[i], before.bytes()[i]) << i;
        }
    }
    // Recounted by the rule the next load applies.
    const int recounted = rec.field(TTeamWeekStats::NflPoints);
    // Spoiled again, so that the equality below can come only from RecalcTeamPoints and not from
    // what ok left behind.
    rec.setField(TTeamWeekStats::NflPoints, 99);
    RecalcTeamPoints();
    EXPECT_EQ(rec.field(TTeamWeekStats::NflPoints), recounted);
}

TEST_F(StatsEditorsTest, anEditOfANeverFilledSlotSurvivesSaveAndReload)
{
    // Must precede the constructor. Unit 509 is team 9, so the edit belongs to the slot of week 4
    // and team 9 that is read back at the end.
    program().CurrentWeek = 4;
    TeamStatsEditor editor(509);
    editor.form.values[1] = 21; // sfPointsFor
    editor.ok();
    // Saved and loaded again, so the value checked comes from the file and not from the record in
    // memory.
    SaveSeasonStats(1999, true);
    ReloadSeasonStats(1999);
    EXPECT_EQ(TeamWeekStats(4, 9).field(TTeamWeekStats::PointsScored), 21);
}

TEST_F(StatsEditorsTest, individualOkReplacesOnlyTheShownKindsAndKeepsTheOrderOfTheRest)
{
    addEntry(1, kAdams, 2, 100, 10, 5);
    addEntry(1, kBaker, 3, 50, 9);
    addEntry(1, kAdams, 6, 1, 1); // a kind the form does not show
    addEntry(1, kCole, 4, 30, 3);
    addEntry(1, kAdams, 20, 2, 2); // another
    addEntry(1, kAdams, 3, 12, 4);
    IndividualStatsEditor editor(kAdams);
    EXPECT_EQ(editor.form.passYards, 100);
    editor.form.passYards = 287;
    ASSERT_TRUE(editor.ok());
    // An entry holds the value before the kind, whereas addEntry takes the kind first. Adams's
    // kinds 2 and 3 leave their places, the rest close up in their old order, and the form's
    // entries are appended at the end: passing with the new 287, then rushing.
    const std::vector<TIndStatEntry> expected = {
        {kBaker, 50, 3, 9, 0, 0}, {kAdams, 1, 6, 1, 0, 0},    {kCole, 30, 4, 3, 0, 0},
        {kAdams, 2, 20, 2, 0, 0}, {kAdams, 287, 2, 10, 5, 0}, {kAdams, 12, 3, 4, 0, 0},
    };
    EXPECT_EQ(week(1), expected);
    EXPECT_TRUE(statsStore().StatsChanged);
}

TEST_F(StatsEditorsTest, individualOkChecksTheRoomFirstAndChangesNothingWhenFull)
{
    // His single old entry makes way for three new ones, so the room needed is filler + 3: 2198
    // gives 2201, one too many for a week of 2200, and 2197 fills the week exactly.
    for (const int filler : {2198, 2197}) {
        // Starts the second filler from a fresh season; entries and messages of the first would
        // spoil its counts.
        SetUp();
        for (int i = 0; i < filler; ++i) {
            addEntry(1, 2000 + i % 50, 2, i, 1);
        }
        addEntry(1, kAdams, 2, 200, 20);
        const std::vector<TIndStatEntry> before = week(1);
        IndividualStatsEditor editor(kAdams);
        editor.form.rushYards = 10; // the form now makes 3 entries where he had 1
        editor.form.recYards = 10;
        const bool full = filler + 3 > kEntriesPerWeek;
        EXPECT_EQ(editor.ok(), !full) << filler;
        if (full) {
            // The refusal has to come before his old entry is removed, or a full week would cost
            // him his statistics.
            EXPECT_EQ(week(1), before);
            EXPECT_FALSE(statsStore().StatsChanged);
            EXPECT_EQ(shown(), std::vector<std::string>{"E:" + std::string(kStatsWeekFullText)});
        } else {
            EXPECT_EQ(statsStore().IndStats[1].count, kEntriesPerWeek);
        }
    }
}

TEST_F(StatsEditorsTest, aHeadCoachGetsTheBoxOnlyAndEachPositionItsFirstField)
{
    EXPECT_TRUE(IndividualStatsEditor::refuseHeadCoach(kCoach));
    EXPECT_EQ(shown(), std::vector<std::string>{"I:" + std::string(kHeadCoachStatsText)});
    EXPECT_FALSE(IndividualStatsEditor::refuseHeadCoach(kAdams));

    // Position numbers with the control that gets the focus first. Running backs and position 14
    // share a field, and position 10 gives an empty name, meaning no field.
    const std::vector<std::pair<int, std::string>> focus = {
        {2, "sfPassComp"}, {3, "sfRushAtt"}, {14, "sfRushAtt"}, {4, "sfRecAtt"},   {5, "sfRecAtt"},
        {6, "sfTable"},    {7, "sfPunts"},   {12, "sfTackles"}, {16, "sfTackles"}, {10, ""},
    };
    for (const auto& [position, control] : focus) {
        // Set before the editor is made, as a new one is constructed for each row.
        players().PlayerData[kBaker].setPosition(static_cast<std::uint8_t>(position));
        EXPECT_EQ(IndividualStatsEditor(kBaker).firstFocus(), control) << position;
    }
    // The loop left Baker at position 10; 3 is the one whose name ends in RB.
    players().PlayerData[kBaker].setPosition(3);
    EXPECT_TRUE(IndividualStatsEditor(kBaker).playerNameText().ends_with(" (RB)"));
    EXPECT_EQ(IndividualStatsEditor(kBaker).teamText(), "Buffalo Bills");
}

} // namespace
} // namespace quil::test
