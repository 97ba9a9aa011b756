// SPDX-License-Identifier: MIT
#pragma once

namespace quil {

// Changing the current season, across the units: the working copies of the league, the scoring and the
// schedule go back into their season's history (every check first: a refused store alters nothing) ...
void StoreSeason(int season);
// ... and come out of it for the new season, with the player index, rosters and player status replayed
// as of the season's week, the date field shown, and the statistics season set.
void SelectSeason(int season);

} // namespace quil
