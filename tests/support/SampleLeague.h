// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>

namespace quil::test {

// The sample league's season and the first week whose pro games are not yet played.
inline constexpr int kSampleSeason = 1999;
inline constexpr int kSampleCurrentWeek = 9;

// Writes the sample league into `folder` (created when missing): SAMPLE.ZZ9, the pro data files
// (NFLSCHED.Z99 for the 1999 season, built from the bye table) and the information text OwnerInf.RTF.
void writeSampleLeague(const std::filesystem::path& folder);

} // namespace quil::test
