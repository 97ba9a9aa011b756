// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace quil {

class ZipReader;

// The fantasy teams' defaults and the empty team history (opening a league resets with these).
void SetTeamDefaults();
void ClearTeamHistory();
// ZELKDATA.TMS and ZELKDATA.TMH.
void LoadFantasyTeams(const ZipReader& zip, std::string_view member);
void LoadTeamHistory(const ZipReader& zip, std::string_view member);
// Throws RangeError when storing the current teams for `season` would overflow the team history.
void checkTeamHistoryRoom(int season);
// The team history of `season` := the fantasy teams, and back. The way back tells whether a team changed.
void StoreTeamHistory(int season);
bool RestoreTeamHistory(int season);

} // namespace quil
