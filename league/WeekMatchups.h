// SPDX-License-Identifier: MIT
#pragma once

#include "core/DayNumber.h"
#include "core/FixedTable.h"

#include <cstdint>

namespace quil {

// one pro team's game in one week.
struct TWeekMatchup
{
    std::uint8_t team = 0;
    std::uint8_t home = 0;     // 1 home team; 0 visitor or no game
    std::uint8_t opponent = 0; // 0 = bye
    std::uint8_t ownScore = 0;
    std::uint8_t opponentScore = 0;
    DayNumber date = 0;
    std::uint8_t attrA = 0;
    std::uint8_t attrB = 0;

    friend bool operator==(const TWeekMatchup&, const TWeekMatchup&) = default;
};

struct WeekMatchupsState
{
    FixedTable<TWeekMatchup, 1, 31> WeekMatchups;

    void reset()
    {
        WeekMatchups.reset();
    }
};

WeekMatchupsState& weekMatchups();

// Fills WeekMatchups for one week of a season from ProSchedule. A season outside 1988..2002, a week
// outside 0..22 or a week past the season's table finds no games (every team a bye). A game in the week
// naming a team outside 1..31 throws RangeError and leaves every team with a bye.
void BuildWeekMatchups(int season, int week);

} // namespace quil
