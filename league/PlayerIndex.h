// SPDX-License-Identifier: MIT
#pragma once

// The player index: the players the league uses, their positions as the league counts them, and the
// index's sorts and position filter.

#include "league/RosterState.h"

#include <cstdint>
#include <vector>

namespace quil {

enum class PlayerSort : int {
    Name = 1,
    PositionName = 2,
    ProTeamName = 3,
    ProTeamPositionName = 4,
    SeasonPoints = 5,
    Ranking = 6,
    DraftYear = 7,
    Number = 8,
};

// Lists the team units, database players and manual players the league uses (every position when
// `all`), sets the position usage flags, restores every player's position and applies the changed
// players, then sorts by name.
void BuildPlayerIndex(bool all);
// FilteredPlayerIndex := the index entries whose position is shown, in index order.
void BuildPositionIndex();
// Sorts the index by `kind` (1..8; another kind keeps the order), reversed when not `ascending`.
// Unless `force`, a request for the kind and direction the index is already in does nothing.
void SortPlayerIndex(int kind, bool ascending, bool force);

// A player's key in the sort by name: the packed name's 18 bytes as big-endian words (comparing the words
// in turn compares the names), the last word ending in the player number, which settles every tie.
struct PlayerNameKey
{
    std::uint64_t word0 = 0;
    std::uint64_t word1 = 0;
    std::uint64_t rest = 0; // name bytes 17 and 18, then the player number

    friend bool operator==(const PlayerNameKey&, const PlayerNameKey&) = default;
};

// Sorts the keys by word0, then word1, then rest.
void sortPlayerNameKeys(std::vector<PlayerNameKey>& keys);

// A report's switches: which players of QB, TE, K and P it includes, individual players and the
// position's team units apart.
struct ExcludedPlayerSwitches
{
    bool qbPlayers = true;
    bool qbUnits = true;
    bool tePlayers = true;
    bool teUnits = true;
    bool kPlayers = true;
    bool kUnits = true;
    bool pPlayers = true;
    bool pUnits = true;
};
// Takes the positions away from the indexed players a report excludes; BuildPlayerIndex(false)
// restores them.
void UnassignExcludedPlayers(const ExcludedPlayerSwitches& switches);

} // namespace quil
