// SPDX-License-Identifier: MIT
#include "tests/support/SampleLeague.h"

#include "tests/support/MemberBuilder.h"
#include "tests/support/ScoringFixtures.h"

namespace quil::test {

void writeSampleLeague(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    LeagueArchiveBuilder league;
    league.member("ZELKDATA.LEG", MemberBuilder::leagueHeader(1, 2818, 1).zeros(2818).bytes());
    addSampleScoringAndStats(league, folder);
    league.writeTo((folder / "SAMPLE.ZZ9").string());
}

} // namespace quil::test
