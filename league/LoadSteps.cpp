// SPDX-License-Identifier: MIT
#include "league/LoadSteps.h"

#include "league/DraftHistory.h"
#include "league/LeagueData.h"
#include "league/Schedule.h"

#include <array>

namespace quil {
namespace {

// In `NewLeague`'s order: header, seasons, web settings and notes; fantasy teams and team history;
// schedule; draft, transactions, kitty, salaries; scoring; manual and changed players; reports;
// rosters and player status; computed points.
const std::array<ResetStep, 8> kResetSteps = {{
    // League header, season settings, web settings and notes; fantasy teams and team history.
    {"league header", SetLeagueHeaderDefaults},
    {"season settings", SetFanSeasonDefaults},
    {"web settings", SetWebDefaults},
    {"commissioner notes", ClearCommissionerNotes},
    {"fantasy teams", SetTeamDefaults},
    {"team history", ClearTeamHistory},
    // Schedule.
    {"schedule", ClearSchedule},
    // Draft history and round time limits.
    {"draft history", SetDraftDefaults},
}};

// In the load order of the members.
const std::array<ReadStep, 9> kReadSteps = {{
    // Header, seasons, teams, team history.
    {"ZELKDATA.LEG", LoadLeagueHeader},
    {"ZELKDATA.FAS", LoadFanSeasons},
    {"ZELKDATA.TMS", LoadFantasyTeams},
    {"ZELKDATA.TMH", LoadTeamHistory},
    // Schedule of every season.
    {"ZELKDATA.SCH", [](const ZipReader& zip, std::string_view member) { LoadSchedule(zip, member, 0); }},
    // Draft history, then the round time limits.
    {"ZELKDATA.DRA", LoadDraftHistory},
    {"ZELKDATA.DPT", LoadDraftTimes},
    // Commissioner notes and web settings come late in the order.
    {"ZELKDATA.CNT", LoadCommissionerNotes},
    {"ZELKDATA.WEB", LoadWebSettings},
}};

} // namespace

std::span<const ResetStep> newLeagueResetSteps()
{
    return kResetSteps;
}

std::span<const ReadStep> leagueReadSteps()
{
    return kReadSteps;
}

} // namespace quil
