// SPDX-License-Identifier: MIT
#include "bench/InflateArchive.h"
#include "core/UiPort.h"
#include "league/ProgramState.h"
#include "owner/LeagueOpen.h"
#include "owner/ProgramLoad.h"
#include "tests/support/SampleLeague.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

namespace {

using namespace quil;

struct Sample
{
    test::TempDir dir;
    std::string league;

    Sample()
    {
        test::writeSampleLeague(dir.path());
        league = (dir / "SAMPLE.ZZ9").string();
        program().ProgramDir = dir.dirWithSlash();
        InitializeProgramUnits();
    }
};

Sample& sample()
{
    static Sample s;
    return s;
}

// OpenLeague on the generated sample league: read, format test, reset, every member load.
void BM_OpenSampleLeague(benchmark::State& state)
{
    const std::string path = sample().league;
    ScopedRecordingUi ui;
    for (auto _ : state) {
        ui->clear();
        benchmark::DoNotOptimize(OpenLeaguePath(path));
    }
}
BENCHMARK(BM_OpenSampleLeague);

// Reading the same archive and inflating every member, the floor that the opening is measured against.
void BM_InflateSampleArchive(benchmark::State& state)
{
    const std::string path = sample().league;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench::inflateEveryMember(path));
    }
}
BENCHMARK(BM_InflateSampleArchive);

} // namespace
