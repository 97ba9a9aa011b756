// SPDX-License-Identifier: MIT
// Draft history, round time limits and the draft board.
#include "tests/league/LeagueLoading.h"

#include "core/Error.h"

#include <gmock/gmock.h>

namespace quil::test {
namespace {

// Tests the draft records, the time limits per round and the board built from them. Most tests
// pack records into an archive and load it, which fills the shared draft history; BuildDraftBoard
// then picks the records of the current season and one draft kind and places them by round and
// pick. The board does not follow later changes by itself, so a test sets CurrentSeason first and
// calls the build again for another kind.
class DraftTest : public LeagueTest
{
protected:
    void loadDraft(const std::vector<DraftDesc>& picks)
    {
        LeagueHeaderDesc h;
        // The header carries its own record count, which is kept equal to the records written
        // because the load below must give no messages.
        h.draftCount = static_cast<int>(picks.size());
        LeagueArchiveBuilder archive;
        archive.member("ZELKDATA.LEG", leagueHeaderMember(h));
        archive.member("ZELKDATA.DRA", draftMember(picks));
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_TRUE(loadMembers(archive).completed);
        ASSERT_TRUE(texts().empty());
    }
    int count(int round)
    {
        return draft().DraftBoard[round].count;
    }
};

// Hand-written DRA bytes: one record, every field.
TEST_F(DraftTest, goldenRecordBytes)
{
    // clang-format off
    const unsigned char rec[20] = {
        0xCF, 0x07,                                     // +0 season 1999
        0x02,                                           // +2 draft kind 2
        0x03,                                           // +3 round 3
        0x04,                                           // +4 pick 4
        0x0C, 0x00,                                     // +5 team 12
        0xE9, 0x03,                                     // +7 player 1001
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x3F, // +9 salary 1.5
        0x02,                                           // +17 contract 2 years
        0xAA, 0xBB,                                     // +18 kept
    };
    // clang-format on
    Bytes bytes;
    for (unsigned char c : rec) {
        bytes.push_back(std::byte{c});
    }
    // Numbers are stored low byte first, so CF 07 is 0x07CF or 1999, and the kept bytes AA BB read
    // as 0xBBAA.
    const TDraftRec r = decodeDraftRec(bytes);
    EXPECT_EQ(r, (TDraftRec{1999, 2, 3, 4, 12, 1001, 1.5, 2, 0xBBAA}));
    Bytes out(20);
    encodeDraftRec(r, out);
    EXPECT_EQ(out, bytes);
    // The fixture writer is held to the same bytes, so the other tests rest on a checked layout.
    EXPECT_EQ(draftRecord({1999, 2, 3, 4, 12, 1001, 1.5, 2, 0xBBAA}), bytes);
}

TEST_F(DraftTest, boardCases)
{
    loadDraft({
        {1999, 1, 1, 1, 1, 1001, 2.0, 1},
        {1999, 1, 1, 2, 2, 1002},
        {1999, 1, 1, 5, 5, 1005}, // sparse picks 1, 2, 5
        {1999, 1, 2, 1, 3, 1003},
        {1999, 1, 2, 1, 4, 1004}, // duplicate: later wins
        {1999, 1, 0, 0, 6, 1006},
        {1999, 1, 3, 0, 6, 1007},
        {1999, 1, 0, 3, 6, 1008}, // no pick
        {1998, 1, 4, 1, 7, 1009},
        {1999, 2, 4, 1, 8, 1010}, // other season, kind
        {1999, 1, 65, 1, 9, 1011},
        {1999, 1, 5, 70, 9, 1012}, // outside the board
    });
    program().CurrentSeason = 1999;
    BuildDraftBoard(1);
    // The count is the highest pick placed, not the number of records: three records at picks 1, 2
    // and 5 give 5, and the gaps at 3 and 4 stay blank.
    EXPECT_EQ(count(1), 5);
    EXPECT_EQ(draft().DraftBoard[1].picks[1], (TDraftPick{1, 1001, 2.0, 1, 0}));
    EXPECT_EQ(draft().DraftBoard[1].picks[3], TDraftPick{});
    EXPECT_EQ(draft().DraftBoard[1].picks[5].player, 1005);
    EXPECT_EQ(count(2), 1);
    EXPECT_EQ(draft().DraftBoard[2].picks[1].player, 1004);
    // A round without a usable record still counts one blank pick. Round 3 has only a pick 0,
    // round 4 only records of another season or kind, and round 5 only pick 70, so all three look
    // like the untouched rounds.
    for (int round = 3; round <= 64; ++round) {
        EXPECT_EQ(count(round), 1) << round;
        EXPECT_EQ(draft().DraftBoard[round].picks[1].player, 0) << round;
    }
    BuildDraftBoard(2);
    EXPECT_EQ(draft().DraftBoard[4].picks[1].player, 1010);
    EXPECT_EQ(draft().DraftBoard[1].picks[1].player, 0) << "the board is rebuilt from zero";
}

TEST_F(DraftTest, timeLimitsDefaultsAndMember)
{
    SetDraftDefaults();
    EXPECT_EQ(draft().DraftTimes[1], 300);
    EXPECT_EQ(draft().DraftTimes[4], 120);
    EXPECT_EQ(draft().DraftTimes[5], 60);
    EXPECT_EQ(draft().DraftTimes[64], 60);

    LeagueArchiveBuilder three;
    three.member("ZELKDATA.DPT", draftTimesMember({90, 80, 70}));
    loadMembers(three);
    // The load replaces the whole table: round 4 falls from the default 120 to 0, since the member
    // holds three values.
    EXPECT_EQ(draft().DraftTimes[3], 70);
    for (int round = 4; round <= 64; ++round) {
        EXPECT_EQ(draft().DraftTimes[round], 0);
    }
    // An archive without the member also leaves zeros; the defaults come from SetDraftDefaults,
    // not from loading.
    LeagueArchiveBuilder none;
    loadMembers(none);
    for (int round = 1; round <= 64; ++round) {
        EXPECT_EQ(draft().DraftTimes[round], 0);
    }
}

TEST_F(DraftTest, appendIsCheckedAndCounted)
{
    loadDraft({{1999, 1, 1, 1, 1, 1001}});
    appendDraftRecord({1999, 1, 1, 2, 2, 1002});
    EXPECT_EQ(draft().historyCount(), 2);
    EXPECT_EQ(draft().DraftHistory[2].player, 1002);
    // Raising the count is enough to make the history full at 7000 without writing that many
    // records, so the next append has to throw.
    league().LeagueHead.setCount(TLeagueHeader::kDraftCount, 7000);
    EXPECT_THROW(appendDraftRecord({}), RangeError);
}

} // namespace
} // namespace quil::test
