// SPDX-License-Identifier: MIT
#include "core/Error.h"
#include "platform/FileSystem.h"
#include "scoring/StatsFiles.h"
#include "tests/scoring/ScoringTestSupport.h"
#include "tests/support/ScoringFixtures.h"

#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

namespace quil::test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The "I:" prefix comes from shown(), so a bad statistics file is expected as an information
// message and not as an error.
const std::string kIndError = "I:Error Reading IND stat file.";
const std::string kTeamError = "I:Error Reading TEAM stat file.";

// Arguments follow the order of the struct, with the value before the kind.
TIndStatEntry entry(int player, int value, int kind, int a = 0, int b = 0, int c = 0)
{
    return TIndStatEntry{static_cast<std::int16_t>(player), static_cast<std::int16_t>(value),
                         static_cast<std::uint8_t>(kind),   static_cast<std::uint8_t>(a),
                         static_cast<std::uint8_t>(b),      static_cast<std::uint8_t>(c)};
}

// Leaves the last two members at 0, since the points tests depend on type, conversion code and
// length alone.
ScoringPlay playOf(int type, int after, int length)
{
    return ScoringPlay{static_cast<std::uint8_t>(type), static_cast<std::uint8_t>(after),
                       static_cast<std::int16_t>(length), 0, 0};
}

// The temporary stream is closed at the end of the statement, so the bytes are on disk before a
// loader opens the file. Opening it this way also cuts an existing file to nothing first.
void writeBytes(const fs::path& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes fileBytes(const fs::path& path)
{
    return readFile(path, 1u << 24);
}

int entryCount(int week)
{
    return statsStore().IndStats[week].count;
}

// ---- layouts checked by the independent python reader and writer

using StatsFilesPython = ScoringTest;

// One season made by python: a 15-play record with a missed field goal, negative yards and a reserved
// pattern; week-22 individual lines and a week-22 team record in a 21-week season. In slot order, so
// that the store writes it back byte for byte.
const char* kPythonSeason = R"({
  "season": 1999, "slots": 21,
  "ind": [[1, 650, 312, 2, 35, 22, 1], [1, 600, -3, 3, 1, 0, 0], [3, 700, -44, 1, 12, 0, 0],
          [22, 650, 5, 1, 1, 40, 2], [22, 401, 7, 4, 1, 7, 0]],
  "team": [
    {"bytes": {"0": 9, "1": 3, "2": 14, "3": 30, "4": 103, "29": 6},
     "yards": [-5, 250, 14, 0, 0, 0, 0, 0, 0],
     "plays": [[1, 1, 12, 5, 30], [12, 0, -44, 10, 0], [13, 0, 0, 20, 0],
               [2, 5, 3, 30, 0], [2, 5, 3, 30, 0], [2, 5, 3, 30, 0], [2, 5, 3, 30, 0], [2, 5, 3, 30, 0],
               [2, 5, 3, 30, 0], [2, 5, 3, 30, 0], [2, 5, 3, 30, 0], [2, 5, 3, 30, 0], [2, 5, 3, 30, 0],
               [2, 5, 3, 30, 0], [2, 5, 3, 59, 59]],
     "reserved": "0102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e"},
    {"bytes": {"0": 31, "1": 21, "2": 0}},
    {"bytes": {"0": 4, "1": 22, "2": 5, "3": 10}}
  ]
})";

