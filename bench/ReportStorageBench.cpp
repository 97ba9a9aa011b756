// SPDX-License-Identifier: MIT
// Report definition storage: the two lists read at every opening, the owner's list written at every Open
// League, weekly import and exit, and the INI codec's growth with its input. Each pair is measured in one
// run: the definitions' own work against inflating (or zipping and writing) the same bytes.
#include "core/UiPort.h"
#include "platform/FileSystem.h"
#include "platform/ZipArchive.h"
#include "reports/ReportIni.h"
#include "reports/ReportState.h"
#include "reports/ReportStorage.h"
#include "tests/support/ReportFixtures.h"
#include "tests/support/ReportIniOracle.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace quil;

constexpr int kDefinitions = 50;

Bytes zipOf(const std::vector<std::pair<std::string, Bytes>>& files)
{
    ZipWriter writer;
    for (const auto& [name, bytes] : files) {
        writer.add(name, bytes);
    }
    return writer.finish();
}

// A league archive of 50 largest definitions and an owner archive of 50 beside it.
struct Lists
{
    test::TempDir dir;
    std::string leaguePath = (dir.path() / "LARGEST.ZZ9").string();
    ZipReader league;
    ZipReader owner;

    Lists()
    {
        const Bytes archive = zipOf(test::largestReportDefinitionFiles());
        league.open(archive);
        writeFileAtomic(dir.path() / "LARGEST.RK9", archive);
        owner.open(readFile(dir.path() / "LARGEST.RK9", kPersonalArchiveCap));
    }
};

void BM_LoadReportDefinitionLists(benchmark::State& state)
{
    RecordingUi ui;
    const ScopedPort<UiPort> installedUi(ui);
    Lists lists;
    for (auto _ : state) {
        LoadReportDefinitionLists(lists.league, lists.leaguePath);
        benchmark::DoNotOptimize(reportState().PersonalReportCount);
    }
}
BENCHMARK(BM_LoadReportDefinitionLists)->Unit(benchmark::kMillisecond);

// The baseline: the same 100 members inflated, the owner archive read from its file as the opening does.
void BM_InflateDefinitionMembers(benchmark::State& state)
{
    Lists lists;
    for (auto _ : state) {
        std::size_t bytes = 0;
        for (std::size_t i = 0; i < lists.league.names().size(); ++i) {
            bytes += lists.league.extractAt(i, kDefinitionMemberCap).size();
        }
        ZipReader owner;
        owner.open(readFile(lists.dir.path() / "LARGEST.RK9", kPersonalArchiveCap));
        for (std::size_t i = 0; i < owner.names().size(); ++i) {
            bytes += owner.extractAt(i, kDefinitionMemberCap).size();
        }
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_InflateDefinitionMembers)->Unit(benchmark::kMillisecond);

void BM_SaveReportSettings(benchmark::State& state)
{
    RecordingUi ui;
    const ScopedPort<UiPort> installedUi(ui);
    test::TempDir dir;
    const std::string leaguePath = (dir.path() / "LARGEST.ZZ9").string();
    ReportState& s = reportState();
    s.UseCommishReports = false;
    for (int n = 1; n <= kDefinitions; ++n) {
        s.ReportList[n] = test::largestReportDefinition(n);
    }
    setReportCount(kDefinitions);
    for (auto _ : state) {
        benchmark::DoNotOptimize(SaveReportSettings(true, leaguePath));
    }
}
BENCHMARK(BM_SaveReportSettings)->Unit(benchmark::kMillisecond);

// The baseline: the same 50 files, already serialized, zipped and written atomically.
void BM_ZipAndWriteDefinitionFiles(benchmark::State& state)
{
    test::TempDir dir;
    const auto files = test::largestReportDefinitionFiles();
    for (auto _ : state) {
        writeFileAtomic(dir.path() / "LARGEST.RK9", zipOf(files));
    }
}
BENCHMARK(BM_ZipAndWriteDefinitionFiles)->Unit(benchmark::kMillisecond);

// The reader's growth: a definition file followed by (n - 1) sections of the same size that no reader
// asks for, read; linear in n. Arg 0 reads with the one-pass reader, 1 with the lookups in an IniDocument
// that it replaced.
std::string grownDefinition(int copies)
{
    const std::string one = WriteReportDefinition(test::largestReportDefinition(7));
    std::string text = one;
    for (int copy = 1; copy < copies; ++copy) {
        std::string filler = one;
        for (std::size_t at = filler.find('['); at != std::string::npos; at = filler.find('[', at + 1)) {
            filler.insert(at + 1, "X" + std::to_string(copy));
        }
        text += "\r\n" + filler;
    }
    return text;
}

void BM_ParseAndReadDefinition(benchmark::State& state)
{
    const std::string text = grownDefinition(static_cast<int>(state.range(0)));
    const bool byLookups = state.range(1) != 0;
    for (auto _ : state) {
        ReportOptions entry;
        if (byLookups) {
            test::readReportDefinitionByLookups(text, entry);
        } else {
            ReadReportDefinition(text, entry);
        }
        benchmark::DoNotOptimize(entry.ReportID);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ParseAndReadDefinition)
    ->ArgsProduct({{1, 4, 16}, {0, 1}})
    ->ArgNames({"copies", "byLookups"})
    ->Unit(benchmark::kMicrosecond);

} // namespace
