// SPDX-License-Identifier: MIT
// The Next Week command's replays on the largest league: the rosters of every team and player status as
// of the new week, as the command ran them before (two passes over the history, the roster pass checked
// against a fingerprint of the history taken before and after it) and now (one pass for both).
#include "bench/CapacityLeague.h"
#include "league/Calendar.h"
#include "league/DraftHistory.h"
#include "league/LeagueData.h"
#include "league/PlayerTables.h"
#include "league/ProgramState.h"
#include "league/Rosters.h"
#include "league/Salaries.h"
#include "league/Transactions.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <type_traits>

namespace {

using namespace quil;

// The fingerprint the roster pass took of everything it reads, before revisions replaced it: the date,
// the current season, the two seasons' settings and every history table with its count.
struct Fingerprint
{
    std::array<std::uint64_t, 4> lanes{1469598103934665603ULL, 0x9e3779b97f4a7c15ULL, 0xc2b2ae3d27d4eb4fULL,
                                       0x165667b19e3779f9ULL};

    static std::uint64_t mix(std::uint64_t h, std::uint64_t v)
    {
        h = (h ^ v) * 0xff51afd7ed558ccdULL;
        return h ^ (h >> 32);
    }
    void word(std::uint64_t v)
    {
        lanes[0] = mix(lanes[0], v);
    }
    void bytes(const std::byte* data, std::size_t size)
    {
        std::size_t i = 0;
        for (; i + 32 <= size; i += 32) {
            for (std::size_t k = 0; k < 4; ++k) {
                std::uint64_t v = 0;
                std::memcpy(&v, data + i + 8 * k, 8);
                lanes[k] = mix(lanes[k], v);
            }
        }
        for (; i < size; i += 8) {
            std::uint64_t v = 0;
            std::memcpy(&v, data + i, std::min<std::size_t>(8, size - i));
            lanes[0] = mix(lanes[0], v);
        }
        word(size);
    }
    template <typename Table> void records(const Table& table, int count)
    {
        using Rec = std::remove_cvref_t<decltype(table[1])>;
        word(static_cast<std::uint64_t>(count));
        if (count > 0) {
            bytes(table[1].raw.data(), static_cast<std::size_t>(count) * sizeof(Rec));
        }
    }
    std::uint64_t value() const
    {
        return mix(mix(mix(lanes[0], lanes[1]), lanes[2]), lanes[3]);
    }
};

std::uint64_t historyFingerprint(DayNumber asOf)
{
    Fingerprint f;
    f.word(static_cast<std::uint64_t>(static_cast<std::uint32_t>(asOf)));
    f.word(static_cast<std::uint64_t>(program().CurrentSeason));
    const int season = DateToSeasonWeek(asOf).season;
    for (int s = season - 1; s <= season; ++s) {
        const TFanSeason& fs = s == program().CurrentSeason ? league().CurrentFanSeason : league().FanSeasons[s];
        const ByteView settings = fs.bytes();
        f.bytes(settings.data(), settings.size());
    }
    const TransactionTables& T = transactions();
    f.records(T.Transactions, transactionCount());
    f.records(T.Trades, tradeCount());
    f.records(T.Starters, starterCount());
    f.records(salaries().Salaries, salaryCount());
    const DraftData& D = draft();
    f.word(static_cast<std::uint64_t>(D.historyCount()));
    for (int i = 1; i <= D.historyCount(); ++i) {
        const TDraftRec& r = D.DraftHistory[i];
        std::uint64_t salaryBits = 0;
        std::memcpy(&salaryBits, &r.salary, 8);
        f.word(static_cast<std::uint64_t>(r.season) | static_cast<std::uint64_t>(r.round) << 16 |
               static_cast<std::uint64_t>(r.pick) << 24 | static_cast<std::uint64_t>(r.team) << 32 |
               static_cast<std::uint64_t>(r.player) << 48);
        f.word(salaryBits ^ r.contract);
    }
    return f.value();
}

// Weeks 11 and 12 in turn: every step is a new date, as Next Week and Previous Week give.
DayNumber nextWeekDate(int& k)
{
    k ^= 1;
    return calendar().SeasonWeekDates[1999][11 + k];
}

void BM_NextWeekReplays(benchmark::State& state)
{
    quil::bench::buildCapacityLeague();
    const bool before = state.range(0) == 0;
    state.SetLabel(before ? "before: two passes, fingerprinted" : "now: one pass");
    int k = 0;
    for (auto _ : state) {
        const DayNumber date = nextWeekDate(k);
        if (before) {
            benchmark::DoNotOptimize(historyFingerprint(date));
            RebuildRosters(0, date);
            benchmark::DoNotOptimize(historyFingerprint(date));
            UpdatePlayerStatus(date, kStatusByDate);
        } else {
            RebuildRostersAndStatus(date);
        }
        benchmark::DoNotOptimize(rosterState().Rosters[1].count);
        benchmark::DoNotOptimize(players().PlayerFantasy[1000].proTeam);
    }
}
BENCHMARK(BM_NextWeekReplays)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
