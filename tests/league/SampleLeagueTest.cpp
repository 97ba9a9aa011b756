// SPDX-License-Identifier: MIT
// The sample league's members load as stored; damaged copies never crash nor reveal a password.
#include "tests/league/LeagueLoading.h"

#include <gmock/gmock.h>

#include <array>
#include <random>

namespace quil::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class SampleLeagueTest : public LeagueTest
{
};

TEST_F(SampleLeagueTest, opensWithItsNameSeasonTeamsAndOwners)
{
    LeagueArchiveBuilder archive;
    addSampleLeagueMembers(archive);
    const LoadOutcome out = loadMembers(archive);
    // Stops here on failure, since the checks below would read a league that was not fully loaded.
    ASSERT_TRUE(out.completed) << out.error;
    EXPECT_TRUE(texts().empty());
    SelectSeason(program().CurrentSeason);

    const LeagueData& L = league();
    EXPECT_EQ(L.LeagueHead.leagueName(), "Riverbend Fantasy League");
    EXPECT_EQ(program().CurrentSeason, 1999);
    EXPECT_EQ(program().CurrentWeek, 9);
    EXPECT_EQ(program().LeagueDate, dateOf(1999, 11, 2));
    EXPECT_EQ(L.CurrentFanSeason.commissioner(), "Harriet Vole");
    EXPECT_EQ(L.CurrentFanSeason.teamCount(), 12);
    EXPECT_EQ(L.CurrentFanSeason.divisionName(2, 2), "Plains");
    // The expected teams come from the same description that the sample is built from, so a
    // changed sample needs no edits in this loop.
    const SampleLeagueFacts facts = sampleLeagueFacts();
    for (const TeamDesc& t : facts.teams) {
        const TFantasyTeam& team = L.FantasyTeams[t.id];
        EXPECT_EQ(team.name(), t.name);
        EXPECT_EQ(team.ownerName(), t.owner1.name);
        EXPECT_EQ(team.owner(1, OwnerField::City), t.owner1.city);
        EXPECT_EQ(team.conference(), t.conference);
    }
    // 12 teams make 6 games a week for 14 weeks; week 15 must stay empty.
    for (int w = 1; w <= 14; ++w) {
        EXPECT_EQ(schedule().CurrentSchedule[w].count, 6) << w;
    }
    EXPECT_EQ(schedule().CurrentSchedule[15].count, 0);
    BuildDraftBoard(1);
    for (int r = 1; r <= 16; ++r) {
        EXPECT_EQ(draft().DraftBoard[r].count, 12) << r;
    }
    // The order turns around in round 2, so the team numbered 12 picks first there.
    EXPECT_EQ(draft().DraftBoard[2].picks[1].team, 12) << "snake order";
    EXPECT_EQ(L.CommissionerNotes.size(), 4u);
    EXPECT_EQ(L.WebSettings.pageTitle(2), "Team Rosters");

    // Every team of the 1998 history plays under its 1998 name after a season change.
    StoreSeason(1999);
    // Refills the same FantasyTeams and CurrentSchedule with 1998 data. Team numbers are not tied
    // to one name across seasons: number 5 has the name listed at index 10 of the facts.
    SelectSeason(1998);
    EXPECT_EQ(league().FantasyTeams[5].name(), facts.teams[10].name);
    EXPECT_EQ(schedule().CurrentSchedule[14].count, 6);
}

// A seeded sample of damaged members (four per member: cut short or given a wrong record size): the
// loading never crashes, and neither the messages nor any failure text shows a password. The fuzz target
// league_open_fuzz sweeps damaged archives without bound.
TEST_F(SampleLeagueTest, damagedMembersNeverRevealPasswords)
{
    // Distinctive texts that can be searched for in whatever the loading says.
    const std::string teamSentinel = "S3CRETpw";
    const std::string ftpSentinel = "FTP-S3CRET";
    LeagueHeaderDesc h = sampleLeagueFacts().header;
    h.passwords[3] = teamSentinel;
    WebDesc web;
    web.ftpPassword = ftpSentinel;

    const std::vector<std::string> members = {"ZELKDATA.LEG", "ZELKDATA.FAS", "ZELKDATA.TMS",
                                              "ZELKDATA.TMH", "ZELKDATA.SCH", "ZELKDATA.DRA",
                                              "ZELKDATA.DPT", "ZELKDATA.CNT", "ZELKDATA.WEB"};
    // The intact members, built once.
    std::vector<Bytes> intact;
    {
        LeagueArchiveBuilder sample;
        addSampleLeagueMembers(sample);
        ZipReader zip;
        zip.open(sample.bytes());
        for (const std::string& m : members) {
            // The header and web members are built here to carry the two sentinels; the other
            // seven come from the sample. Extraction is capped at 16 MiB, and each name must exist
            // there because the result is dereferenced.
            intact.push_back(m == "ZELKDATA.LEG"   ? leagueHeaderMember(h)
                             : m == "ZELKDATA.WEB" ? webMember(web)
                                                   : *zip.extract(m, 1u << 24));
        }
    }
    constexpr std::array<std::size_t, 7> kCuts = {0, 12, 40, 41, 100, 1439, 2000};
    constexpr std::array<std::int32_t, 4> kSizes = {-1, 0, 7, 1000000}; // -1: cut instead
    std::mt19937 random(19990911);                                      // fixed: every run takes the same sample
    constexpr int kDamagesPerMember = 4;

    std::vector<std::string> seen;
    for (std::size_t damaged = 0; damaged < members.size(); ++damaged) {
        for (int k = 0; k < kDamagesPerMember; ++k) {
            // Both values are drawn on each round even when one goes unused, which keeps the
            // sequence the same whichever branch is taken.
            const std::size_t cut = kCuts[random() % kCuts.size()];
            const std::int32_t size = kSizes[random() % kSizes.size()];
            LeagueArchiveBuilder archive;
            for (std::size_t m = 0; m < members.size(); ++m) {
                Bytes bytes = intact[m];
                if (m == damaged) {
                    // A cut needs size -1 and a member longer than the cut. Otherwise the size is
                    // written at offset 4, even -1 itself: a 1500-byte member with cut 2000 and
                    // size -1 keeps its length and gets -1 as its record size.
                    if (cut < bytes.size() && size == -1) {
                        bytes.resize(cut);
                    } else if (bytes.size() >= 8) {
                        le::putI32(bytes, 4, size);
                    }
                }
                archive.member(members[m], bytes);
            }
            // Drops the messages of the previous round, so texts() below holds this round's alone.
            ui.get().clear();
            const LoadOutcome out = loadMembers(archive);
            // Whether the load completed is not checked, since refusing a damaged member is a
            // valid outcome. Only the wording matters here.
            seen.push_back(out.error);
            // Runs even after a failed load, to reach the code that works on partly filled tables.
            // A std::exception is accepted and its text is searched too.
            try {
                SelectSeason(program().CurrentSeason);
                StoreSeason(program().CurrentSeason);
            } catch (const std::exception& e) {
                seen.push_back(e.what());
            }
            for (const std::string& t : texts()) {
                seen.push_back(t);
            }
        }
    }
    // Covers all 36 archives, nine members with four damages each.
    for (const std::string& s : seen) {
        EXPECT_THAT(s, Not(HasSubstr(teamSentinel)));
        EXPECT_THAT(s, Not(HasSubstr(ftpSentinel)));
    }
}

} // namespace
} // namespace quil::test