TEST_F(StatsFilesPython, loadsWhatPythonWroteAndWritesItBackByteForByte)
{
    // The unnamed stream is flushed and closed here, before the tool reads the file.
    std::ofstream(dir / "season.json") << kPythonSeason;
    runStatsTool("make " + (dir / "season.json").string() + " " + dir.string());
    const Bytes ind = fileBytes(dir / "STATS1999Ind.Z99");
    const Bytes team = fileBytes(dir / "STATS1999Team.Z99");
    // A 9-byte header and five lines of 9 bytes make 54 bytes.
    ASSERT_EQ(ind.size(), 9u + 9 * 5);
    // The team file has a slot for each of 31 teams in 21 weeks, 651 records, followed by the one
    // week-22 record.
    ASSERT_EQ(team.size(), 169u * (21 * 31 + 1));

    // Without force this still loads 1999, because SetUp made it the StatsSeason.
    LoadSeasonStats(1999, false);
    EXPECT_THAT(shown(), IsEmpty());
    EXPECT_EQ(statsStore().LoadedStatsSeason, 1999);
    ASSERT_EQ(entryCount(1), 2);
    EXPECT_EQ(IndStatEntries(1)[0], entry(650, 312, 2, 35, 22, 1));
    EXPECT_EQ(IndStatEntries(1)[1].value, -3);
    EXPECT_EQ(IndStatEntries(3)[0].value, -44);
    ASSERT_EQ(entryCount(22), 2);
    EXPECT_EQ(IndStatEntries(22)[1], entry(401, 7, 4, 1, 7));

    // The week comes first and the team second, while the record itself starts with the team byte.
    const TTeamWeekStats& r = TeamWeekStats(3, 9);
    EXPECT_EQ(r.opponentOrBye(), 14);
    EXPECT_EQ(r.field(TTeamWeekStats::PointsScored), 30);
    EXPECT_EQ(r.field(TTeamWeekStats::Penalties), 6);
    EXPECT_EQ(r.yards(TTeamWeekStats::RushingYards), -5);
    EXPECT_EQ(r.yards(TTeamWeekStats::SackYardsLost), 14);
    EXPECT_EQ(r.playCount(), 15);
    EXPECT_EQ(r.play(2), (ScoringPlay{12, 0, -44, 10, 0}));
    EXPECT_EQ(r.play(15), (ScoringPlay{2, 5, 3, 59, 59}));
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(std::to_integer<int>(r.reserved()[static_cast<std::size_t>(i)]), i + 1);
    }
    // Counted by default: passing TD + PAT 7, missed FG 0, safety not counted, 12 rushing TDs with a
    // two-point run 8 each.
    EXPECT_EQ(r.field(TTeamWeekStats::NflPoints), 103);
    EXPECT_EQ(TeamWeekStats(21, 31).team(), 31);
    // Week 22 has no slot in a 21-week season, so its record is kept in this separate list and
    // goes back behind the slots on saving.
    ASSERT_EQ(statsStore().ExtraTeamRecords.size(), 1u);
    EXPECT_EQ(statsStore().ExtraTeamRecords[0].week(), 22);

    // Passing true writes although nothing was edited. The files can match only if the computed 7
    // + 12 × 8 = 103 points equal byte 4 of the python record.
    SaveSeasonStats(1999, true);
    EXPECT_EQ(fileBytes(dir / "STATS1999Ind.Z99"), ind);
    EXPECT_EQ(fileBytes(dir / "STATS1999Team.Z99"), team);
}

