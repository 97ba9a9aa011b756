// SPDX-License-Identifier: MIT
// The largest league: opening it against inflating its archive, the pro data files with and without the
// largest update files, and every reader over inputs of 1, 4 and 16 sixteenths of the largest, so that
// growth shows (4 to 16 should take four times as long).
#include "bench/BenchVersus.h"
#include "bench/InflateArchive.h"
#include "core/UiPort.h"
#include "league/CommissionerNotes.h"
#include "league/DraftHistory.h"
#include "league/FanSeasons.h"
#include "league/FantasyTeams.h"
#include "league/Kitty.h"
#include "league/LeagueData.h"
#include "league/LeagueHeader.h"
#include "league/ManualPlayers.h"
#include "league/OwnerArchiveImport.h"
#include "league/PlayerIndex.h"
#include "league/PlayerTables.h"
#include "league/ProDataFiles.h"
#include "league/ProgramState.h"
#include "league/RosterState.h"
#include "league/Salaries.h"
#include "league/Schedule.h"
#include "league/Transactions.h"
#include "league/WebSettings.h"
#include "owner/LeagueOpen.h"
#include "owner/ProgramLoad.h"
#include "platform/ZipArchive.h"
#include "scoring/ManualScores.h"
#include "scoring/ScoringDefinitions.h"
#include "scoring/StatsStore.h"
#include "tests/support/LargestLeague.h"
#include "tests/support/PlayerFixtures.h"
#include "tests/support/ScoringFixtures.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace {

using namespace quil;
using namespace quil::test;

constexpr int kScales[] = {1, 4, 16};

// The largest league written once: with the largest update files, and a pro data folder without them.
struct Largest
{
    TempDir withUpdates;
    TempDir withoutUpdates;
    std::string league;

    Largest()
    {
        writeLargestLeague(withUpdates.path(), true);
        writeLargestProData(withoutUpdates.path(), false);
        league = (withUpdates / kLargestLeagueFileName).string();
    }
};

Largest& largest()
{
    static Largest l;
    return l;
}

// The program loaded over the largest league's folder, as Quil99 starts on it.
void startOnLargest()
{
    program().ProgramDir = largest().withUpdates.dirWithSlash();
    InitializeProgramUnits();
}

// The program started once over the largest league, for the readers that need only its units initialised.
void startOnce()
{
    static const bool started = (startOnLargest(), true);
    benchmark::DoNotOptimize(started);
}

// The whole open sequence as Quil99 runs it at start-up: the open, player status, the season selected.
void openLargest(const std::string& path)
{
    program().LeagueFileName = path;
    OpenLeagueAtStartup();
}

void BM_OpenLargestLeague(benchmark::State& state)
{
    ScopedRecordingUi ui;
    startOnLargest();
    const std::string path = largest().league;
    const RosterReplayCache& replay = rosterState().Replay;
    const std::uint64_t rosterPasses = replay.rosterPasses;
    const std::uint64_t statusPasses = replay.statusPasses;
    for (auto _ : state) {
        ui->clear();
        openLargest(path);
    }
    state.counters["messages"] = static_cast<double>(ui->messages.size());
    // The roster and status passes an opening replays (one each).
    state.counters["rosterPasses"] =
        benchmark::Counter(static_cast<double>(replay.rosterPasses - rosterPasses), benchmark::Counter::kAvgIterations);
    state.counters["statusPasses"] =
        benchmark::Counter(static_cast<double>(replay.statusPasses - statusPasses), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OpenLargestLeague)->Unit(benchmark::kMillisecond);

// Reading the same archive and the owner report archive beside it from their files and inflating every
// member: the floor of the opening.
void BM_InflateLargestArchive(benchmark::State& state)
{
    const std::string path = largest().league;
    const std::string personal = (largest().withUpdates / kLargestPersonalArchiveName).string();
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench::inflateEveryMember(path) + bench::inflateEveryMember(personal));
    }
}
BENCHMARK(BM_InflateLargestArchive)->Unit(benchmark::kMillisecond);

