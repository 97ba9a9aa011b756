// SPDX-License-Identifier: MIT
// Loading and saving a full season of statistics, recounting the team points, reading a full scoring
// member, and extracting an archive entry safely.
#include "core/UiPort.h"
#include "league/ProgramState.h"
#include "platform/SafeExtract.h"
#include "platform/ZipArchive.h"
#include "scoring/ScoringDefinitions.h"
#include "scoring/StatsStore.h"
#include "tests/support/MemberBuilder.h"
#include "tests/support/ScoringFixtures.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

namespace quil {
namespace {

namespace fs = std::filesystem;

// A program folder holding the largest season the store takes: 22 full weeks and every team slot
// with fifteen scoring plays.
struct FullSeason
{
    FullSeason()
    {
        // The process id in the name keeps two benchmark programs running at once out of each
        // other's folder.
        dir = fs::temp_directory_path() / ("quil_bench_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        program().ProgramDir = dir.string() + "/";
        program().CurrentSeason = 1999;
        // Installed in the body, once the program state is set; the optional makes that late start
        // possible.
        installedUi.emplace(recorder);
        ResetScoringDefinitions();
        std::vector<test::IndStatLine> lines;
        for (int week = 1; week <= kStatsWeeks; ++week) {
            for (int i = 0; i < kEntriesPerWeek; ++i) {
                // The player numbers cycle through 401 to 780 and the second field through 0 to
                // 89, so i = 380 gives player 401 again, but with 20 instead of 0.
                lines.push_back({week, TIndStatEntry{static_cast<std::int16_t>(401 + i % 380),
                                                     static_cast<std::int16_t>(i % 90), 2, 30, 20, 1}});
            }
        }
        std::vector<TTeamWeekStats> records;
        for (int week = 1; week <= 21; ++week) {
            for (int team = 1; team <= kProTeams; ++team) {
                // (team % 31) + 1 gives the next number and wraps at 31 (1 gives 2, 31 gives 1),
                // so it never equals the team's own.
                TTeamWeekStats r = test::teamWeek(week, team, (team % 31) + 1, 45);
                r.setField(TTeamWeekStats::PlayCount, 15);
                for (int k = 1; k <= 15; ++k) {
                    // k * 3 climbs from 3 to 45, ending on the 45 passed to teamWeek above; the
                    // first field wraps at 14, so the last two plays hold 0 and 1.
                    r.setPlay(k, ScoringPlay{static_cast<std::uint8_t>(k % 14), static_cast<std::uint8_t>(k % 9),
                                             static_cast<std::int16_t>(k * 3), 10, 0});
                }
                records.push_back(r);
            }
        }
        test::writeSeasonStatsFiles(dir, 1999, lines, records);
    }
    ~FullSeason()
    {
        // The port goes while the recorder it was given still exists, and before the folder is
        // deleted.
        installedUi.reset();
        fs::remove_all(dir);
    }

    fs::path dir;
    // Declared before installedUi, so it is destroyed after the port that was built on it.
    RecordingUi recorder;
    std::optional<ScopedPort<UiPort>> installedUi;
};

FullSeason& season()
{
    // Built on the first call and kept until the program exits, so the benchmarks share one folder
    // and whichever runs first pays for writing it.
    static FullSeason s;
    return s;
}

void LoadFullSeason(benchmark::State& state)
{
    // Called ahead of the loop to keep the building of the files out of the timing.
    season();
    for (auto _ : state) {
        ReloadSeasonStats(1999);
    }
}
BENCHMARK(LoadFullSeason)->Unit(benchmark::kMillisecond);

void SaveFullSeason(benchmark::State& state)
{
    season();
    // Fills the store before timing, so the result doesn't hang on which benchmark ran earlier.
    ReloadSeasonStats(1999);
    for (auto _ : state) {
        SaveSeasonStats(1999, true);
    }
}
BENCHMARK(SaveFullSeason)->Unit(benchmark::kMillisecond);

void RecountTeamPoints(benchmark::State& state)
{
    season();
    ReloadSeasonStats(1999);
    for (auto _ : state) {
        RecalcTeamPoints();
    }
}
BENCHMARK(RecountTeamPoints)->Unit(benchmark::kMicrosecond);

void ReadFullScoringMember(benchmark::State& state)
{
    season();
    test::ScoringMemberDescription d;
    for (int s = 1990; s <= 2000; ++s) {
        d.settings.push_back(test::seasonSettings(s));
        d.results.push_back(test::seasonResults(s));
    }
    for (int i = 0; i < kMaxScoringRules; ++i) {
        // 7 and 102 share no factor, so the last number takes each value from 1 to 102 before one
        // repeats: i = 0, 1, 2 give 1, 8, 15, and i = 15 gives 4.
        d.rules.push_back(test::fixedRule(1998 + i % 2, 1 + i % 22, 1 + (i * 7) % 102, 1.0f));
    }
    ZipReader zip;
    zip.open(test::LeagueArchiveBuilder().member("ZELKDATA.LSD", test::buildScoringMember(d)).bytes());
    for (auto _ : state) {
        // Set again for each read, so that every iteration starts from the same count whatever the
        // read before it left.
        SetScoringRuleCount(kMaxScoringRules);
        ReadScoringFile(zip, "ZELKDATA.LSD");
    }
}
BENCHMARK(ReadFullScoringMember)->Unit(benchmark::kMillisecond);

void ExtractFiveMegabytes(benchmark::State& state)
{
    season();
    Bytes data(5u << 20);
    for (std::size_t i = 0; i < data.size(); ++i) {
        // The cast keeps bits 13 to 20 of the product, so neighbouring bytes differ without a
        // random generator: i = 0 gives 0, i = 1 gives 187.
        data[i] = static_cast<std::byte>((i * 2654435761u) >> 13);
    }
    ZipReader zip;
    zip.open(test::LeagueArchiveBuilder().member("PLAYERS.Z99", data).bytes());
    for (auto _ : state) {
        // The target is the season's folder, which the FullSeason destructor deletes with its
        // contents.
        extractEntrySafely(zip, 0, season().dir, 16u << 20);
    }
}
BENCHMARK(ExtractFiveMegabytes)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quil