TEST_F(StatsFilesPython, readsWhatTheStoreWrote)
{
    LoadSeasonStats(1993, true); // 22 weeks
    // AddIndividualStatEntry appends to CurrentWeek, so the week has to be set before each call.
    program().CurrentWeek = 2;
    statsStore().PendingStatEntry = entry(5999, -12, 3, 4, 0, 0);
    AddIndividualStatEntry();
    program().CurrentWeek = 22;
    statsStore().PendingStatEntry = entry(401, 300, 12, 7, 2, 61);
    AddIndividualStatEntry();
    // With 22 weeks in the season this is an ordinary slot, the last one of the file, and not an
    // extra record.
    TTeamWeekStats& slot = statsStore().TeamStats[22][31];
    slot = teamWeek(22, 31, 30, 17);
    slot.setField(TTeamWeekStats::PlayCount, 2);
    slot.setPlay(1, ScoringPlay{3, 7, 48, 14, 5});
    slot.setPlay(2, ScoringPlay{12, 0, -51, 59, 58});
    // The lowest 16-bit value shows whether both sides treat yards as signed.
    slot.setYards(TTeamWeekStats::PuntYards, -32768);
    // Byte 168 is the last of the record, so the reserved part must come out as 29 zero bytes and
    // then ee.
    slot.bytes()[168] = std::byte{0xEE};
    SaveSeasonStats(1993, true);

    const std::string out = runStatsTool("dump " + dir.string() + " 1993");
    // 27 is the 9-byte header plus two lines of 9 bytes. The file holds 22 × 31 = 682 team
    // records, but the dump is expected to print just the filled one.
    const std::string expected =
        "IND 27\n"
        "I 2 5999 -12 3 4 0 0\n"
        "I 22 401 300 12 7 2 61\n"
        "TEAM " +
        std::to_string(169 * 22 * 31) +
        "\n"
        "T team=31 week=22 opp=30 pts=17 nfl=0 bytes=" +
        std::string("0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0") +
        " yards=0,0,0,0,0,0,-32768,0,0 plays=3,7,48,14,5;12,0,-51,59,58 reserved=" + std::string(58, '0') + "ee\n";
    EXPECT_EQ(out, expected);
}

// ---- what loading keeps and what it reports

struct IndCase
{
    const char* name;
    // A function rather than the bytes, so the file is built when its test runs and not when the
    // cases are registered.
    std::function<Bytes()> file;
    std::vector<int> counts; // weeks 1..3
    // Compared as a whole, so an unexpected extra message fails the case as much as a missing one.
    std::vector<std::string> messages;
};

// GoogleTest finds this overload by argument lookup and prints the case name instead of a dump of
// the struct's bytes.
void PrintTo(const IndCase& c, std::ostream* os)
{
    *os << c.name;
}

class IndFileLoading : public ScoringTest, public ::testing::WithParamInterface<IndCase>
{
};

TEST_P(IndFileLoading, keepsTheWholeRecordsOfKnownWeeks)
{
    writeBytes(dir / "STATS1999Ind.Z99", GetParam().file());
    LoadSeasonStats(1999, true);
    EXPECT_EQ(shown(), GetParam().messages);
    EXPECT_EQ((std::vector<int>{entryCount(1), entryCount(2), entryCount(3)}), GetParam().counts);
    // The remaining weeks must stay empty, so a line with an unknown week cannot have landed in
    // one of them.
    for (int week = 4; week <= 22; ++week) {
        EXPECT_EQ(entryCount(week), 0);
    }
}

// Builds two whole lines, 27 bytes with the header, and adds tail bytes that do not make up a
// third. A tail of 9 would count as a line of its own.
Bytes withTail(std::size_t tail)
{
    Bytes b = buildIndStatsFile({{1, entry(401, 1, 2)}, {2, entry(402, 2, 3)}});
    b.resize(b.size() + tail, std::byte{7});
    return b;
}

std::vector<IndCase> indCases()
{
    // An empty file and a bare header are silent, while 5 or 10 bytes end inside a header or a
    // line and are reported. Weeks 0, 23 and 255 are skipped without a message. In fullWeek the
    // 2201st line of week 3 finds no room and is reported, yet the week 1 line behind it is still
    // read.
    std::vector<IndCase> cases = {
        {"headerOnly", [] { return Bytes(9); }, {0, 0, 0}, {}},
        {"oneByteMore", [] { return Bytes(10); }, {0, 0, 0}, {kIndError}},
        {"cutHeader", [] { return Bytes(5); }, {0, 0, 0}, {kIndError}},
        {"emptyFile", [] { return Bytes(); }, {0, 0, 0}, {}},
        {"weeksWithoutTable",
         [] {
             return buildIndStatsFile(
                 {{0, entry(401, 1, 2)}, {23, entry(401, 1, 2)}, {255, entry(401, 1, 2)}, {3, entry(403, 3, 4)}});
         },
         {0, 0, 1},
         {}},
        {"fullWeek",
         [] {
             std::vector<IndStatLine> lines(2201, IndStatLine{3, entry(401, 1, 2)});
             lines.push_back({1, entry(401, 1, 2)});
             return buildIndStatsFile(lines);
         },
         {1, 0, 2200},
         {kIndError}},
    };
    // The array is static because IndCase keeps just the pointer, which must stay valid after this
    // function returns.
    static const char* tails[] = {"tail1", "tail2", "tail3", "tail4", "tail5", "tail6", "tail7", "tail8"};
    for (std::size_t r = 1; r <= 8; ++r) {
        // The lambda copies r, since it is called long after the loop has ended. Tails of 1 to 8
        // bytes cover each possible remainder of a 9-byte line.
        cases.push_back({tails[r - 1], [r] { return withTail(r); }, {1, 1, 0}, {kIndError}});
    }
    return cases;
}

