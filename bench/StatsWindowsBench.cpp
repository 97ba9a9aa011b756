// SPDX-License-Identifier: MIT
// The statistics windows' costly paths on the largest league, each beside what bounds it in the same run:
// the Stats Checker's steps (the forced week, the status, the outline and a click) against the forced week
// with the status alone; the Select Player list's opening and one search keystroke against building the
// list; the individual editor's OK in a full week against one copy of that week's entries.
#include "bench/PointsLeague.h"
#include "league/PlayerTables.h"
#include "league/ProgramState.h"
#include "league/Rosters.h"
#include "owner/IndividualStatsEditor.h"
#include "owner/SelectPlayerModel.h"
#include "owner/StatsCheckerModel.h"
#include "scoring/StatsStore.h"
#include "scoring/WeekPoints.h"

#include <benchmark/benchmark.h>

namespace {

using namespace quil;

void forcedWeekAndStatus()
{
    const ProgramState& p = program();
    ComputeWeekPoints(p.StatsSeason, p.CurrentWeek, true);
    UpdatePlayerStatus(p.StatsSeason, p.CurrentWeek);
}

void BM_StatsCheckerBaseline(benchmark::State& state)
{
    bench::openPointsLeague();
    for (auto _ : state) {
        forcedWeekAndStatus();
    }
}
BENCHMARK(BM_StatsCheckerBaseline)->Unit(benchmark::kMillisecond);

void BM_StatsCheckerSteps(benchmark::State& state)
{
    bench::openPointsLeague();
    for (auto _ : state) {
        forcedWeekAndStatus();
        StatsCheckerModel model;
        model.BuildStatsOutline();
        // A click on the first player with events.
        for (std::size_t n = 0; n < model.nodes().size(); ++n) {
            if (players().PlayerFantasy[model.nodes()[n].player].workFlag != 0) {
                model.click(static_cast<int>(n));
                break;
            }
        }
        benchmark::DoNotOptimize(model.lines().size());
    }
}
BENCHMARK(BM_StatsCheckerSteps)->Unit(benchmark::kMillisecond);

void BM_FilterPlayerList(benchmark::State& state)
{
    bench::openPointsLeague();
    SelectPlayerModel model;
    for (auto _ : state) {
        model.teamChanged(0);
    }
    state.counters["rows"] = model.rowCount();
}
BENCHMARK(BM_FilterPlayerList)->Unit(benchmark::kMicrosecond);

void BM_SelectPlayerOpen(benchmark::State& state)
{
    bench::openPointsLeague();
    {
        SelectPlayerModel sorted;
    } // the index in name order, as after the first opening
    for (auto _ : state) {
        SelectPlayerModel model;
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_SelectPlayerOpen)->Unit(benchmark::kMicrosecond);

void BM_SelectPlayerSearch(benchmark::State& state)
{
    bench::openPointsLeague();
    SelectPlayerModel model;
    // The last row's name: the search walks every row.
    const std::string last = model.names().back();
    for (auto _ : state) {
        benchmark::DoNotOptimize(model.findChanged(last, 0));
    }
}
BENCHMARK(BM_SelectPlayerSearch)->Unit(benchmark::kMicrosecond);

void BM_CopyWeekEntries(benchmark::State& state)
{
    bench::openPointsLeague();
    LoadSeasonStats(program().StatsSeason, false);
    const WeekStatEntries& week = statsStore().IndStats[program().CurrentWeek];
    for (auto _ : state) {
        WeekStatEntries copy = week;
        benchmark::DoNotOptimize(copy.count);
    }
    state.counters["entries"] = week.count;
}
BENCHMARK(BM_CopyWeekEntries)->Unit(benchmark::kMicrosecond);

void BM_IndividualStatsOk(benchmark::State& state)
{
    bench::openPointsLeague();
    LoadSeasonStats(program().StatsSeason, false);
    const WeekStatEntries& week = statsStore().IndStats[program().CurrentWeek];
    // A player of the middle of the week: his entries are removed and written again at the end.
    const int player = week.entries[week.count / 2].player;
    IndividualStatsEditor editor(player);
    for (auto _ : state) {
        benchmark::DoNotOptimize(editor.ok());
    }
    state.counters["entries"] = week.count;
}
BENCHMARK(BM_IndividualStatsOk)->Unit(benchmark::kMicrosecond);

} // namespace
