// SPDX-License-Identifier: MIT
#pragma once

// The league header's counts and next identifiers of the history tables, as the member reader and the
// appending operations use them.

#include "core/UiPort.h"
#include "league/LeagueData.h"
#include "league/MemberReader.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace quil {

// The count at `offset`, clamped to 0..capacity for use as a loop bound.
inline int headerCountClamped(std::size_t offset, int capacity)
{
    return std::clamp(league().LeagueHead.count(offset), 0, capacity);
}

// The header's count at `offset` for the member reading rule.
inline HeaderCount headerCountAt(std::size_t offset)
{
    return HeaderCount{[offset] { return static_cast<long>(league().LeagueHead.count(offset)); },
                       [offset](long n) { league().LeagueHead.setCount(offset, static_cast<std::int32_t>(n)); }};
}

// The count check of the members whose out-of-synch warning comes after the normal cursor is back: the
// header's count at `offset` := the records stored, with the warning when it differed.
inline void syncCountAfterCursor(std::size_t offset, std::size_t stored, std::string_view warning)
{
    TLeagueHeader& head = league().LeagueHead;
    const auto n = static_cast<std::int32_t>(stored);
    if (head.count(offset) != n) {
        head.setCount(offset, n);
        ui().setBusy(false);
        showWarning(warning);
    }
}

// Raises the next identifier at `offset` to at least `highest` (never lowers it).
inline void raiseNextId(std::size_t offset, std::int32_t highest)
{
    TLeagueHeader& head = league().LeagueHead;
    if (head.count(offset) < highest) {
        head.setCount(offset, highest);
    }
}

// Clamps a stored short string's length byte to its field.
template <typename Rec> void clampTextLength(Rec& rec, std::size_t offset, std::size_t maxLen)
{
    if (rec.u8(offset) > maxLen) {
        rec.setU8(offset, static_cast<std::uint8_t>(maxLen));
    }
}

} // namespace quil