// The case name becomes part of the test name, so it has to be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Table, IndFileLoading, ::testing::ValuesIn(indCases()),
                         [](const auto& param) { return std::string(param.param.name); });

using TeamFileLoading = ScoringTest;

TEST_F(TeamFileLoading, filesRecordsUnderTheirOwnWeekAndTeam)
{
    // Both records claim week 5 and team 7 and differ in opponent and points, which shows which
    // one survives.
    TTeamWeekStats first = teamWeek(5, 7, 8, 21);
    TTeamWeekStats second = teamWeek(5, 7, 9, 24);
    TTeamWeekStats noTeam = teamWeek(5, 0, 1, 3);
    noTeam.setField(TTeamWeekStats::PointsScored, 99);
    // Teams 0, 32 and 255 and weeks 0 and 23 have no slot. Those records must vanish without a
    // message and must not end up among the extra records either.
    Bytes file = buildTeamStatsFile({teamWeek(2, 1, 2, 10), first, second, noTeam, teamWeek(6, 32, 1, 1),
                                     teamWeek(6, 0xFF, 1, 1), teamWeek(0, 3, 1, 1), teamWeek(23, 3, 1, 1)});
    writeBytes(dir / "stats1999team.z99", file); // found without regard to case
    LoadSeasonStats(1999, true);
    EXPECT_THAT(shown(), IsEmpty());
    EXPECT_EQ(TeamWeekStats(2, 1).opponentOrBye(), 2);
    EXPECT_EQ(TeamWeekStats(5, 7).opponentOrBye(), 9); // the later record wins
    EXPECT_EQ(TeamWeekStats(6, 1).team(), 0);
    EXPECT_TRUE(statsStore().ExtraTeamRecords.empty());

    // One byte short of a whole record: the tail is reported, but the records before it are still
    // taken.
    file.resize(file.size() + 168);
    writeBytes(dir / "stats1999team.z99", file);
    // A plain load would leave the season as it is, because 1999 is already loaded.
    ReloadSeasonStats(1999);
    EXPECT_THAT(shown(), ElementsAre(kTeamError));
    EXPECT_EQ(TeamWeekStats(5, 7).opponentOrBye(), 9);
}

TEST_F(TeamFileLoading, readsAnOpponentAboveTheLastTeamAsABye)
{
    // Opponent 200 is no team, and opponentOrBye turns it into 0.
    writeBytes(dir / "STATS1999Team.Z99", buildTeamStatsFile({teamWeek(1, 4, 200, 3)}));
    LoadSeasonStats(1999, true);
    EXPECT_EQ(TeamWeekStats(1, 4).opponentOrBye(), 0);
}

// ---- seasons, edits and saving

using SeasonSwitching = ScoringTest;

