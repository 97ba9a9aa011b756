// SPDX-License-Identifier: MIT
#include "core/Error.h"
#include "platform/FileSystem.h"
#include "platform/ZipArchive.h"
#include "scoring/ScoringCategories.h"
#include "tests/scoring/ScoringTestSupport.h"
#include "tests/support/MemberBuilder.h"
#include "tests/support/ScoringFixtures.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <set>

namespace quil::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Checks the category catalogue, the default settings, and the reading and indexing of scoring
// rules. A description is built into a member's bytes and read, directly or through a zip. The
// read fills the rule table and the per-season copies, then sets up the current season: its
// settings, RuleIndex by position and category, and a category list for each position.
// SetScoringRuleCount must come before a read, because the count is compared with the rules found
// and then replaced by it. StoreSeasonScoring and SelectSeasonScoring switch seasons afterwards.
const std::string kSizeError = "E:Corrupt File: Incorrect Scoring File Size";
const std::string kVersionWarning =
    "W:Version Mismatch: This League File (Scoring) was created with a Newer version of ZELK.";
const std::string kOutOfSynch = "W:Fantasy Scoring Definitions File is Out of Synch!\nZELK will attempt to fix it...";

// The list is a fixed array, and just its first count entries are in use.
std::vector<int> listOf(int position)
{
    const PositionCategoryList& list = scoringDefinitions().PositionCategories[position];
    return std::vector<int>(list.ids.begin(), list.ids.begin() + list.count);
}

// The rules land in table slots 1 to 3 in this order, so a matching header count is 3.
ScoringMemberDescription threeRules()
{
    ScoringMemberDescription d;
    d.settings = {seasonSettings(1999)};
    d.results = {seasonResults(1999)};
    d.rules = {fixedRule(1999, 2, 1, 4), fixedRule(1999, 2, 3, 1), fixedRule(1999, 3, 10, 6)};
    return d;
}

using ScoringCatalogue = ScoringTest;

TEST_F(ScoringCatalogue, holdsTheCategoriesKindsAndDisplayOrder)
{
    // Kind of categories 1..102, one digit each, written out from the category list.
    const std::string kinds = "1222503001"
                              "2225122252"
                              "2000020230"
                              "0302212221"
                              "2220001202"
                              "1201201200"
                              "0044000022"
                              "4222100022"
                              "2000000140"
                              "0002100121"
                              "20";
    const std::set<int> fractional = {4, 7, 13, 18, 21, 29, 32, 35, 39, 43, 61, 70};
    const ScoringCategoryTable& cats = ScoringCategories();
    // The digit for a category is at id - 1, because the string counts from 0 and categories from
    // 1.
    for (int id = 1; id <= 102; ++id) {
        EXPECT_EQ(static_cast<int>(cats[id].kind), kinds[static_cast<std::size_t>(id - 1)] - '0') << id;
        EXPECT_EQ(cats[id].fractional, fractional.count(id) == 1) << id;
        EXPECT_FALSE(cats[id].name.empty());
        EXPECT_LE(cats[id].name.size(), 32u);
    }
    EXPECT_EQ(cats[1].name, "Number of Passing TDs");
    EXPECT_EQ(cats[9].name, "Pass Rating*");
    EXPECT_EQ(cats[61].name, "Sack (by Defense)");
    EXPECT_EQ(cats[102].name, "Prevent 4th Down Conversion");
    EXPECT_EQ(cats[186].name, "----- Team Defense -----");
    EXPECT_EQ(cats[198].name, "------ Rushing ------");
    EXPECT_EQ(cats[199].name, "------ Passing ------");
    EXPECT_TRUE(cats[103].name.empty());
    EXPECT_TRUE(cats[200].name.empty());

    // The order holds every category and header once.
    const CategoryOrder& order = ScoringCategoryOrder();
    // 102 categories and the 14 headers 186 to 199 make 116. A set of the same size rules out
    // duplicates, and a smallest id of 1 rules out an unfilled slot.
    ASSERT_EQ(order.count, 116);
    std::set<int> ids(order.ids.begin(), order.ids.end());
    EXPECT_EQ(ids.size(), 116u);
    EXPECT_EQ(*ids.begin(), 1);
    EXPECT_EQ(ids.count(102) + ids.count(186) + ids.count(199), 3u);
    EXPECT_EQ(DisplayPlace(199), 1);
    EXPECT_EQ(DisplayPlace(82), 9);
    EXPECT_EQ(DisplayPlace(79), 116);
    // An id that is not in the order gets the place after the last, 116 + 1, which makes it sort
    // behind the known ones.
    EXPECT_EQ(DisplayPlace(150), 117);
}

