// SPDX-License-Identifier: MIT
#include "league/LeagueRecords.h"
#include "reports/ReportCatalog.h"
#include "reports/ReportFields.h"
#include "tests/reports/ReportTestSupport.h"
#include "tests/support/LeagueFixtures.h"
#include "tests/support/MemberBuilder.h"

#include <gmock/gmock.h>

#include <map>
#include <set>

namespace quil::test {
namespace {

using Definitions = ReportTest;

// Checks the report catalog and the definitions derived from it: the defaults of each type, the
// list of up to 50 definitions and the repair of damaged entries. DefaultReportOptions combines
// catalog data, program settings and the current season, so tests change those first and ask for
// the defaults afterwards. The list operations work on the shared report state, which a test fills
// with makeList(). Answers to their questions must be queued in the test interface before the
// call, and the messages shown are read back from it.
TEST(ReportCatalog, holdsTheTwentyTypesInIdAndMenuOrder)
{
    const auto byId = ReportCatalogById();
    // Type ids start at 1 while the array starts at 0, hence the n - 1.
    for (int n = 1; n <= 20; ++n) {
        EXPECT_EQ(byId[static_cast<std::size_t>(n - 1)].TypeId, n);
    }
    // type, display name, key, menu order, the character at the hot-key position
    const struct
    {
        int type;
        const char* name;
        const char* key;
        int menuOrder;
        char hotKey;
    } rows[] = {
        {1, "Scores and Standings", "Standings", 1, 'S'}, {2, "Scoring Breakdown", "Breakdown", 2, 'B'},
        {4, "Weekly All Stars", "AllStars", 4, 'A'},      {9, "Fantasy Team Info", "TeamInfo", 10, 'I'},
        {10, "Scoring Rules", "ScoringRules", 11, 'o'},   {15, "Player Performance", "Performance", 16, 'f'},
        {18, "NFL Box Scores", "ProBoxScore", 19, 'B'},   {20, "Salary Cap Summary", "Salary", 9, 'y'},
    };
    for (const auto& r : rows) {
        const ReportTypeInfo* info = reportTypeInfo(r.type);
        // The pointer is null for an unknown type, so the test stops here before reading through
        // it.
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->DisplayName, r.name);
        EXPECT_EQ(info->Key, r.key);
        EXPECT_EQ(info->MenuOrder, r.menuOrder);
        // The hot-key position counts from 1. In "Scoring Rules" the "o" is at position 3 and is
        // read at index 2.
        EXPECT_EQ(info->DisplayName[info->HotKeyIndex - 1], r.hotKey) << r.name;
    }
    const auto menu = ReportCatalogByMenuOrder();
    std::vector<int> order;
    for (const ReportTypeInfo* info : menu) {
        order.push_back(info->TypeId);
    }
    // Type 20 comes ninth, between types 8 and 9, so types 9 to 19 stand one place further down
    // than their ids.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 20, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
    // Ids just outside 1 to 20 give a null pointer instead of an error.
    EXPECT_EQ(reportTypeInfo(0), nullptr);
    EXPECT_EQ(reportTypeInfo(21), nullptr);
}

// The fields of `a` that differ from `b`, apart from the ones the catalog drives.
std::map<std::string, std::string> differences(const ReportOptions& a, const ReportOptions& b)
{
    // These fields follow from the type or the id, so they would differ in nearly every comparison
    // and hide the settings under test.
    static const std::set<std::string_view> kCatalogDriven = {
        "ReportID",    "Type",        "Description",  "HotKeyIndex", "StandardFileName",
        "CSVFileName", "RTFFileName", "HTMLFileName", "PREFileName"};
    std::map<std::string, std::string> out;
    for (const ReportField& field : reportFields()) {
        if (!kCatalogDriven.contains(field.name) && reportFieldText(a, field) != reportFieldText(b, field)) {
            // Stores the text from `a`, so an expected row shows the type's own value and not the
            // one it replaces.
            out[std::string(field.name)] = reportFieldText(a, field);
        }
    }
    return out;
}

TEST_F(Definitions, eachTypeDiffersFromTheBareDefaultsByItsOwnRow)
{
    using Row = std::map<std::string, std::string>;
    // A row must name each differing field: a default changed for a single type fails here until
    // its row is updated. Type 14, for example, lists FanTeamFmt as 0 because the bare value is 4.
    const std::map<int, Row> expected = {
        {1,
         {{"IncScores", "true"},
          {"IncStandings", "true"},
          {"IncTransactions", "true"},
          {"IncFanSchedule", "true"},
          {"IncProSchedule", "true"},
          {"IncRecord", "true"},
          {"IncPointsFor", "true"},
          {"IncPointsAgainst", "true"}}},
        {2,
         {{"IncProTeam", "true"},
          {"IncPos", "true"},
          {"IncDetail", "true"},
          {"IncTeamNum", "true"},
          {"IncTeamName", "true"},
          {"IncOwner", "true"},
          {"IncWeeklyScores", "true"},
          {"IncStarterPoints", "true"},
          {"IncPotentialPoints", "true"},
          {"TimeFrameType", "2"},
          {"InfoWidth", "40"}}},
        {3,
         {{"IncPos", "true"},
          {"IncTeamNum", "true"},
          {"IncTeamName", "true"},
          {"IncOwner", "true"},
          {"IncWeeklyScores", "true"},
          {"IncCumulativeScores", "true"},
          {"TimeFrameType", "2"},
          {"HistoryStartWeek", "1"},
          {"HistoryEndWeek", "5"}}},
        {4, {{"IncProTeam", "true"}, {"IncWeeklyScores", "true"}, {"NumPlayers", "5"}}},
        {5,
         {{"IncProTeam", "true"},
          {"IncPos", "true"},
          {"IncTeamNum", "true"},
          {"IncTeamName", "true"},
          {"IncOwner", "true"}}},
        {6, {{"IncProTeam", "true"}, {"IncPos", "true"}, {"IncOwner", "true"}, {"IncTotalPlayers", "true"}}},
        {7, {{"IncProTeam", "true"}, {"IncPos", "true"}, {"IncWeek", "true"}, {"InfoWidth", "56"}}},
        {8, {{"IncWeek", "true"}}},
        {9, {{"IncAddress", "true"}, {"IncPhone", "true"}, {"IncEmail", "true"}}},
        {10, {{"ShowOptions", "false"}}},
        {11, {{"IncProTeam", "true"}, {"IncFanTeam", "true"}, {"IncPos", "true"}}},
        {12, {{"IncProTeam", "true"}, {"IncPos", "true"}, {"IncCumulativeScores", "true"}}},
        {13, {{"IncFanTeam", "true"}, {"IncPos", "true"}}},
        {14, {{"IncProTeam", "true"}, {"IncCumulativeScores", "true"}, {"FanTeamFmt", "0"}}},
        {15, {}},
        {16, {}},
        {17, {{"ProTeamFmt", "0"}}},
        {18, {{"ShowOptions", "false"}, {"NameFmt", "3"}}},
        {19, {{"ProTeamFmt", "0"}}},
        {20, {{"IncWeek", "true"}}},
    };
    // Type 15 serves as the baseline because it adds nothing of its own; its row above is empty,
    // and so is that of type 16.
    const ReportOptions bare = DefaultReportOptions(15);
    for (int type = 1; type <= 20; ++type) {
        EXPECT_EQ(differences(DefaultReportOptions(type), bare), expected.at(type)) << "type " << type;
    }
}

TEST_F(Definitions, commonDefaultsFollowTheFieldTable)
{
    program().Settings.TemplateDir = "/opt/quil/Template"; // no trailing separator: one is added
    // The second argument becomes the ReportID and is independent of the type.
    const ReportOptions o = DefaultReportOptions(1, 7);
    EXPECT_EQ(o.ReportID, 7);
    EXPECT_EQ(o.Description, "Scores and Standings");
    EXPECT_EQ(o.HotKeyIndex, 1);
    EXPECT_TRUE(o.ShowOptions && o.Standard);
    EXPECT_FALSE(o.StandardFile || o.CSVFile || o.HTML || o.UseReportDir);
    // The file names are built from the catalog key "Standings" and not from the display name. The
    // HTML and PRE outputs share one name.
    EXPECT_EQ(o.StandardFileName, "Standings.txt");
    EXPECT_EQ(o.HTMLFileName, "Standings.htm");
    EXPECT_EQ(o.PREFileName, "Standings.htm");
    EXPECT_EQ(o.CSVFileName, "Standings.csv");
    EXPECT_EQ(o.RTFFileName, "Standings.rtf");
    EXPECT_EQ(o.Template, "/opt/quil/Template/template.htm");
    EXPECT_EQ(o.PrimaryColor, 0x0085C2C2u);
    EXPECT_EQ(o.AltColor, 0x00C7E2E2u);
    EXPECT_EQ(o.HeaderColor, 0x00C0C0C0u);
    EXPECT_EQ(o.PageColor, 0x00FFFFFFu);
    EXPECT_EQ(o.BorderColor, 0x00FFFFFFu);
    EXPECT_EQ(o.TopMargin, 0.75);
    EXPECT_EQ(o.RightMargin, 0.75);
    EXPECT_EQ(o.FontSize, 9);
    EXPECT_EQ(o.NumColumns, 1);
    EXPECT_EQ(o.ColumnSpace, 2);
    EXPECT_EQ(o.HTMLFontName, "Arial");
    EXPECT_EQ(o.HeaderFontStyle, 1);
    EXPECT_EQ(o.TimeFrameType, 3);
    EXPECT_EQ(o.RangeEndWeek, 17);
    EXPECT_EQ(o.StartingYear, 1998);
    EXPECT_EQ(o.NumPlayers, 50);
    EXPECT_EQ(o.FanTeamFmt, 4);
    EXPECT_EQ(o.ProTeamFmt, 3);
    const ReportStatColumns& qb = o.StatColumns[2];
    // The arrays have a fixed size and only the first Count entries are in use, so the comparison
    // is cut there; the sort keys work the same way with SortCount.
    EXPECT_EQ(std::vector<int>(qb.Columns.begin(), qb.Columns.begin() + qb.Count),
              (std::vector<int>{7, 8, 5, 4, 10, 14, 12, 11, 1}));
    EXPECT_EQ(std::vector<int>(qb.SortKeys.begin(), qb.SortKeys.begin() + qb.SortCount), (std::vector<int>{1, 5}));
    const ReportStatColumns& k = o.StatColumns[6];
    EXPECT_EQ(std::vector<int>(k.Columns.begin(), k.Columns.begin() + k.Count),
              (std::vector<int>{26, 27, 28, 29, 30, 31, 1}));
    for (int p : {11, 12, 13, 15, 16, 17, 18}) {
        EXPECT_EQ(o.StatColumns[static_cast<std::size_t>(p)].Count, 8) << p;
        EXPECT_EQ(o.StatColumns[static_cast<std::size_t>(p)].SortKeys[1], 52) << p;
    }
    EXPECT_EQ(o.StatColumns[7].Count, 0);
    // Positions run from 1 to 22. The entries 0 and 23 at either end stay blank in the defaults.
    EXPECT_EQ(o.PositionOptions[0], ReportPositionOption{});
    EXPECT_EQ(o.PositionOptions[23], ReportPositionOption{});
    EXPECT_EQ(o.PositionOptions[1].Quantity, 20);
    // Every default has to lie within the range that the field table itself allows.
    for (const ReportField& field : reportFields()) {
        EXPECT_TRUE(reportFieldInRange(o, field)) << field.name;
    }
}

TEST_F(Definitions, resetLeavesNothingOfAnEarlierType)
{
    // A reference into the shared list, so the lines below alter the very entry that is reset.
    ReportOptions& e = reportState().ReportList[3];
    e = DefaultReportOptions(14, 3);
    // Entries 0 and 23 are blank in the defaults, so a reset that filled just positions 1 to 22
    // would leave these values behind. The column count of position 7 is a similar case, as its
    // default is 0.
    e.PositionOptions[0] = {true, true, 9, 99};
    e.PositionOptions[23] = {true, false, 4, 7};
    e.StatColumns[7].Count = 3;
    e.StandardFileName = "/tmp/old.txt";
    e.IncCumulativeScores = true;
    e.FromSeason = 1995;
    e.TypeSeq = 4;
    // The reset takes the type and the id from the entry itself: type 2 with id 3 must give
    // exactly the fresh defaults for that pair.
    e.Type = 2;
    SetReportDefaults(3);
    EXPECT_EQ(reportState().ReportList[3], DefaultReportOptions(2, 3));

    // Empty entries are passed over.
    reportState().ReportList[4].ReportID = 0;
    reportState().ReportList[4].Description = "kept";
    // An entry counts as empty by its ReportID of 0, even while other fields still hold data.
    SetReportDefaults(4);
    EXPECT_EQ(reportState().ReportList[4].Description, "kept");
}

TEST_F(Definitions, draftSummaryFollowsTheSalaryAndContractOptions)
{
    TFanSeason& season = league().CurrentFanSeason;
    // Either of the first two season options turns the salary on, and the third alone decides
    // about the contract.
    const struct
    {
        int option1, option2, contract;
        bool salary, hasContract;
    } rows[] = {{0, 0, 0, false, false}, {1, 0, 0, true, false}, {0, 1, 1, true, true}, {0, 0, 1, false, true}};
    for (const auto& r : rows) {
        season.setU8(TFanSeason::kSalaryOption1, static_cast<std::uint8_t>(r.option1));
        season.setU8(TFanSeason::kSalaryOption2, static_cast<std::uint8_t>(r.option2));
        season.setU8(TFanSeason::kSalaryOption3, static_cast<std::uint8_t>(r.contract));
        // The defaults read the season at the time of the call, so they are requested anew after
        // each change of the options.
        const ReportOptions o = DefaultReportOptions(11);
        EXPECT_EQ(o.IncSalary, r.salary);
        EXPECT_EQ(o.IncContract, r.hasContract);
    }
}

TEST_F(Definitions, openingALeagueGivesTwentyDefinitionsWithItsPositions)
{
    // The reset defaults take the defaults' positions; the opened season marks others.
    LeagueHeaderDesc header;
    // The header announces 25 reports, but the archive holds just the header and the season. The
    // league must still open with the twenty standard definitions.
    header.reportCount = 25;
    FanSeasonDesc season;
    season.teams = 2;
    season.positions = {{2, 1, 3, 1, 1}, {6, 0, 2, 0, 1}, {10, 0, 2, 0, 1}};
    LeagueArchiveBuilder archive;
    archive.member("ZELKDATA.LEG", leagueHeaderMember(header));
    archive.member("ZELKDATA.FAS", fanSeasonsMember({season}));
    // On failure the texts shown by the interface are printed, which usually tell why the league
    // did not open.
    ASSERT_TRUE(OpenLeagueBytes("TEST.ZZ9", archive.bytes())) << ::testing::PrintToString(ui->texts());

    ReportState& s = reportState();
    EXPECT_EQ(reportCount(), 20);
    for (int n = 1; n <= 20; ++n) {
        // Entry n has both type n and id n, so the list can be compared with fresh defaults.
        ReportOptions expected = DefaultReportOptions(n, static_cast<std::uint16_t>(n));
        expected.TypeSeq = 1; // numbered per type as the list is sorted
        EXPECT_EQ(s.ReportList[n], expected) << n;
    }
    const TFanSeason& opened = league().CurrentFanSeason;
    for (int p = 1; p <= 22; ++p) {
        // The positions in use have to come from the opened season. The two checks after the loop
        // name one position of each kind, so the test cannot pass with all flags equal.
        EXPECT_EQ(s.ReportList[1].PositionOptions[static_cast<std::size_t>(p)].Use,
                  opened.positionSetting(p, PositionSetting::InUse) != 0);
    }
    EXPECT_TRUE(s.ReportList[1].PositionOptions[2].Use);
    EXPECT_FALSE(s.ReportList[1].PositionOptions[3].Use);
    EXPECT_EQ(s.CommishReportCount, 20);
    EXPECT_EQ(s.PersonalReportCount, 20);
    EXPECT_FALSE(s.UseCommishReports);
    // All 50 slots are compared, including the 30 unused ones, so both copies must match the list
    // beyond its count.
    for (int n = 1; n <= 50; ++n) {
        EXPECT_EQ(s.CommishReports[n], s.ReportList[n]);
        EXPECT_EQ(s.PersonalReports[n], s.ReportList[n]);
    }
}

// Gives the ids in list order up to the current count, which makes moves and removals visible in
// one comparison.
std::vector<int> ids()
{
    std::vector<int> out;
    for (int n = 1; n <= reportCount(); ++n) {
        out.push_back(reportState().ReportList[n].ReportID);
    }
    return out;
}

void makeList(const std::vector<std::pair<int, int>>& idAndType)
{
    makeReportList(idAndType);
}

TEST_F(Definitions, listOperationsFollowTheirExamples)
{
    // The "\r" separates the question from the name of the report, which for type 3 is "Scoring
    // History".
    const std::string question = "Are you Sure you want to Delete this Report?\rScoring History";
    makeList({{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}});
    ui->buttonAnswers = {Button::Yes};
    EXPECT_TRUE(DeleteReport(3));
    // The last entry moves into the gap, so deleting the third of five gives 1, 2, 5, 4. The order
    // is not kept, and the freed slot 5 must be empty.
    EXPECT_EQ(ids(), (std::vector<int>{1, 2, 5, 4}));
    EXPECT_EQ(ui->texts(), std::vector<std::string>{question});
    EXPECT_EQ(ui->messages[0].type, MessageType::Confirmation);
    EXPECT_TRUE(reportState().ReportList[5].isEmpty());

    // Any answer but Yes must leave the list as it was; the list is rebuilt for each answer.
    for (Button answer : {Button::No, Button::Cancel}) {
        makeList({{1, 1}, {2, 2}, {3, 3}});
        ui->buttonAnswers = {answer};
        EXPECT_FALSE(DeleteReport(3));
        EXPECT_EQ(ids(), (std::vector<int>{1, 2, 3}));
    }

    // The report with id 8 is the first and only entry, so this works only if DeleteReport looks
    // for the id and not for a list position.
    makeList({{8, 8}});
    ui->buttonAnswers = {Button::Yes};
    EXPECT_TRUE(DeleteReport(8));
    EXPECT_EQ(reportCount(), 0);

    makeList({{1, 2}, {2, 1}, {3, 2}, {4, 1}});
    NumberAndSortReports();
    // Sorting is by type: ids 2 and 4 of type 1 come first, then 1 and 3 of type 2. Within a type
    // the earlier order stays and TypeSeq starts again at 1.
    EXPECT_EQ(ids(), (std::vector<int>{2, 4, 1, 3}));
    EXPECT_EQ(reportState().ReportList[3].TypeSeq, 1);
    EXPECT_EQ(reportState().ReportList[4].TypeSeq, 2);

    makeList({{1, 1}, {2, 2}, {4, 4}});
    ReportOptions* created = PrepareNewReport(7);
    ASSERT_NE(created, nullptr);
    // The new definition takes the smallest free id, the gap at 3, and not the next one after 4.
    EXPECT_EQ(created->ReportID, 3);
    EXPECT_EQ(created->Description, "Fantasy Transactions - Custom");
    EXPECT_EQ(reportCount(), 3); // grows only when the dialog confirms
    // The definition is prepared in the slot just past the last counted entry, so it is not yet
    // part of the list.
    EXPECT_EQ(created, &reportState().ReportList[4]);
}

TEST_F(Definitions, newDefinitionNamesAreCutAndTheFiftyFirstIsRefused)
{
    // Names are cut to 64 characters: 60 letters leave room for 4 of the 9 characters of " -
    // Custom".
    EXPECT_EQ(customReportName(std::string(60, 'n')), std::string(60, 'n') + " - C");
    // The accented letter takes two bytes, so this base name has 60 characters in 61 bytes. It
    // still gets " - C", which shows that characters are counted, not bytes.
    EXPECT_EQ(customReportName("Jos\xC3\xA9" + std::string(56, 'n')), "Jos\xC3\xA9" + std::string(56, 'n') + " - C");
    EXPECT_EQ(customReportName("Kitty"), "Kitty - Custom");

    std::vector<std::pair<int, int>> full;
    for (int n = 1; n <= 50; ++n) {
        // Spreads the entries over all valid types: n = 19 gives type 20 and n = 20 gives type 1.
        full.emplace_back(n, 1 + n % 20);
    }
    makeList(full);
    // A full copy, so the refused call can be shown to have left all 50 entries untouched.
    const AllReportOptions before = reportState().ReportList;
    // Earlier messages are removed so that messages[0] below is the refusal.
    ui->clear();
    EXPECT_EQ(PrepareNewReport(1), nullptr);
    EXPECT_EQ(ui->texts(), std::vector<std::string>{"You can not Create more than 50 Reports."});
    EXPECT_EQ(ui->messages[0].type, MessageType::Error);
    EXPECT_EQ(reportCount(), 50);
    for (int n = 1; n <= 50; ++n) {
        EXPECT_EQ(reportState().ReportList[n], before[n]);
    }
}

TEST_F(Definitions, validationRepairsWhatFilesCanHold)
{
    // A local list, so the damage stays out of the shared report state. Each entry starts as a
    // valid definition of type 2 and gets its own faults.
    AllReportOptions list;
    for (int n = 1; n <= 6; ++n) {
        list[n] = DefaultReportOptions(2, static_cast<std::uint16_t>(n));
    }
    list[1].NumColumns = 0;
    list[2].NumColumns = 9;
    list[3].FanTeamFmt = 7;
    list[3].StatColumns[2].Count = 25;
    list[3].PositionOptions[4].Combine = 40;
    list[4].Type = 0;
    list[5].Type = 21;
    list[6].ReportID = 1; // the id of entry 1 again
    list[2].Description = std::string(70, 'd');
    list[2].InfoWidth = -1;
    ValidateReportOptions(list, 6);

    const ReportOptions defaults = DefaultReportOptions(2);
    EXPECT_EQ(list[1].NumColumns, 1);
    // Values out of range go back to the default and are not moved to the nearest limit: both 0
    // and 9 columns become 1.
    EXPECT_EQ(list[2].NumColumns, 1);
    // A long description is cut to its first 64 characters instead of being replaced.
    EXPECT_EQ(list[2].Description, std::string(64, 'd'));
    EXPECT_EQ(list[2].InfoWidth, 40);
    EXPECT_EQ(list[3].FanTeamFmt, defaults.FanTeamFmt);
    // One bad member resets its whole group: the count of 25 restores all columns and sort keys of
    // this position, and the Combine value of 40 does the same for the position option.
    EXPECT_EQ(list[3].StatColumns[2], defaults.StatColumns[2]);
    EXPECT_EQ(list[3].PositionOptions[4], defaults.PositionOptions[4]);
    // Without a valid type from 1 to 20 there are no defaults to return to, so the entry is
    // emptied.
    EXPECT_TRUE(list[4].isEmpty());
    EXPECT_TRUE(list[5].isEmpty());
    // Equality with a new object shows that all fields were cleared, not just the id.
    EXPECT_EQ(list[5], ReportOptions{});
    EXPECT_EQ(list[6].ReportID, 4); // 4 and 5 are empty now; 4 is the smallest free id
}

} // namespace
} // namespace quil::test
