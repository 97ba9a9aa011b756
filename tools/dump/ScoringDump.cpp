// SPDX-License-Identifier: MIT
#include "tools/dump/ScoringDump.h"

#include "scoring/ScoringDefinitions.h"
#include "scoring/StatsStore.h"
#include "tools/JsonWriter.h"

#include <algorithm>
#include <span>
#include <string>

namespace quil::tools {
namespace {

// Writes scoring categories, rules, settings and the loaded season's statistics as keys of an open
// JSON object. dumpScoringDefinitions goes from the categories to the rules and their lookup
// tables and then to the settings, using one helper for the fields of each record type. The
// helpers for settings serve both the current record and the ones kept by season, so both come out
// with the same keys. dumpSeasonStats is independent of this and reads the statistics store. Many
// inner values are plain arrays without keys, so the order of their elements is part of the
// format.
void ruleFields(JsonWriter& json, int number, const TScoringRule& r)
{
    json.field("number", number);
    json.field("season", static_cast<int>(r.season()));
    json.field("position", static_cast<int>(r.position()));
    json.field("category", static_cast<int>(r.category()));
    json.field("method", static_cast<int>(r.methodByte()));
    json.field("mirrorNegatives", r.mirrorNegatives());
    json.field("fixedPoints", static_cast<double>(r.fixedPoints()));
    json.key("table");
    json.beginArray();
    for (int row = 1; row <= TScoringRule::kTableRows; ++row) {
        // A row is dropped only when both numbers are 0: threshold 0 with 5 points stays. The row
        // number comes first in the array because dropped rows leave no gap.
        if (r.tableThreshold(row) != 0 || r.tablePoints(row) != 0) {
            json.beginArray();
            json.value(row);
            json.value(static_cast<double>(r.tableThreshold(row)));
            json.value(static_cast<double>(r.tablePoints(row)));
            json.endArray();
        }
    }
    json.endArray();
    json.key("tiers");
    json.beginArray();
    // Tiers are written whether they hold anything or not, so the first array is tier 1. Each one
    // gives threshold, base, unit and per unit, in that order.
    for (int tier = 1; tier <= TScoringRule::kTiers; ++tier) {
        json.beginArray();
        json.value(static_cast<double>(r.tierThreshold(tier)));
        json.value(static_cast<double>(r.tierBase(tier)));
        json.value(static_cast<double>(r.tierUnit(tier)));
        json.value(static_cast<double>(r.tierPerUnit(tier)));
        json.endArray();
    }
    json.endArray();
    json.field("topThreshold", static_cast<double>(r.topThreshold()));
    json.field("topPoints", static_cast<double>(r.topPoints()));
    json.field("conditionsInUse", r.conditionsInUse());
    json.field("conditionsJoinedByAnd", r.conditionsJoinedByAnd());
    json.key("conditions");
    json.beginArray();
    // Both conditions are written even when conditionsInUse is false, so read them together with
    // that flag. Each is category, operator, value.
    for (int n = 1; n <= 2; ++n) {
        json.beginArray();
        json.value(static_cast<int>(r.conditionCategory(n)));
        json.value(static_cast<int>(r.conditionOperator(n)));
        json.value(static_cast<double>(r.conditionValue(n)));
        json.endArray();
    }
    json.endArray();
}

void settingsFields(JsonWriter& json, const TScoringSettings& s)
{
    json.field("season", static_cast<int>(s.season()));
    json.field("tieResolution", static_cast<int>(s.tieResolution()));
    json.field("decimalsAllowed", s.decimalsAllowed());
    json.field("decimals", static_cast<int>(s.decimals()));
    json.key("widths");
    json.beginArray();
    // The output order is narrow team, wide team, narrow player, wide player. A braced list in a
    // for loop needs elements of one single type, so the four getters have to agree in theirs.
    for (int w : {s.narrowTeamWidth(), s.wideTeamWidth(), s.narrowPlayerWidth(), s.widePlayerWidth()}) {
        json.value(w);
    }
    json.endArray();
    json.field("partialUnitMode", static_cast<int>(s.partialUnitMode()));
    json.field("roundWeekTotals", s.roundWeekTotals());
    json.field("defenseReducesOpponent", s.defenseReducesOpponent());
    json.field("assistValue", static_cast<double>(s.assistValue()));
    json.key("positionMinimums");
    json.beginArray();
    for (int p = 0; p < kSettingsPositions; ++p) {
        // The in-use flag decides, not the value: a minimum of 0 that is in use is written, and
        // one that is stored but switched off is not. The position leads each pair for that
        // reason.
        if (s.positionMinimumInUse(p)) {
            json.beginArray();
            json.value(p);
            json.value(static_cast<double>(s.positionMinimum(p)));
            json.endArray();
        }
    }
    json.endArray();
    json.field("teamMinimumInUse", s.teamMinimumInUse());
    json.field("teamMinimum", static_cast<double>(s.teamMinimum()));
    json.field("firstTeamBonus", static_cast<double>(s.firstTeamBonus()));
    json.key("countedScoreTypes");
    json.beginArray();
    // This is a list of type numbers, not of flags: if only types 0 and 3 count, it reads [0, 3].
    for (int t = 0; t < kCountedScoreTypes; ++t) {
        if (s.scoreTypeCounted(t)) {
            json.value(t);
        }
    }
    json.endArray();
    json.key("byeWeekAverage");
    json.beginArray();
    // Every position gets a value here, zeros included, so the place in the array is the position
    // number.
    for (int p = 0; p < kSettingsPositions; ++p) {
        json.value(static_cast<int>(s.byeWeekAverage(p)));
    }
    json.endArray();
    json.field("benchPercentage", static_cast<int>(s.benchPercentage()));
    json.field("bestLineup", s.bestLineup());
    json.field("reservesAsBench", s.reservesAsBench());
    json.field("reservePercentage", static_cast<int>(s.reservePercentage()));
    json.field("oncePerWeekPoints", s.oncePerWeekPoints());
    json.field("roundTeamTotals", s.roundTeamTotals());
    json.key("returnComponents");
    json.beginArray();
    for (int p = 0; p < kSettingsPositions; ++p) {
        std::string flags;
        // Each position becomes a text of four characters, one for each ReturnComponent value from
        // 0 to 3. With components 0 and 2 set it reads "1010". The values must stay 0 to 3 for the
        // cast to fit.
        for (int c = 0; c < 4; ++c) {
            flags += s.returnComponent(p, static_cast<TScoringSettings::ReturnComponent>(c)) ? '1' : '0';
        }
        json.value(flags);
    }
    json.endArray();
    json.key("yardageComponents");
    json.beginArray();
    for (int p = 0; p < kSettingsPositions; ++p) {
        std::string flags;
        // Same form with six characters: a position with only component 5 set reads "000001".
        for (int c = 0; c < 6; ++c) {
            flags += s.yardageComponent(p, static_cast<TScoringSettings::YardageComponent>(c)) ? '1' : '0';
        }
        json.value(flags);
    }
    json.endArray();
    // The bytes go out next to the decoded fields, so a difference between two records can show
    // here even if no field above reveals it.
    json.hex("bytes", s.bytes());
}

void resultFields(JsonWriter& json, const TResultSettings& r)
{
    json.field("season", static_cast<int>(r.season()));
    json.field("tieMode", static_cast<int>(r.tieMode()));
    json.field("winWeight", static_cast<double>(r.winWeight()));
    // The categories a game weighs, category -> weight.
    json.key("categoryWeights");
    json.beginObject();
    for (int k = 0; k <= TResultSettings::kLastCategory; ++k) {
        // JSON keys are text, so the category number is converted. A weight of 1.5 for category 2
        // is written as key "2" with value 1.5, and a category with weight 0 has no key.
        if (r.categoryWeight(k) != 0) {
            json.field(std::to_string(k), static_cast<double>(r.categoryWeight(k)));
        }
    }
    json.endObject();
    json.hex("bytes", r.bytes());
}

} // namespace

void dumpScoringDefinitions(JsonWriter& json)
{
    const ScoringDefinitions& d = scoringDefinitions();
    json.key("ScoringCategories");
    json.beginArray();
    const ScoringCategoryTable& cats = ScoringCategories();
    for (int id = kFirstCategory; id <= kLastCategory; ++id) {
        // An id without a name is passed over, so the ids in the output can have gaps.
        if (!cats[id].name.empty()) {
            json.record([&] {
                json.field("id", id);
                json.field("name", cats[id].name);
                json.field("kind", static_cast<int>(cats[id].kind));
                json.field("fractional", cats[id].fractional);
            });
        }
    }
    json.endArray();
    json.key("ScoringCategoryOrder");
    const CategoryOrder& order = ScoringCategoryOrder();
    // The clamp comes before first(), which must not be given a length beyond the span; a negative
    // count would become a huge one when cast.
    json.integers(
        std::span(order.ids).first(static_cast<std::size_t>(std::clamp<int>(order.count, 0, kCategoryOrderCount))));

    // The clamped copy only limits the loop over the rules. The key on the next line gets the
    // count as stored, so it can be greater than the number of rules listed.
    const long count = std::clamp<long>(ScoringRuleCount(), 0, kMaxScoringRules);
    json.field("ScoringRuleCount", static_cast<std::int64_t>(ScoringRuleCount()));
    json.key("ScoringRules");
    json.records(1, static_cast<int>(count), [&](int r) { ruleFields(json, r, d.ScoringRules[r]); });

    json.key("RuleIndex");
    json.beginArray();
    for (int p = 0; p <= kLastIndexPosition; ++p) {
        for (int c = kFirstCategory; c <= kLastCategory; ++c) {
            // Each triple is position, category, rule. The test is on defined and not on the rule
            // number, so a defined cell is written whatever number it holds.
            if (d.RuleIndex[p][c].defined) {
                json.beginArray();
                json.value(p);
                json.value(c);
                json.value(static_cast<int>(d.RuleIndex[p][c].rule));
                json.endArray();
            }
        }
    }
    json.endArray();
    json.key("PositionCategories");
    json.beginObject();
    for (int p = 0; p <= kLastIndexPosition; ++p) {
        const PositionCategoryList& list = d.PositionCategories[p];
        // A position with an empty list gets no key at all. The list itself counts from 1.
        if (list.count > 0) {
            json.key(std::to_string(p));
            json.beginArray();
            for (int i = 1; i <= list.count; ++i) {
                json.value(static_cast<int>(list.at(i)));
            }
            json.endArray();
        }
    }
    json.endObject();

    json.key("ScoringSettings");
    json.record([&] { settingsFields(json, d.ScoringSettings); });
    json.key("ResultSettings");
    json.record([&] { resultFields(json, d.ResultSettings); });
    json.key("SeasonScoringSettings");
    // The season key inside these records is the one stored in the record, not the loop's. The
    // loop's season shows only in the position: the first record is kFirstSettingsSeason, the next
    // one a season later.
    json.records(kFirstSettingsSeason, kLastSettingsSeason,
                 [&](int season) { settingsFields(json, d.SeasonScoringSettings[season]); });
    json.key("SeasonResultSettings");
    json.records(kFirstSettingsSeason, kLastSettingsSeason,
                 [&](int season) { resultFields(json, d.SeasonResultSettings[season]); });
}

// withLines controls only the individual lines. Their count per week, and the team records, are
// written in either case.
void dumpSeasonStats(JsonWriter& json, bool withLines)
{
    const StatsStore& s = statsStore();
    json.field("LoadedStatsSeason", static_cast<int>(s.LoadedStatsSeason));
    json.field("StatsChanged", s.StatsChanged);
    json.key("IndStats");
    // Weeks without lines are kept with their count, so the array has one record for each week
    // from 1 to kStatsWeeks.
    json.records(1, kStatsWeeks, [&](int week) {
        json.field("week", week);
        json.field("count", static_cast<int>(s.IndStats[week].count));
        if (withLines) {
            json.key("lines");
            json.beginArray();
            for (const TIndStatEntry& e : IndStatEntries(week)) {
                json.beginArray();
                // Each line is six numbers in this order. The casts are needed because the members
                // of a braced list must share one type.
                for (int v : {static_cast<int>(e.player), static_cast<int>(e.value), static_cast<int>(e.kind),
                              static_cast<int>(e.a), static_cast<int>(e.b), static_cast<int>(e.c)}) {
                    json.value(v);
                }
                json.endArray();
            }
            json.endArray();
        }
    });
    json.key("TeamStats");
    json.beginArray();
    for (int week = 1; week <= kStatsWeeks; ++week) {
        for (int team = 1; team <= kProTeams; ++team) {
            const TTeamWeekStats& r = s.TeamStats[week][team];
            // Records that are zero throughout are skipped, so week and team have to be read from
            // the record and not from its place.
            if (r.isZero()) {
                continue;
            }
            json.record([&] {
                json.field("week", week);
                json.field("team", team);
                json.field("opponent", static_cast<int>(r.opponentOrBye()));
                json.field("pointsScored", static_cast<int>(r.field(TTeamWeekStats::PointsScored)));
                json.field("nflPoints", static_cast<int>(r.field(TTeamWeekStats::NflPoints)));
                json.key("plays");
                json.beginArray();
                // Plays count from 1 up to the record's own play count. Each is an array of two
                // texts, for the score type and the points after, followed by length, minute and
                // second as numbers.
                for (int k = 1; k <= r.playCount(); ++k) {
                    const ScoringPlay p = r.play(k);
                    json.beginArray();
                    json.value(std::string(ScoreTypeName(p.scoreType)));
                    json.value(std::string(PointsAfterTypeName(p.pointsAfter)));
                    json.value(static_cast<int>(p.length));
                    json.value(static_cast<int>(p.minute));
                    json.value(static_cast<int>(p.second));
                    json.endArray();
                }
                json.endArray();
                json.hex("bytes", r.bytes());
            });
        }
    }
    json.endArray();
    // Only the number of these records is written, not their contents.
    json.field("ExtraTeamRecords", static_cast<int>(s.ExtraTeamRecords.size()));
}

} // namespace quil::tools
