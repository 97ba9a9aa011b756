// SPDX-License-Identifier: MIT
// Loading a season whose individual statistics file holds any bytes.
#include "fuzz/StatsFileFuzz.h"
#include "scoring/StatsFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    quil::fuzz::loadSeasonWithStatsFile(quil::IndStatsFileName(1999), data, size);
    return 0;
}