// The category names of the code stand for the catalogue's entries of the same number.
TEST_F(ScoringCatalogue, namesTheCategoriesByTheirNumbers)
{
    const std::pair<ScoringCategory, const char*> named[] = {
        {ScoringCategory::PassingTds, "Number of Passing TDs"},
        {ScoringCategory::PassRating, "Pass Rating*"},
        {ScoringCategory::TotalYards, "Total Yardage"},
        {ScoringCategory::Sacks, "Sack (by Defense)"},
        {ScoringCategory::PointsAgainst, "Points Against"},
        {ScoringCategory::TwoPointConversionsPrevented, "Prevent a 2 Point Conversion"},
        {ScoringCategory::SackedYards, "QB Sacked Yardage"},
        {ScoringCategory::FourthDownsPrevented, "Prevent 4th Down Conversion"},
    };
    // The enumerators are used as table indexes, so renumbering one would attach its scoring to
    // another category, for example PassRating to something other than entry 9.
    for (const auto& [category, name] : named) {
        EXPECT_EQ(ScoringCategories()[static_cast<int>(category)].name, name);
    }
}

using ScoringReset = ScoringTest;

// The expected bytes come from a separate tool as one line of lowercase hex, high digit first, so
// a default set in just one of the two places shows up here.
TEST_F(ScoringReset, givesTheDefaultSettingsByteForByte)
{
    const std::string expected = runStatsTool("default-settings");
    const TScoringSettings& current = scoringDefinitions().ScoringSettings;
    std::string hex;
    for (std::byte b : current.bytes()) {
        static const char* digits = "0123456789abcdef";
        hex += digits[std::to_integer<int>(b) >> 4];
        hex += digits[std::to_integer<int>(b) & 15];
    }
    EXPECT_EQ(hex + "\n", expected);
    EXPECT_EQ(current.season(), 0);

    for (int season = 1990; season <= 2000; ++season) {
        // This is a copy, so setting its season to 0 leaves the table alone. The season is then
        // the one field in which the yearly settings may differ from the current ones.
        TScoringSettings copy = scoringDefinitions().SeasonScoringSettings[season];
        EXPECT_EQ(copy.season(), season);
        copy.setSeason(0);
        EXPECT_EQ(copy, current);
        EXPECT_EQ(scoringDefinitions().SeasonResultSettings[season].season(), season);
    }
}

// The reset must also forget the computed weeks, because their points came from rules that no
// longer exist. The asserts first prove that there was something to clear.
TEST_F(ScoringReset, clearsRulesIndexAndComputedWeeks)
{
    ReadScoringMember(ByteView(buildScoringMember(threeRules())));
    ASSERT_TRUE(scoringDefinitions().RuleIndex[2][1].defined);
    ComputeWeekPoints(1999, 3, false);
    ASSERT_TRUE(IsWeekComputed(1999, 3));

    ResetScoringDefinitions();
    EXPECT_FALSE(scoringDefinitions().RuleIndex[2][1].defined);
    EXPECT_EQ(scoringDefinitions().PositionCategories[2].count, 0);
    EXPECT_TRUE(scoringDefinitions().ScoringRules[1].isZero());
    EXPECT_FALSE(IsWeekComputed(1999, 3));
}

using ReadScoring = ScoringTest;

