// SPDX-License-Identifier: MIT
#pragma once

// The week's fantasy results: each team's line-up sheet and scores, the week's game scores, and the
// standings from the first fantasy week up to the week.

#include "core/FixedTable.h"
#include "core/RawRecord.h"

#include <array>
#include <cstdint>

namespace quil {

inline constexpr int kResultWeeks = 22;
inline constexpr int kResultTeams = 64;
inline constexpr int kLineupEntries = 64;
inline constexpr int kTeamCategories = 57; // 0..56

// One team's result of one week (37 bytes, also the results history record).
class TWeekResult : public RawRecord<37>
{
public:
    // clang-format off
    static constexpr std::size_t kSeason = 0;  // i16, set when stored in the history
    static constexpr std::size_t kTeam = 2;    // i16
    static constexpr std::size_t kWeek = 4;    // u8
    // Singles.
    enum Value : std::size_t {
        Lineup = 5, Bench = 9, Reserve = 13, BestLineup = 17, Adjustment = 21, Offense = 25, Defense = 29,
        WeekScore = 33,
    };
    // clang-format on
    static constexpr std::array<Value, 8> kValues = {Lineup,     Bench,   Reserve, BestLineup,
                                                     Adjustment, Offense, Defense, WeekScore};

    std::int16_t season() const
    {
        return i16(kSeason);
    }
    std::int16_t team() const
    {
        return i16(kTeam);
    }
    std::uint8_t week() const
    {
        return u8(kWeek);
    }
    float value(Value v) const
    {
        return f32(v);
    }
    void setValue(Value v, float x)
    {
        setF32(v, x);
    }
    void add(Value v, float x)
    {
        setF32(v, f32(v) + x);
    }
    float weekScore() const
    {
        return f32(WeekScore);
    }
    // Whether any of the eight values is not exactly 0.
    bool hasPoints() const;
};

// One entry of a team's line-up sheet.
struct TLineupEntry
{
    std::uint8_t slot = 0;
    float points = 0;
    std::int8_t position = 0;
    std::int8_t status = 0; // 1 starter, 0 bench, 2.. backup
    std::uint8_t flags = 0; // 1 starter, + 2 in the best line-up

    friend bool operator==(const TLineupEntry&, const TLineupEntry&) = default;
};

struct TLineupPoints
{
    std::uint8_t count = 0;
    std::array<TLineupEntry, kLineupEntries> entries{};

    TLineupEntry& entry(int n); // 1..64
    const TLineupEntry& entry(int n) const;
};

// One team's standings accumulators.
struct TStandingsTotals
{
    std::int16_t team = 0;
    std::int16_t standingPoints = 0;
    std::int16_t conferenceStandingPoints = 0;
    std::int16_t divisionStandingPoints = 0;
    float pointsFor = 0;
    float conferencePointsFor = 0;
    float divisionPointsFor = 0;
    float pointsAgainst = 0;
    float conferencePointsAgainst = 0;
    float divisionPointsAgainst = 0;
    std::int16_t games = 0;
    std::int16_t wins = 0;
    std::int16_t losses = 0;
    std::int16_t ties = 0;
    std::int16_t divisionGames = 0;
    std::int16_t divisionWins = 0;
    std::int16_t divisionLosses = 0;
    std::int16_t divisionTies = 0;
    std::int16_t conferenceGames = 0;
    std::int16_t conferenceWins = 0;
    std::int16_t conferenceLosses = 0;
    std::int16_t conferenceTies = 0;
    float winningMargins = 0;
    float losingMargins = 0;
    std::int16_t winStreak = 0;
    std::int16_t lossStreak = 0;
    std::int16_t tieStreak = 0;

    friend bool operator==(const TStandingsTotals&, const TStandingsTotals&) = default;
};

struct TTeamCategoryTotals
{
    std::int16_t team = 0;
    std::array<float, kTeamCategories> values{};

    float& at(int category); // 0..56
};

// The results tables. `ScoresCurrent`: the current week's results were computed since the league was
// opened or the scoring definitions were read.
struct WeekResultsState
{
    FixedTable<FixedTable<TWeekResult, 1, kResultTeams>, 1, kResultWeeks> WeekResults;
    FixedTable<TLineupPoints, 1, kResultTeams> LineupPoints;
    FixedTable<TStandingsTotals, 1, kResultTeams> StandingsTotals;
    FixedTable<TTeamCategoryTotals, 1, kResultTeams> TeamCategoryTotals;
    bool ScoresCurrent = false;
};

WeekResultsState& weekResults();

// Clears every week of `WeekResults`.
void ClearWeekResults();

// The week's line-up sheets, team scores and game scores, and the standings up to the week. Every range
// is checked first: a bad week, first fantasy week, game team or manual standing throws RangeError
// before anything changes.
void ComputeWeekResults(int week);

// One team's line-up sheet and its line-up, bench, reserve, best line-up, offense and defense points.
void BuildTeamWeekLineup(int team, int week);

// Category totals, adjustments, team scores and game scores of the week.
void ScoreWeekGames(int week);

// Awards the weight of one comparison of game `game` of the week: to the home score when value1 is
// greater, to the visitor's when value2 is, and on equal values by the tie mode.
void AddGameResult(int week, int game, float weight, float value1, float value2);

// The tie tolerance of game scores: 0, or half a unit of the last decimal allowed.
double ResultTolerance();

} // namespace quil
