// SPDX-License-Identifier: MIT
#pragma once

#include "core/Bytes.h"
#include "scoring/ScoringRecords.h"
#include "scoring/StatsRecords.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quil::test {

class LeagueArchiveBuilder;

// An in-memory description of a ZELKDATA.LSD member. Records are written at the header's sizes: cut
// when smaller than the record, zero-padded when larger. Counts default to the number of records.
struct ScoringMemberDescription
{
    std::int32_t version = 1;
    std::int32_t ruleSize = 353;
    std::int32_t settingsSize = 1076;
    std::int32_t resultSize = 239;
    std::optional<std::int32_t> settingsCount;
    std::optional<std::int32_t> resultCount;
    std::vector<TScoringSettings> settings;
    std::vector<TResultSettings> results;
    std::vector<TScoringRule> rules;
    Bytes trailing; // bytes after the last rule
};

Bytes buildScoringMember(const ScoringMemberDescription& description);

// A rule of fixed points.
TScoringRule fixedRule(int season, int position, int category, float points);
// A rule of tiers: up to four (threshold, base, unit, points per unit).
struct Tier
{
    float threshold = 0;
    float base = 0;
    float unit = 0;
    float perUnit = 0;
};
TScoringRule tierRule(int season, int position, int category, const std::vector<Tier>& tiers);
// A rule of a table of (threshold, points) pairs; the pairs not given stay 0.
TScoringRule tableRule(int season, int position, int category, const std::vector<std::pair<float, float>>& pairs);
// The rules become the scoring definitions' rules 1..n, indexed for `CurrentSeason`.
void installRules(const std::vector<TScoringRule>& rules);

// Settings and second block of a season: the defaults with the season set.
TScoringSettings seasonSettings(int season);
TResultSettings seasonResults(int season);

// One line of individual statistics with its week, in file order.
struct IndStatLine
{
    int week;
    TIndStatEntry entry;
};

// The files' bytes: "STATS<year>Ind.Z99" (9 zero bytes, then week + entry records) and
// "STATS<year>Team.Z99" (the records one after the other).
Bytes buildIndStatsFile(const std::vector<IndStatLine>& lines);
Bytes buildTeamStatsFile(const std::vector<TTeamWeekStats>& records);
void writeSeasonStatsFiles(const std::filesystem::path& folder, int season, const std::vector<IndStatLine>& lines,
                           const std::vector<TTeamWeekStats>& records);

// A team-week record naming its team and week, with an opponent and a final score.
TTeamWeekStats teamWeek(int week, int team, int opponent, int pointsScored);

// The sample league's scoring system (the 1999 season, with the 1998 rules kept beside it) and its
// statistics for the weeks played.
inline constexpr int kSampleStatsSeason = 1999;
inline constexpr int kSampleWeeksPlayed = 9;
ScoringMemberDescription sampleScoringSystem();
std::vector<IndStatLine> sampleIndStats(int weeksPlayed);
std::vector<TTeamWeekStats> sampleTeamStats(int weeksPlayed);

// Seeds of the points fuzz target (fuzz/points_fuzz.cpp), in its input's order: the calendar position,
// settings patches, rules, players, statistics lines, team-week patches, games, teams, draft assignments
// with their roster status, then manual scores, manual standings and results history records.
std::vector<std::pair<std::string, Bytes>> pointsFuzzSeeds();

// Seeds of the scoring member fuzz target (fuzz/lsd_fuzz.cpp): members of each record kind, at smaller and
// larger record sizes, with counts that disagree with the records, and a rule beyond any whole score.
std::vector<std::pair<std::string, Bytes>> scoringMemberFuzzSeeds();

// Adds the LSD member to the sample league archive and writes the 1999 statistics files beside it.
void addSampleScoringAndStats(LeagueArchiveBuilder& league, const std::filesystem::path& folder);

} // namespace quil::test