TEST_F(SeasonSwitching, followsStatsSeasonUnlessForced)
{
    struct Row
    {
        int statsSeason;
        int request;
        bool force;
        int loaded;
    };
    // Without force a season later than StatsSeason gives StatsSeason, so 1999 becomes 1998, while
    // the earlier 1997 is loaded as asked. With force the request is taken as it stands.
    for (const Row& row : {Row{1998, 1999, false, 1998}, Row{1998, 1999, true, 1999}, Row{1999, 1999, false, 1999},
                           Row{1998, 1997, false, 1997}}) {
        // A fresh store has no loaded season, so a row cannot pass on what the row before it
        // loaded.
        statsStore() = StatsStore{};
        program().StatsSeason = static_cast<std::int16_t>(row.statsSeason);
        LoadSeasonStats(row.request, row.force);
        EXPECT_EQ(statsStore().LoadedStatsSeason, row.loaded) << row.statsSeason << " " << row.request;
    }
    // Each busy state that was begun must have been ended again, whichever season was chosen.
    EXPECT_EQ(uiRec->busyDepth, 0);
}

TEST_F(SeasonSwitching, readsALoadedSeasonOnlyOnceUnlessReloaded)
{
    writeSeasonStatsFiles(dir, 1999, {{1, entry(401, 1, 2)}}, {teamWeek(1, 1, 2, 3)});
    LoadSeasonStats(1999, true);
    // The files now differ from memory in both the line count and the opponent, so it can be told
    // which of the two is in use.
    writeSeasonStatsFiles(dir, 1999, {{1, entry(401, 1, 2)}, {1, entry(402, 1, 2)}}, {teamWeek(1, 1, 5, 3)});

    LoadSeasonStats(1999, true);
    EXPECT_EQ(entryCount(1), 1);

    // A reload drops edits instead of saving them: the second line from disk arrives and the flag
    // is cleared.
    statsStore().StatsChanged = true;
    ReloadSeasonStats(1999);
    EXPECT_EQ(entryCount(1), 2);
    EXPECT_EQ(TeamWeekStats(1, 1).opponentOrBye(), 5);
    EXPECT_FALSE(statsStore().StatsChanged);
}

TEST_F(SeasonSwitching, writesTheEditedSeasonBeforeReadingTheNext)
{
    writeSeasonStatsFiles(dir, 1999, {{1, entry(401, 1, 2)}}, {});
    LoadSeasonStats(1998, true);
    // Appending a line does not set StatsChanged by itself. The caller has to, and without it the
    // switch to 1999 drops this line unsaved.
    statsStore().PendingStatEntry = entry(777, 9, 3, 1);
    AddIndividualStatEntry();
    LoadSeasonStats(1999, true);
    EXPECT_FALSE(fs::exists(dir / "STATS1998Ind.Z99")); // not edited: nothing written
    EXPECT_EQ(entryCount(1), 1);

    statsStore().StatsChanged = true;
    statsStore().PendingStatEntry = entry(778, 9, 3, 1);
    AddIndividualStatEntry();
    LoadSeasonStats(1998, true);
    // The saved file must hold the line read from disk and the one added since, in that order.
    EXPECT_EQ(fileBytes(dir / "STATS1999Ind.Z99"),
              buildIndStatsFile({{1, entry(401, 1, 2)}, {1, entry(778, 9, 3, 1)}}));
    // The team file has its full size of 21 × 31 records although no team record was ever filled
    // in.
    EXPECT_EQ(fileBytes(dir / "STATS1999Team.Z99").size(), 169u * 21 * 31);
    EXPECT_EQ(entryCount(1), 0);
}