TEST_F(ReadScoring, loadsEverySeasonAndIndexesTheCurrentOne)
{
    LeagueArchiveBuilder league;
    league.member("ZELKDATA.LSD", buildScoringMember(sampleScoringSystem()));
    ZipReader zip;
    zip.open(league.bytes());
    SetScoringRuleCount(static_cast<long>(sampleScoringSystem().rules.size()));

    ReadScoringFile(zip, "ZELKDATA.LSD");

    EXPECT_THAT(shown(), IsEmpty());
    const ScoringDefinitions& d = scoringDefinitions();
    EXPECT_EQ(ScoringRuleCount(), static_cast<long>(sampleScoringSystem().rules.size()));
    EXPECT_TRUE(d.SeasonScoringSettings[1999].decimalsAllowed());
    EXPECT_FALSE(d.SeasonScoringSettings[1998].decimalsAllowed());
    EXPECT_EQ(d.ScoringSettings, d.SeasonScoringSettings[1999]);
    EXPECT_EQ(d.ScoringSettings.assistValue(), 0.5f);
    // Points worked out before the load rest on other rules, so they must no longer count as
    // current.
    EXPECT_FALSE(weekResults().ScoresCurrent);

    // Rules 1..4 are 1998's: kept in the table, not in the index.
    EXPECT_EQ(d.ScoringRules[1].season(), 1998);
    EXPECT_FALSE(d.RuleIndex[6][25].defined);
    // The index stores the rule's place in the table, counted from 1, and not its place within the
    // season: 1998 takes 1 to 4, so the first rule of 1999 is 5.
    EXPECT_EQ(d.RuleIndex[2][1].rule, 5);
    EXPECT_EQ(d.ScoringRules[d.RuleIndex[6][26].rule].method(), RuleMethod::Table);
    // Sorted by display place: passing TD, passing yards, interception, rushing TD, rushing yards, 2-pt pass.
    EXPECT_THAT(listOf(2), ElementsAre(1, 3, 8, 10, 12, 22));
}

// The fourth rule repeats position 2 and category 1 of the first. The index has one slot for the
// pair and keeps the later rule, but each rule adds its category to the list, which makes the
// scoring run it twice.
TEST_F(ReadScoring, keepsTheLaterOfTwoRulesAndListsTheCategoryTwice)
{
    ScoringMemberDescription d = threeRules();
    d.rules.push_back(fixedRule(1999, 2, 1, 6));
    SetScoringRuleCount(4);
    ReadScoringMember(ByteView(buildScoringMember(d)));
    EXPECT_EQ(scoringDefinitions().RuleIndex[2][1].rule, 4);
    EXPECT_THAT(listOf(2), ElementsAre(1, 1, 3));
}

TEST_F(ReadScoring, capsAPositionListAndSortsUnknownCategoriesLast)
{
    ScoringMemberDescription d;
    // 120 categories for position 4, from 200 down to 81: 103 listed, the index holds all.
    for (int cat = 200; cat > 80; --cat) {
        d.rules.push_back(fixedRule(1999, 4, cat, 1));
    }
    // Categories 199, 79 and 150 have display places 1, 116 and 117, and the list below comes back
    // in that order.
    d.rules.push_back(fixedRule(1999, 5, 150, 1));
    d.rules.push_back(fixedRule(1999, 5, 79, 1));
    d.rules.push_back(fixedRule(1999, 5, 199, 1));
    // Out of the index's bounds: stored and counted, never indexed.
    d.rules.push_back(fixedRule(1999, 24, 1, 1));
    // The index takes categories 1 to 200, so 201 and 0 lie just outside it on either side.
    d.rules.push_back(fixedRule(1999, 3, 201, 1));
    d.rules.push_back(fixedRule(1999, 3, 0, 1));
    SetScoringRuleCount(static_cast<long>(d.rules.size()));
    ReadScoringMember(ByteView(buildScoringMember(d)));

    EXPECT_THAT(shown(), IsEmpty());
    // The list stops at 103 of the 120 categories without a message. Category 81 was the last one
    // added, and the index still finds it, so a full list does not hold back the index.
    EXPECT_EQ(scoringDefinitions().PositionCategories[4].count, 103);
    EXPECT_TRUE(scoringDefinitions().RuleIndex[4][81].defined);
    EXPECT_THAT(listOf(5), ElementsAre(199, 79, 150));
    // 120 rules for position 4, three for position 5 and three out of bounds. The rule in slot 124
    // is the first of the last group.
    EXPECT_EQ(ScoringRuleCount(), 126);
    EXPECT_THAT(listOf(3), IsEmpty());
    EXPECT_EQ(scoringDefinitions().ScoringRules[124].position(), 24);
}

