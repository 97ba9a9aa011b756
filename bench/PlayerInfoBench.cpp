// SPDX-License-Identifier: MIT
// The Player Information window and the line-up window's Review page on the largest league, each against
// one replay of every roster in the same run: ReplacePlayer (its table walks and its one replay), Batch
// Delete's matching, ShowPlayerInfo for every index player, and the Review list of every transaction.
#include "bench/BenchVersus.h"
#include "core/Revision.h"
#include "core/UiPort.h"
#include "league/DraftHistory.h"
#include "league/LeagueData.h"
#include "league/ManualPlayers.h"
#include "league/PlayerIndex.h"
#include "league/PlayerTables.h"
#include "league/ProgramState.h"
#include "league/RosterState.h"
#include "league/Rosters.h"
#include "league/Salaries.h"
#include "league/Transactions.h"
#include "owner/LeagueOpen.h"
#include "owner/LineupPages.h"
#include "owner/PlayerInfoModel.h"
#include "owner/ProgramLoad.h"
#include "owner/ReplacePlayer.h"
#include "scoring/ManualScores.h"
#include "tests/support/LargestLeague.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace quil;
using namespace quil::test;
using quil::bench::Times;

struct Opened
{
    TempDir dir;

    Opened()
    {
        writeLargestLeague(dir.path(), true);
        program().ProgramDir = dir.dirWithSlash();
        InitializeProgramUnits();
        program().LeagueFileName = (dir / kLargestLeagueFileName).string();
        OpenLeagueAtStartup();
    }
};

void openOnce()
{
    static Opened opened;
    benchmark::DoNotOptimize(&opened);
}

// One fresh replay of every roster: every table it reads has a new revision, as after ReplacePlayer.
Times replayAll()
{
    for (std::uint64_t* r : {&transactions().Revision, &salaries().Revision, &draft().Revision}) {
        *r = newRevision();
    }
    const Times start = Times::now();
    RebuildRosters(0, program().LeagueDate);
    return Times::now() - start;
}

// The tables ReplacePlayer writes, put back after each run.
struct ReplacedTables
{
    TransactionTables transactionTables = transactions();
    SalaryTables salaryTables = salaries();
    ManualScoreTables scoreTables = manualScores();
    DraftData draftData = draft();
    ManualPlayerTables manual = manualPlayers();
    TLeagueHeader head = league().LeagueHead;

    void restore() const
    {
        transactions() = transactionTables;
        salaries() = salaryTables;
        manualScores() = scoreTables;
        draft() = draftData;
        manualPlayers() = manual;
        league().LeagueHead = head;
        for (std::uint64_t* r : {&transactions().Revision, &salaries().Revision, &manualScores().Revision,
                                 &draft().Revision, &manualPlayers().Revision}) {
            *r = newRevision();
        }
    }
};

void ratio(benchmark::State& state, const Times& ours, const Times& replay)
{
    state.counters["cpuVersusReplay"] = replay.cpu > 0 ? ours.cpu / replay.cpu : 0;
    state.counters["wallVersusReplay"] = replay.wall > 0 ? ours.wall / replay.wall : 0;
}

// Runs `work` (which times its own part) against one replay each iteration, the tables put back after it.
template <typename Work> void versusReplay(benchmark::State& state, Work work)
{
    ScopedRecordingUi ui;
    openOnce();
    const auto saved = std::make_unique<ReplacedTables>();
    Times ours;
    Times replay;
    for (auto _ : state) {
        replay += replayAll();
        ours += work();
        state.PauseTiming();
        saved->restore();
        state.ResumeTiming();
    }
    ratio(state, ours, replay);
}

void BM_ReplacePlayerVersusReplay(benchmark::State& state)
{
    versusReplay(state, [] {
        const Times start = Times::now();
        ReplacePlayer(kFirstManualPlayer, 0);
        return Times::now() - start;
    });
}
BENCHMARK(BM_ReplacePlayerVersusReplay)->Unit(benchmark::kMillisecond);

void BM_BatchDeleteMatchingVersusReplay(benchmark::State& state)
{
    versusReplay(state, [] {
        PlayerInfoModel model;
        // No match in the largest league: every manual player is compared and none is replaced.
        const Times start = Times::now();
        benchmark::DoNotOptimize(model.batchDelete());
        const Times matching = Times::now() - start;
        model.finish(false);
        return matching;
    });
}
BENCHMARK(BM_BatchDeleteMatchingVersusReplay)->Unit(benchmark::kMillisecond);

void BM_ShowEveryIndexPlayerVersusReplay(benchmark::State& state)
{
    ScopedRecordingUi ui;
    openOnce();
    BuildPlayerIndex(true);
    Times ours;
    Times replay;
    for (auto _ : state) {
        replay += replayAll();
        const Times start = Times::now();
        for (int i = 1; i <= rosterState().PlayerIndexCount; ++i) {
            benchmark::DoNotOptimize(ShowPlayerInfo(rosterState().PlayerIndex[i], program().LeagueDate));
        }
        ours += Times::now() - start;
    }
    state.counters["players"] = rosterState().PlayerIndexCount;
    ratio(state, ours, replay);
    BuildPlayerIndex(false);
}
BENCHMARK(BM_ShowEveryIndexPlayerVersusReplay)->Unit(benchmark::kMillisecond);

void BM_ReviewListVersusReplay(benchmark::State& state)
{
    ScopedRecordingUi ui;
    openOnce();
    Times ours;
    Times replay;
    ReviewPage page;
    for (auto _ : state) {
        // enter() replays every roster itself; its list alone is what is compared.
        page.enter();
        replay += replayAll();
        const Times start = Times::now();
        page.enter();
        ours += Times::now() - start;
    }
    state.counters["rows"] = static_cast<double>(page.rows().size());
    ratio(state, ours, replay);
}
BENCHMARK(BM_ReviewListVersusReplay)->Unit(benchmark::kMillisecond);

} // namespace
