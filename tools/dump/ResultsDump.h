// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace quil::tools {

class JsonWriter;

// Writes the results history and the manual standings as keys of the open JSON object, each with its
// count: HistResults and ManualStandings.
void dumpResultsHistory(JsonWriter& json);

// Computes as the Scores and Standings report does: the week points of `CurrentSeason` weeks 1 to
// `CurrentWeek`, the week's results, the standings order. Gives the text of a RangeError, or nothing.
std::string computePointsAsReport();

// Writes what that computed, as keys of the open object: season, WeekPoints (every player with a
// record), ScoresCurrent and, when the results were computed, WeekResults and Games of the week,
// LineupPoints and StandingsTotals in standings order.
void dumpPoints(JsonWriter& json, bool withResults);

} // namespace quil::tools
