// SPDX-License-Identifier: MIT
#pragma once

// The line-up window's three lists (bench, starters, numbered backups) made from one team's roster, and
// the texts and looks of their cells.

#include "core/FixedTable.h"
#include "league/PlayerRecords.h"
#include "league/PlayerTables.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quil {

struct TFanSeason;
struct TRosterRec; // league/RosterState.h is kept out: Qt's `slots` keyword clashes with its member name

// The players a roster holds at most.
inline constexpr int kLineupCapacity = 64;

// The highest backup number; a higher status is lowered to it.
inline constexpr int kMaxBackupNumber = 64;

struct LineupEntry
{
    std::uint16_t player = 0;
    bool injuredReserve = false;
    bool protectedFlag = false;

    friend bool operator==(const LineupEntry&, const LineupEntry&) = default;
};

// One displayed list: at most one entry per roster slot.
struct LineupList
{
    std::array<LineupEntry, kLineupCapacity> entries{};
    int count = 0;

    void add(const LineupEntry& entry)
    {
        entries[static_cast<std::size_t>(count++)] = entry;
    }
    // The entry of a row, or null for a row outside the list.
    const LineupEntry* at(int row) const
    {
        return row >= 0 && row < count ? &entries[static_cast<std::size_t>(row)] : nullptr;
    }
    // The row of a player, or -1.
    int rowOf(int player) const;
    std::vector<int> players() const;
};

struct StarterLists
{
    LineupList bench;
    LineupList starters;
    LineupList backups;
    bool invalid = false;
};

// Splits a roster by status: 1 starters and 0 bench, in slot order; 2 and above backups, a status above
// 64 first lowered to 64 in the roster, ordered by number and then slot, shown without gaps. Invalid when
// the starters' total or a position's starter count (after each position that counts as another is added
// to it) breaks the season's limits.
StarterLists Make_StarterLists(TRosterRec& roster, const FixedTable<TPlayerRec, 0, kMaxPlayer>& playerData,
                               const TFanSeason& season);

enum class LineupGrid { Bench, Starters, Backups };

// How a row is drawn: marked rows (injured reserve or protected) on the button face, bye rows in italics
// on the button face too.
enum class LineupRowLook { Plain, Marked, Bye };

// The column captions of a grid.
std::vector<std::string> lineupColumns(LineupGrid grid);
// The text of a cell from the player tables; an empty list shows one row of empty cells.
std::string lineupCell(LineupGrid grid, const LineupList& list, int row, int column);
// The column of the players' names, which takes the width the other columns leave.
int lineupNameColumn(LineupGrid grid);
// Every text another column can show, its caption included, so that the column can be as wide as the
// longest of them whatever the rows hold (the pro teams' full names, the position codes, ...).
std::vector<std::string> lineupColumnTexts(LineupGrid grid, int column);
LineupRowLook lineupRowLook(const LineupList& list, int row);
// The grid's own health texts (0..5; empty otherwise).
std::string lineupHealthText(int health);
// True when the player's pro team has its bye in the current week of the current season.
bool playerOnBye(int player);

} // namespace quil
