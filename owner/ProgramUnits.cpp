// SPDX-License-Identifier: MIT
#include "owner/ProgramUnits.h"

#include <memory>

namespace quil {

OwnerUnits& ownerUnits()
{
    static OwnerUnits units;
    return units;
}

void ResetProgramState()
{
    ResetLeagueUnits();
    ResetScoringUnits();
    OwnerUnits& units = ownerUnits();
    std::destroy_at(&units);
    std::construct_at(&units);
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
