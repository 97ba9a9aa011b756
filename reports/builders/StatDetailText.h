// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace quil {

struct TIndStatEntry;

// The players' statistics texts of the current week of the loaded statistics. The week's entries are
// indexed by player once, when the object is made; make a new one after the statistics change.
class StatDetailTexts
{
public:
    StatDetailTexts();
    // One player's statistics of the week in one line; empty for a player without statistics and manual
    // scores who is not a team unit.
    std::string text(int player) const;

private:
    std::vector<std::pair<int, const TIndStatEntry*>> m_entries; // by player, then table order
};

// The text of one player, with an index of its own.
std::string BuildStatDetailText(int player);

// A detail text too long for `width`, cut once after the last blank among its first `width` characters
// (at `width` when there is none): the first piece and the rest.
std::pair<std::string, std::string> SplitDetailText(const std::string& text, int width);

} // namespace quil
