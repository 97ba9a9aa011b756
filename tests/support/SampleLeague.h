// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>

namespace quil::test {

// The sample league's season and the first week whose pro games are not yet played.
inline constexpr int kSampleSeason = 1999;
inline constexpr int kSampleCurrentWeek = 9;

// Writes the sample league into `folder` (created when missing): SAMPLE.ZZ9, the owner's report archive
// SAMPLE.RK9, the pro data files (NFLSCHED.Z99 for the 1999 season, built from the bye table), the
// information text OwnerInf.RTF, the HTML templates in Template/ and the next week's owner archive OWNER.ZIP
// (sampleOwnerArchiveFile).
void writeSampleLeague(const std::filesystem::path& folder);

// The weekly owner archive of the week after the sample's, as the commissioner would publish it: the
// pro data files of `folder` with the pro schedule scored one week further, and the sample league
// (SAMPLE.ZZ9) moved on to that week and its first day.
void writeSampleOwnerArchive(const std::filesystem::path& folder);

// A "Reports" folder beside a written sample league with the sample's Scores and Standings report saved
// as the report viewer saves it: "Standings.rtf", "Standings.htm" (a <PRE> page) and "Standings.txt".
// Opens the league with the program's own code and leaves the program state reset.
void writeSampleSavedReports(const std::filesystem::path& folder);

} // namespace quil::test
