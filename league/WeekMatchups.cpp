// SPDX-License-Identifier: MIT
#include "league/WeekMatchups.h"

#include "core/Error.h"
#include "league/Calendar.h"
#include "league/ProSchedule.h"

#include <string>

namespace quil {
namespace {

// Turns the season's list of pro games into a table with one row per team, so a week can be looked
// up by team number. Each game of the week fills two mirrored rows, and teams left without a game
// become byes. A bye row carries the team's number and zeros elsewhere.
void fillByes(FixedTable<TWeekMatchup, 1, 31>& table)
{
    table.reset();
    for (int i = 1; i <= 31; ++i) {
        table[i].team = static_cast<std::uint8_t>(i);
    }
}

bool validTeam(int team)
{
    return team >= 1 && team <= kMaxProTeam;
}

} // namespace

void BuildWeekMatchups(int season, int week)
{
    auto& table = weekMatchups().WeekMatchups;
    table.reset();
    // The week after is needed too, as its start date closes the range.
    if (season < kFirstSeason || season > kLastSeason || week < 0 || week + 1 > kLastWeekSlot) {
        fillByes(table);
        return;
    }
    const DayNumber first = calendar().SeasonWeekDates[season][week];
    const DayNumber next = calendar().SeasonWeekDates[season][week + 1];
    const auto& games = proSchedule().ProSchedule;
    for (int slot = 1; slot <= kProScheduleCapacity; ++slot) {
        const TProGameRec& g = games[slot];
        // The start of the next week is excluded. Every slot is scanned, so the schedule need not
        // be in date order.
        if (g.date < first || g.date >= next) {
            continue;
        }
        if (!validTeam(g.home) || !validTeam(g.visitor)) {
            // Wipes rows already written by earlier slots, so no half-built week remains.
            fillByes(table);
            throw RangeError("pro game " + std::to_string(slot) + " names a team outside 1..31 (home " +
                             std::to_string(g.home) + ", visitor " + std::to_string(g.visitor) + ")");
        }
        // With home 5 beating visitor 12 by 21 to 14, row 5 gets scores 21, 14 and row 12 gets 14,
        // 21.
        table[g.home] = {g.home, 1, g.visitor, g.homeScore, g.visitorScore, g.date, g.attrA, g.attrB};
        table[g.visitor] = {g.visitor, 0, g.home, g.visitorScore, g.homeScore, g.date, g.attrA, g.attrB};
    }
    for (int i = 1; i <= 31; ++i) {
        if (table[i].team == 0) {
            table[i].team = static_cast<std::uint8_t>(i);
        }
    }
}

} // namespace quil
