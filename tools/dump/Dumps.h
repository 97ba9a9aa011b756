// SPDX-License-Identifier: MIT
#pragma once

namespace quil::tools {

class JsonWriter;

// One dump per unit: writes that unit's tables as keys of the open "tables" object, each under the
// table's name, each record an object with fields named after the record's fields.
using TableDump = void (*)(JsonWriter& json);

// LeagueYearStart, SeasonOpenDates, WeeksPerSeason, SeasonWeekDates, ProTeamByeWeeks,
// ProTeamTable, Positions, ProSchedule (the slots holding a game).
void dumpReferenceTables(JsonWriter& json);

} // namespace quil::tools
