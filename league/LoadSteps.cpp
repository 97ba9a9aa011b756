// SPDX-License-Identifier: MIT
#include "league/LoadSteps.h"

#include "core/Error.h"
#include "league/DraftHistory.h"
#include "league/Kitty.h"
#include "league/LeagueData.h"
#include "league/ManualPlayers.h"
#include "league/Rosters.h"
#include "league/Salaries.h"
#include "league/Schedule.h"
#include "league/Transactions.h"

#include <array>
#include <string>

namespace quil {
namespace {

// In `NewLeague`'s order: header, seasons, web settings and notes; fantasy teams and team history;
// schedule; draft, transactions, kitty, salaries; scoring and manual scores; manual and changed players;
// reports; rosters and player status; computed points.
std::array<ResetStep, 19> g_resetSteps = {{
    {"league header", SetLeagueHeaderDefaults},
    {"season settings", SetFanSeasonDefaults},
    {"web settings", SetWebDefaults},
    {"commissioner notes", ClearCommissionerNotes},
    {"fantasy teams", SetTeamDefaults},
    {"team history", ClearTeamHistory},
    {"schedule", ClearSchedule},
    {"draft history", SetDraftDefaults},
    {"transactions", ClearTransactionTables},
    {"kitty", ClearKitty},
    {"salaries", ClearSalaries},
    {"predefined salaries", ClearPredefinedSalaries},
    {"scoring definitions", nullptr},
    {"manual scores", nullptr},
    {"manual players", ClearManualPlayers},
    {"reports", nullptr},
    {"rosters", ClearRosterTables},
    {"player status", ClearPlayerStatus},
    {"computed points", nullptr},
}};

// Adapts LoadSchedule to the two-argument form a ReadStep holds by fixing its third argument at 0.
void loadAllSchedules(const ZipReader& zip, std::string_view member)
{
    LoadSchedule(zip, member, 0);
}

// In the load order of the members.
// clang-format off
std::array<ReadStep, 20> g_readSteps = {{
    {"ZELKDATA.LEG", LoadLeagueHeader},
    {"ZELKDATA.FAS", LoadFanSeasons},
    {"ZELKDATA.TMS", LoadFantasyTeams},
    {"ZELKDATA.TMH", LoadTeamHistory},
    {"ZELKDATA.SCH", loadAllSchedules},
    {"ZELKDATA.DRA", LoadDraftHistory},
    {"ZELKDATA.DPT", LoadDraftTimes},
    {"ZELKDATA.TRA", LoadTransactions}, // with ZELKDATA.TRD and ZELKDATA.STA
    {"ZELKDATA.LSD", nullptr},
    {"ZELKDATA.KIT", LoadKitty},
    {"ZELKDATA.PLM", LoadManualPlayers},
    {"ZELKDATA.PLC", LoadChangedPlayers},
    {"ZELKDATA.SAL", LoadSalaries},
    {"ZELKDATA.PSL", LoadPredefinedSalaries},
    {"ZELKDATA.MSC", nullptr},
    {"ZELKDATA.RES", nullptr},
    {"ZELKDATA.MST", nullptr},
    {"ZELKDATA.CNT", LoadCommissionerNotes},
    {"ZELKDATA.WEB", LoadWebSettings},
    {"ZELKDATA.BRP", nullptr},
}};
// clang-format on

template <typename Step, std::size_t N, typename Fn>
void fill(std::array<Step, N>& steps, std::string_view Step::*key, std::string_view name, Fn fn, Fn Step::*slot)
{
    // A linear search by name, where the first match wins. Only the function pointer is replaced,
    // so the step keeps its place in the order however late it is filled in. The two member
    // pointers let one template serve both tables: `key` picks the name to compare and `slot` the
    // pointer to set.
    for (Step& step : steps) {
        if (step.*key == name) {
            step.*slot = fn;
            return;
        }
    }
    // A misspelt name throws instead of being ignored, which would leave the intended step
    // unchanged. The tables have fixed sizes, so a new step needs its own row before it can be set
    // by name.
    throw RangeError("no load step named " + std::string(name));
}

} // namespace

// The span views the table itself, not a copy: a step set later shows through a span already held.
// Rows whose function is still null are included, so a caller must test the pointer before calling
// it.
std::span<const ResetStep> newLeagueResetSteps()
{
    return g_resetSteps;
}

std::span<const ReadStep> leagueReadSteps()
{
    return g_readSteps;
}

// Replaces whatever the row held, whether null or a function from the table above. The change
// lasts for the rest of the run unless the row is set again.
void setResetStep(std::string_view what, ResetFn reset)
{
    fill(g_resetSteps, &ResetStep::what, what, reset, &ResetStep::reset);
}

// The member name must match the row exactly, case and extension included: "ZELKDATA.RES" finds
// its row, "zelkdata.res" throws RangeError.
void setReadStep(std::string_view member, ReadFn read)
{
    fill(g_readSteps, &ReadStep::member, member, read, &ReadStep::read);
}

} // namespace quil
