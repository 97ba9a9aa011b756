// SPDX-License-Identifier: MIT
#include "owner/ProgramUnits.h"

#include "core/ResetInPlace.h"
#include "reports/ReportUnit.h"

namespace quil {

// Keeps the owner program's state in one object built on first use; the accessors return
// references into it, and ResetProgramState resets it after the other layers.
OwnerUnits& ownerUnits()
{
    static OwnerUnits units;
    return units;
}

void ResetProgramState()
{
    ResetLeagueUnits();
    ResetScoringUnits();
    ResetReportUnit();
    resetInPlace(ownerUnits());
}

LeagueOpenState& leagueOpenState()
{
    return ownerUnits().open;
}

ZipReader& LeagueZip()
{
    return ownerUnits().leagueZip;
}

ZipReader& ImportZip()
{
    return ownerUnits().importZip;
}

} // namespace quil
