// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace quil {

// "*" for a player another team may still take (not at the owner limit), else " ".
std::string AvailabilitySign(int player);

// Whether a player report of PlayerType `type` lists the player: 0 all, 1 only those taken, 2 only those
// not taken; any other type lists nobody.
bool PassesPlayerType(int type, int player);

// The line under a player report's title that says which players it lists.
std::string PlayerTypeLine(int type);

} // namespace quil
