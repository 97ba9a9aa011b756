// SPDX-License-Identifier: MIT
#pragma once

// Stand-in for the calendar and pro-team tables that the player unit reads. Each function is the one
// place the player unit asks; it is meant to be pointed at the calendar and pro-team units.

#include "core/DayNumber.h"

#include <cstdint>
#include <string>

namespace quil::playershim {

// The first day of the league year `year` (1970..2002); kNoDate outside that range.
DayNumber leagueYearStart(int year);

// The week of `season` in which pro team `team` (1..31) has no game; 0 when none is recorded
// (every season outside 1990..2000 and any team outside 1..31).
std::uint8_t byeWeek(int team, int season);

// The city of pro team `team` (1..31): the full name up to its last blank ("Buffalo", "San Francisco").
std::string proTeamCity(int team);

} // namespace quil::playershim
