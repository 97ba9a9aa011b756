// SPDX-License-Identifier: MIT
#pragma once

// The roster state replayed from the history tables and the player index built on the player
// database. Memory only: nothing here is ever stored.

#include "core/DayNumber.h"
#include "core/FixedTable.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <vector>

namespace quil {

inline constexpr int kRosterSlots = 64;
inline constexpr int kRosterPositions = 24; // positions 0..23
inline constexpr int kPlayerIndexCapacity = 6000;

// One player on a roster. Filled by the replay only; 16 bytes, the salary last.
struct TRosterSlot
{
    std::uint16_t player = 0;
    std::uint8_t status = 0;         // 0 bench, 1 starter, 2.. backup order
    std::uint8_t injuredReserve = 0; // 0 or 1
    std::uint8_t protectedFlag = 0;  // 0 or 1
    std::uint8_t contract = 0;       // years
    std::uint8_t draftRound = 0;     // 0 when acquired otherwise
    std::uint8_t draftPick = 0;      // 1 for players assigned without a pick
    double salary = 0;

    friend bool operator==(const TRosterSlot&, const TRosterSlot&) = default;
};

inline constexpr int kIndexedPlayers = 6001; // player numbers 0..6000

// One team's roster as of a date; slots past the count are zero.
struct TRosterRec
{
    std::uint8_t count = 0;          // players on the roster, 0..64
    std::uint8_t injuredCount = 0;   // slots with the injured-reserve flag
    std::uint8_t protectedCount = 0; // slots with the protected flag
    std::array<TRosterSlot, kRosterSlots> slots{};

    friend bool operator==(const TRosterRec&, const TRosterRec&) = default;
};

// What a roster pass depends on: its date, the current season (whose settings are the working copy)
// and the revisions of every table it reads. Equal keys give equal passes.
struct RosterPassKey
{
    DayNumber asOf = 0;
    std::int16_t currentSeason = 0;
    std::uint64_t league = 0; // header counts and season settings
    std::uint64_t transactions = 0;
    std::uint64_t salaries = 0;
    std::uint64_t draft = 0;

    friend bool operator==(const RosterPassKey&, const RosterPassKey&) = default;
};

// What a player status pass depends on besides a roster pass's inputs: the pro transactions and injuries,
// the manual players, and the status fields themselves (a writer of them other than the pass makes the
// next request recompute them).
struct StatusPassKey
{
    RosterPassKey roster;
    std::uint64_t proData = 0;
    std::uint64_t manualPlayers = 0;
    std::uint64_t status = 0;

    friend bool operator==(const StatusPassKey&, const StatusPassKey&) = default;
};

// The replay's own memory: every team's roster after the last pass (before sorting), the trade rows in
// trade-number order, and the keys of the last roster and status passes. A request at an unchanged key
// reuses the pass: single-team rebuilds in a loop, and the steps of opening a league that each ask for
// the league date, cost one pass.
struct RosterReplayCache
{
    std::array<TRosterRec, 65> work{};
    std::vector<std::uint16_t> tradeRows;
    std::vector<std::uint16_t> draftRows; // the replayed season's draft assignments
    std::vector<std::uint8_t> slotOf;     // (team, player) -> slot + 1 while the starter changes apply
    bool valid = false;
    bool replayed = false; // false: the date lies in a season without settings
    RosterPassKey key;
    bool statusValid = false;
    StatusPassKey statusKey;
    // The status revision a clear of the player status gave: while it is still the current one, no writer
    // has touched the owner counters since, and every one of them is zero.
    std::uint64_t ownersClearedAt = 0;
    // Passes run so far (memory only): what the reuse saves shows here.
    std::uint64_t rosterPasses = 0;
    std::uint64_t statusPasses = 0;
};

// What a build of the player index reads besides the positions: which players (`all`), the season, the
// season settings and header, the player database and the manual and changed players.
struct PlayerIndexKey
{
    bool all = false;
    int season = 0;
    std::uint64_t league = 0;
    std::uint64_t proData = 0;
    std::uint64_t manualPlayers = 0;

    friend bool operator==(const PlayerIndexKey&, const PlayerIndexKey&) = default;
};

struct RosterState
{
    FixedTable<TRosterRec, 1, 64> Rosters;
    // Players per position on the roster of the team being edited (filled by the line-up window).
    FixedTable<int, 0, kRosterPositions - 1> PositionCounts;

    // The players the league uses, in the order of the last sort.
    FixedTable<std::uint16_t, 1, kPlayerIndexCapacity> PlayerIndex;
    int PlayerIndexCount = 0;
    int PlayerIndexSort = 0; // the sort kind the index is in; 0 not sorted yet
    bool PlayerIndexAscending = true;
    // The index entries whose position is shown, in index order.
    FixedTable<std::uint16_t, 1, kPlayerIndexCapacity> FilteredPlayerIndex;
    int FilteredPlayerCount = 0;
    // Which ranking sort kind 6 uses: 0 the first, 1 the second.
    std::uint8_t RankingKind = 0;

    // The dates of the last roster replay and of the last player status; 0 before the first.
    DayNumber RostersAsOf = 0;
    DayNumber StatusAsOf = 0;

    RosterReplayCache Replay;
    // The players already in the index while it is built.
    std::bitset<kIndexedPlayers> IndexListed;
    // The inputs of the last build of the index, while the index and the positions it gave the players
    // are as that build left them; a build from the same inputs keeps them. Builds run (memory only).
    std::optional<PlayerIndexKey> IndexBuiltFrom;
    std::uint64_t indexBuilds = 0;
};

RosterState& rosterState();

} // namespace quil
