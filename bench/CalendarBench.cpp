// SPDX-License-Identifier: MIT
#include "league/Calendar.h"

#include <benchmark/benchmark.h>

namespace {

using namespace quil;

// DateToSeasonWeek over every day of the 1988 to 2002 seasons (called in hot loops by the reports).
void BM_DateToSeasonWeekEveryDay(benchmark::State& state)
{
    // The tables behind calendar() are built before the two range ends are read from them.
    BuildCalendar();
    const DayNumber first = calendar().LeagueYearStart[kFirstSeason];
    // The entry one past the last season's week count ends the range, and the loop includes that
    // day.
    const DayNumber last = calendar().SeasonWeekDates[kLastSeason][calendar().WeeksPerSeason[kLastSeason] + 1];
    for (auto _ : state) {
        unsigned sum = 0;
        for (DayNumber d = first; d <= last; ++d) {
            const SeasonWeek sw = DateToSeasonWeek(d);
            sum += static_cast<unsigned>(sw.season) + sw.week;
        }
        // Keeps the sum alive; without a use of it the optimiser could drop the whole scan.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * (last - first + 1));
}
BENCHMARK(BM_DateToSeasonWeekEveryDay);

// The Part's own scan, for comparison.
void BM_DateToSeasonWeekScanEveryDay(benchmark::State& state)
{
    // Same range and same sum as the benchmark above, so the two items-per-second figures compare
    // directly.
    BuildCalendar();
    const DayNumber first = calendar().LeagueYearStart[kFirstSeason];
    const DayNumber last = calendar().SeasonWeekDates[kLastSeason][calendar().WeeksPerSeason[kLastSeason] + 1];
    for (auto _ : state) {
        unsigned sum = 0;
        for (DayNumber d = first; d <= last; ++d) {
            const SeasonWeek sw = DateToSeasonWeekScan(d);
            sum += static_cast<unsigned>(sw.season) + sw.week;
        }
        benchmark::DoNotOptimize(sum);
    }
    // One item is one day; the + 1 counts both ends, so days 10 to 12 would be three.
    state.SetItemsProcessed(state.iterations() * (last - first + 1));
}
BENCHMARK(BM_DateToSeasonWeekScanEveryDay);

} // namespace
