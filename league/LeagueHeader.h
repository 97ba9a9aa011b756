// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace quil {

class ZipReader;

// Program load: LeagueDate := the day before the 1999 opening; the team-name format captions.
void InitializeLeagueUnit();
// The league header's defaults (opening a league resets with these).
void SetLeagueHeaderDefaults();
// ZELKDATA.LEG; the program's calendar position follows the header.
void LoadLeagueHeader(const ZipReader& zip, std::string_view member);

} // namespace quil
