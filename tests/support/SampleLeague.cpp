// SPDX-License-Identifier: MIT
#include "tests/support/SampleLeague.h"

#include "tests/support/LeagueFixtures.h"
#include "tests/support/MemberBuilder.h"

namespace quil::test {

void writeSampleLeague(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    LeagueArchiveBuilder league;
    addSampleLeagueMembers(league);
    league.writeTo((folder / "SAMPLE.ZZ9").string());
}

} // namespace quil::test
