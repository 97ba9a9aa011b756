// SPDX-License-Identifier: MIT
#pragma once

// The roster state replayed from the history tables. Only what the roster-limit check reads is here;
// the replay itself fills it.

#include "core/FixedTable.h"

#include <array>
#include <cstdint>

namespace quil {

inline constexpr int kRosterSlots = 64;
inline constexpr int kRosterPositions = 24; // positions 0..23

struct TRosterSlot
{
    std::uint16_t player = 0;
    std::uint8_t status = 0; // 0 bench, 1 starter, 2.. backup order
};

// One team's roster as of a date.
struct TRosterRec
{
    int count = 0;          // players on the roster
    int injuredCount = 0;   // of them on injured reserve
    int protectedCount = 0; // of them in the protected pool
    std::array<TRosterSlot, kRosterSlots> slots{};
};

struct RosterState
{
    FixedTable<TRosterRec, 1, 64> Rosters;
    // Players per position on the roster of the team being edited (filled by the line-up window).
    FixedTable<int, 0, kRosterPositions - 1> PositionCounts;
};

RosterState& rosterState();

} // namespace quil