TEST_F(ReadScoring, seasonChangeRebuildsTheIndexInRuleOrder)
{
    ScoringMemberDescription d = sampleScoringSystem();
    d.rules.push_back(fixedRule(1998, 2, 3, 1)); // 1998 QB: passing TD, then this yardage rule, appended
    // Put in front of the passing touchdown rule, category 8 makes rule order (8, 1, 3) differ
    // from display order (1, 3, 8).
    d.rules.insert(d.rules.begin(), fixedRule(1998, 2, 8, -1));
    SetScoringRuleCount(static_cast<long>(d.rules.size()));
    ReadScoringMember(ByteView(buildScoringMember(d)));
    ScoringDefinitions& defs = scoringDefinitions();
    defs.ScoringSettings.setDecimals(true, 3); // an edit of the season being left

    // The store has to come before the selection, which overwrites ScoringSettings with the copy
    // of 1998. In the other order the edit to 3 decimals would be lost.
    StoreSeasonScoring(1999);
    program().CurrentSeason = 1998;
    SelectSeasonScoring(1998);
    EXPECT_THAT(listOf(2), ElementsAre(8, 1, 3)); // rule order, not display order
    EXPECT_EQ(defs.ScoringSettings, defs.SeasonScoringSettings[1998]);
    EXPECT_EQ(defs.SeasonScoringSettings[1999].decimals(), 3);

    // A season without per-season copies gets the defaults.
    program().CurrentSeason = 2001;
    // 2001 has neither a slot for settings nor any rules, so the position list must also be
    // emptied of what 1998 left there.
    SelectSeasonScoring(2001);
    EXPECT_EQ(defs.ScoringSettings, DefaultScoringSettings());
    EXPECT_THAT(listOf(2), IsEmpty());
}

// 2002 has no slot in the yearly tables, so nothing is copied over the defaults. The yearly copy
// of 1999 is read all the same.
TEST_F(ReadScoring, leavesTheDefaultsForACurrentSeasonWithoutCopies)
{
    program().CurrentSeason = 2002;
    SetScoringRuleCount(3);
    ReadScoringMember(ByteView(buildScoringMember(threeRules())));
    EXPECT_EQ(scoringDefinitions().ScoringSettings, DefaultScoringSettings());
    EXPECT_EQ(scoringDefinitions().SeasonScoringSettings[1999].season(), 1999);
}

// The member is a function, so its bytes are built when the test runs and not during static
// initialisation. An empty optional stands for an archive without the member.
struct MemberCase
{
    const char* name;
    std::function<std::optional<Bytes>()> member;
    long headerCount;
    std::vector<std::string> messages;
    long rulesRead;
};

// GoogleTest finds this overload through the namespace of MemberCase and prints the name in place
// of the raw bytes of the struct.
void PrintTo(const MemberCase& c, std::ostream* os)
{
    *os << c.name;
}

class ScoringMemberMessages : public ScoringTest, public ::testing::WithParamInterface<MemberCase>
{
};

TEST_P(ScoringMemberMessages, showsTheReadingRuleMessages)
{
    const MemberCase& c = GetParam();
    SetScoringRuleCount(c.headerCount);
    const std::optional<Bytes> member = c.member();
    // The view borrows from the local, which therefore has to be a named variable that lives
    // through the call.
    ReadScoringMember(member ? std::optional<ByteView>(*member) : std::nullopt);
    EXPECT_EQ(shown(), c.messages);
    EXPECT_EQ(ScoringRuleCount(), c.rulesRead);
    // A slot must be filled up to the count and zero after it, so a rule left half read or written
    // past the count fails here.
    for (long r = 1; r <= 800; ++r) {
        EXPECT_EQ(scoringDefinitions().ScoringRules[r].isZero(), r > c.rulesRead) << r;
    }
}

// Starts from the well-formed three rules, so that each case differs by its one change.
ScoringMemberDescription with(std::function<void(ScoringMemberDescription&)> change)
{
    ScoringMemberDescription d = threeRules();
    change(d);
    return d;
}

Bytes member(std::function<void(ScoringMemberDescription&)> change)
{
    return buildScoringMember(with(std::move(change)));
}

