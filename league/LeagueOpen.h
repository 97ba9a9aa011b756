// SPDX-License-Identifier: MIT
#pragma once

namespace quil {

class ZipReader;

// The two program-wide ZIP readers: the league archive's and the weekly owner archive's.
ZipReader& LeagueZip();
ZipReader& ImportZip();

// Opens `LeagueFileName`; true when a league is now in memory.
bool OpenLeague();
// Opens a path (the weekly archive import); "League Not Found: " + path when it fails.
void OpenLeagueFile(const char* path);
// The Open League command: the open dialog, then OpenLeague.
bool OpenLeagueDialog();
// Resets every league table of every unit.
void NewLeague();

} // namespace quil
