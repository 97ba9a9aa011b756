// SPDX-License-Identifier: MIT
#include "owner/ReplacePlayer.h"

#include "league/DraftHistory.h"
#include "league/ManualPlayers.h"
#include "league/ProgramState.h"
#include "league/Rosters.h"
#include "league/Salaries.h"
#include "league/Transactions.h"
#include "scoring/ManualScores.h"

#include <cstdint>

namespace quil {

// Passes the same pair of numbers through each record store, then drops the deleted player's own
// records. The rosters are rebuilt last, so that the replay works from the changed records.
void ReplacePlayer(int deleted, int replacement)
{
    const auto from = static_cast<std::uint16_t>(deleted);
    const auto to = static_cast<std::uint16_t>(replacement);
    ReplacePlayerInTransactions(from, to);
    ReplacePlayerInSalaries(from, to);
    ReplacePlayerInManualScores(static_cast<std::int16_t>(deleted), static_cast<std::int16_t>(replacement));
    ReplacePlayerInDraftHistory(from, to);
    // Without this the next index build would list the deleted number again, nameless.
    RemoveChangedPlayer(deleted);
    // An index of 0 means he has no manual record, so nothing is deleted.
    if (const int index = FindManualPlayer(deleted); index != 0) {
        DeleteManualPlayer(index);
    }
    RebuildRosters(0, program().LeagueDate);
}

} // namespace quil
