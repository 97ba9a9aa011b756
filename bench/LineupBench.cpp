// SPDX-License-Identifier: MIT
// The line-up window's costly paths on the largest league: the lists, the commands end to end without
// painting, opening, OK and Cancel, composing a long message and reading hostile SMTP replies.
#include "bench/CapacityLeague.h"
#include "core/Revision.h"
#include "league/LeagueData.h"
#include "league/PlayerTables.h"
#include "league/ProgramState.h"
#include "league/Rosters.h"
#include "league/Transactions.h"
#include "owner/LineupMessage.h"
#include "owner/LineupModel.h"
#include "owner/LineupSession.h"
#include "owner/SmtpDialogue.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace quil;
using quil::bench::buildCapacityLeague;

// Room for the commands: the starter table a thousand changes short of full, put back after each run.
constexpr int kStarterBase = kStarterCapacity - 1000;

// Puts the global league and program state in place for one command benchmark and holds the model
// that runs on it. The state is shared by the process, so a new setup replaces what the last one
// left.
struct LineupSetup
{
    LineupSetup()
    {
        buildCapacityLeague();
        program().CurrentWeek = 12;
        program().CurrentTeam = 1;
        putBack();
        // The model member is constructed before this constructor's body runs, when the league is
        // not yet built. That is why create() is a separate call and comes last, after the week,
        // team and starter count are set.
        model.create();
    }
    // Cuts the starter table back by its count alone; the records beyond kStarterBase stay where
    // they are. Both revisions are renewed, since the count by itself would not tell a holder of
    // the old revision that the table changed.
    static void putBack()
    {
        league().LeagueHead.setCount(TLeagueHeader::kStarterCount, kStarterBase);
        league().Revision = newRevision();
        transactions().Revision = newRevision();
    }
    LineupModel model{1};
};

void BM_MakeStarterLists(benchmark::State& state)
{
    buildCapacityLeague();
    TRosterRec roster;
    roster.count = kRosterSlots;
    for (int k = 0; k < kRosterSlots; ++k) {
        roster.slots[static_cast<std::size_t>(k)].player = static_cast<std::uint16_t>(1000 + k * 3);
        // Every third slot, from slot 2, gets a status of 2 or more, at most 71; the others
        // alternate by parity between 0 and 1. Slots 0 to 5 get 0, 1, 4, 1, 0, 7.
        roster.slots[static_cast<std::size_t>(k)].status = static_cast<std::uint8_t>(k % 3 == 2 ? 2 + k % 70 : k % 2);
    }
    for (auto _ : state) {
        // Each pass starts from the same roster, whatever the call does to its argument. The copy
        // is part of the measured time.
        TRosterRec copy = roster;
        benchmark::DoNotOptimize(Make_StarterLists(copy, players().PlayerData, league().CurrentFanSeason).invalid);
    }
}
BENCHMARK(BM_MakeStarterLists)->Unit(benchmark::kMicrosecond);

// One command: the change appended, a fresh replay pass (the table changed) and the lists.
void runCommand(benchmark::State& state, LineupCommand command)
{
    LineupSetup setup;
    for (auto _ : state) {
        benchmark::DoNotOptimize(setup.model.run(command, 0));
        state.PauseTiming();
        // Untimed, the table gets its 1000 free places back, so the passes do not fill it up.
        // teamChange() follows the restoring, so that the model works from the restored table and
        // not from the command's result.
        LineupSetup::putBack();
        setup.model.teamChange();
        state.ResumeTiming();
    }
}

void BM_LineupStart(benchmark::State& state)
{
    runCommand(state, LineupCommand::Start);
}
BENCHMARK(BM_LineupStart)->Unit(benchmark::kMillisecond);

void BM_LineupStartAll(benchmark::State& state)
{
    runCommand(state, LineupCommand::StartAll);
}
BENCHMARK(BM_LineupStartAll)->Unit(benchmark::kMillisecond);

void BM_LineupBenchAll(benchmark::State& state)
{
    runCommand(state, LineupCommand::BenchAll);
}
BENCHMARK(BM_LineupBenchAll)->Unit(benchmark::kMillisecond);

