// SPDX-License-Identifier: MIT
// The fantasy schedule: history, current grid, store and extract.
#include "tests/league/LeagueLoading.h"

#include <gmock/gmock.h>

namespace quil::test {
namespace {

using ::testing::ElementsAre;

// Exercises the schedule code in both directions: record bytes to fields and back, history records
// into the week grid, and the grid back into history. Most tests fill ScheduleHistory from an
// in-memory archive through loadSchedule, run one schedule function, and then read the grid or the
// history. The grid must be built by SelectSeason or ExtractSeasonSchedule before its weeks mean
// anything for a season. Weeks and games in CurrentSchedule are numbered from 1, while
// ScheduleHistory is read from index 0.
class ScheduleTest : public LeagueTest
{
protected:
    void loadSchedule(const std::vector<ScheduleDesc>& games)
    {
        // The header carries the record count, so it is taken from the list to agree with the SCH
        // member. A failed ASSERT here leaves just this helper; the calling test still runs on.
        LeagueHeaderDesc h;
        h.scheduleCount = static_cast<int>(games.size());
        LeagueArchiveBuilder archive;
        archive.member("ZELKDATA.LEG", leagueHeaderMember(h));
        archive.member("ZELKDATA.SCH", scheduleMember(games));
        ASSERT_TRUE(loadMembers(archive).completed);
    }
};

// Hand-written SCH bytes: one record, every field.
TEST_F(ScheduleTest, goldenRecordBytes)
{
    // clang-format off
    const unsigned char rec[20] = {
        0xCF, 0x07,             // +0 season 1999
        0x03,                   // +2 week 3
        0x05, 0x00,             // +3 game 5
        0x0A, 0x00,             // +5 first team 10
        0x0B, 0x00,             // +7 second team 11
        0x00, 0x00, 0xC8, 0x42, // +9 score 100.0f
        0x00, 0x00, 0x48, 0x42, // +13 score 50.0f
        0x02,                   // +17 tie winner: the second team
        0x34, 0x12,             // +18 kept value 0x1234
    };
    // clang-format on
    Bytes bytes;
    for (unsigned char c : rec) {
        bytes.push_back(std::byte{c});
    }
    const TScheduleRec r = decodeScheduleRec(bytes);
    EXPECT_EQ(r.season, 1999);
    EXPECT_EQ(r.week, 3);
    EXPECT_EQ(r.game, 5);
    EXPECT_EQ(r.fields.first, 10);
    EXPECT_EQ(r.fields.second, 11);
    EXPECT_FLOAT_EQ(r.fields.score1, 100.0f);
    EXPECT_FLOAT_EQ(r.fields.score2, 50.0f);
    EXPECT_EQ(r.fields.tieWinner, 2);
    EXPECT_EQ(r.fields.extra, 0x1234);
    Bytes out(20);
    encodeScheduleRec(r, out);
    EXPECT_EQ(out, bytes);
    // The description helper must give the same 20 bytes, because the other tests build their SCH
    // members from such descriptions.
    EXPECT_EQ(scheduleRecord({1999, 3, 5, 10, 11, 100.0f, 50.0f, 2, 0x1234}), bytes);
}

TEST_F(ScheduleTest, noMemberGivesOneEmptyGameUntilASeasonIsSelected)
{
    LeagueArchiveBuilder archive;
    loadMembers(archive);
    for (int w = 1; w <= 22; ++w) {
        EXPECT_EQ(schedule().CurrentSchedule[w].count, 1);
    }
    // Selecting a season rebuilds the grid even when the history is empty, which takes every week
    // from the initial count of 1 to 0.
    SelectSeason(1999);
    for (int w = 1; w <= 22; ++w) {
        EXPECT_EQ(schedule().CurrentSchedule[w].count, 0);
    }
}

TEST_F(ScheduleTest, sparseGamesLeaveGaps)
{
    // A week's count is its highest game number, not its number of records: games 1, 2 and 5 give
    // 5, with 3 and 4 left zero. Game 9 belongs to 1998 and must not raise it.
    loadSchedule({{1999, 3, 1, 1, 2}, {1999, 3, 2, 3, 4}, {1999, 3, 5, 9, 10, 80, 70, 1, 7}, {1998, 3, 9, 5, 6}});
    ExtractSeasonSchedule(1999);
    const ScheduleWeek& w3 = schedule().CurrentSchedule[3];
    EXPECT_EQ(w3.count, 5);
    EXPECT_EQ(w3.games[3].first, 0);
    EXPECT_EQ(w3.games[4].first, 0);
    EXPECT_EQ(w3.games[5], (TScheduleGame{9, 10, 80, 70, 1, 7}));
    EXPECT_EQ(schedule().CurrentSchedule[4].count, 0);
}

TEST_F(ScheduleTest, recordsOutsideTheGridAreSkippedWithOneMessage)
{
    // Week 23, game 65 and week 0 fall outside the grid; the last record fits. Three bad records
    // must still yield a single message.
    loadSchedule({{1999, 23, 1, 1, 2}, {1999, 2, 65, 3, 4}, {1999, 0, 1, 3, 4}, {1999, 2, 1, 5, 6}});
    ui.get().clear();
    SelectSeason(1999);
    EXPECT_THAT(texts(), ElementsAre("History Schedule file is Corrupt.  Some data may be missing."));
    EXPECT_EQ(schedule().CurrentSchedule[2].count, 1);
    EXPECT_EQ(schedule().CurrentSchedule[2].games[1].first, 5);
    EXPECT_EQ(program().StatsSeason, 1999) << "the selection completes";
}

TEST_F(ScheduleTest, storeSeasonScheduleStoresTheRegularWeeksOnly)
{
    // 1993 stores 22 weeks and 1999 stores 21, so two games a week give 44 and 42 records. Game 2
    // is counted though the loop sets just game 1.
    for (int season : {1993, 1999}) {
        // Without the reset, the 1993 records would still be in the history when the 1999 total is
        // checked.
        resetLeague();
        ExtractSeasonSchedule(season);
        for (int w = 1; w <= 22; ++w) {
            schedule().CurrentSchedule[w].count = 2;
            schedule().CurrentSchedule[w].games[1] = {1, 2, 10.5f, 3.25f, 0, 0};
        }
        StoreSeasonSchedule(season);
        const int weeks = season == 1993 ? 22 : 21;
        EXPECT_EQ(schedule().historyCount(), weeks * 2);
        int lastWeek = 0;
        for (int i = 0; i < schedule().historyCount(); ++i) {
            lastWeek = std::max<int>(lastWeek, schedule().ScheduleHistory[i].week);
        }
        EXPECT_EQ(lastWeek, weeks);
        EXPECT_FLOAT_EQ(schedule().ScheduleHistory[0].fields.score1, 10.5f) << "scores reach the history";
        StoreSeasonSchedule(season);
        EXPECT_EQ(schedule().historyCount(), weeks * 2) << "storing twice leaves one copy";
    }
}

TEST_F(ScheduleTest, deleteMovesTheLastRecordIntoEachHoleAndZeroesTheFreedSlot)
{
    // The expected order pins a scan from the back: 1996 fills index 2, then 1997 fills index 0,
    // giving 1997, 1998, 1996. A forward scan would give 1996, 1998, 1997.
    loadSchedule({{1999, 1, 1, 1, 2}, {1998, 1, 1, 3, 4}, {1999, 1, 2, 5, 6}, {1997, 1, 1, 7, 8}, {1996, 1, 1, 9, 10}});
    DeleteSeasonSchedule(1999);
    const auto& h = schedule().ScheduleHistory;
    EXPECT_EQ(schedule().historyCount(), 3);
    std::vector<int> seasons = {h[0].season, h[1].season, h[2].season};
    EXPECT_THAT(seasons, ElementsAre(1997, 1998, 1996));
    EXPECT_EQ(h[3], TScheduleRec{});
    EXPECT_EQ(h[4], TScheduleRec{});
}

TEST_F(ScheduleTest, loadingOneSeasonReplacesItWithoutResults)
{
    loadSchedule({{1998, 1, 1, 1, 2, 50, 40}, {1999, 1, 1, 3, 4, 60, 70}});
    LeagueArchiveBuilder other;
    other.member("ZELKDATA.SCH", scheduleMember({{1999, 2, 1, 7, 8, 99, 98, 1, 5}, {1997, 1, 1, 9, 9}}));
    ZipReader zip;
    zip.open(other.bytes());
    // The season argument filters the member, so its 1997 record is ignored. The old 1999 record
    // goes, the 1998 one stays, and the new game arrives with scores, tie winner and kept value
    // zeroed. The grid is refreshed too, which empties week 1.
    LoadSchedule(zip, "ZELKDATA.SCH", 1999);
    EXPECT_EQ(schedule().historyCount(), 2);
    EXPECT_EQ(schedule().ScheduleHistory[0].season, 1998);
    EXPECT_EQ(schedule().ScheduleHistory[1], (TScheduleRec{1999, 2, 1, {7, 8, 0, 0, 0, 0}}));
    EXPECT_EQ(schedule().CurrentSchedule[2].games[1].first, 7);
    EXPECT_EQ(schedule().CurrentSchedule[1].count, 0);
}

} // namespace
} // namespace quil::test
