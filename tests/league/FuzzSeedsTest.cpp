// SPDX-License-Identifier: MIT
// The member and file fuzz targets' committed seed corpora stay what the fixture writers produce. Set
// QUIL_WRITE_FUZZ_SEEDS=1 to rewrite them after changing a writer (that run still fails on each change).
#include "tests/support/FuzzSeeds.h"
#include "tests/support/HistoryFixtures.h"
#include "tests/support/LeagueFixtures.h"
#include "tests/support/PlayerFixtures.h"
#include "tests/support/ProScheduleWriter.h"
#include "tests/support/ScoringFixtures.h"

#include "league/Calendar.h"

#include <gtest/gtest.h>

namespace quil::test {
namespace {

using Seeds = std::vector<std::pair<std::string, Bytes>>;

TEST(FuzzSeeds, matchTheFixtureWriters)
{
    BuildCalendar();
    const struct
    {
        const char* corpus;
        Seeds (*seeds)();
    } corpora[] = {{"league_members", leagueMemberSeeds},
                   {"history_members", historyMemberSeeds},
                   {"points", pointsFuzzSeeds},
                   {"player_files", playerFileFuzzSeeds},
                   {"pro_schedule", proScheduleFuzzSeeds},
                   {"lsd_fuzz", scoringMemberFuzzSeeds}};
    for (const auto& c : corpora) {
        for (const auto& [name, bytes] : c.seeds()) {
            const std::optional<Bytes> committed = committedSeed(c.corpus, name, bytes);
            if (!committed) {
                ADD_FAILURE() << c.corpus << "/" << name << " is not committed";
                continue;
            }
            EXPECT_EQ(*committed, bytes) << c.corpus << "/" << name;
        }
    }
}

} // namespace
} // namespace quil::test
