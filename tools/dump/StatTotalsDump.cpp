// SPDX-License-Identifier: MIT
#include "tools/dump/StatTotalsDump.h"

#include "league/PlayerNameFormat.h"
#include "scoring/WeekPoints.h"
#include "tools/JsonWriter.h"

#include <string>

namespace quil::tools {

// Collects the totals in shared player statistics state and then prints them from there: the
// season totals are computed first, the accumulation over the same range and scope follows, and
// only then is the state read through playerStats().
void dumpStatTotals(std::ostream& out, const StatsRange& range, const StatsScope& scope)
{
    ComputeSeasonTotals(range.fromSeason, range.fromWeek, range.toSeason, range.toWeek, range.includePostseason);
    AccumulatePlayerStats(range, scope);
    const PlayerStatsState& s = playerStats();
    JsonWriter json(out);
    json.beginObject();
    json.key("players");
    json.beginArray();
    for (int player = kFirstStatsPlayer; player <= kLastStatsPlayer; ++player) {
        const TPlayerStatTotals& t = s.PlayerStatTotals[player];
        // Players the accumulation left with included at zero get no entry, so the array's
        // positions are not player numbers; "player" carries the number.
        if (t.included == 0) {
            continue;
        }
        json.beginObject();
        json.field("player", player);
        json.field("name", FormatPlayerName(player, 0, false));
        json.key("totals");
        json.beginObject();
        for (int category = 1; category <= kStatTotalCategories; ++category) {
            // Categories count from 1, and an absent key means zero.
            if (t.at(category) != 0) {
                json.field(std::to_string(category), static_cast<std::int64_t>(t.at(category)));
            }
        }
        json.endObject();
        json.field("starterPoints", static_cast<double>(t.starterPoints));
        json.field("gamesDivisor", static_cast<double>(t.gamesDivisor));
        json.endObject();
    }
    json.endArray();
    json.endObject();
}

} // namespace quil::tools