void BM_LineupCopy(benchmark::State& state)
{
    runCommand(state, LineupCommand::Copy);
}
BENCHMARK(BM_LineupCopy)->Unit(benchmark::kMillisecond);

// Opening without the widgets: the team list and first team, the player status and index, the snapshot.
void BM_LineupOpen(benchmark::State& state)
{
    buildCapacityLeague();
    program().CurrentWeek = 12;
    for (auto _ : state) {
        prepareLineupSession();
        // The model and the snapshot are local to the pass, so their destruction is timed along
        // with their creation.
        LineupModel model(1);
        model.create();
        refreshLineupPlayers();
        auto snapshot = std::make_unique<TransactionSnapshot>(takeTransactionSnapshot());
        benchmark::DoNotOptimize(snapshot->starterCount);
    }
}
BENCHMARK(BM_LineupOpen)->Unit(benchmark::kMillisecond);

void BM_LineupOk(benchmark::State& state)
{
    buildCapacityLeague();
    const auto before = std::make_unique<TransactionSnapshot>(takeTransactionSnapshot());
    for (auto _ : state) {
        acceptLineupSession();
        state.PauseTiming();
        // Accepting may change the transactions, so the snapshot taken before the loop is put back
        // untimed and each pass accepts the same state.
        restoreTransactionSnapshot(*before);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LineupOk)->Unit(benchmark::kMillisecond);

void BM_LineupCancel(benchmark::State& state)
{
    buildCapacityLeague();
    const auto before = std::make_unique<TransactionSnapshot>(takeTransactionSnapshot());
    for (auto _ : state) {
        // Needs no untimed restoring: each pass hands over the same snapshot, and nothing edits
        // the league in between.
        cancelLineupSession(*before);
        benchmark::DoNotOptimize(starterCount());
    }
}
BENCHMARK(BM_LineupCancel)->Unit(benchmark::kMicrosecond);

void BM_ComposeLongMessage(benchmark::State& state)
{
    std::string body;
    for (int i = 0; i < 10000; ++i) {
        // Two accented letters in each of the 10000 lines keep the body from being plain ASCII.
        body += "PlayerID:" + std::to_string(1000 + i) + " (Caf\u00e9,Jos\u00e9 " + std::to_string(i) + ")\n";
    }
    const LineupMail mail{"owner@example.net", "commish@example.org", "Wk#5 Lineup for Bears", body};
    for (auto _ : state) {
        benchmark::DoNotOptimize(composeLineupMessage(mail, 1709993100).size());
    }
}
BENCHMARK(BM_ComposeLongMessage)->Unit(benchmark::kMillisecond);

// 1 MiB of replies at the parser's caps (100-line replies of long lines), read in 4 KiB pieces.
void BM_ReplyParserHostile(benchmark::State& state)
{
    std::string reply;
    // A hyphen after the code says that more lines follow, a space marks the last one. So 99 lines
    // of 206 bytes and a closing line of 9 make one reply of 20403 bytes.
    for (int i = 0; i < 99; ++i) {
        reply += "250-" + std::string(200, 'x') + "\r\n";
    }
    reply += "250 end\r\n";
    std::string bytes;
    // Whole replies are added until 1 MiB is reached, which takes 52 of them, or 1060956 bytes.
    while (bytes.size() < (1u << 20)) {
        bytes += reply;
    }
    for (auto _ : state) {
        SmtpReplyParser parser;
        SmtpReply r;
        int replies = 0;
        for (std::size_t at = 0; at < bytes.size(); at += 4096) {
            parser.feed(std::string_view(bytes).substr(at, 4096));
            // A reply spans about five pieces, so many feeds complete none. The inner loop takes
            // out whatever is complete before the next piece goes in.
            while (parser.next(r) == SmtpReplyParser::Result::Reply) {
                ++replies;
            }
        }
        benchmark::DoNotOptimize(replies);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_ReplyParserHostile)->Unit(benchmark::kMillisecond);

} // namespace
