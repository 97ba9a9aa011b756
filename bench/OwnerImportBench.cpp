// SPDX-License-Identifier: MIT
// The weekly owner archive import: staging a full week's archive, the whole import of the sample week,
// and how fast a bomb and an oversized directory are refused.
#include "core/UiPort.h"
#include "league/ProgramState.h"
#include "owner/OwnerImport.h"
#include "owner/ProgramLoad.h"
#include "platform/FileSystem.h"
#include "platform/ZipArchive.h"
#include "tests/support/SampleLeague.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>

namespace {

using namespace quil;
namespace fs = std::filesystem;

// Bytes that deflate like real records: a counter pattern with some variety.
Bytes recordLike(std::size_t size, std::uint32_t seed)
{
    Bytes out(size);
    std::uint32_t x = seed;
    for (std::size_t i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        out[i] = static_cast<std::byte>((i % 7 == 0) ? (x >> 24) : (i & 0x3F));
    }
    return out;
}

// "E<i>.Z99", built by appending: GCC 12 warns (-Wrestrict, a false positive) on `"E" + std::string`.
std::string entryName(int i)
{
    std::string name = "E";
    name += std::to_string(i);
    name += ".Z99";
    return name;
}

// About 5 MB of pro data files and statistics, and a 1 MB league entry.
Bytes weekArchive()
{
    ZipWriter zip;
    const char* names[] = {"PLAYERS.Z99", "INJURY.Z99",   "TRANSACT.Z99",     "GAMEPLAY.Z99",
                           "HUDDLE.Z99",  "NFLSCHED.Z99", "STATS1999Ind.Z99", "STATS1999Team.Z99"};
    std::uint32_t seed = 1;
    for (const char* name : names) {
        zip.add(name, recordLike(512 * 1024, seed++));
    }
    zip.add("LEAGUE.ZZ9", recordLike(1024 * 1024, seed));
    return zip.finish();
}

void BM_StageWeekArchive(benchmark::State& state)
{
    test::TempDir dir;
    const Bytes archive = weekArchive();
    for (auto _ : state) {
        ZipReader zip;
        openOwnerArchive(zip, archive);
        OwnerStagingError error;
        auto staged = stageOwnerArchive(zip, planOwnerArchive(zip), dir.path(), dir.path(), error);
        benchmark::DoNotOptimize(staged);
    }
}
BENCHMARK(BM_StageWeekArchive)->Unit(benchmark::kMillisecond);

// The whole import of the sample week: staging, commit, player files, league opening, statistics.
void BM_ImportSampleWeek(benchmark::State& state)
{
    test::TempDir source;
    test::TempDir prog;
    test::writeSampleLeague(source.path());
    ZipWriter zip;
    for (const auto& e : fs::directory_iterator(source.path())) {
        if (e.is_regular_file()) {
            zip.add(e.path().filename().string(), readFile(e.path(), 64u << 20));
        }
    }
    const fs::path archive = source / "OWNER.ZIP";
    writeFileAtomic(archive, zip.finish());

    ScopedRecordingUi ui;
    program() = ProgramState{};
    program().ProgramDir = prog.dirWithSlash();
    program().Settings.LeagueDir = prog.path().string();
    InitializeProgramUnits();
    for (auto _ : state) {
        ui->clear();
        ui->fileAnswers = {archive.string()};
        if (ImportOwnerZip() != ImportOutcome::Opened) {
            state.SkipWithError("the sample week did not open");
            break;
        }
    }
}
BENCHMARK(BM_ImportSampleWeek)->Unit(benchmark::kMillisecond);

// An archive of `count` pro data files of `size` bytes each.
Bytes manyEntriesArchive(int count, std::size_t size)
{
    ZipWriter zip;
    for (int i = 0; i < count; ++i) {
        zip.add(entryName(i), recordLike(size, static_cast<std::uint32_t>(i)));
    }
    return zip.finish();
}

// The file work of the import for an archive of many 1 KB entries: read, plan, stage, commit. With
// `replace`, the program folder already holds every file (last week's), so each one is kept aside and
// replaced; otherwise it starts empty, as unzip's folder below does. The target: 10 000 entries take at
// most 10 times as long as 1 000 (linear), and under 5 times unzip -o of the same archive.
void importManyEntries(benchmark::State& state, bool replace)
{
    const int count = static_cast<int>(state.range(0));
    test::TempDir dir;
    const fs::path archive = dir / "MANY.ZIP";
    writeFileAtomic(archive, manyEntriesArchive(count, 1024));
    const fs::path prog = dir / "prog";
    auto import = [&] {
        ZipReader zip;
        openOwnerArchive(zip, readFile(archive, kOwnerArchiveFileCap));
        OwnerStagingError error;
        std::optional<StagedOwnerArchive> staged = stageOwnerArchive(zip, planOwnerArchive(zip), prog, prog, error);
        if (!staged) {
            state.SkipWithError(error.reason.c_str());
            return false;
        }
        return commitOwnerArchive(*staged, true).size() == static_cast<std::size_t>(count);
    };
    fs::create_directories(prog);
    if (replace && !import()) {
        return;
    }
    for (auto _ : state) {
        if (!replace) {
            state.PauseTiming();
            fs::remove_all(prog);
            fs::create_directories(prog);
            state.ResumeTiming();
        }
        if (!import()) {
            break;
        }
    }
    state.counters["entries/s"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ImportManyEntries(benchmark::State& state)
{
    importManyEntries(state, false);
}
BENCHMARK(BM_ImportManyEntries)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ImportManyEntriesOverLastWeeks(benchmark::State& state)
{
    importManyEntries(state, true);
}
BENCHMARK(BM_ImportManyEntriesOverLastWeeks)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The yardstick: unzip -o of the same archive into an empty folder (a process start included).
void BM_UnzipManyEntries(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    test::TempDir dir;
    const fs::path archive = dir / "MANY.ZIP";
    writeFileAtomic(archive, manyEntriesArchive(count, 1024));
    const fs::path out = dir / "out";
    const std::string command = "unzip -o -q '" + archive.string() + "' -d '" + out.string() + "'";
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(out);
        fs::create_directories(out);
        state.ResumeTiming();
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("unzip failed");
            break;
        }
    }
}
BENCHMARK(BM_UnzipManyEntries)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// 300 MB of zeros in one entry: staging stops at the pro data file cap.
void BM_RefuseBomb(benchmark::State& state)
{
    test::TempDir dir;
    Bytes archive;
    {
        ZipWriter zip;
        zip.add("BOMB.Z99", Bytes(300u << 20));
        archive = zip.finish();
    }
    for (auto _ : state) {
        ZipReader zip;
        openOwnerArchive(zip, archive);
        OwnerStagingError error;
        benchmark::DoNotOptimize(stageOwnerArchive(zip, planOwnerArchive(zip), dir.path(), dir.path(), error));
    }
}
BENCHMARK(BM_RefuseBomb)->Unit(benchmark::kMillisecond);

// A directory of 20 000 entries is refused when it is read.
void BM_RefuseHugeDirectory(benchmark::State& state)
{
    Bytes archive;
    {
        ZipWriter zip;
        const Bytes one(1);
        for (int i = 0; i < 20000; ++i) {
            zip.add(entryName(i), one, false);
        }
        archive = zip.finish();
    }
    for (auto _ : state) {
        ZipReader zip;
        try {
            openOwnerArchive(zip, archive);
        } catch (const std::exception&) {
            benchmark::ClobberMemory();
        }
    }
}
BENCHMARK(BM_RefuseHugeDirectory)->Unit(benchmark::kMillisecond);

} // namespace
