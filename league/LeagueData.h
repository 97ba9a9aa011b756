// SPDX-License-Identifier: MIT
#pragma once

#include "core/FixedTable.h"
#include "league/LeagueRecords.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quil {

inline constexpr int kFirstFanSeason = 1990;
inline constexpr int kLastFanSeason = 2000;
inline constexpr int kMaxTeams = 64;
inline constexpr int kTeamHistoryCapacity = 800;

struct TeamNameWidthsRec
{
    std::size_t name = 0;
    std::size_t owner = 0;
    std::size_t abbreviation = 0;
};

// The league's global records: header, season settings, fantasy teams, team history, web settings and
// the commissioner's notes, with the team order built from them.
struct LeagueData
{
    TLeagueHeader LeagueHead;
    FixedTable<TFanSeason, kFirstFanSeason, kLastFanSeason> FanSeasons;
    TFanSeason CurrentFanSeason;
    FixedTable<TFantasyTeam, 1, kMaxTeams> FantasyTeams;
    // Records 0 .. count - 1 are in use; the count is the league header's (offset 226).
    FixedTable<TTeamHistoryRec, 0, kTeamHistoryCapacity - 1> TeamHistory;
    TWebSettings WebSettings;
    std::vector<std::string> CommissionerNotes;

    FixedTable<std::int16_t, 1, kMaxTeams> TeamOrder;      // team ids in display order
    FixedTable<std::int16_t, 1, kMaxTeams> TeamOrderIndex; // [team id] position in TeamOrder
    int TeamOrderCount = 0;
    TeamNameWidthsRec TeamNameWidths;
    std::vector<std::string> TeamNameFormats;
    // Raised by every writer of the league header or the season settings (see core/Revision.h).
    std::uint64_t Revision = 0;

    int teamHistoryCount() const;
};

LeagueData& league();

} // namespace quil
