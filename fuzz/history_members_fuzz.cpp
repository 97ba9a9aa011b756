// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes as one history member (transactions, trade rows, starter changes, kitty, salaries,
// predefined salaries, manual and changed players, manual scores) to its reader, then runs the operations
// over whatever was read: sorting, purging, deleting, balances, caps, the manual-player copy.
// Input: one selector byte (which member), then the member's bytes. Seeds: fuzz/corpus/history_members,
// written by historyMemberSeeds() of the test fixtures (tests/league/HistoryFuzzSeedsTest.cpp).
#include "core/Error.h"
#include "core/ProgramState.h"
#include "core/UiPort.h"
#include "league/Calendar.h"
#include "league/Kitty.h"
#include "league/LeagueData.h"
#include "league/LoadSteps.h"
#include "league/ManualPlayers.h"
#include "league/Salaries.h"
#include "league/Transactions.h"
#include "platform/ZipArchive.h"
#include "scoring/ManualScores.h"

#include <cstddef>
#include <cstdint>
#include <iterator>

using namespace quil;

namespace {

struct Reader
{
    const char* member;   // the name in the archive
    const char* readWith; // the name the reader is called with
    ReadFn read;
};

} // namespace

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
    program().CurrentSeason = 1999;
    program().LeagueDate = dayNumber(1999, 10, 6);
    InitializeLeagueUnit();
    for (const ResetStep& step : newLeagueResetSteps()) {
        if (step.reset != nullptr) {
            step.reset();
        }
    }
    ClearManualScores();
    league().CurrentFanSeason.setI32(TFanSeason::kTeamCount, 12);

    static const Reader kReaders[] = {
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
    const Reader& reader = kReaders[data[0] % std::size(kReaders)];

    ZipWriter writer;
    Bytes member(size - 1);
    for (std::size_t i = 1; i < size; ++i) {
        member[i - 1] = std::byte{data[i]};
    }
    writer.add(reader.member, member, false);
    ZipReader zip;
    zip.open(writer.finish());

    try {
        reader.read(zip, reader.readWith);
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
