// SPDX-License-Identifier: MIT
// leaguedump's JSON of every table of the opened largest league (or, in summary mode, each table's count),
// written to a stream that only counts the bytes: the document's cost without the opening and without the
// output's destination.
#include "core/UiPort.h"
#include "league/ProgramState.h"
#include "owner/LeagueOpen.h"
#include "owner/ProgramLoad.h"
#include "tests/support/LargestLeague.h"
#include "tests/support/TempDir.h"
#include "tools/JsonWriter.h"
#include "tools/dump/TableDumps.h"

#include <benchmark/benchmark.h>

#include <ostream>
#include <streambuf>

namespace {

using namespace quil;

// Counts what is written and keeps none of it.
class CountingBuffer : public std::streambuf
{
public:
    std::int64_t bytes = 0;

protected:
    int_type overflow(int_type c) override
    {
        bytes += traits_type::eq_int_type(c, traits_type::eof()) ? 0 : 1;
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char*, std::streamsize n) override
    {
        bytes += n;
        return n;
    }
};

// The document of every table, or (summary) each table's count, of the opened largest league.
void dumpLargestLeague(benchmark::State& state, bool summary)
{
    const test::TempDir dir;
    test::writeLargestLeague(dir.path(), true);
    ScopedRecordingUi ui;
    program().ProgramDir = dir.dirWithSlash();
    InitializeProgramUnits();
    program().LeagueFileName = (dir / test::kLargestLeagueFileName).string();
    OpenLeagueAtStartup();
    CountingBuffer counted;
    std::ostream out(&counted);
    for (auto _ : state) {
        tools::JsonWriter json(out, summary);
        json.beginObject();
        json.key("tables");
        json.beginObject();
        tools::dumpEveryTable(json);
        json.endObject();
        json.endObject();
    }
    state.SetBytesProcessed(counted.bytes);
}

void BM_DumpLargestLeague(benchmark::State& state)
{
    dumpLargestLeague(state, false);
}
BENCHMARK(BM_DumpLargestLeague)->Unit(benchmark::kMillisecond);

void BM_SummaryLargestLeague(benchmark::State& state)
{
    dumpLargestLeague(state, true);
}
BENCHMARK(BM_SummaryLargestLeague)->Unit(benchmark::kMicrosecond);

} // namespace
