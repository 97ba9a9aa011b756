// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes as one league member to the header, season, team, history, schedule, draft, notes,
// web and batch report readers, then runs the season switch and the team and draft computations over whatever
// was read. Each input puts back only the tables it could change.
// Input: one selector byte (which member), then the member's bytes. Seeds: fuzz/corpus/league_members,
// written by leagueMemberSeeds() of the test fixtures (tests/league/FuzzSeedsTest.cpp keeps them current).
#include "core/Error.h"
#include "core/Revision.h"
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

namespace {

// A member, its reader, and the reset of what the reader fills.
struct MemberReader
{
    std::string_view member;
    ReadFn read;
    ResetFn reset;
};

// The tables the season switch below writes whatever member was read (the selected season's settings
// aside): the header and teams it selects from, the team history it stores.
constexpr ResetFn kSeasonSwitchTables[] = {SetLeagueHeaderDefaults, SetTeamDefaults, ClearTeamHistory};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) {
        return 0;
    }
    // Every table in its state before a league is read, once; each input then puts back only what it can
    // change, so that it costs the work of its own member.
    static const bool leagueReady = [] {
        BuildCalendar();
        InitializeLeagueUnit();
        NewLeague();
        return true;
    }();
    (void)leagueReady;
    // The selector indexes this list, not the program's load order, so the seeds keep their meaning.
    static const MemberReader kReaders[] = {
        {"ZELKDATA.LEG", LoadLeagueHeader, SetLeagueHeaderDefaults},
        {"ZELKDATA.FAS", LoadFanSeasons, SetFanSeasonDefaults},
        {"ZELKDATA.TMS", LoadFantasyTeams, SetTeamDefaults},
        {"ZELKDATA.TMH", LoadTeamHistory, ClearTeamHistory},
        {"ZELKDATA.SCH", [](const ZipReader& z, std::string_view m) { LoadSchedule(z, m, 0); }, ClearSchedule},
        {"ZELKDATA.DRA", LoadDraftHistory, SetDraftDefaults},
        {"ZELKDATA.DPT", LoadDraftTimes, SetDraftDefaults},
        {"ZELKDATA.CNT", LoadCommissionerNotes, ClearCommissionerNotes},
        {"ZELKDATA.WEB", LoadWebSettings, SetWebDefaults},
        {"ZELKDATA.BRP", ReadBatchReports, ClearBatchReports},
    };
    const MemberReader& step = kReaders[data[0] % std::size(kReaders)];
    ScopedRecordingUi ui;
    program() = ProgramState{};
    InitializeLeagueUnit();

    ZipWriter writer;
    Bytes member(size - 1);
    for (std::size_t i = 1; i < size; ++i) {
        member[i - 1] = std::byte{data[i]};
    }
    writer.add(step.member, member, false);
    ZipReader zip;
    zip.open(writer.finish());

    int season = program().CurrentSeason;
    try {
        step.read(zip, step.member);
        season = program().CurrentSeason;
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
    step.reset();
    for (const auto reset : kSeasonSwitchTables) {
        reset();
    }
    // The season switch stores the selected season's settings and schedule (empty unless read).
    LeagueData& L = league();
    if (season >= kFirstFanSeason && season <= kLastFanSeason) {
        L.FanSeasons[season] = fanSeasonDefaults(season);
    }
    L.CurrentFanSeason = L.FanSeasons[ProgramState{}.CurrentSeason];
    L.Revision = newRevision();
    return 0;
}