// Two steps timed in turns, each iteration both, in alternating order; the counter `ratio` is the median
// of the iterations' ratios of `ours` to `baseline` (thread CPU time). Taken pair by pair, it holds where
// the machine's speed drifts between one benchmark and the next by more than the difference measured.
template <typename Ours, typename Baseline> void pairedRatio(benchmark::State& state, Ours&& ours, Baseline&& baseline)
{
    const auto timed = [](auto& step) {
        const bench::Times start = bench::Times::now();
        step();
        return (bench::Times::now() - start).cpu;
    };
    std::vector<double> ratios;
    for (auto _ : state) {
        double our = 0;
        double their = 0;
        if (ratios.size() % 2 == 0) {
            our = timed(ours);
            their = timed(baseline);
        } else {
            their = timed(baseline);
            our = timed(ours);
        }
        ratios.push_back(our / their);
    }
    std::sort(ratios.begin(), ratios.end());
    state.counters["ratio"] = ratios.empty() ? 0.0 : ratios[ratios.size() / 2];
}

// The opening against inflating every member of both archives, paired.
void BM_OpenVersusInflateLargest(benchmark::State& state)
{
    ScopedRecordingUi ui;
    startOnLargest();
    const std::string path = largest().league;
    const std::string personal = (largest().withUpdates / kLargestPersonalArchiveName).string();
    pairedRatio(
        state,
        [&] {
            ui->clear();
            openLargest(path);
        },
        [&] { benchmark::DoNotOptimize(bench::inflateEveryMember(path) + bench::inflateEveryMember(personal)); });
}
BENCHMARK(BM_OpenVersusInflateLargest)->Unit(benchmark::kMillisecond);

// The player index's sort by name on the largest league's players, from number order as its build leaves
// them.
void BM_SortLargestIndexByName(benchmark::State& state)
{
    ScopedRecordingUi ui;
    startOnLargest();
    openLargest(largest().league);
    RosterState& R = rosterState();
    const auto begin = R.PlayerIndex.begin();
    const auto end = begin + R.PlayerIndexCount;
    std::sort(begin, end);
    const std::vector<std::uint16_t> byNumber(begin, end);
    for (auto _ : state) {
        std::copy(byNumber.begin(), byNumber.end(), begin);
        SortPlayerIndex(static_cast<int>(PlayerSort::Name), true, true);
        benchmark::DoNotOptimize(R.PlayerIndex[1]);
    }
    state.counters["players"] = static_cast<double>(byNumber.size());
}
BENCHMARK(BM_SortLargestIndexByName)->Unit(benchmark::kMicrosecond);

// Every pro data file of the largest league, with the largest update files (1) and without update files (0).
void BM_LoadLargestProData(benchmark::State& state)
{
    ScopedRecordingUi ui;
    program().ProgramDir =
        state.range(0) != 0 ? largest().withUpdates.dirWithSlash() : largest().withoutUpdates.dirWithSlash();
    for (auto _ : state) {
        ui->clear();
        LoadPlayerFiles();
    }
    state.counters["transactions"] = players().ProTransactionCount;
    state.counters["messages"] = static_cast<double>(ui->messages.size());
}
BENCHMARK(BM_LoadLargestProData)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The pro data files with the largest update files against without them, paired.
void BM_ProDataWithVersusWithoutUpdates(benchmark::State& state)
{
    ScopedRecordingUi ui;
    const std::string with = largest().withUpdates.dirWithSlash(); // the fixture written before any timing
    const std::string without = largest().withoutUpdates.dirWithSlash();
    const auto load = [&](const std::string& dir) {
        program().ProgramDir = dir;
        ui->clear();
        LoadPlayerFiles();
    };
    pairedRatio(
        state, [&] { load(with); }, [&] { load(without); });
}
BENCHMARK(BM_ProDataWithVersusWithoutUpdates)->Unit(benchmark::kMillisecond);

// --- Readers of league members, over the largest league cut to 1, 4 and 16 sixteenths ---

const ZipReader& scaledArchive(int sixteenths)
{
    static std::map<int, std::unique_ptr<ZipReader>> archives;
    auto& zip = archives[sixteenths];
    if (!zip) {
        zip = std::make_unique<ZipReader>();
        zip->open(largestLeagueArchive(sixteenths));
    }
    return *zip;
}

using MemberRead = void (*)(const ZipReader&, std::string_view);

void loadAllSchedules(const ZipReader& zip, std::string_view member)
{
    LoadSchedule(zip, member, 0);
}

