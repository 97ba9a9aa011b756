// SPDX-License-Identifier: MIT
#include "league/PlayerCalendarShim.h"

#include <array>
#include <string_view>

namespace quil::playershim {
namespace {

// Answers three lookups from constant tables: the first day of a league year, a team's bye week
// and a team's city. Each function checks its arguments before it indexes and returns a neutral
// value (kNoDate, 0 or an empty text) outside its range. Rows are found by position alone, year
// minus 1988 or team minus 1, so they must stay in order and without gaps.
struct YearStart
{
    int year;
    int month;
    int day;
};

// League-year starts from 1988 on; earlier years start on 1 April.
constexpr std::array<YearStart, 15> kYearStarts = {{
    {1988, 4, 24},
    {1989, 4, 23},
    {1990, 4, 22},
    {1991, 4, 28},
    {1992, 4, 26},
    {1993, 4, 25},
    {1994, 4, 24},
    {1995, 4, 22},
    {1996, 4, 20},
    {1997, 4, 19},
    {1998, 4, 18},
    {1999, 4, 17},
    {2000, 4, 1},
    {2001, 4, 1},
    {2002, 4, 1},
}};

// Bye weeks of teams 1..31 in 1996, 1997, 1998 and 1999; no other season has any.
// clang-format off
constexpr std::array<std::array<std::uint8_t, 4>, 31> kByes = {{
    {5, 5, 4, 13}, {5, 5, 8, 4}, {5, 5, 4, 3}, {5, 5, 4, 9}, {10, 9, 4, 8},
    {4, 3, 5, 15}, {4, 7, 5, 17}, {4, 3, 5, 7}, {10, 3, 5, 7}, {4, 3, 5, 8},
    {7, 7, 7, 12}, {7, 7, 7, 6}, {9, 7, 7, 9}, {7, 7, 9, 1}, {7, 7, 7, 5},
    {6, 4, 8, 3}, {6, 10, 8, 9}, {6, 4, 8, 16}, {6, 5, 8, 7}, {6, 4, 8, 5},
    {8, 8, 9, 14}, {8, 9, 6, 4}, {8, 8, 6, 4}, {8, 8, 6, 11}, {6, 8, 6, 6},
    {3, 6, 3, 10}, {3, 6, 3, 5}, {3, 6, 5, 2}, {9, 10, 3, 3}, {3, 6, 3, 8},
    {4, 7, 5, 6},
}};
// clang-format on

constexpr std::array<std::string_view, 31> kFullNames = {
    "Buffalo Bills",      "Indianapolis Colts", "Miami Dolphins",      "New England Patriots", "New York Jets",
    "Cincinnati Bengals", "Cleveland Browns",   "Tennessee Titans",    "Jacksonville Jaguars", "Pittsburgh Steelers",
    "Denver Broncos",     "Kansas City Chiefs", "Oakland Raiders",     "San Diego Chargers",   "Seattle Seahawks",
    "Dallas Cowboys",     "New York Giants",    "Philadelphia Eagles", "Arizona Cardinals",    "Washington Redskins",
    "Chicago Bears",      "Detroit Lions",      "Green Bay Packers",   "Minnesota Vikings",    "Tampa Bay Buccaneers",
    "Atlanta Falcons",    "Carolina Panthers",  "St. Louis Rams",      "New Orleans Saints",   "San Francisco 49ers",
    "Baltimore Ravens",
};

} // namespace

DayNumber leagueYearStart(int year)
{
    // The upper bound is the last row of kYearStarts; a longer table needs this limit raised with
    // it.
    if (year < 1970 || year > 2002) {
        return kNoDate;
    }
    // These years have no row, and year - 1988 would be negative and wrap to a huge subscript.
    if (year < 1988) {
        return dayNumber(year, 4, 1);
    }
    // 1996 gives row 8, which is 20 April.
    const YearStart& s = kYearStarts[static_cast<std::size_t>(year - 1988)];
    return dayNumber(s.year, s.month, s.day);
}

std::uint8_t byeWeek(int team, int season)
{
    // The seasons allowed here match the four columns of kByes. Team 4 in 1999 reads row 3, column
    // 3: week 9.
    if (team < 1 || team > 31 || season < 1996 || season > 1999) {
        return 0;
    }
    return kByes[static_cast<std::size_t>(team - 1)][static_cast<std::size_t>(season - 1996)];
}

std::string proTeamCity(int team)
{
    if (team < 1 || team > 31) {
        return {};
    }
    const std::string_view full = kFullNames[static_cast<std::size_t>(team - 1)];
    // Cutting at the last blank keeps cities of several words: "New York Jets" gives "New York". A
    // nickname of two words would leave its first word in the city.
    return std::string(full.substr(0, full.rfind(' ')));
}

} // namespace quil::playershim
