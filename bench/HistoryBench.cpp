// SPDX-License-Identifier: MIT
// The history tables at capacity: loading, sorting, purging, deleting, balances and caps.
#include "core/UiPort.h"
#include "league/Calendar.h"
#include "league/DraftHistory.h"
#include "league/Kitty.h"
#include "league/LeagueData.h"
#include "league/LeagueHeader.h"
#include "league/ManualPlayers.h"
#include "league/ProgramState.h"
#include "league/Salaries.h"
#include "league/Transactions.h"
#include "platform/ZipArchive.h"
#include "scoring/ManualScores.h"
#include "tests/support/HistoryFixtures.h"
#include "tests/support/LargestLeague.h"
#include "tests/support/LeagueFixtures.h"
#include "tests/support/MemberBuilder.h"

#include <benchmark/benchmark.h>

namespace {

using namespace quil;
using namespace quil::test;

// A league archive built once in memory, and the calls that load it into the global tables.
// Construction does the costly building; load() and loadHistory() can then be repeated from the
// same bytes without touching a file.
struct FullLeague
{
    FullLeague()
    {
        const SampleHistory h = largestHistory();
        LeagueHeaderDesc head;
        // The counts come from the same sample as the members added below, so the header and the
        // tables agree.
        for (const auto& [off, value] : historyHeaderCounts(h)) {
            head.historyCounts[off] = value;
        }
        LeagueArchiveBuilder archive;
        archive.member("ZELKDATA.LEG", leagueHeaderMember(head));
        addHistoryMembers(archive, h);
        std::vector<DraftDesc> picks;
        // 1024 picks make a season, 16 rounds of 64 teams, so 7000 reach back from 1999 to 1993.
        // Every fifth pick has its third value one lower: i = 130 gives 2 and i = 131 gives 3,
        // both in 1999.
        for (int i = 0; i < 7000; ++i) {
            picks.push_back({1999 - i / 1024, 1, i / 64 % 16 + (i % 5 == 0 ? 0 : 1), i % 64 + 1, i % 64 + 1,
                             1000 + i % 5000, 1.5, 2});
        }
        archive.member("ZELKDATA.DRA", draftMember(picks));
        bytes = archive.bytes();
        zip.open(bytes);
    }
    // The header goes first: record counts live in league().LeagueHead, apart from the tables that
    // the later calls fill.
    void load()
    {
        LoadLeagueHeader(zip, "ZELKDATA.LEG");
        LoadDraftHistory(zip, "ZELKDATA.DRA");
        loadHistory();
    }
    // Separate from load() so that BM_LoadHistoryMembers can time these members without the header
    // and the draft.
    void loadHistory()
    {
        LoadTransactions(zip, "ZELKDATA.TRA");
        LoadKitty(zip, "ZELKDATA.KIT");
        LoadManualPlayers(zip, "ZELKDATA.PLM");
        LoadChangedPlayers(zip, "ZELKDATA.PLC");
        LoadSalaries(zip, "ZELKDATA.SAL");
        LoadPredefinedSalaries(zip, "ZELKDATA.PSL");
        ReadManualScoresFile(zip, "ZELKDATA.MSC");
    }
    // Declared before the reader, so it is destroyed after it.
    Bytes bytes;
    ZipReader zip;
};

// Built on the first call, which setUp makes before any timed loop, so no benchmark's figure
// includes building the archive.
FullLeague& fullLeague()
{
    static FullLeague league;
    return league;
}

// Each benchmark calls this first, because the tables are global and the one before may have
// sorted, purged or deleted from them. The season settings come after the load, so that they
// replace whatever it left there.
void setUp()
{
    program().CurrentSeason = 1999;
    program().LeagueDate = dayNumber(1999, 11, 2);
    fullLeague().load();
    league().CurrentFanSeason.setI32(TFanSeason::kTeamCount, 64);
    league().CurrentFanSeason.setI32(TFanSeason::kSalaryStartDate, dayNumber(1999, 6, 1));
    league().CurrentFanSeason.setI32(TFanSeason::kRosterStartDate, dayNumber(1999, 8, 1));
    league().CurrentFanSeason.setI32(TFanSeason::kDraftDate, dayNumber(1999, 8, 15));
}

void BM_LoadHistoryMembers(benchmark::State& state)
{
    ScopedRecordingUi ui;
    setUp();
    for (auto _ : state) {
        fullLeague().loadHistory();
    }
}
BENCHMARK(BM_LoadHistoryMembers)->Unit(benchmark::kMillisecond);

void BM_PurgeOldStarters(benchmark::State& state)
{
    ScopedRecordingUi ui;
    setUp();
    // A purge leaves nothing for the next one to remove, so each pass starts again from this
    // snapshot, restored while the clock is stopped.
    const TransactionSnapshot full = takeTransactionSnapshot();
    for (auto _ : state) {
        state.PauseTiming();
        restoreTransactionSnapshot(full);
        state.ResumeTiming();
        PurgeOldStarters();
    }
}
BENCHMARK(BM_PurgeOldStarters)->Unit(benchmark::kMillisecond);

void BM_SortTransactionsReversed(benchmark::State& state)
{
    ScopedRecordingUi ui;
    setUp();
    TransactionTables& T = transactions();
    std::reverse(T.Transactions.begin(), T.Transactions.begin() + transactionCount());
    std::reverse(T.Starters.begin(), T.Starters.begin() + starterCount());
    // Taken after the reversal, so that each pass sorts the reversed tables and not the result of
    // the pass before.
    const TransactionSnapshot reversed = takeTransactionSnapshot();
    for (auto _ : state) {
        state.PauseTiming();
        restoreTransactionSnapshot(reversed);
        state.ResumeTiming();
        SortTransactionsByDate();
    }
}
BENCHMARK(BM_SortTransactionsReversed)->Unit(benchmark::kMillisecond);

void BM_SortTransactionsSorted(benchmark::State& state)
{
    ScopedRecordingUi ui;
    setUp();
    // This untimed sort puts the tables in order; the loop then measures only the sorted case and
    // needs no restore.
    SortTransactionsByDate();
    for (auto _ : state) {
        SortTransactionsByDate();
    }
}
BENCHMARK(BM_SortTransactionsSorted)->Unit(benchmark::kMicrosecond);

void BM_CalcSalaryTotals(benchmark::State& state)
{
    ScopedRecordingUi ui;
    setUp();
    // No restore between passes: each one recalculates over the same loaded tables.
    for (auto _ : state) {
        CalcSalaryTotals(0, 0);
    }
}
BENCHMARK(BM_CalcSalaryTotals)->Unit(benchmark::kMicrosecond);

void BM_CalcKittyBalances(benchmark::State& state)
{
    ScopedRecordingUi ui;
    setUp();
    for (auto _ : state) {
        CalcKittyBalances(0);
    }
}
BENCHMARK(BM_CalcKittyBalances)->Unit(benchmark::kMicrosecond);

void BM_DeleteTransaction(benchmark::State& state)
{
    ScopedRecordingUi ui;
    setUp();
    const TransactionSnapshot full = takeTransactionSnapshot();
    // Full copies, because the transaction snapshot does not stand in for the kitty and salary
    // tables. Their counts are kept in the league header, so they are saved and put back
    // separately; a table restored without its count would not match it.
    const KittyTables kittyFull = kitty();
    const SalaryTables salaryFull = salaries();
    const std::int32_t kittyCountFull = league().LeagueHead.count(TLeagueHeader::kKittyCount);
    const std::int32_t salaryCountFull = league().LeagueHead.count(TLeagueHeader::kSalaryCount);
    for (auto _ : state) {
        state.PauseTiming();
        restoreTransactionSnapshot(full);
        kitty() = kittyFull;
        salaries() = salaryFull;
        league().LeagueHead.setCount(TLeagueHeader::kKittyCount, kittyCountFull);
        league().LeagueHead.setCount(TLeagueHeader::kSalaryCount, salaryCountFull);
        state.ResumeTiming();
        // The restore makes each pass delete the same record from full tables; without it they
        // would shrink as the benchmark ran.
        DeleteTransaction(2500, true);
    }
}
BENCHMARK(BM_DeleteTransaction)->Unit(benchmark::kMicrosecond);

} // namespace