// The message constants must stay above this array, since globals in one source file are
// initialised in the order of their definition. A case that reads nothing gives the size error
// alone with header count 0 and adds the synch message with 3, because the count then differs from
// 0 rules. Trailing bytes and a newer version are reported, and the rules are still read. Rule
// sizes of 360 and 340 are accepted silently.
const MemberCase kMemberCases[] = {
    {"wellFormed", [] { return member([](auto&) {}); }, 3, {}, 3},
    {"noRules", [] { return member([](auto& d) { d.rules.clear(); }); }, 0, {}, 0},
    {"trailingBytes", [] { return member([](auto& d) { d.trailing = Bytes(100); }); }, 3, {kSizeError}, 3},
    {"newerVersion", [] { return member([](auto& d) { d.version = 2; }); }, 3, {kVersionWarning}, 3},
    {"countDisagrees", [] { return member([](auto&) {}); }, 5, {kOutOfSynch}, 3},
    {"memberMissing", [] { return std::optional<Bytes>(); }, 5, {kOutOfSynch}, 0},
    {"ruleSizeZero", [] { return member([](auto& d) { d.ruleSize = 0; }); }, 0, {kSizeError}, 0},
    {"ruleSizeNegative", [] { return member([](auto& d) { d.ruleSize = -1; }); }, 3, {kSizeError, kOutOfSynch}, 0},
    {"settingsRunPastTheEnd",
     [] {
         // Two settings records are present and three are claimed, with nothing behind them, so
         // the third runs past the end of the member.
         return member([](auto& d) {
             d.settings.push_back(seasonSettings(1998));
             d.settingsCount = 3;
             d.results.clear();
             d.rules.clear();
         });
     },
     0,
     {kSizeError},
     0},
    {"settingsSizeZero", [] { return member([](auto& d) { d.settingsSize = 0; }); }, 3, {kSizeError, kOutOfSynch}, 0},
    {"negativeCountsReadNothing",
     [] {
         // Negative counts are taken as none. The rules then follow the header directly and all
         // three are found, without a message.
         return member([](auto& d) {
             d.settings.clear();
             d.results.clear();
             d.settingsCount = -4;
             d.resultCount = -1;
         });
     },
     3,
     {},
     3},
    {"shortHeader", [] { return std::optional<Bytes>(Bytes(20)); }, 0, {kSizeError}, 0},
    {"largerRuleRecords", [] { return member([](auto& d) { d.ruleSize = 360; }); }, 3, {}, 3},
    {"smallerRuleRecords", [] { return member([](auto& d) { d.ruleSize = 340; }); }, 3, {}, 3},
    {"beyondTheTable",
     [] {
         // With the first three this makes 903 rules for a table of 800. The header count agrees
         // with the member but not with the 800 kept, so the synch message appears and no size
         // error does.
         return member([](auto& d) {
             for (int i = 0; i < 900; ++i) {
                 d.rules.push_back(fixedRule(1999, 2, 5, 1));
             }
         });
     },
     903,
     {kOutOfSynch},
     800},
};

