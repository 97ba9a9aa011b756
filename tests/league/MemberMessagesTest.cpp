// SPDX-License-Identifier: MIT
// The reading rule's messages and capacity handling for the header, season, team, schedule and draft members.
#include "tests/league/LeagueLoading.h"

#include <gmock/gmock.h>

#include <functional>

namespace quil::test {
namespace {

using ::testing::ElementsAreArray;

// Loads small league archives and checks which messages the user sees, which counts end up in the
// league header and whether the notes member is still read. Each case builds a member's bytes,
// adds them to a LeagueArchiveBuilder and runs loadMembers, then compares the recorded messages
// and the loaded league. One table holds damaged or newer members that loading survives, the other
// holds members that either end the loading or lose their extra records. Two single tests cover
// the corrected draft count and impossible record sizes.
Bytes withTrailing(Bytes member, std::size_t extra)
{
    member.resize(member.size() + extra, std::byte{0x5A});
    return member;
}

std::vector<TeamHistoryDesc> twoHistoryRecords()
{
    return historyOf(1999, {makeTeam(1, "Alpha"), makeTeam(2, "Beta")});
}

// A row for one member kind. Its bytes are wrong in several ways at once, so a single load must
// give all the texts, in the listed order.
struct RuleCase
{
    // Also names the test: the instantiation cuts the nine characters of "ZELKDATA.", so
    // "ZELKDATA.FAS" runs as "FAS".
    const char* member;
    std::function<Bytes()> bytes;   // two records, a version above the highest, three bytes left over
    std::size_t countOffset;        // 0: the header keeps no count for it
    std::vector<std::string> texts; // in order: size error, version warning, out-of-synch warning
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RuleCase. It makes a failure show the member's name instead of a dump of the struct's raw bytes.
void PrintTo(const RuleCase& c, std::ostream* os)
{
    *os << c.member;
}

class ReadingRuleMessages : public LeagueTest, public ::testing::WithParamInterface<RuleCase>
{
};

TEST_P(ReadingRuleMessages, showExactTextsFixTheCountAndGoOn)
{
    const RuleCase& c = GetParam();
    LeagueHeaderDesc h;
    // These counts of 5 disagree with the two records each case supplies, so a kind that has a
    // count must warn and have it corrected.
    h.teamHistoryCount = 5;
    h.scheduleCount = 5;
    h.draftCount = 5;
    LeagueArchiveBuilder archive;
    archive.member("ZELKDATA.LEG", leagueHeaderMember(h));
    archive.member(c.member, c.bytes());
    archive.member("ZELKDATA.CNT", notesMember({"still read"}));
    const LoadOutcome out = loadMembers(archive);

    EXPECT_TRUE(out.completed) << out.error;
    std::vector<std::string> relevant;
    std::vector<MessageType> types;
    // Keeps the messages that belong to this case, in the order they were shown. A text shown
    // twice is collected twice and so fails the comparison below, while an unrelated warning is
    // ignored.
    for (const auto& m : messages()) {
        // The header's counts of the other absent members give their own out-of-synch warnings.
        if (std::find(c.texts.begin(), c.texts.end(), m.text) != c.texts.end()) {
            relevant.push_back(m.text);
            types.push_back(m.type);
        }
    }
    EXPECT_THAT(relevant, ElementsAreArray(c.texts));
    // Must be an ASSERT, because types[0] and the loop below index the collected types and would
    // run past the end if no message had matched.
    ASSERT_EQ(types.size(), c.texts.size());
    EXPECT_EQ(types[0], MessageType::Error);
    for (std::size_t i = 1; i < types.size(); ++i) {
        EXPECT_EQ(types[i], MessageType::Warning);
    }
    // The wrong 5 from the header has to become 2, the number of records really read. Kinds with
    // offset 0 have nothing to compare here.
    if (c.countOffset != 0) {
        EXPECT_EQ(league().LeagueHead.count(c.countOffset), 2);
    }
    // The notes arrive through a different member, so finding them shows that the errors above did
    // not end the loading.
    EXPECT_THAT(league().CommissionerNotes, ElementsAreArray({"still read"}));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Members, ReadingRuleMessages, ::testing::Values(
    RuleCase{"ZELKDATA.FAS",
             [] { FanSeasonDesc a; a.season = 1998; FanSeasonDesc b; return withTrailing(fanSeasonsMember({a, b}, 4), 3); },
             0,
             {"Corrupt File: Incorrect FanSeason File Size",
              "Version Mismatch: This League File (FanSeason) was created with a Newer version of ZELK."}},
    RuleCase{"ZELKDATA.TMS",
             [] { return withTrailing(teamsMember({makeTeam(1, "Alpha"), makeTeam(2, "Beta")}, 3), 3); },
             0,
             {"Corrupt File: Incorrect Teams File Size ",
              "Version Mismatch: This League File (Teams) was created with a Newer version of ZELK."}},
    RuleCase{"ZELKDATA.TMH",
             [] { return withTrailing(teamHistoryMember(twoHistoryRecords(), 2), 3); },
             TLeagueHeader::kTeamHistoryCount,
             {"Corrupt File: Incorrect HistTeams File Size ",
              "Version Mismatch: This League File (HistTeams) was created with a Newer version of ZELK.",
              "Fantasy Team History File is Out of Synch!\nZELK will attempt to fix it..."}},
    RuleCase{"ZELKDATA.SCH",
             [] { return withTrailing(scheduleMember({{1999, 1, 1, 1, 2}, {1999, 1, 2, 3, 4}}, 2), 3); },
             TLeagueHeader::kScheduleCount,
             {"Corrupt File: Incorrect Schedule File Size ",
              "This League File (Schedule) was created with a Newer version of ZELK.",
              "Fantasy Schedule History File is Out of Synch!\nZELK will attempt to fix it..."}},
    RuleCase{"ZELKDATA.DRA",
             [] { return withTrailing(draftMember({{1999, 1, 1, 1, 1, 1001}, {1999, 1, 1, 2, 2, 1002}}, 2), 3); },
             TLeagueHeader::kDraftCount,
             {"Corrupt File: Incorrect Draft File Size ",
              "This League File (Draft) was created with a Newer version of ZELK.",
              "Fantasy Draft History File is Out of Synch!\nZELK will attempt to fix it..."}},
    RuleCase{"ZELKDATA.DPT",
             [] { return withTrailing(draftTimesMember({100, 90}, 2), 3); },
             0,
             {"Corrupt File: Incorrect DraftTime File Size",
              "Version Mismatch: This League File (DraftTimes) was created with a Newer version of ZELK."}}),
    [](const auto& p) { return std::string(p.param.member).substr(9); });
// clang-format on

struct OverflowCase
{
    const char* member;
    // Called inside the test body, so a table of thousands of records is built when its case runs
    // and not while the parameters are registered.
    std::function<Bytes()> bytes;
    // True when the member must stop the whole load, false when the load goes on without the extra
    // records. Rows with true leave sizeText empty, as it is not looked at.
    bool ends;
    const char* sizeText; // shown exactly once when the loading goes on
};

void PrintTo(const OverflowCase& c, std::ostream* os)
{
    *os << c.member;
}

class CapacityCases : public LeagueTest, public ::testing::WithParamInterface<OverflowCase>
{
};

// The test names carry the case index after the member's suffix, because ZELKDATA.FAS appears
// twice and GoogleTest needs unique names.
TEST_P(CapacityCases, endLoadingOrSkipTheExtraRecords)
{
    const OverflowCase& c = GetParam();
    LeagueArchiveBuilder archive;
    archive.member(c.member, c.bytes());
    archive.member("ZELKDATA.CNT", notesMember({"after"}));
    const LoadOutcome out = loadMembers(archive);
    if (c.ends) {
        EXPECT_FALSE(out.completed);
        // The load must blame the member under test. A stop at any other member would also leave
        // completed false.
        EXPECT_EQ(out.stoppedAt, c.member);
        EXPECT_TRUE(league().CommissionerNotes.empty()) << "later members are not read";
    } else {
        EXPECT_TRUE(out.completed) << out.error;
        const std::vector<std::string> shown = texts();
        // One error is expected however many records were skipped. The draft row has 7001 records
        // and seven leftover bytes, two reasons for the same text, and must still show it once.
        EXPECT_EQ(std::count(shown.begin(), shown.end(), std::string(c.sizeText)), 1);
    }
}

// Numbers the teams from 1 to n, so manyTeams(65) ends with team 65, "Team 65".
std::vector<TeamDesc> manyTeams(int n)
{
    std::vector<TeamDesc> teams;
    for (int i = 1; i <= n; ++i) {
        teams.push_back(makeTeam(i, "Team " + std::to_string(i)));
    }
    return teams;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Members, CapacityCases, ::testing::Values(
    OverflowCase{"ZELKDATA.TMS", [] { return teamsMember(manyTeams(65)); }, true, ""},
    OverflowCase{"ZELKDATA.TMH", [] { return teamHistoryMember(std::vector<TeamHistoryDesc>(801, TeamHistoryDesc{})); },
                 true, ""},
    OverflowCase{"ZELKDATA.SCH", [] { return scheduleMember(std::vector<ScheduleDesc>(5001, ScheduleDesc{})); }, true, ""},
    OverflowCase{"ZELKDATA.FAS", [] { FanSeasonDesc s; s.season = 1989; return fanSeasonsMember({s}); }, true, ""},
    OverflowCase{"ZELKDATA.FAS", [] { return MemberBuilder::withHeader(3, 1).zeros(1).bytes(); }, true, ""},
    OverflowCase{"ZELKDATA.DRA", [] { return withTrailing(draftMember(std::vector<DraftDesc>(7001, DraftDesc{})), 7); },
                 false, "Corrupt File: Incorrect Draft File Size "},
    OverflowCase{"ZELKDATA.DPT", [] { return draftTimesMember(std::vector<std::int32_t>(65, 30)); }, false,
                 "Corrupt File: Incorrect DraftTime File Size"}),
    [](const auto& p) { return std::string(p.param.member).substr(9) + std::to_string(p.index); });
// clang-format on

TEST_F(LeagueTest, skippedDraftRecordsLeaveTheStoredCount)
{
    LeagueHeaderDesc h;
    // The header agrees with the file, 7001 in both, so the count can end at 7000 only if it is
    // set from the records stored and not from those present.
    h.draftCount = 7001;
    LeagueArchiveBuilder archive;
    archive.member("ZELKDATA.LEG", leagueHeaderMember(h));
    archive.member("ZELKDATA.DRA", draftMember(std::vector<DraftDesc>(7001, DraftDesc{})));
    loadMembers(archive);
    EXPECT_EQ(league().LeagueHead.count(TLeagueHeader::kDraftCount), 7000);
    EXPECT_EQ(draft().historyCount(), 7000);
}

// A reader stepping by the record size would stay in place with 0 and walk backwards with -20.
// Both members must instead give their size error, and the load must finish.
TEST_F(LeagueTest, zeroRecordSizeIsACorruptMemberNotALoop)
{
    LeagueArchiveBuilder archive;
    archive.member("ZELKDATA.TMS", MemberBuilder::withHeader(2, 0).zeros(100).bytes());
    archive.member("ZELKDATA.DRA", MemberBuilder::withHeader(1, -20).zeros(100).bytes());
    const LoadOutcome out = loadMembers(archive);
    EXPECT_TRUE(out.completed);
    // Compares the full list of texts, so any further message, such as a warning about counts,
    // fails the test as well.
    EXPECT_THAT(texts(), ElementsAreArray(
                             {"Corrupt File: Incorrect Teams File Size ", "Corrupt File: Incorrect Draft File Size "}));
}

} // namespace
} // namespace quil::test