// One member's reader, after the league's header, seasons and teams. Each reader clears its own table first,
// so every run reads the member into the same state.
void BM_ReadMember(benchmark::State& state, const char* member, MemberRead read)
{
    ScopedRecordingUi ui;
    startOnce();
    const ZipReader& zip = scaledArchive(static_cast<int>(state.range(0)));
    NewLeague();
    LoadLeagueHeader(zip, "ZELKDATA.LEG");
    LoadFanSeasons(zip, "ZELKDATA.FAS");
    LoadFantasyTeams(zip, "ZELKDATA.TMS");
    for (auto _ : state) {
        ui->clear();
        read(zip, member);
    }
}

// --- Readers of the pro data files and their update merges ---

struct ProInputs
{
    ProData data = largestProData(true);

    template <typename Spec> static std::vector<Spec> cut(const std::vector<Spec>& all, int sixteenths)
    {
        return {all.begin(), all.begin() + static_cast<std::ptrdiff_t>(all.size() * sixteenths / 16)};
    }
};

ProInputs& proInputs()
{
    static ProInputs inputs;
    return inputs;
}

enum class ProFile { Players, Injury, Transactions, GamesPlayed, Rankings };

Bytes proFileBytes(ProFile file, int sixteenths, bool update)
{
    const ProData& d = proInputs().data;
    switch (file) {
    case ProFile::Players:
        return playersFile(ProInputs::cut(update ? d.playerUpdates : d.players, sixteenths));
    case ProFile::Injury:
        return injuryFile(ProInputs::cut(update ? d.injuryUpdates : d.injuries, sixteenths));
    case ProFile::Transactions:
        return transactionFile(ProInputs::cut(update ? d.transactionUpdates : d.transactions, sixteenths));
    case ProFile::GamesPlayed:
        return gamesPlayedFile(ProInputs::cut(update ? d.gamesPlayedUpdates : d.gamesPlayed, sixteenths));
    case ProFile::Rankings:
        return rankingFile(ProInputs::cut(d.rankings, sixteenths));
    }
    return {};
}

void readProFile(ProFile file, ByteView bytes, bool update)
{
    switch (file) {
    case ProFile::Players:
        ReadPlayersBytes(bytes, update, "PLAYERS.Z99");
        break;
    case ProFile::Injury:
        ReadInjuryBytes(bytes, update, "INJURY.Z99");
        break;
    case ProFile::Transactions:
        ReadTransactionBytes(bytes, update, "TRANSACT.Z99");
        break;
    case ProFile::GamesPlayed:
        ReadGamesPlayedBytes(bytes, update, "GAMEPLAY.Z99");
        break;
    case ProFile::Rankings:
        ReadRankingBytes(bytes, "HUDDLE.Z99");
        break;
    }
}

// A main file of 1, 4 or 16 sixteenths of the largest.
void BM_ReadProFile(benchmark::State& state, ProFile file)
{
    ScopedRecordingUi ui;
    const Bytes bytes = proFileBytes(file, static_cast<int>(state.range(0)), false);
    for (auto _ : state) {
        ui->clear();
        readProFile(file, bytes, false);
    }
}

// An update file of 1, 4 or 16 sixteenths of the largest, merged into the full main file's table.
void BM_MergeProUpdate(benchmark::State& state, ProFile file)
{
    ScopedRecordingUi ui;
    const Bytes main = proFileBytes(file, 16, false);
    const Bytes update = proFileBytes(file, static_cast<int>(state.range(0)), true);
    for (auto _ : state) {
        state.PauseTiming();
        readProFile(file, main, false);
        ui->clear();
        state.ResumeTiming();
        readProFile(file, update, true);
    }
}

// Deriving the pro transactions from the player database and sorting the table by date.
void BM_DeriveProTransactions(benchmark::State& state)
{
    ScopedRecordingUi ui;
    const int sixteenths = static_cast<int>(state.range(0));
    players().reset(); // only this input's players, whatever ran before
    readProFile(ProFile::Players, proFileBytes(ProFile::Players, sixteenths, false), false);
    const Bytes transactions = proFileBytes(ProFile::Transactions, sixteenths, false);
    for (auto _ : state) {
        state.PauseTiming();
        readProFile(ProFile::Transactions, transactions, false);
        state.ResumeTiming();
        DeriveProTransactions();
    }
}
BENCHMARK(BM_DeriveProTransactions)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

// --- The season statistics files, 1, 4 and 16 weeks ---

