// SPDX-License-Identifier: MIT
// Rosters, player status and the player index on a league with every history table at capacity.
#include "bench/CapacityLeague.h"
#include "core/Revision.h"
#include "league/Calendar.h"
#include "league/DraftHistory.h"
#include "league/LeagueData.h"
#include "league/ManualPlayers.h"
#include "league/PackedName.h"
#include "league/PlayerIndex.h"
#include "league/PlayerTables.h"
#include "league/Positions.h"
#include "league/ProgramState.h"
#include "league/Rosters.h"
#include "league/Salaries.h"
#include "league/Transactions.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace quil;
using quil::bench::buildCapacityLeague;

// Times roster rebuilds, player status and the player index on one large league held in global
// state. Each benchmark calls buildCapacityLeague() before its loop, then calls the measured
// function and reads one value of its result so that the work is kept. Team 0 stands for all
// teams. This first benchmark repeats a rebuild with nothing changed in between, which the next
// one contrasts by switching dates. Changes made in a loop stay in the shared tables afterwards.
void BM_RebuildAllRosters(benchmark::State& state)
{
    buildCapacityLeague();
    for (auto _ : state) {
        RebuildRosters(0, 0);
        benchmark::DoNotOptimize(rosterState().Rosters[1].count);
    }
}
BENCHMARK(BM_RebuildAllRosters)->Unit(benchmark::kMillisecond);

// Two dates in turn: every call replays the whole history.
void BM_RebuildAllRostersFreshPass(benchmark::State& state)
{
    buildCapacityLeague();
    const DayNumber dates[] = {program().LeagueDate, program().LeagueDate - 7};
    int k = 0;
    for (auto _ : state) {
        // The index flips before use, so the first call takes the date a week back and the second
        // the league date.
        RebuildRosters(0, dates[k ^= 1]);
        benchmark::DoNotOptimize(rosterState().Rosters[1].count);
    }
}
BENCHMARK(BM_RebuildAllRostersFreshPass)->Unit(benchmark::kMillisecond);

// A line-up change: one starter change added, then the team rebuilt.
void BM_LineupChangeRebuild(benchmark::State& state)
{
    buildCapacityLeague();
    TransactionTables& T = transactions();
    for (auto _ : state) {
        // The table is full, so the last record is altered in place instead of a new one being
        // added past the capacity.
        TStarterRec& rec = T.Starters[kStarterCapacity];
        // Flipping the lowest bit makes every round a real change and brings the old status back
        // every second round. The revision is renewed only after the record has changed.
        rec.setU8(TStarterRec::kStatus, static_cast<std::uint8_t>(rec.status() ^ 1));
        T.Revision = newRevision(); // as the line-up window's writer does
        RebuildRosters(5, 0);
        benchmark::DoNotOptimize(rosterState().Rosters[5].count);
    }
}
BENCHMARK(BM_LineupChangeRebuild)->Unit(benchmark::kMillisecond);

// The week results' loop: every team rebuilt on its own at one date.
void BM_RebuildEachTeam(benchmark::State& state)
{
    buildCapacityLeague();
    for (auto _ : state) {
        // One round is 64 rebuilds, so a reported 8 ms means 0.125 ms a team.
        for (int t = 1; t <= 64; ++t) {
            RebuildRosters(t, 0);
        }
        benchmark::DoNotOptimize(rosterState().Rosters[64].count);
    }
}
BENCHMARK(BM_RebuildEachTeam)->Unit(benchmark::kMillisecond);

// Does not rebuild the rosters itself, so it works on those the shared state already holds.
void BM_UpdatePlayerStatus(benchmark::State& state)
{
    buildCapacityLeague();
    for (auto _ : state) {
        UpdatePlayerStatus(0, kStatusByDate);
        benchmark::DoNotOptimize(players().PlayerFantasy[1000].proTeam);
    }
}
BENCHMARK(BM_UpdatePlayerStatus)->Unit(benchmark::kMillisecond);

void BM_BuildPlayerIndex(benchmark::State& state)
{
    buildCapacityLeague();
    for (auto _ : state) {
        BuildPlayerIndex(false);
        benchmark::DoNotOptimize(rosterState().PlayerIndexCount);
    }
}
BENCHMARK(BM_BuildPlayerIndex)->Unit(benchmark::kMillisecond);

// Runs once for each kind from 1 to 8. The index is neither built nor shuffled here, so a round
// starts from the order the round before left.
void BM_SortPlayerIndex(benchmark::State& state)
{
    buildCapacityLeague();
    const int kind = static_cast<int>(state.range(0));
    for (auto _ : state) {
        SortPlayerIndex(kind, true, true);
        benchmark::DoNotOptimize(rosterState().PlayerIndex[1]);
    }
}
BENCHMARK(BM_SortPlayerIndex)->DenseRange(1, 8)->Unit(benchmark::kMillisecond);

void BM_FindRosterOfEveryPlayer(benchmark::State& state)
{
    buildCapacityLeague();
    // The preparation goes in order, rosters, then status, then the owner-limit flags, and stays
    // outside the timing.
    RebuildRosters(0, 0);
    UpdatePlayerStatus(0, kStatusByDate);
    FlagPlayersAtOwnerLimit(1, 1);
    for (auto _ : state) {
        int found = 0;
        // A round makes 5601 lookups, so 5.6 ms would be about 1 microsecond each. Adding up the
        // results keeps every call in use.
        for (int p = 400; p <= 6000; ++p) {
            found += FindRosterOfPlayer(p, 1, 1);
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_FindRosterOfEveryPlayer)->Unit(benchmark::kMillisecond);

} // namespace