TEST_F(SeasonSwitching, aFailedSaveKeepsTheSeasonLoaded)
{
    writeSeasonStatsFiles(dir, 1998, {{4, entry(401, 1, 2)}}, {teamWeek(4, 2, 3, 4)});
    const Bytes oldInd = fileBytes(dir / "STATS1998Ind.Z99");
    LoadSeasonStats(1998, true);
    statsStore().StatsChanged = true;
    program().CurrentWeek = 4;
    statsStore().PendingStatEntry = entry(402, 2, 2);
    AddIndividualStatEntry();
    // A folder with something in it cannot be replaced by a file, so writing the team file fails.
    // Unlike missing write permission, this also stops a user with full rights.
    fs::remove(dir / "STATS1998Team.Z99");
    fs::create_directories(dir / "STATS1998Team.Z99" / "inside");

    // The old season is saved before the new one is read, so the exception leaves the store with
    // 1998 and the unsaved line still in it.
    EXPECT_THROW(LoadSeasonStats(1999, true), QuilError);
    EXPECT_EQ(statsStore().LoadedStatsSeason, 1998);
    EXPECT_EQ(entryCount(4), 2);
    EXPECT_EQ(TeamWeekStats(4, 2).opponentOrBye(), 3);
    EXPECT_EQ(uiRec->busyDepth, 0);
    const Bytes ind = fileBytes(dir / "STATS1998Ind.Z99");
    // The individual file may have been written before the team file failed. Either the old or the
    // new content is accepted, but not a partly written mixture.
    EXPECT_TRUE(ind == oldInd || ind == buildIndStatsFile({{4, entry(401, 1, 2)}, {4, entry(402, 2, 2)}}));
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) {
        names.push_back(e.path().filename().string());
    }
    // Folder iteration has no fixed order, so the names are sorted first. The two expected names
    // also show that no temporary file stays behind.
    std::sort(names.begin(), names.end());
    EXPECT_THAT(names, ElementsAre("STATS1998Ind.Z99", "STATS1998Team.Z99"));
}

TEST_F(SeasonSwitching, keepsWeek22AndNamesAnEditedEmptySlot)
{
    TTeamWeekStats extra = teamWeek(22, 4, 5, 10);
    writeSeasonStatsFiles(dir, 1999, {{22, entry(401, 1, 2)}}, {extra, teamWeek(23, 4, 5, 10)});
    LoadSeasonStats(1999, true);
    // The save below passes false and so writes only because this flag is set.
    statsStore().StatsChanged = true;
    statsStore().TeamStats[4][9].setField(TTeamWeekStats::FirstDowns, 17); // team and week bytes still 0
    SaveSeasonStats(1999, false);

    // Saving fills in team and week from the slot's position. With zeros there, the record would
    // be skipped as team 0 when the file is read again.
    EXPECT_EQ(statsStore().TeamStats[4][9].team(), 9);
    EXPECT_EQ(statsStore().TeamStats[4][9].week(), 4);
    ReloadSeasonStats(1999);
    EXPECT_EQ(entryCount(22), 1);
    EXPECT_EQ(TeamWeekStats(4, 9).field(TTeamWeekStats::FirstDowns), 17);
    // Week 22 is kept as an extra record, whereas the week 23 record from the same file is
    // dropped.
    ASSERT_EQ(statsStore().ExtraTeamRecords.size(), 1u);
    EXPECT_EQ(statsStore().ExtraTeamRecords[0], extra);
    EXPECT_TRUE(TeamWeekStats(5, 9).isZero()); // never-filled slots stay zero
}

TEST_F(SeasonSwitching, shutDownWritesOnlyAnEditedSeason)
{
    LoadSeasonStats(1999, true);
    // Nothing was edited, so the folder must stay empty although a season is loaded.
    SaveStatsOnShutDown();
    EXPECT_TRUE(fs::is_empty(dir));

    statsStore().StatsChanged = true;
    SaveStatsOnShutDown();
    EXPECT_TRUE(fs::exists(dir / "STATS1999Ind.Z99"));
    EXPECT_TRUE(fs::exists(dir / "STATS1999Team.Z99"));

    // The folder in place of the file makes the write fail. This relies on StatsChanged still
    // being set after the previous call.
    fs::remove(dir / "STATS1999Ind.Z99");
    fs::create_directories(dir / "STATS1999Ind.Z99" / "x");
    SaveStatsOnShutDown();
    // On shutdown the failure is shown as an error message and does not leave the function as an
    // exception, unlike in LoadSeasonStats.
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_THAT(shown()[0], HasSubstr("E:cannot write"));
}

