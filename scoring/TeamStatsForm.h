// SPDX-License-Identifier: MIT
#pragma once

// The fields of the team statistics editor and their places in a team-week record: the form read from a
// record and written back, without windows.

#include "scoring/StatsRecords.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace quil {

// One field of the form: its control's name, its offset in the record, and whether it is a signed
// 16-bit yardage (otherwise a byte).
struct TeamFormField
{
    const char* control;
    std::size_t offset;
    bool yards;
};

// Every field of the form in the order of the record's table.
inline constexpr std::array<TeamFormField, 35> kTeamFormFields = {{
    {"sfOpponent", TTeamWeekStats::Opponent, false},
    {"sfPointsFor", TTeamWeekStats::PointsScored, false},
    {"sfFirstDowns", TTeamWeekStats::FirstDowns, false},
    {"sfFirstDownRush", TTeamWeekStats::FirstDownsRushing, false},
    {"sfFirstDownPass", TTeamWeekStats::FirstDownsPassing, false},
    {"sfFirstDownPenalty", TTeamWeekStats::FirstDownsPenalty, false},
    {"sfRushAtt", TTeamWeekStats::RushingAttempts, false},
    {"sfRushYards", TTeamWeekStats::RushingYards, true},
    {"sfPassAtt", TTeamWeekStats::PassAttempts, false},
    {"sfPassComp", TTeamWeekStats::PassCompletions, false},
    {"sfPassInt", TTeamWeekStats::InterceptionsThrown, false},
    {"sfPassYards", TTeamWeekStats::PassingYards, true},
    {"sfSacked", TTeamWeekStats::TimesSacked, false},
    {"sfSackedYards", TTeamWeekStats::SackYardsLost, true},
    {"sfFumbles", TTeamWeekStats::Fumbles, false},
    {"sfFumblesLost", TTeamWeekStats::FumblesLost, false},
    {"sfPuntReturns", TTeamWeekStats::PuntReturns, false},
    {"sfPuntReturnYards", TTeamWeekStats::PuntReturnYards, true},
    {"sfKickoffReturns", TTeamWeekStats::KickoffReturns, false},
    {"sfKickoffReturnYards", TTeamWeekStats::KickoffReturnYards, true},
    {"sfIntReturns", TTeamWeekStats::InterceptionReturns, false},
    {"sfIntReturnYards", TTeamWeekStats::InterceptionReturnYards, true},
    {"sfPunts", TTeamWeekStats::Punts, false},
    {"sfPuntYards", TTeamWeekStats::PuntYards, true},
    {"sfBlockedFGs", TTeamWeekStats::BlockedFieldGoals, false},
    {"sfBlockedPunts", TTeamWeekStats::BlockedPunts, false},
    {"sfBlockedXPs", TTeamWeekStats::BlockedExtraPoints, false},
    {"sfThirdDownMade", TTeamWeekStats::ThirdDownsMade, false},
    {"sfThirdDownAttempt", TTeamWeekStats::ThirdDownsAttempted, false},
    {"sfFourthDownMade", TTeamWeekStats::FourthDownsMade, false},
    {"sfFourthDownAttempt", TTeamWeekStats::FourthDownsAttempted, false},
    {"sfMin", TTeamWeekStats::PossessionMinutes, false},
    {"sfSec", TTeamWeekStats::PossessionSeconds, false},
    {"sfPenalties", TTeamWeekStats::Penalties, false},
    {"sfPenaltyYards", TTeamWeekStats::PenaltyYards, true},
}};
inline constexpr std::size_t kTeamFormOpponent = 0;

// One scoring play of the grid.
struct TeamPlayRow
{
    int scoreType = 0;
    int pointsAfter = 0;
    int yards = 0;
    int minute = 0;
    int second = 0;

    friend bool operator==(const TeamPlayRow&, const TeamPlayRow&) = default;
};

// The form's values. A stored value that a control cannot show (an opponent above 31, a score type
// above 13, a points-after type above 8) is held as stored, so that it is written back unless changed.
struct TeamStatsForm
{
    std::array<int, kTeamFormFields.size()> values{};
    std::array<TeamPlayRow, TTeamWeekStats::kMaxPlays> plays{};

    // Every field and the plays 1..playCount() of a record.
    static TeamStatsForm fromRecord(const TTeamWeekStats& record);
    // Every field back; the plays with a score type, in row order, as plays 1..n, the rest zeroed. The
    // record's team, week, NFL points, fumble return yards and reserved bytes are left as they are.
    void applyTo(TTeamWeekStats& record) const;

    friend bool operator==(const TeamStatsForm&, const TeamStatsForm&) = default;
};

} // namespace quil
