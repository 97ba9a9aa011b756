// SPDX-License-Identifier: MIT
#pragma once

// The points engine: one NFL week turned into scoring events, one per derived value of a category
// that has a rule for the player's position, plus the commissioner's manual scores.

#include "core/FixedTable.h"
#include "core/RawRecord.h"

#include <cstdint>
#include <vector>

namespace quil {

inline constexpr int kFirstScoredPlayer = 400;
inline constexpr int kLastScoredPlayer = 6000;
inline constexpr int kEventReserve = 10000;

// One player's statistics of the scored week, condensed from his entries. Fields are named by their key:
// `L`(key) a count byte, `LW`(key) a signed 16-bit yardage.
class TWeekStatLine : public RawRecord<65>
{
public:
    // clang-format off
    enum Key : std::size_t {
        ScoringPlays = 0,     // 12 counts, score types 0..11
        PassAttempts = 12, PassCompletions = 13, InterceptionsThrown = 14, PassingYards = 15,
        Rushes = 17, Receptions = 18, RushingYards = 19, ReceivingYards = 21,
        FieldGoalsMade = 23, FieldGoalsMissed = 24, ExtraPointsMade = 25, ExtraPointsMissed = 26,
        TwoPointPass = 27, TwoPointRush = 28, TwoPointReceive = 29, FieldGoalYards = 30,
        Tackles = 32, Assists = 33, HalfSacks = 34, Safeties = 35, Interceptions = 36, PassesDefensed = 37,
        HalfSackYards = 38, InterceptionReturnYards = 40, Fumbles = 42, FumblesLost = 43,
        FumbleRecoveries = 44, ForcedFumbles = 45, FumbleReturnYards = 46, Punts = 48, PuntsInside20 = 49,
        PuntReturns = 50, FairCatches = 51, KickoffReturns = 52, PuntYards = 53, PuntReturnYards = 55,
        KickoffReturnYards = 57, BlockedFieldGoals = 59, BlockedPunts = 60, BlockedExtraPoints = 61,
        TimesSacked = 62, SackYardsLost = 63,
    };
    // clang-format on

    int L(std::size_t key) const
    {
        return u8(key);
    }
    int LW(std::size_t key) const
    {
        return i16(key);
    }
    void setL(std::size_t key, int v);
    void setLW(std::size_t key, int v);
    // A count raised by one, stopping at 255.
    void countUp(std::size_t key);
};

// One scoring event: category 0 is a manual score whose value is the number of its record.
struct TScoringEvent
{
    std::int16_t player = 0;
    std::uint8_t category = 0;
    float value = 0;
    double points = 0;

    friend bool operator==(const TScoringEvent&, const TScoringEvent&) = default;
};

// One kind-1 entry of a player: a scoring play of the week.
struct PlayerScoringPlay
{
    std::uint8_t scoreType = 0;
    std::int16_t length = 0;
};

// The engine's tables: the last scored week's stat lines and events, kept until the next `ScoreWeek`.
struct PointsEngineState
{
    FixedTable<TWeekStatLine, kFirstScoredPlayer, kLastScoredPlayer> WeekStatLines;
    // Grows as needed; its capacity is kept from week to week.
    std::vector<TScoringEvent> ScoringEvents;
    // Each player's scoring plays in entry order: his range [first, first + count) of `plays`.
    std::vector<PlayerScoringPlay> plays;
    FixedTable<std::int32_t, kFirstScoredPlayer, kLastScoredPlayer> playsFirst;
    FixedTable<std::int32_t, kFirstScoredPlayer, kLastScoredPlayer> playsCount;
    // The sort's second buffer and bucket starts, kept with their capacity from week to week.
    std::vector<TScoringEvent> sortBuffer;
    std::vector<std::int32_t> sortStarts;

    // The week of the stat lines, and the player and position being scored (for rule conditions).
    int scoredSeason = 0;
    int scoredWeek = 0;
    int player = 0;
    int position = 0;

    // How many weeks were scored since program start (the cache tests count them).
    long scoreWeekCalls = 0;

    int eventCount() const
    {
        return static_cast<int>(ScoringEvents.size());
    }
    // Event 1..count.
    const TScoringEvent& event(int n) const;
};

PointsEngineState& pointsEngine();

// Rebuilds `WeekStatLines` (and the players' scoring plays) from the week's individual entries.
void BuildWeekStatLines(int week);

// Rebuilds `ScoringEvents` for the week, sorted by player, then category.
void ScoreWeek(int season, int week);

// The points of one value of a category for a player at a position, by the current season's rule.
double EvaluateScoringRule(int player, int position, int category, float value);

// The value of another category of the player being scored, for rule conditions.
double ConditionCategoryValue(int category);

// Appends one event for the player and position being scored, valued by its rule.
void AddScoringEvent(int category, float value);
// Appends one manual event.
void AddManualScoreEvent(int player, float value, double points);

// Player ascending, then category ascending; equal pairs keep their order.
void SortScoringEvents();

} // namespace quil