TEST_F(SeasonSwitching, rewritesAnExistingNameInItsOwnCase)
{
    writeBytes(dir / "stats1999ind.z99", Bytes(9));
    LoadSeasonStats(1999, true);
    SaveSeasonStats(1999, true);
    EXPECT_TRUE(fs::exists(dir / "stats1999ind.z99"));
    // On a case-sensitive file system a second spelling would be a second file, and a later load
    // could pick up the stale one.
    EXPECT_FALSE(fs::exists(dir / "STATS1999Ind.Z99"));
}

TEST_F(SeasonSwitching, refusesSeasonsWithoutACalendar)
{
    LoadSeasonStats(1999, true);
    // The season is checked before the store is touched, so 1999 stays loaded after both refusals.
    EXPECT_THROW(LoadSeasonStats(2003, true), RangeError);
    EXPECT_THROW(ReloadSeasonStats(1987), RangeError);
    EXPECT_EQ(statsStore().LoadedStatsSeason, 1999);
}

// ---- appending lines

using AddStatEntry = ScoringTest;

TEST_F(AddStatEntry, appendsToTheCurrentWeekAndClearsThePendingLine)
{
    program().CurrentWeek = 6;
    // Two identical lines are both kept, as appending does not look for duplicates. The pending
    // line has to be filled again each time because the call clears it.
    for (int i = 0; i < 2; ++i) {
        statsStore().PendingStatEntry = entry(455, 3, 10, 1, 1);
        AddIndividualStatEntry();
    }
    EXPECT_EQ(entryCount(6), 2);
    EXPECT_EQ(IndStatEntries(6)[1], entry(455, 3, 10, 1, 1));
    EXPECT_EQ(statsStore().PendingStatEntry, TIndStatEntry{});
}

TEST_F(AddStatEntry, refusesAWeekWithoutRoomAndChangesNothing)
{
    const TIndStatEntry pending = entry(455, 3, 10, 1, 1);
    // These are the weeks just outside 1 to 22. The pending line must survive the exception so
    // that the input is not lost.
    for (int week : {0, 23}) {
        program().CurrentWeek = static_cast<std::uint8_t>(week);
        statsStore().PendingStatEntry = pending;
        EXPECT_THROW(AddIndividualStatEntry(), RangeError);
        EXPECT_EQ(statsStore().PendingStatEntry, pending);
    }
    program().CurrentWeek = 2;
    // Raising the count alone is enough to make the week full; the entries themselves are not
    // looked at.
    statsStore().IndStats[2].count = kEntriesPerWeek;
    EXPECT_THROW(AddIndividualStatEntry(), RangeError);
    EXPECT_EQ(entryCount(2), kEntriesPerWeek);
    EXPECT_EQ(statsStore().PendingStatEntry, pending);
}

// ---- NFL points of a team-week

using TeamPoints = ScoringTest;

