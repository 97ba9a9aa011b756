// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace quil {

// The widths and name forms a builder lays its columns out with, taken from the running definition and
// the scoring settings at the moment it is made (make a new one after changing either).
struct ReportFormatContext
{
    int Wt = 0; // week team points
    int Tt = 0; // total team points
    int Wp = 0; // week player points
    int Tp = 0; // total player points
    int N = 0;  // fantasy team name column
    int Nm = 0; // player name column
    int P = 0;  // pro team name column
    int fanTeamFmt = 0;
    int nameFmt = 0;
    int proTeamFmt = 0;

    // The fantasy team's name unpadded; a team outside 1..64 is a RangeError, never the text "none".
    std::string TeamName(int team) const;
    std::string PlayerName(int player) const;
    std::string ProName(int team, int form) const;
};

ReportFormatContext reportFormatContext();

// RangeError unless 1 <= team <= 64; `what` says where the team came from.
void requireFantasyTeam(int team, const char* what);

} // namespace quil
