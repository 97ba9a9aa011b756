// SPDX-License-Identifier: MIT
// The main window's model and its information text reader.
#include "league/Calendar.h"
#include "league/LeagueData.h"
#include "league/ProgramState.h"
#include "owner/MainWindowModel.h"
#include "owner/MainWindowView.h"
#include "platform/SettingsStore.h"
#include "reports/RtfReader.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

using namespace quil;

// Replaces the whole program state, so LeagueLoaded has to be set after that assignment. In the
// league only the team count and one position setting are written; the rest stays as the process
// has it.
void setUpLeague()
{
    BuildCalendar();
    program() = ProgramState{};
    program().LeagueLoaded = true;
    TFanSeason& season = league().CurrentFanSeason;
    season.setI32(TFanSeason::kTeamCount, kMaxTeams);
    season.setPositionSetting(2, PositionSetting::InUse, 1);
}

// One store for the whole process, made on the first call and shared by the models of these
// benchmarks.
SettingsStore& benchStore()
{
    static SettingsStore store(std::filesystem::temp_directory_path() / "quil-bench-registry.txt");
    return store;
}

// Everything a refresh computes: the labels and the command states.
void BM_RefreshState(benchmark::State& state)
{
    setUpLeague();
    MainWindowModel model(benchStore());
    for (auto _ : state) {
        benchmark::DoNotOptimize(model.texts());
        benchmark::DoNotOptimize(model.states());
    }
}
BENCHMARK(BM_RefreshState);

// Through all regular weeks of a season (with the replays of an empty league).
void BM_WeekSteps(benchmark::State& state)
{
    setUpLeague();
    MainWindowModel model(benchStore());
    for (auto _ : state) {
        // Back to week 1, or a later pass would go on from where the last one ended.
        program().CurrentWeek = 1;
        for (int i = 0; i < 21; ++i) {
            model.nextWeek();
        }
    }
    // Counts single week steps, so the reported rate is per step and not per pass of 21.
    state.SetItemsProcessed(state.iterations() * 21);
}
BENCHMARK(BM_WeekSteps);

// A date change within the season: no replay.
void BM_SameSeasonDateChange(benchmark::State& state)
{
    setUpLeague();
    MainWindowModel model(benchStore());
    const DayNumber first = calendar().SeasonWeekDates[1999][1];
    int i = 0;
    for (auto _ : state) {
        // The date moves a day per pass, up to 99 days after the first, then starts again, so
        // successive calls pass different dates.
        model.leagueDateChanged(first + (i++ % 100));
    }
}
BENCHMARK(BM_SameSeasonDateChange);

std::string megabyteOfRtf()
{
    std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}";
    while (rtf.size() < (1u << 20)) {
        // The piece mixes control words with a hex escape and a Unicode escape, whose question
        // mark is the fallback character for older readers.
        rtf += "\\pard\\b Heading\\b0\\par Some text with caf\\'e9 and 5\\u8364? in it.\\tab More.\\par";
    }
    // Closes the group opened by the header, so the text is well formed.
    return rtf + "}";
}

void BM_RtfMegabyte(benchmark::State& state)
{
    const std::string rtf = megabyteOfRtf();
    for (auto _ : state) {
        benchmark::DoNotOptimize(readRtf(rtf));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(rtf.size()));
}
BENCHMARK(BM_RtfMegabyte);

void BM_RtfHostile(benchmark::State& state)
{
    // Three malformed inputs: 100000 groups opened and not closed, an end inside the font table,
    // and a binary length far beyond the four bytes that follow. One pass reads all three.
    const std::string inputs[] = {"{\\rtf1 " + std::string(100000, '{'), "{\\rtf1{\\fonttbl",
                                  "{\\rtf1 a\\bin999999999 bbbb"};
    for (auto _ : state) {
        for (const std::string& in : inputs) {
            benchmark::DoNotOptimize(readRtf(in));
        }
    }
}
BENCHMARK(BM_RtfHostile);

} // namespace
