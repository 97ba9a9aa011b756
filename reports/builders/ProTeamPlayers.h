// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <functional>
#include <vector>

namespace quil {

// The players of the index that `keep` accepts, in index order, by their current pro team (entry 0: no
// pro team or one outside 1..31): one walk over the index serves every team of a per-team report.
using ProTeamPlayers = std::array<std::vector<int>, 32>;
ProTeamPlayers PlayersByProTeam(const std::function<bool(int player)>& keep);

} // namespace quil
