// SPDX-License-Identifier: MIT
#include "league/PlayerTables.h"

#include "league/PackedName.h"
#include "league/ProDataFiles.h"
#include "tests/league/ProDataFolder.h"

#include <gtest/gtest.h>

namespace quil::test {
namespace {

using PlayerTables = ProDataFolder;

// Loads the player tables from files written to a test folder and checks what is built on top of
// them: the name tables, the team units and the games-played flags. A team unit is an ordinary
// player record whose number is a base such as 400 or 500 plus the team number. The flags come
// partly from file records and partly, for the units, from the bye weeks.
std::string nameOf(int player)
{
    std::string text = UnpackName(players().PlayerData[player].packedName());
    // For a text that is empty or all blanks the search gives npos, which wraps to 0 when 1 is
    // added, so the whole text is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

TEST_F(PlayerTables, programLoadNamesSlotZeroAndFillsTheNameTables)
{
    writeMinimalFiles();
    InitializePlayerUnit();
    EXPECT_TRUE(recorder->messages.empty());
    EXPECT_EQ(UnpackName(players().PlayerData[0].packedName()), "(NONE)" + std::string(18, ' '));
    EXPECT_EQ(players().PlayerData[1000].number(), 1000);
    EXPECT_EQ(InjuryStatusName(0), "Healthy");
    EXPECT_EQ(InjuryStatusName(5), "Injured Reserve");
    EXPECT_EQ(BodyPartName(0), "(none)");
    EXPECT_EQ(BodyPartName(30), "stomach virus");
    EXPECT_EQ(BodyPartName(48), "trapezius");
    // Entries 49 and 50 exist but have no name, so they give an empty text; 51 is the first number
    // refused.
    EXPECT_EQ(BodyPartName(49), "");
    EXPECT_EQ(BodyPartName(50), "");
    EXPECT_THROW(InjuryStatusName(6), RangeError);
    EXPECT_THROW(BodyPartName(51), RangeError);
    EXPECT_THROW(players().PlayerData[6001], RangeError);
    EXPECT_THROW(players().PlayerFantasy[1000].owners(9, 1), RangeError);
    // Conference 8, division 8 is the last valid cell, and owners() gives a reference that can be
    // written through.
    EXPECT_NO_THROW(players().PlayerFantasy[1000].owners(8, 8) = 2);
}

TEST_F(PlayerTables, teamUnitsAreBuiltForEveryProTeam)
{
    BuildTeamUnits();
    int count = 0;
    for (int p = 400; p <= 800; ++p) {
        count += players().PlayerData[p].number() == p ? 1 : 0;
    }
    // Eight kinds of unit for 31 teams make 248 records.
    EXPECT_EQ(count, 248);
    EXPECT_EQ(nameOf(501), "BUFFALO DEFENSE");
    EXPECT_EQ(nameOf(455), "NY JETS TEAMUNIT");
    EXPECT_EQ(nameOf(580), "SAN FRAN SPEC TM");
    EXPECT_EQ(nameOf(402), "INDIANAPOLIS TIGHT END");
    EXPECT_EQ(nameOf(667), "NY GIANTS TEAM QB");
    EXPECT_EQ(nameOf(728), "ST. LOUIS KICKER");
    EXPECT_EQ(nameOf(781), "BALTIMORE PUNTER");

    // Pairs of base number and position code. Team 1's defense, for example, is record 500 + 1
    // with position 10.
    const int positions[8][2] = {{400, 5}, {450, 22}, {500, 10}, {550, 9}, {600, 8}, {650, 2}, {700, 6}, {750, 7}};
    for (const auto& [base, position] : positions) {
        for (int team = 1; team <= 31; ++team) {
            const TPlayerRec& rec = players().PlayerData[base + team];
            EXPECT_EQ(rec.position(), position);
            EXPECT_EQ(rec.deliveredPosition(), position);
            EXPECT_EQ(rec.draftTeam(), team);
            EXPECT_EQ(rec.draftYear(), 1970);
            EXPECT_EQ(rec.finalSeason(), 0);
            // The last 28 bytes of a unit's record hold 16, while the sampled bytes below, up to
            // offset 57, must be zero.
            for (std::size_t i = 58; i < 86; ++i) {
                ASSERT_EQ(std::to_integer<int>(rec.raw[i]), 16);
            }
            for (std::size_t i : {2u, 3u, 4u, 5u, 27u, 32u, 36u, 37u, 41u, 42u, 44u, 57u}) {
                ASSERT_EQ(std::to_integer<int>(rec.raw[i]), 0) << i;
            }
        }
    }
}

TEST_F(PlayerTables, gamesPlayedFlagsMarkPlayersAndTheTeamsThatPlay)
{
    write("GAMEPLAY.Z99", gamesPlayedFile({{1000, 1999, 4, 1},
                                           {1001, 1999, 5, 1},
                                           {1002, 1998, 4, 1},
                                           {1003, 1999, 4, 2},
                                           {300, 1999, 4, 1},
                                           {6000, 1999, 4, 1}}));
    LoadPlayerFiles();
    GamesPlayedFlags(1999, 4);
    // Held by reference, so the checks after the second call see the new flags.
    const auto& flags = players().PlayedFlags;
    EXPECT_EQ(flags[1000], 1);
    EXPECT_EQ(flags[1001], 0);
    EXPECT_EQ(flags[1002], 0);
    // The flag takes the value of the record and is not just set to 1.
    EXPECT_EQ(flags[1003], 2);
    EXPECT_EQ(flags[6000], 1);
    for (int team = 1; team <= 31; ++team) {
        // These three teams have their bye in week 4 of 1999, so their units stay at 0.
        const bool bye = team == 2 || team == 22 || team == 23;
        for (int base : {400, 500, 550, 600, 650, 700, 750}) {
            EXPECT_EQ(flags[base + team], bye ? 0 : 1) << base + team;
        }
        // The units from 451 to 481 get no flag, whether or not their team plays.
        EXPECT_EQ(flags[450 + team], 0);
    }

    // No bye weeks are recorded for 1989: every unit plays. The earlier flags are cleared.
    GamesPlayedFlags(1989, 4);
    EXPECT_EQ(flags[1000], 0);
    for (int team = 1; team <= 31; ++team) {
        EXPECT_EQ(flags[400 + team], 1);
        EXPECT_EQ(flags[500 + team], 1);
        EXPECT_EQ(flags[450 + team], 0);
    }
}

} // namespace
} // namespace quil::test
