// SPDX-License-Identifier: MIT
#include "scoring/ResultsHistory.h"
#include "core/Error.h"
#include "league/LeagueData.h"
#include "platform/ZipArchive.h"
#include "tests/scoring/ScoringTestSupport.h"
#include "tests/support/HistoryFixtures.h"
#include "tests/support/MemberBuilder.h"

#include <gmock/gmock.h>

#include <cstring>

namespace quil::test {
namespace {

using ::testing::ElementsAre;

// Checks how weekly results and manual standings are read from a league archive and moved between
// the history table and the loaded season. The Read functions fill the history from a member and
// correct the count in the league header; StoreSeasonResults then replaces one season's records
// from WeekResults, and LoadSeasonResults brings a season back. These tables are shared by the
// whole program, so SetUp empties them and sets four fantasy teams. History slots count from 1,
// and WeekResults is indexed by week, then team.
class ResultsHistoryTest : public ScoringTest
{
protected:
    void SetUp() override
    {
        ScoringTest::SetUp();
        resultsHistory() = ResultsHistoryTables{};
        ClearWeekResults();
        league().CurrentFanSeason.setI32(TFanSeason::kTeamCount, 4);
    }

    // The bytes sit in a static so that they outlast the call; the next call replaces them.
    static ZipReader archiveWith(const std::string& name, const Bytes& member)
    {
        LeagueArchiveBuilder b;
        b.member(name, member);
        static Bytes keep;
        keep = b.bytes();
        ZipReader zip;
        zip.open(keep);
        return zip;
    }
    static WeekResultDesc scored(int season, int team, int week, float score)
    {
        return WeekResultDesc{season, team, week, {score, 0, 0, score, 0, score, 0, score}};
    }
    static int count()
    {
        return league().LeagueHead.count(TLeagueHeader::kResultsCount);
    }
    // Joins each slot of both tables, including those past the count, so that one comparison shows
    // a stray write anywhere in them.
    static Bytes tableBytes()
    {
        Bytes all;
        for (const TWeekResult& r : resultsHistory().HistResults) {
            all.insert(all.end(), r.raw.begin(), r.raw.end());
        }
        for (const auto& week : weekResults().WeekResults) {
            for (const TWeekResult& r : week) {
                all.insert(all.end(), r.raw.begin(), r.raw.end());
            }
        }
        return all;
    }
};

TEST_F(ResultsHistoryTest, readsBothMembersByTheSharedRule)
{
    const std::vector<WeekResultDesc> three = {scored(1999, 1, 1, 90), scored(1999, 2, 1, 80), scored(1998, 1, 3, 70)};
    const std::string resSize = "E:Corrupt File: Incorrect HistResults File Size";
    const std::string resVersion =
        "W:Version Mismatch: This League File (HistResults) was created with a Newer version of ZELK.";
    const std::string resSynch = "W:Fantasy Results History File is Out of Synch!\nZELK will attempt to fix it...";
    struct Case
    {
        const char* name;
        std::optional<Bytes> member;
        int headerCount;
        int stored;
        std::vector<std::string> messages;
    };
    // Messages come in the order size, version, synch. The synch message depends on the header
    // count differing from the records stored, so a record size of 0 with header count 0 gives the
    // size error alone. Extra bytes and a newer version do not stop the reading. Of 5001 records
    // the table takes 5000, and the surplus is a size error.
    const Case cases[] = {
        {"three and ten bytes",
         resultsMember(three, shapeOf(2, std::nullopt, std::nullopt, 10)),
         3,
         3,
         {resSize, resVersion}},
        {"count 0 with records", resultsMember(three), 0, 3, {resSynch}},
        {"absent with count 7", std::nullopt, 7, 0, {resSynch}},
        {"record size 0", resultsMember(three, shapeOf(1, 0)), 0, 0, {resSize}},
        {"record size -1", resultsMember(three, shapeOf(1, -1)), 0, 0, {resSize}},
        {"record size 40", resultsMember(three, shapeOf(1, 40)), 3, 3, {}},
        {"5001 records",
         resultsMember(std::vector<WeekResultDesc>(5001, scored(1999, 1, 1, 1))),
         5000,
         5000,
         {resSize}},
    };
    for (const Case& c : cases) {
        uiRec->clear();
        // The header count must be set again on each pass, because the read before has overwritten
        // it with the number stored.
        league().LeagueHead.setCount(TLeagueHeader::kResultsCount, c.headerCount);
        // A missing member is an archive that holds another name.
        const ZipReader zip = archiveWith(c.member ? "ZELKDATA.RES" : "OTHER.BIN", c.member.value_or(Bytes{}));
        ReadHistResultsFile(zip, kResultsMember);
        EXPECT_EQ(count(), c.stored) << c.name;
        EXPECT_EQ(shown(), c.messages) << c.name;
    }
    // The loop ended with 5000 equal records, so the three are read again. Slot 3 is right only if
    // the reader steps by the 40 bytes the member states.
    ReadHistResultsFile(archiveWith("ZELKDATA.RES", resultsMember(three, shapeOf(1, 40))), kResultsMember);
    EXPECT_EQ(resultsHistory().HistResults[3].season(), 1998);
    EXPECT_EQ(resultsHistory().HistResults[3].value(TWeekResult::WeekScore), 70);
}

TEST_F(ResultsHistoryTest, readsManualStandingsAndRestoresTheCursorFirst)
{
    const std::vector<ManualStandingDesc> two = {{1999, 2, 3, {1, 0, 0, 1, 0, 0, 1, 0, 0}},
                                                 {1999, 4, 1, {0, 1, 0, 0, 0, 0, 0, 1, 0}}};
    league().LeagueHead.setCount(TLeagueHeader::kManualStandingCount, 1);
    // This cursor is still in scope when the depth is checked below, so the 0 comes from the
    // reading itself and not from the destructor.
    BusyCursor busy;
    ReadManualStandingsFile(archiveWith("ZELKDATA.MST", manualStandingsMember(two, shapeOf(2))),
                            kManualStandingsMember);
    EXPECT_EQ(shown(), (std::vector<std::string>{
                           "W:Version Mismatch: This League File (Manual Standings) was created with a Newer "
                           "version of ZELK.",
                           "W:Manual Standings are Out of Synch!\nZELK will attempt to fix it..."}));
    EXPECT_EQ(uiRec->busyDepth, 0) << "the normal cursor before the last box";
    EXPECT_EQ(manualStandingCount(), 2);
    EXPECT_EQ(resultsHistory().ManualStandings[2].count(TManualStanding::ConferenceLosses), 1);
}

TEST_F(ResultsHistoryTest, leavesNoSlotOfALongerHistoryPastTheCount)
{
    // The second read is shorter than the first. Slots 2 to 6 must be zeroed, or old records would
    // remain behind the count of 1.
    std::vector<WeekResultDesc> long_(6, scored(1999, 1, 1, 5));
    ReadHistResultsFile(archiveWith("ZELKDATA.RES", resultsMember(long_)), kResultsMember);
    ReadHistResultsFile(archiveWith("ZELKDATA.RES", resultsMember({scored(1999, 2, 2, 9)})), kResultsMember);
    EXPECT_EQ(count(), 1);
    for (int i = 2; i <= 6; ++i) {
        EXPECT_TRUE(resultsHistory().HistResults[i].isZero()) << i;
    }
}

TEST_F(ResultsHistoryTest, movesResultsBetweenTheHistoryAndTheSeason)
{
    ReadHistResultsFile(archiveWith("ZELKDATA.RES", resultsMember({scored(1998, 1, 3, 70), scored(1999, 4, 2, 1)})),
                        kResultsMember);
    uiRec->clear();
    WeekResultsState& w = weekResults();
    w.WeekResults[1][1].setValue(TWeekResult::WeekScore, 90);
    // No week score is set here, so this shows that bench points alone are enough for a record to
    // be stored.
    w.WeekResults[2][3].setValue(TWeekResult::Bench, 4);
    w.WeekResults[22][2].setValue(TWeekResult::WeekScore, 5); // 1999 has 21 weeks
    // Storing replaces the season's records and does not append, so the second call leaves the
    // count alone. What remains is the 1998 record, week 1 of team 1 and week 2 of team 3. The
    // 1999 record read for team 4 goes, since the loaded season holds nothing for it.
    StoreSeasonResults(1999);
    StoreSeasonResults(1999);
    EXPECT_EQ(count(), 3) << "one copy of each stored week, the earlier 1999 record gone";
    // The slots are searched because the order of the stored records is not part of the rule.
    int found = 0;
    for (int i = 1; i <= count(); ++i) {
        const TWeekResult& r = resultsHistory().HistResults[i];
        found += r.season() == 1999 && r.week() == 1 && r.team() == 1 && r.weekScore() == 90 ? 1 : 0;
        found += r.season() == 1999 && r.week() == 2 && r.team() == 3 ? 1 : 0;
        found += r.season() == 1998 ? 1 : 0;
    }
    EXPECT_EQ(found, 3);

    // Loading must clear the season before it, or the 90 of 1999 would show up in 1998. Going back
    // to 1999 then proves that the values came from the history.
    LoadSeasonResults(1998);
    EXPECT_EQ(w.WeekResults[3][1].weekScore(), 70);
    EXPECT_EQ(w.WeekResults[1][1].weekScore(), 0);
    LoadSeasonResults(1999);
    EXPECT_EQ(w.WeekResults[1][1].weekScore(), 90);
    EXPECT_EQ(w.WeekResults[2][3].value(TWeekResult::Bench), 4);
    EXPECT_TRUE(w.WeekResults[2][2].isZero() || !w.WeekResults[2][2].hasPoints());
    EXPECT_EQ(w.WeekResults[22][2].weekScore(), 0);
    EXPECT_TRUE(shown().empty());
}

TEST_F(ResultsHistoryTest, skipsRecordsOutsideTheTableWithOneError)
{
    ReadHistResultsFile(archiveWith("ZELKDATA.RES", resultsMember({scored(1999, 1, 23, 1), scored(1999, 65, 2, 1),
                                                                   scored(1999, 2, 2, 40)})),
                        kResultsMember);
    // The header count of 0 disagreed with the three records read, so that message is dropped
    // before the load is checked.
    uiRec->clear();
    LoadSeasonResults(1999);
    EXPECT_EQ(shown(), (std::vector<std::string>{"E:Corrupt File: Incorrect HistResults File Size"}));
    EXPECT_EQ(weekResults().WeekResults[2][2].weekScore(), 40);
}

TEST_F(ResultsHistoryTest, refusesAStoreWithoutRoomAndChangesNothing)
{
    // The table holds 5000, which leaves 10 free slots, and 4 teams over 3 weeks need 12. A store
    // that noticed this halfway would already have written ten records, so both tables are
    // compared byte for byte.
    std::vector<WeekResultDesc> many(4990, scored(1998, 1, 1, 1));
    ReadHistResultsFile(archiveWith("ZELKDATA.RES", resultsMember(many)), kResultsMember);
    for (int t = 1; t <= 4; ++t) {
        for (int week = 1; week <= 3; ++week) {
            weekResults().WeekResults[week][t].setValue(TWeekResult::WeekScore, 10);
        }
    }
    const Bytes before = tableBytes();
    EXPECT_THROW(StoreSeasonResults(1999), RangeError);
    EXPECT_EQ(tableBytes(), before);
    EXPECT_EQ(count(), 4990);
}

} // namespace
} // namespace quil::test
