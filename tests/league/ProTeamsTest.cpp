// SPDX-License-Identifier: MIT
#include "league/ProTeams.h"
#include "league/Positions.h"

#include <gtest/gtest.h>

namespace quil {
namespace {

// Checks the fixed tables of teams and positions: the forms in which a team name is returned, the
// limits on the stored texts, and sorting positions there and back. Team rows run from 0 to 31,
// with row 0 standing for no team. Both tables are global and the sorting test reorders one of
// them, so SetUp builds them anew before each test.
class ProTeamsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BuildProTeamTable();
        BuildPositions();
    }
};

TEST_F(ProTeamsTest, givesEveryNameFormWithAndWithoutPadding)
{
    struct Case
    {
        int team;
        int form;
        bool pad;
        const char* expected;
    };
    // clang-format off
    const Case cases[] = {
        {1, 0, false, "Buffalo Bills"},      {1, 0, true, "Buffalo Bills          "}, // 23 characters
        {5, 1, false, "NY Jets"},            {17, 1, false, "NY Giants"},
        {5, 1, true, "NY Jets       "},      {28, 1, false, "St. Louis"},
        {30, 1, true, "San Francisco "},     {30, 2, false, "49ers"},
        {25, 2, true, "Buccaneers   "},      {4, 3, false, "NE "},
        {4, 3, true, "NE  "},                {31, 3, true, "BAL "},
        {0, 0, false, "(none)  "},           {0, 1, false, ""},
        {0, 1, true, "              "},      {0, 2, false, "(none)"},
        {0, 3, false, "---"},                {1, 4, false, ""},
        {1, -1, true, "    "},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Padding fills to one character more than ProTeamNameWidth gives: "NY Jets" has 7
        // characters and grows to 14, for a width of 13. An unknown form yields an empty text, and
        // padded it becomes four blanks, from the fallback width of 3.
        EXPECT_EQ(ProTeamName(c.team, c.form, c.pad), c.expected)
            << "team " << c.team << " form " << c.form << " pad " << c.pad;
    }
    // 32 and -1 are the first numbers past either end; 0 is accepted.
    EXPECT_THROW(ProTeamName(32, 0, false), RangeError);
    EXPECT_THROW(ProTeamName(-1, 0, false), RangeError);
}

TEST_F(ProTeamsTest, widthsOfTheNameForms)
{
    EXPECT_EQ(ProTeamNameWidth(0), 22);
    EXPECT_EQ(ProTeamNameWidth(1), 13);
    EXPECT_EQ(ProTeamNameWidth(2), 12);
    EXPECT_EQ(ProTeamNameWidth(3), 3);
    EXPECT_EQ(ProTeamNameWidth(4), 3);
    EXPECT_EQ(ProTeamNameWidth(-5), 3);
}

TEST_F(ProTeamsTest, tableEntriesKeepTheirStoredTexts)
{
    const auto& t = proTeams().ProTeamTable;
    EXPECT_EQ(t[0].spare2, 1);
    // The stored nickname keeps its trailing blanks, while ProTeamName returns "(none)" without
    // them.
    EXPECT_EQ(t[0].nickname, "(none)    ");
    EXPECT_EQ(t[0].division, "None");
    for (int id = 1; id <= 31; ++id) {
        EXPECT_EQ(t[id].id, id);
        EXPECT_EQ(t[id].spare1, 0);
        EXPECT_EQ(t[id].spare2, 0);
        EXPECT_EQ(t[id].city + " " + t[id].nickname, t[id].fullName);
        EXPECT_LE(t[id].fullName.size(), kProTeamFullNameMax);
        EXPECT_LE(t[id].city.size(), kProTeamCityMax);
        EXPECT_LE(t[id].nickname.size(), kProTeamNicknameMax);
        // The length is exact, not a limit: a two-letter code carries a blank, as in "NE ".
        EXPECT_EQ(t[id].abbreviation.size(), 3u);
        EXPECT_LE(t[id].division.size(), kProTeamDivisionMax);
    }
    EXPECT_EQ(t[25].city, "Tampa Bay");
    EXPECT_EQ(t[31].division, "AFC CENTRAL");
}

TEST_F(ProTeamsTest, positionsSortByDisplayOrderAndBackLeavingTotals)
{
    auto& p = positions().Positions;
    EXPECT_EQ(p[6].code, "K ");
    EXPECT_EQ(p[0].code, "? ");
    // False sorts by display order and true sorts back by id. Fullback has id 14 and display order
    // 4, so it moves to index 4 and later returns to 14.
    SortPositions(false);
    for (int i = 0; i <= 22; ++i) {
        EXPECT_EQ(p[i].displayOrder, i);
    }
    EXPECT_EQ(p[4].name, "Fullback");
    EXPECT_EQ(p[12].name, "Team Unit");
    // Totals stays at index 23 in both orders, which is why the loop above stops at 22.
    EXPECT_EQ(p[23].name, "Totals");
    SortPositions(true);
    for (int i = 0; i <= 23; ++i) {
        EXPECT_EQ(p[i].id, i);
    }
    EXPECT_EQ(p[14].name, "Fullback");
    EXPECT_EQ(p[23].code, "T:");
}

} // namespace
} // namespace quil
