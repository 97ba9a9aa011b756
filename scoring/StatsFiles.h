// SPDX-License-Identifier: MIT
#pragma once

#include "core/Bytes.h"
#include "scoring/StatsRecords.h"

#include <functional>
#include <istream>
#include <string>

namespace quil {

// The season statistics files in the program folder: "STATS<year>Ind.Z99" and "STATS<year>Team.Z99".
std::string IndStatsFileName(int season);
std::string TeamStatsFileName(int season);

inline constexpr std::size_t kIndHeaderSize = 9;
inline constexpr std::size_t kIndRecordSize = 9; // week byte, then the 8-byte entry

// Streams the records of an individual statistics file: the 9-byte header is skipped and each whole
// record handed over with its week byte. True when the stream ended inside a record (or inside the
// header) or could not be read to its end.
bool readIndStatsStream(std::istream& in, const std::function<void(int week, const TIndStatEntry&)>& onRecord);

// Streams the 169-byte records of a team statistics file. True when bytes remained that do not form a
// whole record, or the stream could not be read to its end.
bool readTeamStatsStream(std::istream& in, const std::function<void(const TTeamWeekStats&)>& onRecord);

} // namespace quil
