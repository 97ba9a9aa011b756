// SPDX-License-Identifier: MIT
#include "reports/builders/ScheduleWalks.h"

#include "league/Calendar.h"
#include "league/LeagueData.h"
#include "league/Schedule.h"
#include "reports/builders/ReportFormatContext.h"

#include <algorithm>

namespace quil {

namespace {

// The week's games with both teams set (`both`) or at least one; each team set must be a fantasy team.
std::vector<const TScheduleGame*> weekGames(int week, bool both)
{
    // The pointers lead into the loaded schedule, so the result must not be kept across a change
    // to it.
    std::vector<const TScheduleGame*> games;
    if (week < 1 || week > kScheduleWeeks) {
        return games;
    }
    const ScheduleWeek& w = schedule().CurrentSchedule[week];
    // Games are numbered from 1. The clamp keeps a count from the data inside the array: -1 gives
    // no games, and a count too large stops at kGamesPerWeek.
    for (int g = 1; g <= std::clamp(w.count, 0, kGamesPerWeek); ++g) {
        const TScheduleGame& game = w.games[g];
        const bool taken = both ? game.first != 0 && game.second != 0 : game.first != 0 || game.second != 0;
        if (!taken) {
            continue;
        }
        // A side of 0 is open and passes; any other number outside the team range throws, which
        // ends the whole walk instead of skipping the game.
        for (const int team : {game.first, game.second}) {
            if (team != 0) {
                requireFantasyTeam(team, "a game of the schedule");
            }
        }
        games.push_back(&game);
    }
    return games;
}

} // namespace

std::vector<const TScheduleGame*> GamesWithBothTeams(int week)
{
    return weekGames(week, true);
}

std::vector<const TScheduleGame*> GamesWithAnyTeam(int week)
{
    return weekGames(week, false);
}

std::vector<int> SeasonWeeksUpTo(int last)
{
    std::vector<int> weeks;
    // Decides whether week 0 counts. For last = 3 the result is 0, 1, 2, 3 with it and 1, 2, 3
    // without; for last = 0 without it, the list is empty.
    const bool preseason = league().CurrentFanSeason.u8(TFanSeason::kReportOption) != 0;
    for (int w = preseason ? 0 : 1; w <= last; ++w) {
        weeks.push_back(w);
    }
    return weeks;
}

bool DateInWeek(int season, int week, DayNumber day)
{
    // Both numbers index the calendar below, so they are checked first.
    if (season < kFirstSeason || season > kLastSeason || week < 0 || week > kLastWeekSlot) {
        return false;
    }
    const SeasonWeeks& dates = calendar().SeasonWeekDates[season];
    const DayNumber start = dates[week];
    // A start of 0 means the week has no date, and no day can lie in it.
    if (start == 0 || day < start) {
        return false;
    }
    // A week ends where the next begins: with starts 100 and 107, day 106 is inside and 107 is
    // not. In the last slot, or when the next week has no date, the week has no end.
    const DayNumber next = week < kLastWeekSlot ? dates[week + 1] : 0;
    return next == 0 || day < next;
}

} // namespace quil
