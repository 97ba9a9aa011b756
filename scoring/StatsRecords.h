// SPDX-License-Identifier: MIT
#pragma once

#include "core/RawRecord.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace quil {

inline constexpr int kStatsWeeks = 22;
inline constexpr int kProTeams = 31;
inline constexpr int kEntriesPerWeek = 2200;

// What a line of individual statistics holds (the meaning of value, a, b and c goes by kind).
enum class StatKind : std::uint8_t {
    ScoringPlay = 1,
    Passing = 2,
    Rushing = 3,
    Receiving = 4,
    Tackles = 8,
    Interceptions = 9,
    Fumbles = 10,
    FumbleRecoveries = 11,
    Punting = 12,
    PuntReturns = 13,
    KickoffReturns = 14,
    BlockedKicks = 15,
    SackedAsQuarterback = 16,
};

// Score types of scoring plays (0..13 in team records, 14..17 only in individual entries).
enum ScoreType : int {
    NoScore = 0,
    PassingTD = 1,
    RushingTD = 2,
    ReceivingTD = 3,
    PuntReturnTD = 4,
    KickoffReturnTD = 5,
    InterceptionReturnTD = 6,
    DefensiveFumbleRecoveryTD = 7,
    BlockedFieldGoalTD = 8,
    BlockedPuntTD = 9,
    OffensiveFumbleRecoveryTD = 10,
    LateralTD = 11,
    FieldGoal = 12,
    Safety = 13,
    ExtraPoint = 14,
    TwoPointPass = 15,
    TwoPointRush = 16,
    TwoPointReceive = 17,
};
inline constexpr int kScoreTypeCount = 18;

// Points-after types of a team scoring play.
enum PointsAfterType : int {
    NoPointsAfter = 0,
    MakePat = 1,
    MissPat = 2,
    PassConversion = 3,
    PassConversionFailed = 4,
    RushConversion = 5,
    RushConversionFailed = 6,
    ReceiveConversion = 7,
    ReceiveConversionFailed = 8,
};
inline constexpr int kPointsAfterTypeCount = 9;

// "(none)", "Passing TD", ... for 0..17; empty for any other type.
std::string_view ScoreTypeName(int type);
// "(none)", "Make PAT", ... for 0..8; empty for any other type.
std::string_view PointsAfterTypeName(int type);

// One line of one player's statistics in one week (8 bytes, in files exactly as in memory).
struct TIndStatEntry
{
    static constexpr std::size_t kSize = 8;

    std::int16_t player = 0;
    std::int16_t value = 0;
    std::uint8_t kind = 0;
    std::uint8_t a = 0;
    std::uint8_t b = 0;
    std::uint8_t c = 0;

    static TIndStatEntry decode(ByteView bytes); // at least 8 bytes
    void encode(std::span<std::byte> out) const; // at least 8 bytes

    friend bool operator==(const TIndStatEntry&, const TIndStatEntry&) = default;
};

// One scoring play of a team-week record.
struct ScoringPlay
{
    std::uint8_t scoreType = 0;
    std::uint8_t pointsAfter = 0;
    std::int16_t length = 0; // a missed field goal: the distance negated
    std::uint8_t minute = 0;
    std::uint8_t second = 0;

    friend bool operator==(const ScoringPlay&, const ScoringPlay&) = default;
};

// One pro team's statistics in one week (169 bytes, in files exactly as in memory). The reserved bytes
// at 139..168 are kept as read.
class TTeamWeekStats : public RawRecord<169>
{
public:
    // Byte counts and flags at fixed offsets.
    enum ByteField : std::size_t {
        Team = 0,
        Week = 1,
        Opponent = 2,
        PointsScored = 3,
        NflPoints = 4,
        FirstDowns = 5,
        FirstDownsRushing = 6,
        FirstDownsPassing = 7,
        FirstDownsPenalty = 8,
        RushingAttempts = 9,
        PassAttempts = 10,
        PassCompletions = 11,
        InterceptionsThrown = 12,
        TimesSacked = 13,
        Fumbles = 14,
        FumblesLost = 15,
        PuntReturns = 16,
        KickoffReturns = 17,
        InterceptionReturns = 18,
        Punts = 19,
        BlockedFieldGoals = 20,
        BlockedPunts = 21,
        BlockedExtraPoints = 22,
        ThirdDownsMade = 23,
        ThirdDownsAttempted = 24,
        FourthDownsMade = 25,
        FourthDownsAttempted = 26,
        PossessionMinutes = 27,
        PossessionSeconds = 28,
        Penalties = 29,
        PlayCount = 48,
    };
    // Signed 16-bit yardages.
    enum YardField : std::size_t {
        RushingYards = 30,
        PassingYards = 32,
        SackYardsLost = 34,
        PuntReturnYards = 36,
        KickoffReturnYards = 38,
        InterceptionReturnYards = 40,
        PuntYards = 42,
        PenaltyYards = 44,
        FumbleReturnYards = 46,
    };
    static constexpr std::size_t kPlays = 49;
    static constexpr std::size_t kPlaySize = 6;
    static constexpr int kMaxPlays = 15;
    static constexpr std::size_t kReserved = 139;
    static constexpr std::size_t kReservedSize = 30;

    std::uint8_t field(ByteField f) const;
    void setField(ByteField f, std::uint8_t v);
    std::int16_t yards(YardField f) const;
    void setYards(YardField f, std::int16_t v);

    std::uint8_t team() const
    {
        return field(Team);
    }
    std::uint8_t week() const
    {
        return field(Week);
    }
    // The opponent, a number above 31 read as no game (0).
    std::uint8_t opponentOrBye() const;
    // The number of scoring plays to walk: the stored count, at most 15.
    int playCount() const;
    ScoringPlay play(int k) const; // 1..15
    void setPlay(int k, const ScoringPlay& play);
    ByteView reserved() const;
};

} // namespace quil
