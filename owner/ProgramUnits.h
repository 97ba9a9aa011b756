// SPDX-License-Identifier: MIT
#pragma once

#include "league/LeagueUnits.h"
#include "owner/LeagueOpen.h"
#include "platform/ZipArchive.h"
#include "scoring/ScoringUnits.h"

#include <cstdint>

namespace quil {

// The owner program's own state: the opening's, the two program-wide ZIP readers, and the Select Player
// dialog's pro-team filter (0 all teams, 1..31), kept for the run and never stored.
struct OwnerUnits
{
    LeagueOpenState open;
    ZipReader leagueZip;
    ZipReader importZip;
    std::uint8_t SelectPlayerTeamFilter = 0;
};

OwnerUnits& ownerUnits();

// The program's whole state is made of four parts, one per layer, each one object: the league-level
// units (leagueUnits()), the scoring units (scoringUnits()), the reports' (reportState() and the report
// work folder) and the owner program's (ownerUnits()). This puts every unit back to its state before
// program load: the one reset of tests and tools.
void ResetProgramState();

} // namespace quil
