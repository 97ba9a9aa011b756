// SPDX-License-Identifier: MIT
// The pro data update merge of the transactions over crafted files at growing sizes, Google Benchmark
// fitting how the time grows with the table (it must be n log n, never quadratic, whatever a file holds):
//  - copies: a main file whose every other record is the same record, the rest distinct; the update
//    withdraws that record (every copy at once, each taking the table's last record in its place), then
//    each distinct record, then adds as many new ones;
//  - alike: distinct records equal but in their last two bytes, which a hash of a record's first bytes
//    would put in one bucket; the update withdraws each of them, last first, and adds as many new ones.
#include "core/Bytes.h"
#include "core/UiPort.h"
#include "league/PlayerTables.h"
#include "league/ProDataFiles.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

using namespace quil;

// A transaction of player 1000 whose last two bytes hold `n` and whose type byte `kind`.
Bytes transaction(int n, int kind)
{
    Bytes rec(TProTransactionRec::kSize);
    le::putI16(rec, TProTransactionRec::kPlayer, 1000);
    le::putU8(rec, TProTransactionRec::kType, static_cast<std::uint8_t>(kind));
    le::putU8(rec, TProTransactionRec::kTeam, static_cast<std::uint8_t>(n & 0xFF));
    le::putU8(rec, TProTransactionRec::kSource, static_cast<std::uint8_t>(n >> 8));
    return rec;
}

// A counted file: a header record, then the records.
void append(Bytes& file, const Bytes& rec)
{
    if (file.empty()) {
        file.resize(TProTransactionRec::kSize);
    }
    file.insert(file.end(), rec.begin(), rec.end());
}

void BM_MergeCraftedUpdate(benchmark::State& state, bool copies)
{
    ScopedRecordingUi ui;
    const auto n = static_cast<int>(state.range(0));
    Bytes main;
    Bytes update;
    if (copies) {
        for (int i = 0; i < n; ++i) {
            append(main, i % 2 == 0 ? transaction(0, 9) : transaction(i, 1));
        }
        append(update, transaction(0, 9));
        for (int i = 1; i < n; i += 2) {
            append(update, transaction(i, 1));
        }
    } else {
        for (int i = 0; i < n; ++i) {
            append(main, transaction(i, 1));
        }
        for (int i = n - 1; i >= 0; --i) {
            append(update, transaction(i, 1));
        }
    }
    for (int i = 0; i < n / 2; ++i) {
        append(update, transaction(i, 2));
    }
    players().reset();
    for (auto _ : state) {
        state.PauseTiming();
        ReadTransactionBytes(main, false, "TRANSACT.Z99");
        state.ResumeTiming();
        ReadTransactionBytes(update, true, "TRANSAC!.Z99");
    }
    state.SetComplexityN(n);
}
BENCHMARK_CAPTURE(BM_MergeCraftedUpdate, copies, true)
    ->RangeMultiplier(2)
    ->Range(1000, 14000)
    ->Complexity(benchmark::oNLogN)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MergeCraftedUpdate, alike, false)
    ->RangeMultiplier(2)
    ->Range(1000, 14000)
    ->Complexity(benchmark::oNLogN)
    ->Unit(benchmark::kMicrosecond);

} // namespace
