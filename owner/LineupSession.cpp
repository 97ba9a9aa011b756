// SPDX-License-Identifier: MIT
#include "owner/LineupSession.h"

#include "core/UiPort.h"
#include "league/LeagueData.h"
#include "league/PlayerIndex.h"
#include "league/ProgramState.h"
#include "league/Rosters.h"
#include "league/TeamNames.h"

namespace quil {

// A number past the end goes to the first team, not the last: with 10 teams in use, 11 becomes 1.
// With no teams in use the result is still 1.
void prepareLineupSession()
{
    ProgramState& p = program();
    if (p.CurrentTeam < 1 || p.CurrentTeam > league().CurrentFanSeason.teamsInUse()) {
        p.CurrentTeam = 1;
    }
}

// A CurrentTeam without a slot gives slot 0; conference and division 0 are then passed instead of
// reading a team entry.
void refreshLineupPlayers()
{
    BuildPositionIndex();
    UpdatePlayerStatus(0, kStatusByDate);
    const int slot = TeamSlotOfId(program().CurrentTeam);
    const TFantasyTeam* team = slot != 0 ? &league().FantasyTeams[slot] : nullptr;
    FlagPlayersAtOwnerLimit(team != nullptr ? team->conference() : 0, team != nullptr ? team->division() : 0);
    BuildPlayerIndex(false);
}

// LeagueChanged is set without comparing anything, so OK marks the league changed even when no
// move was made.
void acceptLineupSession()
{
    BusyCursor busy;
    program().LeagueChanged = true;
    SortTransactionsByDate();
    PurgeOldStarters();
}

// LeagueChanged is not touched here.
void cancelLineupSession(const TransactionSnapshot& snapshot)
{
    // The roster replay notices the restored tables by their fingerprint: no signal is needed.
    restoreTransactionSnapshot(snapshot);
}

} // namespace quil
