// SPDX-License-Identifier: MIT
#pragma once

#include "core/FixedTable.h"

#include <array>
#include <cstdint>
#include <string>

namespace quil {

// one player position.
struct TPositionRec
{
    std::uint8_t id = 0;
    std::uint8_t displayOrder = 0;
    std::array<std::uint8_t, 3> usage{}; // set by the player index builder and the line-up window
    std::string name;                    // at most 17 characters
    std::string code;                    // at most 3; "? ", "K ", "P " keep their blank
};

inline constexpr int kTotalsPosition = 23; // a report summary line, never a player's position

struct PositionsState
{
    FixedTable<TPositionRec, 0, 23> Positions;

    void reset()
    {
        Positions.reset();
    }
};

PositionsState& positions();

// Position `id` (0..23, RangeError outside), looked up by id whatever order `Positions` is in (it may be
// sorted by display order).
TPositionRec& positionById(int id);
// The display order of position `id` from the fixed reference table, whatever order `Positions` is
// in; 0 for an id outside 0..23.
std::uint8_t positionDisplayOrder(int id);

// Fills the 24 positions in id order.
void BuildPositions();
// Sorts entries 0..22 (never 23) by id when `byId`, else by display order.
void SortPositions(bool byId);

} // namespace quil
