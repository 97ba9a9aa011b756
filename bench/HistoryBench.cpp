// SPDX-License-Identifier: MIT
// The history tables at capacity: loading, sorting, purging, deleting, balances and caps.
#include "core/UiPort.h"
#include "league/Calendar.h"
#include "league/DraftHistory.h"
#include "league/Kitty.h"
#include "league/LeagueData.h"
#include "league/ManualPlayers.h"
#include "league/ProgramState.h"
#include "league/Salaries.h"
#include "league/Transactions.h"
#include "platform/ZipArchive.h"
#include "scoring/ManualScores.h"
#include "tests/support/HistoryFixtures.h"
#include "tests/support/LeagueFixtures.h"
#include "tests/support/MemberBuilder.h"

#include <benchmark/benchmark.h>

namespace {

using namespace quil;
using namespace quil::test;

CivilDate on(DayNumber d)
{
    return civilDate(d);
}

// Every table full: 5000 transactions, 500 trade rows, 12000 starter changes inside the 1999 season with
// about half superseded, 2000 kitty and 3000 salary entries, 99 manual and 199 changed players, 1300
// manual scores.
SampleHistory fullHistory()
{
    BuildCalendar();
    SampleHistory h;
    const DayNumber week1 = calendar().SeasonWeekDates[1999][1];
    for (int i = 0; i < 5000; ++i) {
        h.transactions.push_back(
            {i + 1, on(week1 + i % 140), i % 64 + 1, i % 6 + 1, 1000 + i % 4000, i % 2000 + 1, i % 3000 + 1});
    }
    for (int i = 0; i < 500; ++i) {
        h.trades.push_back({i / 2 + 1, i % 64 + 1, (i + 1) % 64 + 1, 0, 0, 1000 + i});
    }
    // 6000 distinct (team, player, week) keys, each changed twice.
    for (int i = 0; i < 12000; ++i) {
        const int key = i % 6000;
        h.starters.push_back(
            {i + 1, on(calendar().SeasonWeekDates[1999][1 + key % 17]), key / 17 % 64 + 1, i / 6000, 1000 + key / 17});
    }
    for (int i = 0; i < 2000; ++i) {
        h.kitty.push_back({i + 1, 0, i % 64 + 1, i % 2, i / 2 % 2, on(week1 + i % 140), 5.0, "Weekly fee"});
    }
    for (int i = 0; i < 3000; ++i) {
        h.salaries.push_back({i + 1, 1000 + i, i % 64 + 1, on(week1 - 60 + i % 200), 1.5, 1, "Pickup"});
    }
    for (int i = 0; i < 6000; ++i) {
        h.predefinedSalaries.push_back({400 + i % 5600, 2.5});
    }
    for (int i = 0; i < 99; ++i) {
        h.manualPlayers.push_back({800 + i, "MANUAL,PLAYER", i % 31 + 1, i % 24});
    }
    for (int i = 0; i < 199; ++i) {
        h.changedPlayers.push_back({1000 + i, i % 24});
    }
    for (int i = 0; i < 1300; ++i) {
        h.manualScores.push_back({1999, i % 17 + 1, 1000 + i, "Correction", 1.5f});
    }
    return h;
}

struct FullLeague
{
    FullLeague()
    {
        const SampleHistory h = fullHistory();
        LeagueHeaderDesc head;
        for (const auto& [off, value] : historyHeaderCounts(h)) {
            head.historyCounts[off] = value;
        }
        LeagueArchiveBuilder archive;
        archive.member("ZELKDATA.LEG", leagueHeaderMember(head));
        addHistoryMembers(archive, h);
        std::vector<DraftDesc> picks;
        for (int i = 0; i < 7000; ++i) {
            picks.push_back({1999 - i / 1024, 1, i / 64 % 16 + (i % 5 == 0 ? 0 : 1), i % 64 + 1, i % 64 + 1,
                             1000 + i % 5000, 1.5, 2});
        }
        archive.member("ZELKDATA.DRA", draftMember(picks));
        bytes = archive.bytes();
        zip.open(bytes);
    }
    void load()
    {
        LoadLeagueHeader(zip, "ZELKDATA.LEG");
        LoadDraftHistory(zip, "ZELKDATA.DRA");
        loadHistory();
    }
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
    Bytes bytes;
    ZipReader zip;
};

FullLeague& fullLeague()
{
    static FullLeague league;
    return league;
}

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
        DeleteTransaction(2500, true);
    }
}
BENCHMARK(BM_DeleteTransaction)->Unit(benchmark::kMicrosecond);

} // namespace
