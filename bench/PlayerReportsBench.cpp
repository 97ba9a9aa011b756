// SPDX-License-Identifier: MIT
// The player reports on the largest league, each against the work it cannot avoid, in one run: "ratio" is
// the report's time over the baseline's (bounds in bench/README.md).
#include "bench/PointsLeague.h"
#include "league/Calendar.h"
#include "league/LeagueData.h"
#include "league/PlayerIndex.h"
#include "league/ProgramState.h"
#include "league/Rosters.h"
#include "reports/ReportState.h"
#include "reports/builders/ReportScopes.h"
#include "scoring/PlayerStatTotals.h"
#include "scoring/StatsStore.h"
#include "scoring/WeekPoints.h"
#include "scoring/WeekResults.h"
#include "tests/support/ReportBuildSupport.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using namespace quil;
using Clock = std::chrono::steady_clock;

// Times `measured` and `baseline` alternately over the iterations and reports their ratio.
template <typename Measured, typename Baseline>
void paired(benchmark::State& state, Measured measured, Baseline baseline)
{
    Clock::duration ours{};
    Clock::duration base{};
    for (auto _ : state) {
        // Both sides run in every iteration, so a slow spell of the machine tends to touch both.
        // The middle reading ends the first span and starts the second. The time the benchmark
        // library itself reports covers the two together.
        const auto start = Clock::now();
        measured();
        const auto middle = Clock::now();
        baseline();
        ours += middle - start;
        base += Clock::now() - middle;
    }
    // Both counts are in the clock's own unit, so they divide without conversion: 30 ms against 20
    // ms gives 1.5. The lower bound of 1 keeps an empty baseline from dividing by zero.
    state.counters["ratio"] =
        static_cast<double>(ours.count()) / static_cast<double>(std::max<long long>(1, base.count()));
}

// Computes the points of weeks 1 to the current one before any timing starts, so the benchmarks
// below do not begin with a cold first iteration.
void cacheWeeks()
{
    // The league is opened first, because the loop takes its season and last week from the program
    // state.
    bench::openPointsLeague();
    for (int week = 1; week <= program().CurrentWeek; ++week) {
        ComputeWeekPoints(program().CurrentSeason, week, false);
    }
}

// Every roster replayed as of the first day of weeks 1..21.
void allRosterReplays()
{
    // The reference stays good during the loop as long as the calendar's table is not replaced.
    // The current season picks its row.
    const auto& dates = calendar().SeasonWeekDates[program().CurrentSeason];
    for (int week = 1; week <= 21; ++week) {
        RebuildRosters(0, dates[week]);
    }
}

void BM_ScoringBreakdownAgainstWeekResults(benchmark::State& state)
{
    cacheWeeks();
    // The options start from the report type's own definition, and only the fields set below
    // differ from it.
    ReportOptions o = DefinitionOfType(2);
    o.IncDetail = true;
    // The two registered arguments give two runs, 0 with this option off and 1 with it on.
    o.Below = state.range(0) != 0;
    paired(
        state, [&] { benchmark::DoNotOptimize(test::BuildToStream(2, OutputKind::PlainText, o)); },
        [] { ComputeWeekResults(program().CurrentWeek); });
}
BENCHMARK(BM_ScoringBreakdownAgainstWeekResults)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ScoringHistoryAgainstRosterReplays(benchmark::State& state)
{
    cacheWeeks();
    ReportOptions o = DefinitionOfType(3);
    o.TimeFrameType = 3;
    // Start and end are the same season, so the range is weeks 1 to 21 of it. These are the weeks
    // allRosterReplays goes through, and the ratio means little if one range changes without the
    // other.
    o.RangeStartYear = o.RangeEndYear = static_cast<std::uint16_t>(program().CurrentSeason);
    o.RangeStartWeek = 1;
    o.RangeEndWeek = 21;
    paired(
        state, [&] { benchmark::DoNotOptimize(test::BuildToStream(3, OutputKind::PlainText, o)); }, allRosterReplays);
}
BENCHMARK(BM_ScoringHistoryAgainstRosterReplays)->Unit(benchmark::kMillisecond);

void BM_AccumulatePlayerStatsAgainstLoadAndReplays(benchmark::State& state)
{
    cacheWeeks();
    const int season = program().CurrentSeason;
    const StatsRange range{season, 1, season, 21, false};
    paired(
        state,
        [&] {
            // Clearing comes before each timed call. Otherwise later iterations could be answered
            // from the totals of the first, which is the case BM_AccumulatePlayerStatsReused
            // measures.
            ClearPlayerStatsReuse();
            AccumulatePlayerStats(range, {});
        },
        [&] {
            // The baseline is one load of the season's statistics and 21 replays. The reload
            // request comes before the load in each round, as the season is already in use by
            // then.
            ReloadSeasonStats(season);
            LoadSeasonStats(season, true);
            allRosterReplays();
        });
}
BENCHMARK(BM_AccumulatePlayerStatsAgainstLoadAndReplays)->Unit(benchmark::kMillisecond);

void BM_AccumulatePlayerStatsReused(benchmark::State& state)
{
    cacheWeeks();
    const int season = program().CurrentSeason;
    const StatsRange range{season, 1, season, 21, false};
    // This call is not timed. It leaves totals for exactly the range the loop asks for, so the
    // loop measures repeated requests only.
    AccumulatePlayerStats(range, {});
    for (auto _ : state) {
        AccumulatePlayerStats(range, {});
    }
}
BENCHMARK(BM_AccumulatePlayerStatsReused)->Unit(benchmark::kMicrosecond);

void BM_AllStarsAgainstIndexBuilds(benchmark::State& state)
{
    cacheWeeks();
    const ReportOptions o = DefinitionOfType(4);
    paired(
        state, [&] { benchmark::DoNotOptimize(test::BuildToStream(4, OutputKind::PlainText, o)); },
        [] {
            UpdatePlayerStatus(program().CurrentSeason, program().CurrentWeek);
            // The index is built in both forms, and the last call leaves the false form in place
            // for the report of the next iteration.
            BuildPlayerIndex(true);
            BuildPlayerIndex(false);
        });
}
BENCHMARK(BM_AllStarsAgainstIndexBuilds)->Unit(benchmark::kMillisecond);

// The line-up, ledger and transaction reports against one all-roster replay.
void BM_TeamReportsAgainstOneReplay(benchmark::State& state)
{
    cacheWeeks();
    // The argument is the report type, used both for the definition and for the build, so the two
    // cannot disagree. Each of the four registered types is a run of its own with its own ratio.
    const int type = static_cast<int>(state.range(0));
    const ReportOptions o = DefinitionOfType(type);
    // The baseline replays all rosters once, as of the day after week 1 begins, where the history
    // report's baseline does so 21 times. Ratios from the two are therefore not comparable.
    paired(
        state, [&] { benchmark::DoNotOptimize(test::BuildToStream(type, OutputKind::PlainText, o)); },
        [] { RebuildRosters(0, calendar().SeasonWeekDates[program().CurrentSeason][1] + 1); });
}
BENCHMARK(BM_TeamReportsAgainstOneReplay)->Arg(5)->Arg(7)->Arg(8)->Arg(20)->Unit(benchmark::kMillisecond);

} // namespace
