// SPDX-License-Identifier: MIT
// Reading the manual scores and telling what each applies to.
#include "tests/scoring/ScoringTestSupport.h"

#include "league/LeagueData.h"
#include "platform/ZipArchive.h"
#include "scoring/ManualScores.h"
#include "tests/support/HistoryFixtures.h"
#include "tests/support/MemberBuilder.h"

#include <gmock/gmock.h>

namespace quil::test {
namespace {

using ::testing::ElementsAre;

// Builds the manual scores member byte by byte or record by record, puts it into a league archive
// and reads it back through ReadManualScoresFile. The checks cover the 40-byte record layout, the
// messages for damaged or mismatching members, and the sorting of a score into player, team or
// nobody. The league header's count is set before each read, because a difference between it and
// the records found leads to a warning and a corrected count. Messages collect in the recording ui
// until it is cleared.
class ManualScoresTest : public ScoringTest
{
protected:
    void read(const Bytes& member, std::int32_t headerCount)
    {
        league().LeagueHead.setCount(TLeagueHeader::kManualScoreCount, headerCount);
        LeagueArchiveBuilder archive;
        archive.member("ZELKDATA.MSC", member);
        ZipReader zip;
        zip.open(archive.bytes());
        ReadManualScoresFile(zip, "ZELKDATA.MSC");
    }
    ScopedRecordingUi ui;
};

TEST_F(ManualScoresTest, goldenRecordBytes)
{
    // clang-format off
    Bytes rec = {
        std::byte{0xCF}, std::byte{0x07},  // +0 season 1999
        std::byte{0x05},                   // +2 week 5
        std::byte{0xF9}, std::byte{0xFF},  // +3 player -7: fantasy team 7
        std::byte{0x02}, std::byte{'O'}, std::byte{'K'},  // +5 description "OK"
    };
    // The zeros cover the unused description bytes too. The length byte at +5 and room for 30
    // characters end at +36, where the four bytes of the points begin.
    rec.resize(40);
    rec[38] = std::byte{0x00};             // +36 points -2.0f: 00 00 00 C0
    rec[39] = std::byte{0xC0};
    // clang-format on
    EXPECT_EQ(manualScoreRecord({1999, 5, -7, "OK", -2.0f}), rec);
    TManualScore s;
    s.overlay(rec);
    EXPECT_EQ(s.season(), 1999);
    EXPECT_EQ(s.week(), 5);
    EXPECT_EQ(s.player(), -7);
    EXPECT_EQ(s.description(), "OK");
    EXPECT_EQ(s.points(), -2.0f);
}

TEST_F(ManualScoresTest, leftoverBytesGiveTheSizeError)
{
    const std::vector<ManualScoreDesc> three = {
        {1999, 1, 1001, "a", 1}, {1999, 2, 1002, "b", 2}, {1999, 3, 1003, "c", 3}};
    // Ten extra bytes are too few for another 40-byte record. The three whole records are kept all
    // the same, at indexes 1 to 3, and only the message tells of the rest.
    read(manualScoresMember(three, shapeOf(1, std::nullopt, std::nullopt, 10)), 3);
    EXPECT_EQ(manualScoreCount(), 3);
    EXPECT_THAT(ui->texts(), ElementsAre("Corrupt File: Incorrect Manual Scores File Size"));
    EXPECT_EQ(ui->messages[0].type, MessageType::Error);
    EXPECT_EQ(manualScores().ManualScores[3].points(), 3.0f);

    ui->clear();
    // Version 2 against the version 1 that the other members carry.
    read(manualScoresMember(three, shapeOf(2)), 3);
    EXPECT_THAT(
        ui->texts(),
        ElementsAre("Version Mismatch: This League File (Manual Scores) was created with a Newer version of ZELK."));
}

TEST_F(ManualScoresTest, longDescriptionsAreClampedAndExtraRecordsDropped)
{
    Bytes rec = manualScoreRecord({1999, 1, 1001, "x", 1});
    // The length byte claims 200 characters in a field of 30. The reader must lower the stored
    // byte itself, or description() would run past the end of the record.
    rec[5] = std::byte{200};
    read(MemberBuilder::withHeader(1, 40).record(rec).bytes(), 1);
    EXPECT_EQ(manualScores().ManualScores[1].u8(TManualScore::kDescription), 30);
    EXPECT_EQ(manualScores().ManualScores[1].description().size(), 30u);

    ui->clear();
    // One record more than the table's 1300. The header agrees with the member here, so the
    // warning comes from the limit alone, and the header count is lowered to match.
    std::vector<ManualScoreDesc> many(1301, ManualScoreDesc{1999, 1, 1001, "m", 1});
    ui->setBusy(true); // the opening's hourglass
    read(manualScoresMember(many), 1301);
    EXPECT_EQ(manualScoreCount(), 1300);
    EXPECT_EQ(league().LeagueHead.count(TLeagueHeader::kManualScoreCount), 1300);
    EXPECT_THAT(ui->texts(), ElementsAre("Manual Scores are Out of Synch!\nZELK will attempt to fix it..."));
    EXPECT_EQ(ui->busyDepth, 0); // the normal cursor came back before the warning
    // Records start at index 1; slot 0 stays empty even when the table is full.
    EXPECT_TRUE(manualScores().ManualScores[0].isZero());
}

TEST_F(ManualScoresTest, absentMemberEmptiesTheTableAndCorrectsTheCount)
{
    // An old record and a header count of 5 are planted so that both the clearing and the
    // correction can be seen.
    manualScores().ManualScores[1].overlay(manualScoreRecord({1999, 1, 1001, "old", 1}));
    league().LeagueHead.setCount(TLeagueHeader::kManualScoreCount, 5);
    LeagueArchiveBuilder archive;
    archive.member("ZELKDATA.LEG", Bytes(40));
    ZipReader zip;
    zip.open(archive.bytes());
    ReadManualScoresFile(zip, "ZELKDATA.MSC");
    EXPECT_TRUE(manualScores().ManualScores[1].isZero());
    EXPECT_EQ(manualScoreCount(), 0);
    EXPECT_THAT(ui->texts(), ElementsAre("Manual Scores are Out of Synch!\nZELK will attempt to fix it..."));
    EXPECT_EQ(ui->messages[0].type, MessageType::Warning);
}

TEST_F(ManualScoresTest, targetsAreChecked)
{
    // With 12 teams, -7 means team 7 while -13 is nobody.
    league().CurrentFanSeason.setI32(TFanSeason::kTeamCount, 12);
    struct Row
    {
        int player, week;
        ManualScoreTarget::Kind kind;
        int number;
        bool weekInRange;
    };
    using K = ManualScoreTarget::Kind;
    // Player numbers are accepted from 400, and 399 and 6001 fall outside. The week is judged
    // separately: 400 in week 23 is still a player, only with weekInRange false. Week 22 is
    // inside, 0 and 23 are not.
    for (const Row& row :
         {Row{1001, 3, K::Player, 1001, true}, Row{0, 3, K::Nobody, 0, true}, Row{-7, 22, K::Team, 7, true},
          Row{-13, 1, K::Nobody, 0, true}, Row{399, 1, K::Nobody, 0, true}, Row{6001, 1, K::Nobody, 0, true},
          Row{400, 23, K::Player, 400, false}, Row{-1, 0, K::Team, 1, false}}) {
        TManualScore s;
        s.overlay(manualScoreRecord({1999, row.week, row.player, "", 1}));
        const ManualScoreTarget t = manualScoreTarget(s);
        EXPECT_EQ(t.kind, row.kind) << row.player;
        EXPECT_EQ(t.number, row.number) << row.player;
        EXPECT_EQ(t.weekInRange, row.weekInRange) << row.week;
    }
}

} // namespace
} // namespace quil::test
