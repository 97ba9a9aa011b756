// SPDX-License-Identifier: MIT
#pragma once

namespace quil::tools {

class JsonWriter;

// Writes the scoring tables as keys of the open JSON object: ScoringCategories, ScoringCategoryOrder,
// ScoringRules, RuleIndex, PositionCategories, ScoringSettings, ResultSettings, SeasonScoringSettings and
// SeasonResultSettings.
void dumpScoringDefinitions(JsonWriter& json);

// Writes the loaded statistics as keys of the open JSON object: LoadedStatsSeason, StatsChanged, IndStats
// (entries per week, with the lines when `withLines`) and TeamStats (every filled team-week with its points).
void dumpSeasonStats(JsonWriter& json, bool withLines);

} // namespace quil::tools
