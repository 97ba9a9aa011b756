// SPDX-License-Identifier: MIT
#pragma once

namespace quil {

// The league's own steps of a season switch (the whole sequence is the owner program's StoreSeason and
// SelectSeason). Every check of a store first: a refused season change alters nothing.
void checkStoreSeason(int season);
// FanSeasons[season] := the working copy; the team history of the season := the fantasy teams.
void StoreLeagueSeason(int season);
// The working copy := FanSeasons[season]; the week kept within the season, LeagueDate its first day;
// the season's team identities.
void SelectLeagueSeason(int season);

} // namespace quil
