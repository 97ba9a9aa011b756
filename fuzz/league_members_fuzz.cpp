// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes as one league member to the header, season, team, history, schedule, draft, notes,
// web and batch report readers, then runs the season switch and the team and draft computations over whatever was read.
// Input: one selector byte (which member), then the member's bytes. Seeds: fuzz/corpus/league_members,
// written by leagueMemberSeeds() of the test fixtures (tests/league/FuzzSeedsTest.cpp keeps them current).
#include "core/Error.h"
#include "core/UiPort.h"
#include "league/Calendar.h"
#include "league/CommissionerNotes.h"
#include "league/DraftHistory.h"
#include "league/FanSeasons.h"
#include "league/FantasyTeams.h"
#include "league/LeagueData.h"
#include "league/LeagueHeader.h"
#include "league/ProgramState.h"
#include "league/Schedule.h"
#include "league/TeamNames.h"
#include "league/WebSettings.h"
#include "owner/LeagueOpen.h"
#include "owner/LoadOrder.h"
#include "owner/SeasonSwitch.h"
#include "platform/ZipArchive.h"
#include "reports/BatchReports.h"

#include <cstddef>
#include <cstdint>
#include <iterator>

using namespace quil;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) {
        return 0;
    }
    static const bool calendarBuilt = [] {
        BuildCalendar();
        return true;
    }();
    (void)calendarBuilt;
    ScopedRecordingUi ui;
    program() = ProgramState{};
    InitializeLeagueUnit();
    NewLeague();
    // The selector indexes this list, not the program's load order, so the seeds keep their meaning.
    static const ReadStep kReaders[] = {
        {"ZELKDATA.LEG", LoadLeagueHeader},
        {"ZELKDATA.FAS", LoadFanSeasons},
        {"ZELKDATA.TMS", LoadFantasyTeams},
        {"ZELKDATA.TMH", LoadTeamHistory},
        {"ZELKDATA.SCH", [](const ZipReader& z, std::string_view m) { LoadSchedule(z, m, 0); }},
        {"ZELKDATA.DRA", LoadDraftHistory},
        {"ZELKDATA.DPT", LoadDraftTimes},
        {"ZELKDATA.CNT", LoadCommissionerNotes},
        {"ZELKDATA.WEB", LoadWebSettings},
        {"ZELKDATA.BRP", ReadBatchReports},
    };
    const ReadStep& step = kReaders[data[0] % std::size(kReaders)];

    ZipWriter writer;
    Bytes member(size - 1);
    for (std::size_t i = 1; i < size; ++i) {
        member[i - 1] = std::byte{data[i]};
    }
    writer.add(step.member, member, false);
    ZipReader zip;
    zip.open(writer.finish());

    try {
        step.read(zip, step.member);
        const int season = program().CurrentSeason;
        SelectSeason(season);
        CalcTeamNameWidths();
        for (int t = 0; t <= 65; ++t) {
            (void)FormatTeamName(t, t % 8, true);
        }
        BuildTeamOrder(data[0] % 3);
        BuildDraftBoard(1);
        StoreSeason(season);
    } catch (const RangeError&) {
        // Load-ending or refused: the program shows it and goes on.
    }
    return 0;
}
