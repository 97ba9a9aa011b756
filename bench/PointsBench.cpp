// SPDX-License-Identifier: MIT
// Fantasy points on the largest league: a season's week points from cold (statistics load included) and
// warm, and the current week's results with the standings, against opening the same league
// (BM_OpenLargestLeague). The league is opened as Quil99 opens it; then every player number gets a
// position, 800 rules with tables and conditions replace the scoring system, and every week of the season
// gets 2200 statistics lines, with bye averages, decimals and rounded totals on.
#include "bench/PointsLeague.h"
#include "core/UiPort.h"
#include "league/LeagueData.h"
#include "league/PlayerTables.h"
#include "league/ProgramState.h"
#include "owner/LeagueOpen.h"
#include "owner/ProgramLoad.h"
#include "scoring/PointsEngine.h"
#include "scoring/ScoringDefinitions.h"
#include "scoring/Standings.h"
#include "scoring/StatsStore.h"
#include "scoring/WeekPoints.h"
#include "scoring/WeekResults.h"
#include "tests/support/LargestLeague.h"
#include "tests/support/ScoringFixtures.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

namespace {

using namespace quil;
using namespace quil::test;

void coldStart()
{
    ResetComputedSeason();
    statsStore().LoadedStatsSeason = 0; // the season's statistics are read again
}

void BM_SeasonPointsCold(benchmark::State& state)
{
    bench::openPointsLeague();
    for (auto _ : state) {
        coldStart();
        ComputeSeasonTotals(kLargestSeason, 1, kLargestSeason, 21, true);
    }
}
BENCHMARK(BM_SeasonPointsCold)->Unit(benchmark::kMillisecond);

void BM_SeasonPointsWarm(benchmark::State& state)
{
    bench::openPointsLeague();
    coldStart();
    ComputeSeasonTotals(kLargestSeason, 1, kLargestSeason, 21, true);
    for (auto _ : state) {
        ComputeSeasonTotals(kLargestSeason, 1, kLargestSeason, 21, true);
    }
}
BENCHMARK(BM_SeasonPointsWarm)->Unit(benchmark::kMillisecond);

void BM_WeekResultsAndStandings(benchmark::State& state)
{
    bench::openPointsLeague();
    for (auto _ : state) {
        ComputeWeekResults(program().CurrentWeek);
        OrderStandings();
    }
    state.counters["teams"] = league().CurrentFanSeason.teamsInUse();
    state.counters["events"] = pointsEngine().eventCount(); // the scoring events of the week
}
BENCHMARK(BM_WeekResultsAndStandings)->Unit(benchmark::kMillisecond);

} // namespace
