// SPDX-License-Identifier: MIT
// The league header, season, team, schedule and draft tables at capacity.
#include "core/UiPort.h"
#include "league/DraftHistory.h"
#include "league/LeagueData.h"
#include "league/ProgramState.h"
#include "league/Schedule.h"
#include "league/TeamNames.h"
#include "owner/LeagueOpen.h"
#include "owner/LoadOrder.h"
#include "owner/SeasonSwitch.h"
#include "platform/ZipArchive.h"
#include "tests/support/LeagueFixtures.h"
#include "tests/support/MemberBuilder.h"

#include <benchmark/benchmark.h>

namespace {

using namespace quil;
using namespace quil::test;

// A league with every table of these members full: 64 teams, 11 seasons, 800 team history records,
// 5000 schedule records and 7000 draft records.
Bytes fullLeague()
{
    std::vector<TeamDesc> teams;
    for (int i = 1; i <= 64; ++i) {
        // The last two arguments split the 64 teams into four blocks of 16: team 1 gets 1 and 1,
        // team 17 gets 1 and 2, team 33 gets 2 and 1.
        TeamDesc t = makeTeam(i, "Team Name Number " + std::to_string(i), 0, (i - 1) / 32 + 1, (i - 1) / 16 % 2 + 1);
        t.owner1.name = "Owner Of Team " + std::to_string(i);
        teams.push_back(t);
    }
    std::vector<FanSeasonDesc> seasons;
    for (int s = 1990; s <= 2000; ++s) {
        FanSeasonDesc f;
        f.season = s;
        f.teams = 64;
        seasons.push_back(f);
    }
    std::vector<TeamHistoryDesc> history;
    for (int s = 1990; s <= 2000 && history.size() + 64 <= 800; ++s) {
        for (const auto& h : historyOf(s, teams)) {
            history.push_back(h);
        }
    }
    // With one record per team, eleven seasons give 704 records. The other 96 come from 1989: its
    // 64 records once, then its first 32 again.
    while (history.size() < 800) {
        history.push_back(historyOf(1989, teams)[history.size() % 64]);
    }
    std::vector<ScheduleDesc> games;
    for (int i = 0; i < 5000; ++i) {
        // Games come in blocks of 32, and 21 blocks make a season of 672 games. Game 4999 is in
        // block 156, so it falls in 1997.
        const int season = 1990 + i / 32 / 21 % 11;
        // The two teams are 7 apart modulo 64, so no team meets itself: game 0 pairs 1 with 8,
        // game 57 pairs 58 with 1.
        games.push_back({season, i / 32 % 21 + 1, i % 32 + 1, i % 64 + 1, (i + 7) % 64 + 1, 50, 60});
    }
    std::vector<DraftDesc> picks;
    for (int i = 0; i < 7000; ++i) {
        // At 640 picks a season the table reaches 2000, which gets the last 600.
        picks.push_back({1990 + i / 640 % 11, 1, i / 64 % 64 + 1, i % 64 + 1, i % 64 + 1, 1000 + i, 1.5, 2});
    }
    LeagueHeaderDesc h;
    // These counts repeat the sizes of the vectors above, so a changed loop bound needs its count
    // changed too.
    h.teamHistoryCount = 800;
    h.scheduleCount = 5000;
    h.draftCount = 7000;
    WebDesc web;
    web.pageCount = 50;
    web.pages.assign(50, WebPageDesc{1, 1, 0, "Standings", "Scores and Standings"});
    LeagueArchiveBuilder archive;
    archive.member("ZELKDATA.LEG", leagueHeaderMember(h));
    archive.member("ZELKDATA.FAS", fanSeasonsMember(seasons));
    archive.member("ZELKDATA.TMS", teamsMember(teams));
    archive.member("ZELKDATA.TMH", teamHistoryMember(history));
    archive.member("ZELKDATA.SCH", scheduleMember(games));
    archive.member("ZELKDATA.DRA", draftMember(picks));
    archive.member("ZELKDATA.WEB", webMember(web));
    return archive.bytes();
}

// Calls NewLeague, then runs the read steps in list order into the global league state, passing
// over steps that have no reader.
void loadInto(const ZipReader& zip)
{
    NewLeague();
    for (const ReadStep& step : leagueReadSteps()) {
        if (step.read != nullptr) {
            step.read(zip, step.member);
        }
    }
}

void BM_ReadMembersAtCapacity(benchmark::State& state)
{
    ScopedRecordingUi ui;
    ZipReader zip;
    // The archive is built and opened once, untimed; a pass covers NewLeague and the reads.
    zip.open(fullLeague());
    for (auto _ : state) {
        loadInto(zip);
        benchmark::DoNotOptimize(league().TeamHistory[799]);
    }
}
BENCHMARK(BM_ReadMembersAtCapacity)->Unit(benchmark::kMillisecond);

void BM_StoreAndSelectSeason(benchmark::State& state)
{
    ScopedRecordingUi ui;
    ZipReader zip;
    zip.open(fullLeague());
    loadInto(zip);
    program().CurrentSeason = 1999;
    // Selected once before timing, so the first timed store finds 1999 selected, as later ones do.
    SelectSeason(1999);
    for (auto _ : state) {
        StoreSeason(1999);
        SelectSeason(1999);
    }
}
BENCHMARK(BM_StoreAndSelectSeason)->Unit(benchmark::kMicrosecond);

void BM_BuildDraftBoard(benchmark::State& state)
{
    ScopedRecordingUi ui;
    ZipReader zip;
    zip.open(fullLeague());
    loadInto(zip);
    // fullLeague gives 1995 a full 640 picks, indexes 3200 to 3839.
    program().CurrentSeason = 1995;
    for (auto _ : state) {
        BuildDraftBoard(1);
        benchmark::DoNotOptimize(draft().DraftBoard[1].count);
    }
}
BENCHMARK(BM_BuildDraftBoard)->Unit(benchmark::kMicrosecond);

void BM_FormatTeamName100k(benchmark::State& state)
{
    ScopedRecordingUi ui;
    ZipReader zip;
    zip.open(fullLeague());
    loadInto(zip);
    CalcTeamNameWidths();
    for (auto _ : state) {
        for (int i = 0; i < 100000; ++i) {
            // As 64 and 7 share no factor, 448 different argument pairs come up before one
            // repeats.
            benchmark::DoNotOptimize(FormatTeamName(i % 64 + 1, i % 7, true));
        }
    }
}
BENCHMARK(BM_FormatTeamName100k)->Unit(benchmark::kMillisecond);

} // namespace
