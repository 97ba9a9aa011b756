// SPDX-License-Identifier: MIT
#pragma once

// The player unit's tables: the player database, its league view, injuries, pro transactions, games
// played, and the injury and body-part names. One program-wide instance, filled at program load.

#include "core/FixedTable.h"
#include "league/PlayerRecords.h"

#include <cstdint>
#include <string>

namespace quil {

inline constexpr int kMaxPlayer = 6000;
inline constexpr int kMaxProTransactions = 15000;
inline constexpr int kMaxInjuries = 5000;
inline constexpr int kMaxGamesPlayed = 5000;
inline constexpr int kFirstTeamUnit = 400;
inline constexpr int kFirstManualPlayer = 800;
inline constexpr int kLastManualPlayer = 898;

struct PlayerUnitState
{
    FixedTable<TPlayerRec, 0, kMaxPlayer> PlayerData;
    FixedTable<TPlayerFantasyRec, 0, kMaxPlayer> PlayerFantasy;
    FixedTable<TProTransactionRec, 1, kMaxProTransactions> ProTransactions;
    int ProTransactionCount = 0;
    FixedTable<TInjuryRec, 1, kMaxInjuries> Injuries;
    int InjuryCount = 0;
    FixedTable<TGamePlayedRec, 1, kMaxGamesPlayed> GamesPlayed;
    int GamesPlayedCount = 0;
    FixedTable<std::uint8_t, kFirstTeamUnit, kMaxPlayer> PlayedFlags;
    FixedTable<std::string, 0, 5> InjuryStatusNames;
    FixedTable<std::string, 0, 50> BodyParts;

    // Raised by every writer of the pro data: the player database as the files deliver it, the pro
    // transactions, injuries, games played and rankings (the files' reads and merges, the derivation, the
    // team units, a reset). The positions the player index sets and the manual players it copies in are
    // the league's view, rebuilt with the index; PlayedFlags holds one week for the points engine; the
    // predefined salaries and the owner-limit flags are set by their own commands. No cache reads those.
    std::uint64_t Revision = 0;
    // Raised by every writer of the player status fields of PlayerFantasy (pro team, health, body part,
    // owner counts, season points): the status pass itself, the season totals, a clear or reset.
    std::uint64_t StatusRevision = 0;

    // Every table back to zero and empty.
    void reset();
};

PlayerUnitState& players();

// Program load: zero the tables, give slot 0 the name "(None)", fill the name tables, and read the pro
// data files from the program folder.
void InitializePlayerUnit();

// Fills InjuryStatusNames and BodyParts.
void FillPlayerNameTables();

// Writes the 248 team units (eight per pro team, numbered base + team) into PlayerData.
void BuildTeamUnits();

// Fills PlayedFlags for one season and week from the games-played records, and sets the team units of
// every pro team that plays that week (every base but the team unit itself).
void GamesPlayedFlags(int season, int week);

// The names of an injury status (0..5) and a body part (0..50); RangeError outside.
const std::string& InjuryStatusName(int status);
const std::string& BodyPartName(int bodyPart);

} // namespace quil
