// SPDX-License-Identifier: MIT
// FormatTeamName, CalcTeamNameWidths, SortTeams and BuildTeamOrder.
#include "tests/league/LeagueLoading.h"

#include "core/Error.h"
#include "league/TeamNames.h"

#include <gmock/gmock.h>

namespace quil::test {
namespace {

using ::testing::ElementsAre;

// Checks how team names are measured, formatted and ordered. Each test loads a season record and a
// team table, mostly through setTeams, which also runs CalcTeamNameWidths because padded
// formatting depends on the stored widths. Sorting moves the teams between slots, so the tests
// follow them by id, and BuildTeamOrder is expected to leave the slots in id order when it is
// done.
class TeamNamesTest : public LeagueTest
{
protected:
    // Teams 1..n as given, the season's team count n.
    void setTeams(const std::vector<TeamDesc>& teams, bool separateConferences = false)
    {
        // The season record supplies the team count that the width, sort and order loops run to,
        // so it has to match the list of teams.
        FanSeasonDesc s;
        s.teams = static_cast<int>(teams.size());
        s.separateConferences = separateConferences;
        LeagueArchiveBuilder archive;
        archive.member("ZELKDATA.FAS", fanSeasonsMember({s}));
        archive.member("ZELKDATA.TMS", teamsMember(teams));
        ASSERT_TRUE(loadMembers(archive).completed);
        CalcTeamNameWidths();
    }
};

TEST_F(TeamNamesTest, formatsPaddedToTheLongestOfTheirKind)
{
    TeamDesc a = makeTeam(1, "Lions", 7);
    a.abbreviation = "LIO";
    a.owner1.name = "Ann";
    TeamDesc b = makeTeam(2, "Harbor Gulls", 12);
    b.abbreviation = "HG";
    b.owner1.name = "Bartholomew";
    setTeams({a, b});
    // The longest text of each kind sets its width: "Harbor Gulls" has 12 characters,
    // "Bartholomew" 11 and "LIO" 3.
    EXPECT_EQ(league().TeamNameWidths.name, 12u);
    EXPECT_EQ(league().TeamNameWidths.owner, 11u);
    EXPECT_EQ(league().TeamNameWidths.abbreviation, 3u);

    struct Case
    {
        int team, format;
        bool pad;
        const char* text;
    };
    // Numbers take two right-aligned columns, and formats 4 to 6 put the number and ". " before
    // the name, owner or abbreviation. An invalid team gives "none", padded like a real one:
    // format 4 fills 4 + 12 = 16 columns. The unlisted format 7 gives an empty text, or two blanks
    // when padded.
    const Case cases[] = {
        {1, 0, false, " 7"},
        {2, 0, true, "12"},
        {1, 1, false, "Lions"},
        {1, 1, true, "Lions       "},
        {1, 2, true, "Ann        "},
        {2, 3, true, "HG "},
        {1, 4, true, " 7. Lions       "},
        {2, 4, false, "12. Harbor Gulls"},
        {1, 5, true, " 7. Ann        "},
        {1, 6, true, " 7. LIO"},
        {2, 6, true, "12. HG "},
        {1, 7, false, ""},
        {1, 7, true, "  "},
        {0, 1, false, "none"},
        {65, 4, true, "none            "},
        {0, 0, true, "none"}, // a longer text is never cut
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatTeamName(c.team, c.format, c.pad), c.text) << c.team << "/" << c.format << "/" << c.pad;
    }
}

TEST_F(TeamNamesTest, widthsAndPaddingCountCharactersNotBytes)
{
    // Windows-1252 0xE9 and 0x80 become two- and three-byte UTF-8.
    Bytes member = teamsMember({makeTeam(1, "Caf__"), makeTeam(2, "Abc")});
    // Replaces the two underscores of the first team's name in the raw member, so the decoder
    // meets real single-byte characters.
    member[40 + 17 + 4] = std::byte{0xE9};
    member[40 + 17 + 5] = std::byte{0x80};
    FanSeasonDesc s;
    s.teams = 2;
    LeagueArchiveBuilder archive;
    archive.member("ZELKDATA.FAS", fanSeasonsMember({s}));
    archive.member("ZELKDATA.TMS", member);
    loadMembers(archive);
    CalcTeamNameWidths();
    EXPECT_EQ(league().FantasyTeams[1].name(), "Caf\xC3\xA9\xE2\x82\xAC");
    // The first name is 5 characters but 8 bytes long. Counting bytes would pad "Abc" with five
    // blanks instead of two.
    EXPECT_EQ(league().TeamNameWidths.name, 5u);
    EXPECT_EQ(FormatTeamName(2, 1, true), "Abc  ");
    EXPECT_EQ(FormatTeamName(1, 1, true), "Caf\xC3\xA9\xE2\x82\xAC");
}

TEST_F(TeamNamesTest, sortByNumberIsStableAndKeepsHighNumbersOwnIds)
{
    // Teams 1 and 3 share number 5, so team 1 must stay ahead of team 3 after team 2 with number
    // 3. Number 70 exceeds the 64 slots and must still sort and survive unchanged.
    setTeams({makeTeam(1, "A", 5), makeTeam(2, "B", 3), makeTeam(3, "C", 5), makeTeam(4, "D", 70)});
    SortTeams(1);
    std::vector<int> ids;
    for (int slot = 1; slot <= 5; ++slot) {
        ids.push_back(league().FantasyTeams[slot].id());
    }
    EXPECT_THAT(ids, ElementsAre(2, 1, 3, 4, 5));
    EXPECT_EQ(league().FantasyTeams[4].number(), 70);
    // Mode 0 sorts by id, which undoes the sort by number; all 64 slots are checked, including
    // those past the season's four teams.
    SortTeams(0);
    for (int slot = 1; slot <= 64; ++slot) {
        EXPECT_EQ(league().FantasyTeams[slot].id(), slot);
    }
    EXPECT_EQ(league().FantasyTeams[4].name(), "D");
}

TEST_F(TeamNamesTest, teamOrderByConferenceOnlyWhenSeparate)
{
    // Numbers run against the ids, so ordering by number reverses the teams. Teams 2 and 3 are in
    // conference 2.
    const std::vector<TeamDesc> teams = {makeTeam(1, "A", 4, 1), makeTeam(2, "B", 3, 2), makeTeam(3, "C", 2, 2),
                                         makeTeam(4, "D", 1, 1)};
    setTeams(teams, false);
    BuildTeamOrder(2);
    EXPECT_EQ(league().TeamOrderCount, 4);
    EXPECT_THAT(std::vector<int>(league().TeamOrder.begin(), league().TeamOrder.begin() + 4), ElementsAre(4, 3, 2, 1));

    setTeams(teams, true);
    // With separate conferences the argument selects conference 2: team 3 (number 2) comes before
    // team 2 (number 3). TeamOrderIndex is the inverse table, with 0 for a team that is not in the
    // order.
    BuildTeamOrder(2);
    EXPECT_EQ(league().TeamOrderCount, 2);
    EXPECT_EQ(league().TeamOrder[1], 3);
    EXPECT_EQ(league().TeamOrder[2], 2);
    EXPECT_EQ(league().TeamOrderIndex[3], 1);
    EXPECT_EQ(league().TeamOrderIndex[2], 2);
    EXPECT_EQ(league().TeamOrderIndex[1], 0);
    for (int slot = 1; slot <= 4; ++slot) {
        EXPECT_EQ(league().FantasyTeams[slot].id(), slot) << "slots back in id order";
    }
}

TEST_F(TeamNamesTest, teamOrderRefusesAnIdOutsideTheTable)
{
    // Id 90 cannot index a table of 64 teams, so building the order must throw rather than write
    // past it.
    setTeams({makeTeam(1, "A"), makeTeam(90, "Stray", 2)});
    EXPECT_THROW(BuildTeamOrder(0), RangeError);
    EXPECT_EQ(league().FantasyTeams[1].id(), 1);
}

TEST_F(TeamNamesTest, teamCountOutsideTheTableIsClampedInLoops)
{
    setTeams({makeTeam(1, "A"), makeTeam(2, "B")});
    // The count comes from stored data and may be anything. Loops treat 1000 as 64 and -3 as 0,
    // but the field itself must not be rewritten.
    league().CurrentFanSeason.setI32(TFanSeason::kTeamCount, 1000);
    EXPECT_NO_THROW(CalcTeamNameWidths());
    EXPECT_NO_THROW(SortTeams(1));
    EXPECT_NO_THROW(BuildTeamOrder(0));
    EXPECT_EQ(league().TeamOrderCount, 64);
    league().CurrentFanSeason.setI32(TFanSeason::kTeamCount, -3);
    EXPECT_NO_THROW(BuildTeamOrder(0));
    EXPECT_EQ(league().TeamOrderCount, 0);
    EXPECT_EQ(league().CurrentFanSeason.teamCount(), -3) << "the stored value stays";
}

} // namespace
} // namespace quil::test
