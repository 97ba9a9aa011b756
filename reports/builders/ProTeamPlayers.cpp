// SPDX-License-Identifier: MIT
#include "reports/builders/ProTeamPlayers.h"

#include "league/Calendar.h"
#include "league/PlayerTables.h"
#include "league/RosterState.h"

namespace quil {

// Walks the player index once and appends each accepted player to the list of his pro team. The
// index must already be built, and an index narrowed by a report narrows these lists too.
ProTeamPlayers PlayersByProTeam(const std::function<bool(int player)>& keep)
{
    ProTeamPlayers teams;
    const RosterState& r = rosterState();
    for (int n = 1; n <= r.PlayerIndexCount; ++n) {
        const int player = r.PlayerIndex[n];
        if (!keep(player)) {
            continue;
        }
        const int team = players().PlayerFantasy[player].proTeam;
        teams[team <= kMaxProTeam ? static_cast<std::size_t>(team) : 0].push_back(player);
    }
    return teams;
}

} // namespace quil