TEST_F(TeamPoints, countsTheEnabledScoringPlays)
{
    struct Row
    {
        const char* what;
        std::vector<ScoringPlay> plays;
        // Score types switched on for this row; the others stay off and must add nothing.
        std::vector<int> counted;
        int points;
        // -1 stands for the real number of plays; another value is written to the count byte as it
        // is.
        int countByte = -1;
    };
    // A touchdown gives 6, plus 1 for codes 1 and 2 for codes 3, 5 and 7, so three conversions
    // made are 3 × 8 = 24. The even codes add nothing: 4 × 6 = 24. A field goal of zero or
    // negative length gives 0, otherwise 3. In the last row a count of 200 is held to the 15
    // slots, 15 × 7 = 105.
    const std::vector<Row> rows = {
        {"TD with PAT, 0-yard FG, safety", {playOf(1, 1, 20), playOf(12, 0, 0), playOf(13, 0, 0)}, {1, 12, 13}, 9},
        {"passing TD not counted", {playOf(1, 1, 20), playOf(12, 0, 0), playOf(13, 0, 0)}, {12, 13}, 2},
        {"two-point conversions made", {playOf(2, 3, 1), playOf(2, 5, 1), playOf(2, 7, 1)}, {2}, 24},
        {"conversions failed and PAT missed",
         {playOf(3, 2, 1), playOf(3, 4, 1), playOf(3, 6, 1), playOf(3, 8, 1)},
         {3},
         24},
        {"missed field goal", {playOf(12, 0, -44), playOf(12, 0, 45)}, {12}, 3},
        {"score type outside the table", {playOf(255, 1, 5), playOf(21, 1, 5)}, {1}, 0},
        {"play count above 15", std::vector<ScoringPlay>(15, playOf(1, 1, 5)), {1}, 105, 200},
    };
    for (const Row& row : rows) {
        TScoringSettings& settings = scoringDefinitions().ScoringSettings;
        // Cleared for each row, or types enabled by an earlier row would still be counted.
        settings = TScoringSettings{};
        for (int type : row.counted) {
            settings.setScoreTypeCounted(type, true);
        }
        TTeamWeekStats& r = statsStore().TeamStats[7][12];
        r = teamWeek(7, 12, 3, 0);
        for (std::size_t k = 0; k < row.plays.size(); ++k) {
            r.setPlay(static_cast<int>(k + 1), row.plays[k]);
        }
        r.setField(TTeamWeekStats::PlayCount,
                   static_cast<std::uint8_t>(row.countByte >= 0 ? row.countByte : static_cast<int>(row.plays.size())));
        // A leftover value that no row expects, so the result must have been written anew, even
        // where it is 0.
        r.setField(TTeamWeekStats::NflPoints, 250);
        RecalcTeamPoints();
        EXPECT_EQ(r.field(TTeamWeekStats::NflPoints), row.points) << row.what;
    }
}

TEST_F(TeamPoints, followTheScoringSettingsReadFromTheLeague)
{
    writeSeasonStatsFiles(dir, 1999, {}, {[] {
                              TTeamWeekStats r = teamWeek(2, 3, 4, 9);
                              r.setField(TTeamWeekStats::PlayCount, 2);
                              r.setPlay(1, playOf(1, 1, 9));
                              r.setPlay(2, playOf(13, 0, 0));
                              return r;
                          }()});
    LoadSeasonStats(1999, true);
    EXPECT_EQ(TeamWeekStats(2, 3).field(TTeamWeekStats::NflPoints), 7); // defaults: safety not counted

    ScoringMemberDescription d;
    // Starting from the season's settings keeps the touchdown counted, so the safety is the one
    // thing that changes.
    TScoringSettings s = seasonSettings(1999);
    s.setScoreTypeCounted(13, true);
    d.settings = {s};
    // Reading the league's settings must recompute the season already in memory, 7 + 2 = 9,
    // without the statistics files being read again.
    ReadScoringMember(ByteView(buildScoringMember(d)));
    EXPECT_EQ(TeamWeekStats(2, 3).field(TTeamWeekStats::NflPoints), 9);
}

// ---- the stream readers on their own

TEST(StatsStreams, stopAtTheEndOfTheLastWholeRecord)
{
    Bytes b = buildIndStatsFile({{1, entry(401, 1, 2)}});
    // The three extra bytes are too few for a record, so the callback runs once and the reader
    // returns true for the leftover.
    std::istringstream in(std::string(reinterpret_cast<const char*>(b.data()), b.size()) + "abc");
    int records = 0;
    EXPECT_TRUE(readIndStatsStream(in, [&records](int, const TIndStatEntry&) { ++records; }));
    EXPECT_EQ(records, 1);

    // An exact multiple of the record size ends without a leftover, so the result is false and the
    // callback gets 1000 records.
    std::istringstream big(std::string(169 * 1000, '\1'));
    records = 0;
    EXPECT_FALSE(readTeamStatsStream(big, [&records](const TTeamWeekStats&) { ++records; }));
    EXPECT_EQ(records, 1000);
}

} // namespace
} // namespace quil::test
