// SPDX-License-Identifier: MIT
// The player unit's hot paths: loading the pro data files at full size, packing and unpacking names,
// formatting names for list rows, sorting by packed name and the per-week played flags.
#include "core/UiPort.h"
#include "league/PackedName.h"
#include "league/PlayerNameFormat.h"
#include "league/PlayerTables.h"
#include "league/ProDataFiles.h"
#include "league/ProgramState.h"
#include "tests/support/PlayerFixtures.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <numeric>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A program folder holding the full-size database, written once.
const fs::path& fullSizeFolder()
{
    // The initializer runs on the first call only, so the benchmarks that need the folder share
    // one copy. The process id in its name keeps two runs at the same time out of each other's
    // files.
    static const fs::path folder = [] {
        const fs::path dir = fs::temp_directory_path() / ("quil-bench-players-" + std::to_string(::getpid()));
        // A process id can come round again, so files left under the same name are removed before
        // the new ones are written.
        fs::remove_all(dir);
        quil::test::fullSizeProData().writeTo(dir);
        return dir;
    }();
    return folder;
}

void loadFullSize()
{
    // The path's own string has no trailing slash, so one is added here. The folder has to be set
    // before the unit is initialized.
    quil::program().ProgramDir = fullSizeFolder().string() + "/";
    quil::InitializePlayerUnit();
}

void BM_LoadPlayerFiles(benchmark::State& state)
{
    quil::ScopedRecordingUi ui;
    quil::program().ProgramDir = fullSizeFolder().string() + "/";
    // The tables are emptied once, before the timing: the first iteration loads into empty tables,
    // the later ones over those of the load before.
    quil::players().reset();
    for (auto _ : state) {
        quil::LoadPlayerFiles();
        // Messages recorded during a load are dropped each time, so the list does not grow with
        // the number of iterations.
        ui->messages.clear();
    }
    state.counters["transactions"] = quil::players().ProTransactionCount;
    state.counters["injuries"] = quil::players().InjuryCount;
}
BENCHMARK(BM_LoadPlayerFiles)->Unit(benchmark::kMillisecond);

std::vector<std::array<std::byte, quil::kPackedNameField>> packedNames()
{
    const quil::test::ProData data = quil::test::fullSizeProData();
    std::vector<std::array<std::byte, quil::kPackedNameField>> out(data.players.size());
    // Entry i is the packed name of data.players[i], one fixed-size field for each player.
    for (std::size_t i = 0; i < out.size(); ++i) {
        quil::PackName(data.players[i].name, quil::kPackedNameBytes, out[i]);
    }
    return out;
}

void BM_UnpackName(benchmark::State& state)
{
    const auto names = packedNames();
    std::array<char, quil::kNameChars> buf{};
    for (auto _ : state) {
        for (const auto& name : names) {
            // One buffer serves every name. Both the result and the buffer are marked as used, so
            // the compiler cannot drop the unpacking as dead work.
            benchmark::DoNotOptimize(quil::UnpackName(name, buf));
            benchmark::DoNotOptimize(buf.data());
        }
    }
    // The rate is per name, not per pass: 10 iterations over 2000 names would count as 20000
    // items.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(names.size()));
}
BENCHMARK(BM_UnpackName);

void BM_PackName(benchmark::State& state)
{
    const quil::test::ProData data = quil::test::fullSizeProData();
    std::array<std::byte, quil::kPackedNameField> field{};
    for (auto _ : state) {
        for (const auto& p : data.players) {
            quil::PackName(p.name, quil::kPackedNameBytes, field);
            benchmark::DoNotOptimize(field.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(data.players.size()));
}
BENCHMARK(BM_PackName);

void BM_SortByPackedName(benchmark::State& state)
{
    const auto names = packedNames();
    std::vector<int> order(names.size());
    for (auto _ : state) {
        // The order starts again from 0, 1, 2 and so on. Without this, every iteration after the
        // first would sort an already sorted list. The refill is part of the measured time.
        std::iota(order.begin(), order.end(), 0);
        // Only indexes move, the packed names stay where they are. Players whose names compare
        // equal keep their index order, because the sort is stable.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return quil::ComparePackedNames(names[static_cast<std::size_t>(a)], names[static_cast<std::size_t>(b)]) < 0;
        });
        benchmark::DoNotOptimize(order.data());
    }
}
BENCHMARK(BM_SortByPackedName)->Unit(benchmark::kMicrosecond);

void BM_FormatPlayerName(benchmark::State& state)
{
    quil::ScopedRecordingUi ui;
    loadFullSize();
    int player = 1;
    int style = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(quil::FormatPlayerName(player, style, true));
        // Player and style step together: player 1 with style 0, player 2 with style 1, player 11
        // with style 0 again. Players run from 1 to kMaxPlayer, styles from 0 to 9, and each wraps
        // on its own.
        player = player == quil::kMaxPlayer ? 1 : player + 1;
        style = style == 9 ? 0 : style + 1;
    }
}
BENCHMARK(BM_FormatPlayerName);

void BM_GamesPlayedFlags(benchmark::State& state)
{
    quil::ScopedRecordingUi ui;
    loadFullSize();
    int week = 1;
    for (auto _ : state) {
        quil::GamesPlayedFlags(1999, week);
        // Week 17 is followed by week 1, so no call asks for the same week as the one before it.
        week = week == 17 ? 1 : week + 1;
    }
    state.counters["records"] = quil::players().GamesPlayedCount;
}
BENCHMARK(BM_GamesPlayedFlags)->Unit(benchmark::kMicrosecond);

} // namespace
