// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace quil {

// A player's name for display, from the packed "LAST,FIRST" (team units: a text without comma).
// Styles: 0 LAST,FIRST  1 Last,First  2 FIRST LAST  3 First Last  4 LAST,I  5 Last,I  6 I.LAST  7 I.Last
// 8 LAST  9 Last. Team units: odd styles capitalise each word, even styles keep the stored text.
// The result is cut to 24 characters; `pad` fills it with blanks to exactly 24, else trailing blanks
// are removed. A player outside 0..6000 raises RangeError; any other style gives an empty name.
std::string FormatPlayerName(int player, int style, bool pad);

} // namespace quil
