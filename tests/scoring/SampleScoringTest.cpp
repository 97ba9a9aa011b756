// SPDX-License-Identifier: MIT
#include "platform/FileSystem.h"
#include "platform/ZipArchive.h"
#include "tests/scoring/ScoringTestSupport.h"
#include "tests/support/SampleLeague.h"
#include "tests/support/ScoringFixtures.h"
#include "tools/JsonWriter.h"
#include "tools/dump/ScoringDump.h"

#include <gmock/gmock.h>

#include <sstream>

namespace quil::test {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

using SampleScoring = ScoringTest;

// Loads the whole sample league the way the program does, scoring rules first and then the 1999
// statistics, and checks that the data agrees with itself from week to week. No message may be
// shown on the way. The definitions and statistics are then written out as JSON, which is searched
// for a few known keys.
TEST_F(SampleScoring, loadsCleanlyAndCountsEveryGamesFinalScore)
{
    writeSampleLeague(dir);
    ZipReader zip;
    zip.open(readFile(dir / "SAMPLE.ZZ9", 1u << 26));
    // The count must be set before the read, since a difference from the rules found would show
    // the out of synch message.
    SetScoringRuleCount(static_cast<long>(sampleScoringSystem().rules.size()));
    ReadScoringFile(zip, "ZELKDATA.LSD");
    LoadSeasonStats(1999, false);
    EXPECT_THAT(shown(), IsEmpty());

    int games = 0;
    for (int week = 1; week <= kSampleWeeksPlayed; ++week) {
        EXPECT_GT(statsStore().IndStats[week].count, 300);
        for (int team = 1; team <= kProTeams; ++team) {
            const TTeamWeekStats& r = TeamWeekStats(week, team);
            ASSERT_EQ(r.team(), team);
            // A bye has no opponent; otherwise the two records must name each other.
            const int opponent = r.opponentOrBye();
            if (opponent == 0) {
                continue;
            }
            ++games;
            EXPECT_EQ(TeamWeekStats(week, opponent).opponentOrBye(), team);
            // The sample's 1999 system counts every kind of play its games hold.
            EXPECT_EQ(r.field(TTeamWeekStats::NflPoints), r.field(TTeamWeekStats::PointsScored));
        }
        // The team units' lines and the lines of each team's twelve regulars (players 1000..1371).
        int regulars = 0;
        for (const TIndStatEntry& e : IndStatEntries(week)) {
            EXPECT_TRUE((e.player >= 401 && e.player <= 781) || (e.player >= 1000 && e.player <= 1371)) << e.player;
            regulars += e.player >= 1000 ? 1 : 0;
        }
        EXPECT_GT(regulars, 300);
    }
    // Each game is counted from both sides, so 30 a week means 15 games.
    EXPECT_EQ(games, 30 * kSampleWeeksPlayed);
    // The first unplayed week must stay empty.
    EXPECT_EQ(statsStore().IndStats[kSampleWeeksPlayed + 1].count, 0);

    std::ostringstream out;
    tools::JsonWriter json(out);
    json.beginObject();
    tools::dumpScoringDefinitions(json);
    tools::dumpSeasonStats(json, false);
    json.endObject();
    ASSERT_TRUE(json.flush());
    EXPECT_THAT(out.str(), HasSubstr("\"SeasonScoringSettings\""));
    EXPECT_THAT(out.str(), HasSubstr("\"Pass Rating*\""));
    EXPECT_THAT(out.str(), HasSubstr("\"LoadedStatsSeason\": 1999"));
}

} // namespace
} // namespace quil::test
