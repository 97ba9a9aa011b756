// SPDX-License-Identifier: MIT
#pragma once

#include "league/LeagueRecords.h"

#include <string_view>

namespace quil {

class ZipReader;

// The defaults of one season's settings.
TFanSeason fanSeasonDefaults(int season);
// Every season's settings to their defaults, the working copy the current season's.
void SetFanSeasonDefaults();
// ZELKDATA.FAS.
void LoadFanSeasons(const ZipReader& zip, std::string_view member);

} // namespace quil
