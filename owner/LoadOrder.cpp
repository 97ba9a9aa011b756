// SPDX-License-Identifier: MIT
#include "owner/LoadOrder.h"

#include "league/CommissionerNotes.h"
#include "league/DraftHistory.h"
#include "league/FanSeasons.h"
#include "league/FantasyTeams.h"
#include "league/Kitty.h"
#include "league/LeagueData.h"
#include "league/LeagueHeader.h"
#include "league/ManualPlayers.h"
#include "league/Rosters.h"
#include "league/Salaries.h"
#include "league/Schedule.h"
#include "league/Transactions.h"
#include "league/WebSettings.h"
#include "reports/BatchReports.h"
#include "reports/ReportState.h"
#include "scoring/ManualScores.h"
#include "scoring/PlayerStatTotals.h"
#include "scoring/ResultsHistory.h"
#include "scoring/ScoringDefinitions.h"
#include "scoring/WeekPoints.h"

#include <array>

namespace quil {
namespace {

// In `NewLeague`'s order: header, seasons, web settings and notes; fantasy teams and team history;
// schedule; draft, transactions, kitty, salaries; scoring and manual scores; manual and changed players;
// the standard report definitions; rosters and player status; computed points and the week results with
// their history.
constexpr std::array kResetSteps = {
    ResetStep{"league header", SetLeagueHeaderDefaults},
    ResetStep{"season settings", SetFanSeasonDefaults},
    ResetStep{"web settings", SetWebDefaults},
    ResetStep{"commissioner notes", ClearCommissionerNotes},
    ResetStep{"fantasy teams", SetTeamDefaults},
    ResetStep{"team history", ClearTeamHistory},
    ResetStep{"schedule", ClearSchedule},
    ResetStep{"draft history", SetDraftDefaults},
    ResetStep{"transactions", ClearTransactionTables},
    ResetStep{"kitty", ClearKitty},
    ResetStep{"salaries", ClearSalaries},
    ResetStep{"predefined salaries", ClearPredefinedSalaries},
    ResetStep{"scoring definitions", ResetScoringDefinitions},
    ResetStep{"manual scores", ClearManualScores},
    ResetStep{"manual players", ClearManualPlayers},
    ResetStep{"reports", CreateDefaultReports},
    ResetStep{"batch reports", ClearBatchReports},
    ResetStep{"rosters", ClearRosterTables},
    ResetStep{"player status", ClearPlayerStatus},
    ResetStep{"computed points", ResetComputedSeason},
    ResetStep{"week results", ClearResultsTables},
    ResetStep{"player stat totals", ClearPlayerStatsReuse},
};

// The league header, and the computed points of the league before it are gone.
void loadLeagueHeader(const ZipReader& zip, std::string_view member)
{
    LoadLeagueHeader(zip, member);
    ResetComputedSeason();
}

void loadAllSchedules(const ZipReader& zip, std::string_view member)
{
    LoadSchedule(zip, member, 0);
}

// In the load order of the members.
// clang-format off
constexpr std::array kReadSteps = {
    ReadStep{"ZELKDATA.LEG", loadLeagueHeader},
    ReadStep{"ZELKDATA.FAS", LoadFanSeasons},
    ReadStep{"ZELKDATA.TMS", LoadFantasyTeams},
    ReadStep{"ZELKDATA.TMH", LoadTeamHistory},
    ReadStep{"ZELKDATA.SCH", loadAllSchedules},
    ReadStep{"ZELKDATA.DRA", LoadDraftHistory},
    ReadStep{"ZELKDATA.DPT", LoadDraftTimes},
    ReadStep{"ZELKDATA.TRA", LoadTransactions}, // with ZELKDATA.TRD and ZELKDATA.STA
    ReadStep{"ZELKDATA.LSD", ReadScoringFile},
    ReadStep{"ZELKDATA.KIT", LoadKitty},
    ReadStep{"ZELKDATA.PLM", LoadManualPlayers},
    ReadStep{"ZELKDATA.PLC", LoadChangedPlayers},
    ReadStep{"ZELKDATA.SAL", LoadSalaries},
    ReadStep{"ZELKDATA.PSL", LoadPredefinedSalaries},
    ReadStep{"ZELKDATA.MSC", ReadManualScoresFile},
    ReadStep{"ZELKDATA.RES", ReadHistResultsFile},
    ReadStep{"ZELKDATA.MST", ReadManualStandingsFile},
    ReadStep{"ZELKDATA.CNT", LoadCommissionerNotes},
    ReadStep{"ZELKDATA.WEB", LoadWebSettings},
    ReadStep{"ZELKDATA.BRP", ReadBatchReports},
};
// clang-format on

} // namespace

std::span<const ResetStep> newLeagueResetSteps()
{
    return kResetSteps;
}

std::span<const ReadStep> leagueReadSteps()
{
    return kReadSteps;
}

LoadOrder programLoadOrder()
{
    return {kResetSteps, kReadSteps};
}

} // namespace quil
