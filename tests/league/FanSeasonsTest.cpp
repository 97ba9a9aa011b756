// SPDX-License-Identifier: MIT
// Season settings (FAS) and fantasy teams (TMS).
#include "league/FanSeasons.h"
#include "tests/league/LeagueLoading.h"

#include <gmock/gmock.h>

namespace quil::test {
namespace {

// Tests how season settings and fantasy teams are read from their archive members, and what fills
// the gaps when a member, a record or part of a record is absent. Seasons start from defaults
// computed per year, and a stored record is laid over the entry of its own season. Teams go into
// slots in the order of their records. After reading, some values are repaired, such as dates
// outside the league year and a zero conference or division. The tests read the results from the
// shared league state, with CurrentFanSeason holding the settings of the header's season.
class FanSeasonsTest : public LeagueTest
{
};

TEST_F(FanSeasonsTest, defaultsOfEverySeason)
{
    const TFanSeason& fs = league().FanSeasons[1994];
    EXPECT_EQ(fs.season(), 1994);
    EXPECT_EQ(fs.teamCount(), 0);
    EXPECT_EQ(fs.conferenceCount(), 1);
    // Names are filled in for conferences 1 to 4 although the default count is 1, so raising the
    // count shows usable names. Slot 5 has none.
    EXPECT_EQ(fs.conferenceName(3), "Conference 3");
    EXPECT_EQ(fs.conferenceName(5), "");
    EXPECT_EQ(fs.divisionName(4, 4), "Division 4");
    EXPECT_EQ(fs.u8(TFanSeason::kTieBreaks), 1);
    EXPECT_EQ(fs.u8(TFanSeason::kTieBreaks + 1), 2);
    EXPECT_EQ(fs.u8(TFanSeason::kLastRegularWeek), 14);
    EXPECT_EQ(fs.u8(TFanSeason::kLastWeek), 17);
    EXPECT_EQ(fs.u8(TFanSeason::kRosterLimit), 16);
    EXPECT_EQ(fs.positionSetting(3, PositionSetting::RosterMax), 4); // running backs: roster maximum 4
    // The third position, running back, takes in position 14 through CountsAs, while InUse is 0
    // for 14 by default.
    EXPECT_EQ(fs.positionSetting(14, PositionSetting::CountsAs), 3); // fullback counts as running back
    EXPECT_EQ(fs.positionSetting(16, PositionSetting::CountsAs), 13);
    EXPECT_EQ(fs.positionSetting(18, PositionSetting::CountsAs), 11);
    EXPECT_EQ(fs.positionSetting(14, PositionSetting::InUse), 0);
    // 1999: the week before the opening game (12 September), the league year, the postseason week.
    const TFanSeason& f99 = league().FanSeasons[1999];
    EXPECT_EQ(f99.draftDate(), dateOf(1999, 9, 5));
    EXPECT_EQ(f99.rosterStartDate(), dateOf(1999, 9, 5));
    EXPECT_EQ(f99.i32(TFanSeason::kSalaryStartDate), dateOf(1999, 9, 5));
    EXPECT_EQ(f99.i32(TFanSeason::kWeek0Date), dateOf(1999, 4, 17));
    EXPECT_EQ(f99.i32(TFanSeason::kPostseasonDate), dateOf(2000, 2, 1));
    // Before any archive is loaded the current season is 1999.
    EXPECT_TRUE(league().CurrentFanSeason == f99);
}

TEST_F(FanSeasonsTest, onlyThe1999RecordLeavesTheOthersAtTheirDefaults)
{
    FanSeasonDesc s;
    s.season = 1999;
    s.commissioner = "Harriet Vole";
    s.teams = 10;
    s.conferences = 2;
    s.conferenceNames = {"North", "South"};
    s.draftDate = CivilDate{1999, 9, 1};
    s.rosterStartDate = CivilDate{1999, 8, 30};
    LeagueArchiveBuilder archive;
    archive.member("ZELKDATA.LEG", leagueHeaderMember({}));
    archive.member("ZELKDATA.FAS", fanSeasonsMember({s}));
    loadMembers(archive);

    // Compares whole records, so a stray write from the 1999 record into a neighbouring season
    // would show in any byte.
    for (int season = 1990; season <= 2000; ++season) {
        if (season != 1999) {
            EXPECT_TRUE(league().FanSeasons[season] == fanSeasonDefaults(season)) << season;
        }
    }
    const TFanSeason& cur = league().CurrentFanSeason;
    // The current season is compared after the load, since it has to equal the record just read
    // and not the defaults it held before.
    EXPECT_TRUE(cur == league().FanSeasons[1999]);
    EXPECT_EQ(cur.commissioner(), "Harriet Vole");
    EXPECT_EQ(cur.teamCount(), 10);
    EXPECT_EQ(cur.conferenceName(2), "South");
    EXPECT_EQ(cur.draftDate(), dateOf(1999, 9, 1));
    EXPECT_EQ(cur.rosterStartDate(), dateOf(1999, 8, 30));
}

TEST_F(FanSeasonsTest, currentSeasonFollowsTheHeaderAlsoWithoutTheMember)
{
    LeagueHeaderDesc h;
    h.season = 1997;
    h.date = {1997, 10, 1};
    // The archive holds only the header, so season 1997 has default settings, yet the current
    // season must still move to it.
    LeagueArchiveBuilder archive;
    archive.member("ZELKDATA.LEG", leagueHeaderMember(h));
    loadMembers(archive);
    EXPECT_EQ(league().CurrentFanSeason.season(), 1997);
}

// One case of the date repair: the two dates as stored and the two day numbers expected after
// loading.
struct DateRepair
{
    CivilDate draft;
    CivilDate rosterStart;
    DayNumber expectedDraft;
    DayNumber expectedRosterStart;
};

// Two rules act on the dates. A date outside the window from 17 April to 26 October 1999 is
// replaced by the default, 5 September, and a roster start later than the draft is lowered to the
// draft date. In the last case 1 December is out of the window and becomes 5 September, which is
// still after the draft on 1 September, so the result is 1 September.
TEST_F(FanSeasonsTest, draftAndRosterDatesAreRepaired)
{
    const DayNumber fallback = dateOf(1999, 9, 5);
    const DateRepair cases[] = {
        {{1999, 10, 27}, {1999, 9, 1}, fallback, dateOf(1999, 9, 1)},             // after week 8 begins
        {{1999, 10, 26}, {1999, 9, 1}, dateOf(1999, 10, 26), dateOf(1999, 9, 1)}, // the last day kept
        {{1999, 4, 16}, {1999, 4, 17}, fallback, dateOf(1999, 4, 17)},            // before the league year
        {{1999, 9, 1}, {1999, 9, 20}, dateOf(1999, 9, 1), dateOf(1999, 9, 1)},    // roster start lowered
        {{1999, 9, 1}, {1999, 12, 1}, dateOf(1999, 9, 1), dateOf(1999, 9, 1)},    // out of window, then lowered
    };
    // Each case loads a fresh archive, so no repaired date carries over from the case before.
    for (const DateRepair& c : cases) {
        FanSeasonDesc s;
        s.draftDate = c.draft;
        s.rosterStartDate = c.rosterStart;
        LeagueArchiveBuilder archive;
        archive.member("ZELKDATA.FAS", fanSeasonsMember({s}));
        loadMembers(archive);
        EXPECT_EQ(league().FanSeasons[1999].draftDate(), c.expectedDraft);
        EXPECT_EQ(league().FanSeasons[1999].rosterStartDate(), c.expectedRosterStart);
    }
}

TEST_F(FanSeasonsTest, shortRecordsKeepTheSeasonDefaultsPastThem)
{
    FanSeasonDesc s;
    s.season = 1996;
    s.commissioner = "Short";
    Bytes rec = fanSeasonRecord(s);
    // The record is cut to 100 bytes and the header below states that size. The commissioner lies
    // inside them; the fourth conference name and the roster limit lie beyond and must come from
    // the defaults of 1996.
    rec.resize(100);
    LeagueArchiveBuilder archive;
    archive.member("ZELKDATA.FAS", MemberBuilder::withHeader(3, 100).record(rec).bytes());
    loadMembers(archive);
    EXPECT_EQ(league().FanSeasons[1996].commissioner(), "Short");
    EXPECT_EQ(league().FanSeasons[1996].conferenceName(4), "Conference 4");
    EXPECT_EQ(league().FanSeasons[1996].u8(TFanSeason::kRosterLimit), 16);
}

TEST_F(FanSeasonsTest, teamsOfVersion1HaveTheUndefinedBytesCleared)
{
    // The same bytes are loaded as version 1 and as version 2, so the version number alone decides
    // whether they are cleared.
    for (std::int32_t version : {1, 2}) {
        TeamDesc a = makeTeam(1, "Alpha");
        TeamDesc b = makeTeam(2, "Beta");
        a.owner1.email = std::string(80, 'e'); // covers 425 and 426 of the record
        b.owner1.email = std::string(80, 'e');
        Bytes member = teamsMember({a, b}, version);
        for (std::size_t rec = 0; rec < 2; ++rec) {
            for (std::size_t off : {506, 507, 923, 924, 1004, 1005}) {
                // The member is a 40-byte header followed by records of 1087 bytes, so offset 506
                // of the second team is at 40 + 1087 + 506 = 1633. Any nonzero value serves, as it
                // shows whether the byte was cleared.
                member[40 + rec * 1087 + off] = std::byte{0x77};
            }
        }
        LeagueArchiveBuilder archive;
        archive.member("ZELKDATA.TMS", member);
        loadMembers(archive);
        for (int t = 1; t <= 2; ++t) {
            const TFantasyTeam& team = league().FantasyTeams[t];
            for (std::size_t off : {425, 426, 506, 507, 923, 924, 1004, 1005}) {
                // Compares two truth values: version 1 requires a zero byte, version 2 a nonzero
                // one. A plain check for zero would miss version 2 losing its data.
                EXPECT_EQ(team.u8(off) == 0, version == 1) << "version " << version << " offset " << off;
            }
        }
    }
}

TEST_F(FanSeasonsTest, teamsReadAsStoredWithZeroConferenceAndDivisionRepaired)
{
    // The arguments after the name are number 4, conference 0 and division 0; both zeros must come
    // back as 1.
    TeamDesc a = makeTeam(1, "Alpha", 4, 0, 0);
    a.owner1 = {.name = "Mira Castellan",
                .address1 = "12 Elm Row",
                .city = "Port Elsey",
                .homePhone = "555-0100",
                .email = "mira@example.invalid"};
    a.owner2.name = "Second Owner";
    a.salaryCap = 123.5;
    TeamDesc b = makeTeam(2, "Beta", 3, 2, 9); // a division above 8 is kept
    LeagueArchiveBuilder archive;
    archive.member("ZELKDATA.TMS", teamsMember({a, b}));
    loadMembers(archive);
    const TFantasyTeam& t1 = league().FantasyTeams[1];
    EXPECT_EQ(t1.number(), 4);
    EXPECT_EQ(t1.conference(), 1);
    EXPECT_EQ(t1.division(), 1);
    EXPECT_EQ(t1.ownerName(), "Mira Castellan");
    EXPECT_EQ(t1.owner(1, OwnerField::City), "Port Elsey");
    EXPECT_EQ(t1.owner(1, OwnerField::Email), "mira@example.invalid");
    EXPECT_EQ(t1.owner(2, OwnerField::Name), "Second Owner");
    EXPECT_DOUBLE_EQ(t1.salaryCap(), 123.5);
    EXPECT_EQ(league().FantasyTeams[2].division(), 9);
    // Slots without a record keep the defaults.
    EXPECT_EQ(league().FantasyTeams[3].id(), 3);
    EXPECT_EQ(league().FantasyTeams[3].conference(), 1);
}

// Hand-written TMS bytes: header and the first 48 bytes of one team.
TEST_F(FanSeasonsTest, teamGoldenBytes)
{
    // The first 40 bytes are the member header. The bytes left at zero complete the little-endian
    // numbers, so 0x30 alone gives the record size 48.
    Bytes m(40);
    m[0] = std::byte{2};    // +0 version 2
    m[4] = std::byte{0x30}; // +4 record size 48
    // clang-format off
    const unsigned char rec[48] = {
        0x05, 0x00,                          // +0 team id 5
        0x0B, 0x00,                          // +2 team number 11
        0x02,                                // +4 division 2
        0x03,                                // +5 conference 3
        0x03, 'H', 'A', 'W', 0, 0, 0, 0, 0, 0, 0,                         // +6 abbreviation "HAW"
        0x06, 'H', 'a', 'w', 'k', 's', 0xE9, 0, 0, 0, 0, 0, 0, 0, 0, 0,   // +17 name "Hawksé" (0xE9 = é)
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                      //     rest of the 31 bytes
    };
    // clang-format on
    for (unsigned char c : rec) {
        m.push_back(std::byte{c});
    }
    LeagueArchiveBuilder archive;
    archive.member("ZELKDATA.TMS", m);
    loadMembers(archive);
    // The record's place decides the slot: the first record goes to slot 1 although its team id is
    // 5.
    const TFantasyTeam& t = league().FantasyTeams[1];
    EXPECT_EQ(t.id(), 5);
    EXPECT_EQ(t.number(), 11);
    EXPECT_EQ(t.division(), 2);
    EXPECT_EQ(t.conference(), 3);
    EXPECT_EQ(t.abbreviation(), "HAW");
    // The stored single byte 0xE9 comes back as the two UTF-8 bytes C3 A9, so the text is
    // converted on reading and is longer than its length byte says.
    EXPECT_EQ(t.name(), "Hawks\xC3\xA9");
    EXPECT_TRUE(texts().empty());
}

} // namespace
} // namespace quil::test
