// SPDX-License-Identifier: MIT
#pragma once

#include "core/Bytes.h"
#include "league/ProSchedule.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace quil::test {

// The bytes of NFLSCHED.Z99: a 14-byte header record whose first 16-bit field is `headerField` (the rest
// zero), then one 14-byte record per game.
Bytes writeProSchedule(const std::vector<TProGameRec>& games, std::int16_t headerField = 0);

// A plausible season of pro games built from the bye table: every team plays in every week of 1..17
// except its bye week (Sunday games; week 1's Sunday is the opening date). Games in weeks before
// `scoredBefore` carry invented scores, later ones 0-0. Needs the calendar (BuildCalendar).
std::vector<TProGameRec> sampleSeasonGames(int season, int scoredBefore);

// Seeds of the pro schedule fuzz target (fuzz/pro_schedule_fuzz.cpp): seasons it builds matchups of, games
// naming teams outside 1..31, a cut last record and a header it refuses. Needs the calendar.
std::vector<std::pair<std::string, Bytes>> proScheduleFuzzSeeds();

} // namespace quil::test