void BM_ReadSeasonStats(benchmark::State& state)
{
    ScopedRecordingUi ui;
    TempDir dir;
    const int weeks = static_cast<int>(state.range(0));
    writeSeasonStatsFiles(dir.path(), kLargestSeason, sampleIndStats(weeks), sampleTeamStats(weeks));
    startOnce();
    program().ProgramDir = dir.dirWithSlash();
    for (auto _ : state) {
        ReloadSeasonStats(kLargestSeason);
    }
}
BENCHMARK(BM_ReadSeasonStats)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

// --- ZIP directories: 1250, 5000 and 20000 entries; the weekly archive refused over its entry cap ---

Bytes archiveOfEntries(std::size_t count)
{
    ZipWriter writer;
    for (std::size_t i = 0; i < count; ++i) {
        writer.add("ENTRY" + std::to_string(i) + ".Z99", {}, false);
    }
    return writer.finish();
}

void BM_ReadZipDirectory(benchmark::State& state)
{
    const Bytes archive = archiveOfEntries(static_cast<std::size_t>(state.range(0)) * 1250);
    for (auto _ : state) {
        ZipReader zip;
        zip.open(archive);
        benchmark::DoNotOptimize(zip.names().size());
    }
}
BENCHMARK(BM_ReadZipDirectory)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

// A weekly owner archive of 20000 entries, twice the cap: refused.
void BM_RefuseOwnerArchiveOverEntryCap(benchmark::State& state)
{
    const Bytes archive = archiveOfEntries(2 * kOwnerArchiveMaxEntries);
    for (auto _ : state) {
        ZipReader zip;
        try {
            openOwnerArchive(zip, archive);
        } catch (const std::exception&) {
            benchmark::DoNotOptimize(zip.isOpen());
        }
    }
}
BENCHMARK(BM_RefuseOwnerArchiveOverEntryCap)->Unit(benchmark::kMicrosecond);

struct MemberCase
{
    const char* name;
    MemberRead read;
};

// clang-format off
constexpr MemberCase kMemberCases[] = {
    {"ZELKDATA.TMS", LoadFantasyTeams},   {"ZELKDATA.TMH", LoadTeamHistory},
    {"ZELKDATA.SCH", loadAllSchedules},   {"ZELKDATA.DRA", LoadDraftHistory},
    {"ZELKDATA.CNT", LoadCommissionerNotes}, {"ZELKDATA.WEB", LoadWebSettings},
    {"ZELKDATA.TRA", LoadTransactions},   {"ZELKDATA.KIT", LoadKitty},
    {"ZELKDATA.SAL", LoadSalaries},       {"ZELKDATA.PSL", LoadPredefinedSalaries},
    {"ZELKDATA.PLM", LoadManualPlayers},  {"ZELKDATA.PLC", LoadChangedPlayers},
    {"ZELKDATA.MSC", ReadManualScoresFile},
};
// clang-format on

constexpr std::pair<const char*, ProFile> kProFiles[] = {
    {"PLAYERS", ProFile::Players},      {"INJURY", ProFile::Injury},   {"TRANSACT", ProFile::Transactions},
    {"GAMEPLAY", ProFile::GamesPlayed}, {"HUDDLE", ProFile::Rankings},
};

const bool kRegistered = [] {
    for (const MemberCase& c : kMemberCases) {
        auto* b = benchmark::RegisterBenchmark((std::string("BM_ReadMember/") + c.name).c_str(), BM_ReadMember, c.name,
                                               c.read);
        for (int s : kScales) {
            b->Arg(s);
        }
        b->Unit(benchmark::kMicrosecond);
    }
    for (const auto& [name, file] : kProFiles) {
        auto* read =
            benchmark::RegisterBenchmark((std::string("BM_ReadProFile/") + name).c_str(), BM_ReadProFile, file);
        for (int s : kScales) {
            read->Arg(s);
        }
        read->Unit(benchmark::kMicrosecond);
        if (file == ProFile::Players || file == ProFile::Rankings) {
            continue; // PLAYERS! overwrites records by number (the main reader); HUDDLE has no update file
        }
        auto* merge =
            benchmark::RegisterBenchmark((std::string("BM_MergeProUpdate/") + name).c_str(), BM_MergeProUpdate, file);
        for (int s : kScales) {
            merge->Arg(s);
        }
        merge->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

} // namespace
