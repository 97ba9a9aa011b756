// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes as one history member that the roster replay reads (draft history, transactions,
// trade rows, starter changes, salaries, manual and changed players) to its reader, then replays the
// rosters, the player status and the player index over whatever was read, at several dates.
// Input: one selector byte (which member, and in its upper part which dates), then the member's bytes.
// Seeds: fuzz/corpus/roster_replay.
#include "fuzz/HistoryMemberFuzz.h"

#include "core/Error.h"
#include "core/UiPort.h"
#include "league/Calendar.h"
#include "league/DraftHistory.h"
#include "league/LeagueData.h"
#include "league/ManualPlayers.h"
#include "league/PlayerIndex.h"
#include "league/PlayerTables.h"
#include "league/Positions.h"
#include "league/ProgramState.h"
#include "league/Rosters.h"
#include "league/Salaries.h"
#include "league/Transactions.h"
#include "owner/LoadOrder.h"
#include "platform/ZipArchive.h"

#include <cstddef>
#include <cstdint>
#include <iterator>

using namespace quil;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) {
        return 0;
    }
    ScopedRecordingUi ui;
    fuzz::resetFuzzLeague();
    league().CurrentFanSeason.setI32(TFanSeason::kRosterStartDate, dayNumber(1999, 9, 1));
    league().CurrentFanSeason.setI32(TFanSeason::kDraftDate, dayNumber(1999, 9, 4));

    static const fuzz::MemberReader kReaders[] = {
        {"ZELKDATA.DRA", "ZELKDATA.DRA", LoadDraftHistory},   {"ZELKDATA.TRA", "ZELKDATA.TRA", LoadTransactions},
        {"ZELKDATA.TRD", "ZELKDATA.TRA", LoadTransactions},   {"ZELKDATA.STA", "ZELKDATA.TRA", LoadTransactions},
        {"ZELKDATA.SAL", "ZELKDATA.SAL", LoadSalaries},       {"ZELKDATA.PLM", "ZELKDATA.PLM", LoadManualPlayers},
        {"ZELKDATA.PLC", "ZELKDATA.PLC", LoadChangedPlayers},
    };
    try {
        fuzz::readFuzzMember(kReaders, data, size);
    } catch (const RangeError&) {
        return 0; // a load-ending member: the program shows it and goes on
    }
    // Two of the dates (before the roster start, before the draft, in the season, seasons later, seasons
    // before), in the order the selector byte's upper part chooses: every pair is reachable, and an input
    // costs two replays instead of five.
    const DayNumber dates[] = {dayNumber(1999, 8, 31), dayNumber(1999, 9, 3), dayNumber(1999, 10, 6),
                               dayNumber(2001, 6, 1), dayNumber(1989, 1, 1)};
    const int choice = data[0] / static_cast<int>(std::size(kReaders));
    const int firstDate = choice % 5;
    const int secondDate = (firstDate + 1 + choice / 5 % 4) % 5;
    for (const DayNumber asOf : {dates[firstDate], dates[secondDate]}) {
        RebuildRosters(0, asOf);
        RebuildRosters(1, asOf);
        UpdatePlayerStatus(asOf, kStatusByDate);
        RebuildRostersAndStatus(asOf);
    }
    BuildPlayerIndex(false);
    BuildPositionIndex();
    for (int kind = 1; kind <= 8; ++kind) {
        SortPlayerIndex(kind, kind % 2 == 0, true);
    }
    FlagPlayersAtOwnerLimit(1, 1);
    for (int p = 400; p <= 6000; p += 7) {
        (void)FindRosterOfPlayer(p, 1, 1);
        (void)PlayerOwnerCount(p, 1);
    }
    UnassignExcludedPlayers(ExcludedPlayerSwitches{false, false, false, false, false, false, false, false});
    BuildPlayerIndex(true);
    return 0;
}
