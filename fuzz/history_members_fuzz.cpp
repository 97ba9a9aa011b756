// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes as one history member (transactions, trade rows, starter changes, kitty, salaries,
// predefined salaries, manual and changed players, manual scores) to its reader, then runs the operations
// over whatever was read: sorting, purging, deleting, balances, caps, the manual-player copy.
// Input: one selector byte (which member), then the member's bytes. Seeds: fuzz/corpus/history_members,
// written by historyMemberSeeds() of the test fixtures (tests/league/FuzzSeedsTest.cpp).
#include "fuzz/HistoryMemberFuzz.h"

#include "core/Error.h"
#include "core/UiPort.h"
#include "league/Calendar.h"
#include "league/Kitty.h"
#include "league/LeagueData.h"
#include "league/ManualPlayers.h"
#include "league/ProgramState.h"
#include "league/Salaries.h"
#include "league/Transactions.h"
#include "owner/LoadOrder.h"
#include "platform/ZipArchive.h"
#include "scoring/ManualScores.h"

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
    ClearManualScores();

    static const fuzz::MemberReader kReaders[] = {
        {"ZELKDATA.TRA", "ZELKDATA.TRA", LoadTransactions},
        {"ZELKDATA.TRD", "ZELKDATA.TRA", LoadTransactions},
        {"ZELKDATA.STA", "ZELKDATA.TRA", LoadTransactions},
        {"ZELKDATA.KIT", "ZELKDATA.KIT", LoadKitty},
        {"ZELKDATA.SAL", "ZELKDATA.SAL", LoadSalaries},
        {"ZELKDATA.PSL", "ZELKDATA.PSL", LoadPredefinedSalaries},
        {"ZELKDATA.PLM", "ZELKDATA.PLM", LoadManualPlayers},
        {"ZELKDATA.PLC", "ZELKDATA.PLC", LoadChangedPlayers},
        {"ZELKDATA.MSC", "ZELKDATA.MSC", ReadManualScoresFile},
    };
    try {
        fuzz::readFuzzMember(kReaders, data, size);
        SortTransactionsByDate();
        PurgeOldStarters();
        CalcKittyBalances(0);
        CalcSalaryTotals(0, 0);
        CalcSalaryTotals(0, 1);
        CopyManualPlayers(nullptr);
        for (int i = 1; i <= tradeCount(); ++i) {
            (void)DraftPickText(i);
        }
        for (int i = 1; i <= manualScoreCount(); ++i) {
            (void)manualScoreTarget(manualScores().ManualScores[i]);
        }
        if (tradeCount() > 0) {
            (void)DeleteTrade(1, true);
        }
        if (transactionCount() > 0) {
            DeleteTransaction(transactions().Transactions[1].id(), false);
        }
        TTransactionRec t;
        (void)AddTransaction(t);
        (void)AddStarter(TStarterRec{});
    } catch (const RangeError&) {
        // Load-ending or refused: the program shows it and goes on.
    }
    return 0;
}
