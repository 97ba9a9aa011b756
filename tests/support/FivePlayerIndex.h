// SPDX-License-Identifier: MIT
// A small player index in memory for the player picker and the statistics windows: five players of
// Buffalo (1) and Indianapolis (2), Buffalo's defense (501) and special teams (551) units, and a head
// coach.
#pragma once

#include "league/PlayerIndex.h"
#include "league/PlayerTables.h"
#include "league/Positions.h"
#include "league/ProTeams.h"
#include "league/RosterState.h"
#include "tests/support/RosterFixtures.h"

#include <initializer_list>

namespace quil::test {

inline constexpr int kAdams = 1001; // ADAMS,AL QB Buffalo
inline constexpr int kBaker = 1002; // BAKER,BO RB Buffalo
inline constexpr int kBrown = 1003; // BROWN,BOB QB Indianapolis
inline constexpr int kCole = 1004;  // COLE,CY RB Buffalo
inline constexpr int kEast = 1005;  // EAST,ED K Indianapolis
inline constexpr int kCoach = 1100; // HILL,HAL head coach Buffalo
inline constexpr int kBuffalo = 1;
inline constexpr int kIndianapolis = 2;

inline void addIndexedPlayer(int number, const std::string& name, int position, int proTeam)
{
    setNamedPlayer(number, name, position);
    players().PlayerFantasy[number].proTeam = static_cast<std::uint8_t>(proTeam);
    RosterState& r = rosterState();
    r.PlayerIndex[++r.PlayerIndexCount] = static_cast<std::uint16_t>(number);
    r.PlayerIndexSort = 0;
}

// Positions and pro teams built, the five players indexed (in number order, not yet sorted); with
// `unitsAndCoach` also 501, 551 and the head coach.
inline void buildFivePlayerIndex(bool unitsAndCoach = false)
{
    BuildPositions();
    BuildProTeamTable();
    rosterState().PlayerIndexCount = 0;
    addIndexedPlayer(kAdams, "ADAMS,AL", 2, kBuffalo);
    addIndexedPlayer(kBaker, "BAKER,BO", 3, kBuffalo);
    addIndexedPlayer(kBrown, "BROWN,BOB", 2, kIndianapolis);
    addIndexedPlayer(kCole, "COLE,CY", 3, kBuffalo);
    addIndexedPlayer(kEast, "EAST,ED", 6, kIndianapolis);
    if (unitsAndCoach) {
        BuildTeamUnits();
        for (const int unit : {501, 551}) {
            players().PlayerFantasy[unit].proTeam = kBuffalo;
            RosterState& r = rosterState();
            r.PlayerIndex[++r.PlayerIndexCount] = static_cast<std::uint16_t>(unit);
        }
        addIndexedPlayer(kCoach, "HILL,HAL", 1, kBuffalo);
    }
}

} // namespace quil::test
