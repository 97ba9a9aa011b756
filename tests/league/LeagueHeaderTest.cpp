// SPDX-License-Identifier: MIT
#include "tests/league/LeagueLoading.h"

#include "league/LeagueHeader.h"
#include "league/RosterState.h"
#include "owner/LoadOrder.h"
#include "scoring/WeekPoints.h"

#include <gmock/gmock.h>

namespace quil::test {
namespace {

using ::testing::ElementsAre;

// Loads the league header member and checks what reaches the header record, the program state and
// the message list. A member is a 40-byte member header followed by the record, and the stored
// bytes are laid over defaults that the league reset has put in place, so fields past the bytes
// read keep their defaults. The tests build members from literal bytes or from a description, then
// cut or patch them to reach the damaged cases. Some damage only gives a message while loading
// goes on, but a season out of range ends it.
class LeagueHeaderTest : public LeagueTest
{
};

// The date constants of these tests, checked against Python's datetime (day 0 = 1600-01-01).
TEST(LeagueDateConstants, matchAnIndependentCount)
{
    // The other tests get their expected dates from dateOf, which calls the program's own
    // dayNumber. These fixed numbers catch an error that would otherwise be the same on both
    // sides.
    EXPECT_EQ(dateOf(1998, 10, 13), 145652);
    EXPECT_EQ(dateOf(1999, 9, 5), 145979);
    EXPECT_EQ(dateOf(1999, 4, 17), 145838);
    EXPECT_EQ(dateOf(1999, 10, 26), 146030);
    EXPECT_EQ(dateOf(1995, 1, 31), 144301);
}

// Hand-written bytes: the LEG member header, then a record cut at 62 bytes.
TEST_F(LeagueHeaderTest, goldenBytesDecode)
{
    // clang-format off
    Bytes leg = {
        // member header: +0 format flag 1, +4 record size 62, +8 version 1, +12 28 bytes not interpreted
        std::byte{0x01}, std::byte{0}, std::byte{0}, std::byte{0},
        std::byte{0x3E}, std::byte{0}, std::byte{0}, std::byte{0},
        std::byte{0x01}, std::byte{0}, std::byte{0}, std::byte{0},
    };
    // Fills the 28 uninterpreted bytes with zeros, so the record starts at offset 40 of the
    // member.
    leg.resize(40);
    Bytes rec(62);
    // Values are stored low byte first: CE 07 is 0x07CE, or 1998.
    rec[51] = std::byte{0xCE}; rec[52] = std::byte{0x07};  // +51 i16 season 1998
    rec[53] = std::byte{0x05};                              // +53 u8 week 5
    // F4 38 02 00 is 0x000238F4: 2 * 65536 + 14580 = 145652. The upper two bytes follow on the
    // next line.
    rec[54] = std::byte{0xF4}; rec[55] = std::byte{0x38};  // +54 i32 league date 145652 (1998-10-13)
    rec[56] = std::byte{0x02}; rec[57] = std::byte{0x00};
    // clang-format on
    leg.insert(leg.end(), rec.begin(), rec.end());
    LeagueArchiveBuilder archive;
    archive.member("ZELKDATA.LEG", leg);
    loadMembers(archive);

    EXPECT_EQ(program().CurrentSeason, 1998);
    EXPECT_EQ(program().CurrentWeek, 5);
    EXPECT_EQ(program().LeagueDate, 145652);
    // Past the 62 bytes read the defaults stay: the report count at +80 and the league name at +84.
    EXPECT_EQ(league().LeagueHead.reportCount(), 20);
    EXPECT_EQ(league().LeagueHead.leagueName(), "1999 Fantasy Football League");
    EXPECT_TRUE(texts().empty());
}

// Reads no archive: the values come from the reset in SetUp. Raw offsets are used for some fields,
// so a change to the record's layout shows up here too.
TEST_F(LeagueHeaderTest, defaultsFollowTheirTable)
{
    const TLeagueHeader& h = league().LeagueHead;
    EXPECT_EQ(h.i32(0), 1999);
    EXPECT_EQ(h.i16(4), 1999);
    EXPECT_EQ(h.i32(6), 1);
    EXPECT_EQ(h.season(), 1999);
    EXPECT_EQ(h.week(), 1);
    EXPECT_EQ(h.leagueDate(), dateOf(1999, 9, 11));
    EXPECT_EQ(h.reportCount(), 20);
    EXPECT_EQ(h.u8(246), 1);
    EXPECT_EQ(h.timeLimitSeconds(1), 1);
    EXPECT_EQ(h.timeLimitCaption(1), "Select");
    EXPECT_EQ(h.timeLimitCaption(4), "One Minute");
    // Slot 5 has a time but an empty caption, so an empty caption does not mean that the time is
    // zero.
    EXPECT_EQ(h.timeLimitSeconds(5), 120);
    EXPECT_EQ(h.timeLimitCaption(5), "");
    EXPECT_EQ(h.i16(1197), 1998);
    EXPECT_EQ(h.u8(1199), 1);
    EXPECT_EQ(h.i16(1200), 1998);
    EXPECT_EQ(h.u8(1202), 17);
    EXPECT_EQ(program().LeagueDate, dateOf(1999, 9, 11) - 0); // set at program load, then left
}

TEST_F(LeagueHeaderTest, programLoadSetsTheDayBeforeTheOpening)
{
    // SetUp has already run the unit's initialisation, so the date is zeroed to prove that the
    // next call sets it.
    program().LeagueDate = 0;
    InitializeLeagueUnit();
    EXPECT_EQ(program().LeagueDate, dateOf(1999, 9, 11));
    EXPECT_THAT(league().TeamNameFormats, ElementsAre("Team Number Only", "Team Name", "Team Owner Name", "Team Code",
                                                      "Number and Name", "Number and Owner", "Number and Code"));
}

TEST_F(LeagueHeaderTest, readsTheStoredFields)
{
    LeagueHeaderDesc d;
    d.season = 1998;
    d.week = 5;
    d.date = {1998, 10, 13};
    d.name = "Test League";
    d.commissionerEmail = "boss@example.invalid";
    d.teamHistoryCount = 7;
    d.scheduleCount = 8;
    d.draftCount = 9;
    d.rankingKind = 1;
    d.passwords[3] = "TeamThree";
    // Differs from the 1 stored in the header, so the later check can only pass if the read step
    // copies the value over.
    rosterState().RankingKind = 0;
    // Set to the season about to be loaded. The cache would look current for it, so the read step
    // has to reset this to 0.
    weekPointsCache().ComputedSeason = 1998;

    LeagueArchiveBuilder archive;
    archive.member("ZELKDATA.LEG", leagueHeaderMember(d));
    ZipReader zip;
    zip.open(archive.bytes());
    // The program's read step of the header.
    ASSERT_EQ(leagueReadSteps()[0].member, "ZELKDATA.LEG");
    // Runs the header step alone, without the reset that loadMembers does first. The two values
    // planted above survive until this call, and the counts 7, 8 and 9 stay as read although the
    // archive has no members to match them.
    leagueReadSteps()[0].read(zip, "ZELKDATA.LEG");

    const TLeagueHeader& h = league().LeagueHead;
    EXPECT_EQ(program().CurrentSeason, 1998);
    EXPECT_EQ(program().CurrentWeek, 5);
    EXPECT_EQ(program().LeagueDate, dateOf(1998, 10, 13));
    EXPECT_EQ(h.leagueName(), "Test League");
    EXPECT_EQ(h.commissionerEmail(), "boss@example.invalid");
    EXPECT_EQ(h.count(TLeagueHeader::kTeamHistoryCount), 7);
    EXPECT_EQ(h.count(TLeagueHeader::kScheduleCount), 8);
    EXPECT_EQ(h.count(TLeagueHeader::kDraftCount), 9);
    EXPECT_TRUE(h.teamPassword(3) == "TeamThree");
    EXPECT_EQ(h.teamPasswordLength(3), 9u);
    EXPECT_EQ(rosterState().RankingKind, 1);
    EXPECT_EQ(weekPointsCache().ComputedSeason, 0);
    EXPECT_TRUE(texts().empty());
}

// One row of the table for the apply test. When ends is true, expectedWeek is not looked at, and
// the rows give 0 there.
struct HeaderCase
{
    const char* what;
    int season;
    int week;
    std::int32_t recordSize;
    std::int32_t version;
    bool ends; // the loading ends there
    int expectedWeek;
    const char* message;   // empty: none
    std::size_t cutTo = 0; // member cut to this many bytes (0: whole)
};

// GoogleTest finds this by argument lookup and prints the row's name instead of its raw bytes.
void PrintTo(const HeaderCase& c, std::ostream* os)
{
    *os << c.what;
}

class LeagueHeaderCases : public LeagueTest, public ::testing::WithParamInterface<HeaderCase>
{
};

TEST_P(LeagueHeaderCases, apply)
{
    const HeaderCase& c = GetParam();
    // A season that no row uses, so a load that ends early can be told from one that stored its
    // own season.
    program().CurrentSeason = 1997;
    LeagueHeaderDesc d;
    d.season = c.season;
    d.week = c.week;
    d.name = "Test League";
    LeagueArchiveBuilder archive;
    Bytes leg = leagueHeaderMember(d, 1, c.recordSize, c.version);
    if (c.cutTo != 0) {
        // The 1040 bytes of the cutShort row leave 1000 of the record's 2818 after the member
        // header. Season and week lie near the front, so they are still read.
        leg.resize(c.cutTo);
    }
    archive.member("ZELKDATA.LEG", leg);
    // Comes after the header in the read order; its team name stays empty when the header ends the
    // loading.
    archive.member("ZELKDATA.TMS", teamsMember({makeTeam(1, "Alpha")}));
    const LoadOutcome out = loadMembers(archive);

    EXPECT_EQ(!out.completed, c.ends);
    if (c.ends) {
        EXPECT_EQ(out.stoppedAt, "ZELKDATA.LEG");
        EXPECT_EQ(program().CurrentSeason, 1997) << "the season stays as it was";
        EXPECT_EQ(league().FantasyTeams[1].name(), "") << "later members unread";
    } else {
        EXPECT_EQ(program().CurrentSeason, c.season);
        // Week 25 is replaced by 1 while 22 is kept, both without a message.
        EXPECT_EQ(program().CurrentWeek, c.expectedWeek);
    }
    // Tests the first character, so an empty text means that no message may appear. The rows that
    // end the loading expect that silence too.
    if (*c.message) {
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(messages()[0].text, c.message);
    } else {
        EXPECT_TRUE(texts().empty());
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(All, LeagueHeaderCases, ::testing::Values(
    HeaderCase{"newer", 1999, 3, 2818, 2, false, 3,
               "Version Mismatch: This League File was created with a Newer version of ZELK."},
    HeaderCase{"week25", 1999, 25, 2818, 1, false, 1, ""},
    HeaderCase{"week22kept", 1999, 22, 2818, 1, false, 22, ""},
    HeaderCase{"season1990", 1990, 4, 2818, 1, false, 4, ""},
    HeaderCase{"season2000", 2000, 4, 2818, 1, false, 4, ""},
    HeaderCase{"season1989", 1989, 4, 2818, 1, true, 0, ""},
    HeaderCase{"season2001", 2001, 4, 2818, 1, true, 0, ""},
    HeaderCase{"season2003", 2003, 4, 2818, 1, true, 0, ""},
    // The record is longer than the member holds: what was read stays, and the message says so.
    HeaderCase{"cutShort", 1998, 4, 2818, 1, false, 4, "League file is Corrupt.  Some data may be missing.", 1040}),
    [](const auto& p) { return std::string(p.param.what); });
// clang-format on

TEST_F(LeagueHeaderTest, recordSize100KeepsTheDefaultsPastIt)
{
    LeagueHeaderDesc d;
    d.season = 1998;
    d.name = "Cut Name";
    d.commissionerEmail = "past@example.invalid"; // at 145, beyond the 100 bytes
    LeagueArchiveBuilder archive;
    // Only bytes 0 to 99 of the record are read: the name at 84 fits in them, while the email at
    // 145 keeps its empty default.
    archive.member("ZELKDATA.LEG", leagueHeaderMember(d, 1, 100, 1));
    loadMembers(archive);
    const TLeagueHeader& h = league().LeagueHead;
    EXPECT_EQ(h.season(), 1998);
    EXPECT_EQ(h.commissionerEmail(), "");
    EXPECT_EQ(h.timeLimitCaption(2), "15 Seconds");
    // The name field starts at 84 and its first 16 bytes were read.
    EXPECT_EQ(h.leagueName(), "Cut Name");
    EXPECT_TRUE(texts().empty());
}

TEST_F(LeagueHeaderTest, zeroOrNegativeRecordSizeReadsNothing)
{
    for (std::int32_t size : {0, -5}) {
        // Each size starts from a clean league, so the second pass cannot succeed on what the
        // first left behind.
        resetLeague();
        LeagueHeaderDesc d;
        // Would show up in both season checks if any of the record were read; they expect the
        // default 1999.
        d.season = 1995;
        LeagueArchiveBuilder archive;
        archive.member("ZELKDATA.LEG", leagueHeaderMember(d, 1, size, 1));
        const LoadOutcome out = loadMembers(archive);
        EXPECT_TRUE(out.completed);
        EXPECT_EQ(league().LeagueHead.season(), 1999);
        EXPECT_EQ(program().CurrentSeason, 1999);
    }
}

// A date at +54 outside the seasons 1988..2002 is damage: one error, and the first day of the header's
// week stands in for it, in the program and in the header.
TEST_F(LeagueHeaderTest, aDateOutsideTheSeasonsIsCorruptAndTheWeeksFirstDayStandsIn)
{
    const std::int32_t kMemberHeader = 40;
    // The largest 32-bit value, zero, a negative number and the day just before the first season,
    // so both ends of the range are tried.
    for (const std::int32_t date :
         {std::int32_t{2147483647}, std::int32_t{0}, std::int32_t{-1}, calendar().LeagueYearStart[kFirstSeason] - 1}) {
        ui.get().clear();
        LeagueHeaderDesc d;
        d.season = 1998;
        d.week = 5;
        Bytes leg = leagueHeaderMember(d);
        // Patched into the finished bytes because the description takes a year, month and day,
        // which cannot express values such as -1. The member header's 40 bytes come before the
        // field's offset in the record.
        le::putI32(leg, kMemberHeader + TLeagueHeader::kLeagueDate, date);
        LeagueArchiveBuilder archive;
        archive.member("ZELKDATA.LEG", leg);
        const LoadOutcome out = loadMembers(archive);
        EXPECT_TRUE(out.completed) << date;
        EXPECT_THAT(texts(), ElementsAre("League file is Corrupt.  Some data may be missing.")) << date;
        EXPECT_EQ(program().CurrentSeason, 1998) << date;
        EXPECT_EQ(program().CurrentWeek, 5) << date;
        // The replacement is looked up from the season and week just read (1998, week 5), so those
        // two must be valid before the date is repaired.
        EXPECT_EQ(program().LeagueDate, calendar().SeasonWeekDates[1998][5]) << date;
        EXPECT_EQ(league().LeagueHead.leagueDate(), calendar().SeasonWeekDates[1998][5]) << date;
    }
    // The seasons' first day is a date like any other.
    ui.get().clear();
    LeagueHeaderDesc d;
    Bytes leg = leagueHeaderMember(d);
    // The lower limit itself is accepted: no message, and the date is kept as stored.
    le::putI32(leg, kMemberHeader + TLeagueHeader::kLeagueDate, calendar().LeagueYearStart[kFirstSeason]);
    LeagueArchiveBuilder archive;
    archive.member("ZELKDATA.LEG", leg);
    loadMembers(archive);
    EXPECT_TRUE(texts().empty());
    EXPECT_EQ(program().LeagueDate, calendar().LeagueYearStart[kFirstSeason]);
}

TEST_F(LeagueHeaderTest, shortMemberHeaderIsCorruptAndLoadingGoesOn)
{
    LeagueArchiveBuilder archive;
    // Twelve bytes cannot hold the 40-byte member header, so there is no record to read. This
    // gives an error message but does not end the loading.
    archive.member("ZELKDATA.LEG", Bytes(12, std::byte{1}));
    const LoadOutcome out = loadMembers(archive);
    EXPECT_TRUE(out.completed);
    EXPECT_THAT(texts(), ElementsAre("League file is Corrupt.  Some data may be missing."));
    EXPECT_EQ(messages()[0].type, MessageType::Error);
}

} // namespace
} // namespace quil::test
