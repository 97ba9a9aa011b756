// SPDX-License-Identifier: MIT
#include "reports/builders/ScheduleWalks.h"

#include "league/Calendar.h"
#include "league/Schedule.h"
#include "reports/builders/ReportFormatContext.h"

#include <algorithm>

namespace quil {

std::vector<const TScheduleGame*> GamesWithBothTeams(int week)
{
    std::vector<const TScheduleGame*> games;
    if (week < 1 || week > kScheduleWeeks) {
        return games;
    }
    const ScheduleWeek& w = schedule().CurrentSchedule[week];
    for (int g = 1; g <= std::clamp(w.count, 0, kGamesPerWeek); ++g) {
        const TScheduleGame& game = w.games[g];
        if (game.first == 0 || game.second == 0) {
            continue;
        }
        requireFantasyTeam(game.first, "a game of the schedule");
        requireFantasyTeam(game.second, "a game of the schedule");
        games.push_back(&game);
    }
    return games;
}

bool DateInWeek(int season, int week, DayNumber day)
{
    if (season < kFirstSeason || season > kLastSeason || week < 0 || week > kLastWeekSlot) {
        return false;
    }
    const SeasonWeeks& dates = calendar().SeasonWeekDates[season];
    const DayNumber start = dates[week];
    if (start == 0 || day < start) {
        return false;
    }
    const DayNumber next = week < kLastWeekSlot ? dates[week + 1] : 0;
    return next == 0 || day < next;
}

} // namespace quil
