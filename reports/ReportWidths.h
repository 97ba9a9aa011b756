// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

namespace quil {

// Column width of a fantasy team shown in team name format 0..6 (the longest names are counted first).
int FanTeamNameWidth(int format);
// Column width of a player name in name format 0..9.
int PlayerNameWidth(int format);

// The integer right-aligned to `width` with blanks (never cut); width 0: the plain text.
std::string IntToStrW(long long value, int width);
// Fixed-point text right-aligned to `width` (never cut); width 0: the 23-character scientific form.
std::string FloatToStrW(int width, int decimals, double value);

// Team and player points at the scoring settings' widths and decimals.
std::string FormatTeamPoints(bool wide, double value);
std::string FormatPlayerPoints(bool wide, double value);

} // namespace quil