// GoogleTest accepts just letters, digits and underscores in these names, and no duplicates, so
// case names are written without spaces.
INSTANTIATE_TEST_SUITE_P(Table, ScoringMemberMessages, ::testing::ValuesIn(kMemberCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ReadScoring, boundsRecordsByTheTableSizes)
{
    ScoringMemberDescription d = threeRules();
    d.rules[0].bytes()[352] = std::byte{0x77}; // last byte of a rule
    // A rule has 353 bytes. With 360 the 7 extra ones are skipped at each step, and the marked
    // last byte must still arrive.
    d.ruleSize = 360;
    SetScoringRuleCount(3);
    ReadScoringMember(ByteView(buildScoringMember(d)));
    EXPECT_EQ(scoringDefinitions().ScoringRules[1], d.rules[0]);

    // Short records fill the front of the slot. A rule's missing tail becomes zero, so the 0x77 of
    // the first read may not survive, while settings keep the default of the slot for what lies
    // past byte 99.
    d.ruleSize = 340;
    d.settingsSize = 100;
    d.settings[0].setDecimals(true, 2);
    d.settings[0].setScoreTypeCounted(13, true); // offset 173: beyond the short record
    ReadScoringMember(ByteView(buildScoringMember(d)));
    const ScoringDefinitions& defs = scoringDefinitions();
    EXPECT_EQ(defs.ScoringRules[1].category(), 1);
    EXPECT_EQ(std::to_integer<int>(defs.ScoringRules[1].bytes()[352]), 0);
    EXPECT_EQ(defs.ScoringSettings.decimals(), 2);
    EXPECT_FALSE(defs.ScoringSettings.scoreTypeCounted(13));
    EXPECT_TRUE(defs.ScoringSettings.scoreTypeCounted(12)); // the slot's default stays
}

TEST_F(ReadScoring, skipsSettingsOfSeasonsWithoutASlot)
{
    ScoringMemberDescription d = threeRules();
    // One year on either side of the table. Without a bounds check the 3 decimals would be written
    // outside the yearly slots, and the loop below makes sure that none of those picked them up.
    for (int season : {1989, 2001}) {
        TScoringSettings s = seasonSettings(season);
        s.setDecimals(true, 3);
        d.settings.push_back(s);
        d.results.push_back(seasonResults(season));
    }
    SetScoringRuleCount(3);
    ReadScoringMember(ByteView(buildScoringMember(d)));
    EXPECT_THAT(shown(), IsEmpty());
    for (int season = 1990; season <= 2000; ++season) {
        EXPECT_EQ(scoringDefinitions().SeasonScoringSettings[season].decimals(), 0) << season;
    }
}

TEST_F(ReadScoring, takesAnOversizedMemberForCorruptAndStopsOnADamagedOne)
{
    SetScoringRuleCount(3);
    ScoringMemberDescription huge = threeRules();
    // 17 MiB of extra bytes make the member too large to be read at all, unlike the 100 trailing
    // bytes of the table above, which still let the rules through. Hence no rules and both
    // messages.
    huge.trailing = Bytes(17u << 20);
    ZipReader zip;
    zip.open(LeagueArchiveBuilder().member("ZELKDATA.LSD", buildScoringMember(huge)).bytes());
    ReadScoringFile(zip, "ZELKDATA.LSD");
    EXPECT_THAT(shown(), ElementsAre(kSizeError, kOutOfSynch));
    EXPECT_EQ(ScoringRuleCount(), 0);

    // A member failing its CRC is a failure of the league load itself, not a scoring message.
    zip.open(LeagueArchiveBuilder::corruptCrc(
        LeagueArchiveBuilder().member("ZELKDATA.LSD", buildScoringMember(threeRules())).bytes()));
    EXPECT_THROW(ReadScoringFile(zip, "ZELKDATA.LSD"), QuilError);
}

// A separate reader takes apart the bytes of the fixture, so a mistake made in both the builder
// and the C++ reader cannot go unnoticed. The searched lines include the line end, which keeps a
// longer line from matching.
TEST_F(ReadScoring, fixtureMemberReadsTheSameInPython)
{
    const Bytes bytes = buildScoringMember(sampleScoringSystem());
    writeFileAtomic(dir / "ZELKDATA.LSD", bytes);
    const std::string out = runStatsTool("lsd-dump " + (dir / "ZELKDATA.LSD").string());
    EXPECT_NE(out.find("HEADER version=1 rule=353 settings=1076x2 results=239x2\n"), std::string::npos) << out;
    EXPECT_NE(out.find("S season=1999 decimals=1/1 widths=3,4,2,3 counted=1,2,3,12,13\n"), std::string::npos);
    EXPECT_NE(out.find("U season=1999 pos=2 cat=3 method=1 mirror=1 fixed=0 table1=0,0 tier1=0,0,25,1\n"),
              std::string::npos);
    EXPECT_NE(out.find("U season=1999 pos=6 cat=26 method=2 mirror=0 fixed=0 table1=0,3 tier1=0,0,0,0\n"),
              std::string::npos);
    // No bytes are left after the last record, so the sizes and counts in the header account for
    // the whole member.
    EXPECT_NE(out.find("LEFT 0\n"), std::string::npos);
}

} // namespace
} // namespace quil::test
