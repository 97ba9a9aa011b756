// SPDX-License-Identifier: MIT
// The Select Player dialog's rules without widgets: the list of a team, the search and its scrolling,
// and what the dialog leaves behind.
#include "owner/SelectPlayerModel.h"
#include "owner/ProgramUnits.h"

#include "league/ProgramState.h"
#include "tests/support/FivePlayerIndex.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace quil::test {
namespace {

using Names = std::vector<std::string>;

std::string padded(std::string name)
{
    name.resize(24, ' ');
    return name;
}

Names padded(const Names& names)
{
    Names out;
    for (const std::string& n : names) {
        out.push_back(padded(n));
    }
    return out;
}

class SelectPlayerModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetProgramState();
        buildFivePlayerIndex();
    }
};

TEST_F(SelectPlayerModelTest, searchesTheStartOfTheNamesOfTheChosenTeam)
{
    SelectPlayerModel m;
    ASSERT_EQ(m.names(), padded({"ADAMS,AL", "BAKER,BO", "BROWN,BOB", "COLE,CY", "EAST,ED"}));
    EXPECT_EQ(m.selectedRow(), 0);

    struct Step
    {
        int team; // -1: no team change
        std::string text;
        FindAnswer answer;
        std::optional<int> selected;
        std::string lastFind;
    };
    const std::string long35 = "COLE,CY" + std::string(28, 'X');
    const std::vector<Step> steps = {
        {-1, "B", {1, std::nullopt}, 1, "B"},
        {-1, "BR", {2, std::nullopt}, 2, "BR"},
        {-1, "BX", {}, 2, "BX"},                   // no match: selection and scroll kept
        {kBuffalo, "BR", {}, 0, "BR"},             // a team change selects row 0; BROWN is not there
        {-1, "AL", {}, 0, "AL"},                   // a first name finds nothing
        {-1, "C", {2, std::nullopt}, 2, "C"},      // COLE in Buffalo's list
        {-1, "", {}, 2, ""},                       // an empty text matches nothing
        {-1, long35, {}, 2, long35.substr(0, 30)}, // the 31st character on takes no part
    };
    for (const Step& s : steps) {
        if (s.team >= 0) {
            m.teamChanged(s.team);
            EXPECT_EQ(m.selectedRow(), 0);
        }
        EXPECT_EQ(m.findChanged(s.text, 0), s.answer) << s.text;
        EXPECT_EQ(m.selectedRow(), s.selected) << s.text;
        EXPECT_EQ(program().LastFindText, s.lastFind) << s.text;
    }
    EXPECT_EQ(m.names(), padded({"ADAMS,AL", "BAKER,BO", "COLE,CY"}));
    EXPECT_EQ(m.accept(), kCole);
}

TEST_F(SelectPlayerModelTest, aTeamWithoutPlayersGivesAnEmptyListAndNoPlayer)
{
    SelectPlayerModel m;
    m.teamChanged(31);
    EXPECT_EQ(m.rowCount(), 0);
    EXPECT_EQ(m.selectedRow(), std::nullopt);
    EXPECT_EQ(m.findChanged("A", 0), FindAnswer{});
    EXPECT_EQ(program().LastFindText, "A");
    EXPECT_EQ(m.accept(), std::nullopt);
    EXPECT_EQ(rosterState().FilteredPlayerCount, 0);
}

TEST_F(SelectPlayerModelTest, rowsShowNamePositionAndNickname)
{
    SelectPlayerModel m;
    EXPECT_EQ(m.cell(0, 0), padded("ADAMS,AL"));
    EXPECT_EQ(m.cell(0, 1), "QB");
    EXPECT_EQ(m.cell(0, 2), "Bills");
    EXPECT_EQ(m.cell(4, 1), "K ");
    EXPECT_EQ(m.cell(4, 2), "Colts");
    // A pro team out of the table's range shows no nickname rather than failing.
    players().PlayerFantasy[kEast].proTeam = 40;
    EXPECT_EQ(m.cell(4, 2), "");
    const auto teams = SelectPlayerModel::teamEntries();
    ASSERT_EQ(teams.size(), 32u);
    EXPECT_EQ(teams[0], "(All Teams)");
    EXPECT_EQ(teams[1], "Buffalo Bills");
}

TEST_F(SelectPlayerModelTest, scrollsOnlyWhenTheMatchIsFarBelowAndNotNearTheEnd)
{
    ResetProgramState();
    BuildPositions();
    BuildProTeamTable();
    char name[8];
    for (int p = 1; p <= 6000; ++p) {
        std::snprintf(name, sizeof name, "N%04d", p - 1);
        addIndexedPlayer(p, name, 2, kBuffalo);
    }
    SelectPlayerModel m;
    ASSERT_EQ(m.rowCount(), 6000);
    struct Case
    {
        int row;
        int firstVisible;
        std::optional<int> newFirstVisible;
    };
    for (const Case& c : {Case{100, 0, 91}, Case{5, 0, std::nullopt}, Case{15, 10, std::nullopt},
                          Case{5990, 0, std::nullopt}, Case{30, 0, 21}}) {
        std::snprintf(name, sizeof name, "N%04d", c.row);
        const FindAnswer a = m.findChanged(name, c.firstVisible);
        EXPECT_EQ(a.selectedRow, c.row);
        EXPECT_EQ(a.firstVisibleRow, c.newFirstVisible) << c.row << " from " << c.firstVisible;
    }
}

TEST_F(SelectPlayerModelTest, leavesTheFilterTheFilteredListAndAnIndexAlreadyInNameOrder)
{
    {
        SelectPlayerModel m;
        m.teamChanged(kIndianapolis);
    }
    // The filter is preselected in the next call, whoever calls.
    SelectPlayerModel next;
    EXPECT_EQ(next.teamFilter(), kIndianapolis);
    const RosterState& r = rosterState();
    ASSERT_EQ(r.FilteredPlayerCount, 2);
    EXPECT_EQ(r.FilteredPlayerIndex[1], kBrown);
    EXPECT_EQ(r.FilteredPlayerIndex[2], kEast);
    EXPECT_EQ(r.FilteredPlayerIndex[3], 0);
    EXPECT_EQ(r.PlayerIndexSort, static_cast<int>(PlayerSort::Name));

    // Clear keeps the selection; a team change selects row 0 and does not search again.
    next.findChanged("E", 0);
    EXPECT_EQ(next.selectedRow(), 1);
    next.clearFind();
    EXPECT_EQ(program().LastFindText, "");
    EXPECT_EQ(next.selectedRow(), 1);
    next.findChanged("E", 0);
    next.teamChanged(0);
    EXPECT_EQ(next.selectedRow(), 0);
    EXPECT_EQ(program().LastFindText, "E");

    // An index already in name order is not sorted again.
    RosterState& w = rosterState();
    std::swap(w.PlayerIndex[1], w.PlayerIndex[2]);
    SelectPlayerModel unsorted;
    EXPECT_EQ(unsorted.playerOf(0), kBaker);

    // A value never written (out of range) reads as all teams; the program's reset clears it.
    ownerUnits().SelectPlayerTeamFilter = 77;
    EXPECT_EQ(SelectPlayerModel().teamFilter(), 0);
    ownerUnits().SelectPlayerTeamFilter = kBuffalo;
    ResetProgramState();
    EXPECT_EQ(ownerUnits().SelectPlayerTeamFilter, 0);
}

} // namespace
} // namespace quil::test
