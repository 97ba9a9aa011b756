// SPDX-License-Identifier: MIT
#pragma once

#include "league/LeagueUnits.h"
#include "owner/LeagueOpen.h"
#include "platform/ZipArchive.h"
#include "scoring/ScoringUnits.h"

namespace quil {

// The owner program's own state: the opening's, and the two program-wide ZIP readers.
struct OwnerUnits
{
    LeagueOpenState open;
    ZipReader leagueZip;
    ZipReader importZip;
};

OwnerUnits& ownerUnits();

// The program's whole state is made of four parts, one per layer, each one object: the league-level
// units (leagueUnits()), the scoring units (scoringUnits()), the reports' (reportState() and the report
// work folder) and the owner program's (ownerUnits()). This puts every unit back to its state before
// program load: the one reset of tests and tools.
void ResetProgramState();

} // namespace quil
