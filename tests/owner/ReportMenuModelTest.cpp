// SPDX-License-Identifier: MIT
#include "owner/ReportMenuModel.h"
#include "core/CommonTexts.h"
#include "tests/reports/ReportTestSupport.h"

#include <gmock/gmock.h>

namespace quil::test {
namespace {

using Kind = ReportMenuEntry::Kind;
using ::testing::IsEmpty;

// These tests drive the owner program's report menus from outside: how definitions are grouped
// into submenus, items and separators, how captions are spelled, and what the run, view, modify,
// delete and copy commands do. The fixture fills the global report list, the model acts on it, and
// the results are read back from the report state, the recorded UI texts and the recorded setup
// calls. This counter is bumped by a stub builder, so a test can tell whether a report was really
// built or was turned away first.
int g_builds = 0;

// Stands in for a real report builder by writing one section of two lines. ReportLine has to be
// filled before each WriteTextLine call, since that call is not handed the text itself.
void countingBuilder(ReportStreamWriter& w, OutputKind kind)
{
    ++g_builds;
    w.BeginReportSection(1, 0, 1);
    w.ReportLine = "{\\rtf1 not rich text";
    w.WriteTextLine(1, 0, 1, 0, true);
    w.ReportLine = "Jos\xC3\xA9";
    w.WriteTextLine(1, 0, 1, 0, true);
    w.EndReportSection(kind);
}

// The fixture has the same name as the menu structure in the outer namespace and hides it here,
// which is why the tests spell that one quil::ReportMenus.
class ReportMenus : public ReportTest
{
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        // The counter is a global and would otherwise carry its value from one test into the next.
        g_builds = 0;
    }
    void makeList(const std::vector<std::pair<int, int>>& idAndType)
    {
        makeReportList(idAndType);
    }
    // The builders of the runs: the program's, and the tests put theirs in.
    ReportBuilderTable builders = reportBuilders();
    // Declared after the table because members are initialised in order of declaration. Tests
    // replace table entries once the model exists and expect its next run to use them.
    ReportMenuModel model{builders};
};

// Reduces a menu to its sequence of kinds, so that grouping can be compared in one expectation,
// apart from captions and tags.
std::vector<Kind> kinds(const std::vector<ReportMenuEntry>& menu)
{
    std::vector<Kind> out;
    for (const ReportMenuEntry& e : menu) {
        out.push_back(e.kind);
    }
    return out;
}

TEST_F(ReportMenus, groupTypesIntoSubmenusAndSeparateTheGroups)
{
    // The pairs are definition ID and type. Type 1 has three definitions and becomes a submenu,
    // while type 2 has one and becomes a plain item. Tags carry the ID, so the third entry of the
    // submenu has tag 3 and the single item has tag 4.
    makeList({{1, 1}, {2, 1}, {3, 1}, {4, 2}});
    const quil::ReportMenus m = ReportMenuModel::menus();
    for (const auto* menu : {&m.reports, &m.view, &m.modify, &m.remove}) {
        EXPECT_EQ(kinds(*menu), (std::vector<Kind>{Kind::Submenu, Kind::Item, Kind::Separator}));
    }
    EXPECT_EQ(m.reports[0].title, "Scores and Standings");
    ASSERT_EQ(m.reports[0].items.size(), 3u);
    EXPECT_EQ(m.reports[0].items[2].tag, 3);
    EXPECT_EQ(m.reports[1].items[0].caption, "Scoring &Breakdown...");
    // The view menu drops the ellipsis that the report and modify menus give the same definition.
    EXPECT_EQ(m.view[1].items[0].caption, "Scoring &Breakdown");
    EXPECT_EQ(m.modify[1].items[0].caption, "Scoring &Breakdown...");
    EXPECT_EQ(m.remove[1].items[0].tag, 4);

    // No definitions of types 1..4: no separator after type 4; Scoring Rules (no setup) ends its group.
    makeList({{7, 10}, {8, 20}, {9, 5}});
    const quil::ReportMenus n = ReportMenuModel::menus();
    // Entries follow menu order, not list order or type number: type 5 comes first, then type 20,
    // a separator, type 10 and the closing separator. Index 3 is therefore the Scoring Rules item.
    EXPECT_EQ(kinds(n.reports),
              (std::vector<Kind>{Kind::Item, Kind::Item, Kind::Separator, Kind::Item, Kind::Separator}));
    EXPECT_EQ(n.reports[1].items[0].caption, "Salary Cap Summar&y...");
    EXPECT_EQ(n.reports[3].items[0].caption, "Sc&oring Rules");
    EXPECT_EQ(n.modify[3].items[0].caption, "Sc&oring Rules...");
}

TEST_F(ReportMenus, aFullListGivesASubmenuPerTypeAndFiveGroups)
{
    std::vector<std::pair<int, int>> full;
    for (int n = 1; n <= 50; ++n) {
        // Spreads 50 definitions over types 1 to 20. Numbers 1, 21 and 41 give type 2, while only
        // 20 and 40 give type 1. Types 2 to 11 get three definitions and the other ten get two, so
        // none is left as a single item.
        full.emplace_back(n, 1 + n % 20);
    }
    makeList(full);
    const quil::ReportMenus m = ReportMenuModel::menus();
    int separators = 0;
    std::size_t items = 0;
    for (const ReportMenuEntry& e : m.reports) {
        separators += e.kind == Kind::Separator ? 1 : 0;
        if (e.kind == Kind::Submenu) {
            items += e.items.size();
            EXPECT_GE(e.items.size(), 2u) << e.title;
        }
    }
    EXPECT_EQ(separators, 5);
    // Only entries inside submenus are counted, so 50 also proves that no definition was lost or
    // placed outside one.
    EXPECT_EQ(items, 50u);
    EXPECT_EQ(m.reports[0].title, "Scores and Standings");
    EXPECT_EQ(m.reports[9].title, "Salary Cap Summary"); // menu place 9, after the group of type 4
}

// "Ne&w Report" offers every type of the catalog, tagged with its type, in the report menus' groups.
TEST(NewReportMenu, listsEveryTypeInMenuOrderWithTheProLeagueInASubmenu)
{
    // Flattens the menu into one string so that order, captions, tags and grouping are checked
    // together. A separator becomes "-|", a submenu puts its title and ">" before its items, and
    // each item ends with "|".
    std::string shown;
    for (const ReportMenuEntry& e : ReportMenuModel::newReportMenu()) {
        if (e.kind == Kind::Separator) {
            shown += "-|";
            continue;
        }
        if (e.kind == Kind::Submenu) {
            shown += e.title + ">";
        }
        for (const ReportMenuItem& item : e.items) {
            shown += item.caption + " " + std::to_string(item.tag) + "|";
        }
    }
    EXPECT_EQ(shown, "Scores and Standings... 1|Scoring Breakdown... 2|Scoring History... 3|Weekly All Stars... 4|-|"
                     "Starting LineUps... 5|Fantasy Rosters... 6|Fantasy Transactions... 7|Kitty Summary... 8|"
                     "Salary Cap Summary... 20|-|Team Information... 9|Scoring Rules... 10|-|Draft Summary... 11|"
                     "Draft Cheat Sheet... 12|Fantasy Schedule... 13|-|Player Stats... 14|Player Performance... 15|"
                     "&NFL Information>NFL Rosters... 16|NFL Schedule... 17|NFL Box Scores 18|NFL Injuries... 19|");
}

// The hot key is a character position counted from 1, and an ampersand already in the name is
// doubled. In "R&D Report" position 3 is the D, which gives "R&&" followed by "&D". In the
// accented name S is the sixth character but the seventh byte. Position 0, or 40 in a name of ten
// characters, adds no accelerator.
TEST(ReportMenuCaption, insertsTheAcceleratorByCharacters)
{
    const struct
    {
        const char* name;
        int hotKey;
        const char* caption;
    } rows[] = {
        {"Weekly Scores", 8, "Weekly &Scores"},
        {"R&D Report", 1, "&R&&D Report"},
        {"R&D Report", 3, "R&&&D Report"},
        {"0123456789", 40, "0123456789"},
        {"Kitty", 0, "Kitty"},
        {"Jos\xC3\xA9 Stats", 6, "Jos\xC3\xA9 &Stats"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(reportMenuCaption(r.name, r.hotKey), r.caption) << r.name;
    }
}

TEST_F(ReportMenus, thePreseasonRefusesByType)
{
    builders[2] = countingBuilder;
    builders[3] = countingBuilder;
    makeList({{9, 2}, {4, 3}});
    // ReportList is addressed by place, starting at 1, and not by ID: place 1 holds ID 9 and place
    // 2 holds ID 4.
    reportState().ReportList[1].ShowOptions = false;
    reportState().ReportList[2].ShowOptions = false;
    program().CurrentWeek = 0;
    EXPECT_FALSE(model.runReport(9));
    EXPECT_FALSE(model.viewReport(9).has_value());
    EXPECT_EQ(ui->texts(),
              (std::vector<std::string>{std::string(kPreseasonReportText), std::string(kPreseasonReportText)}));
    EXPECT_EQ(ui->texts()[0],
              "This Report is not Available in the Preseason.\rAdvance to Week #1 or Later to Run this Report.");
    EXPECT_EQ(g_builds, 0);
    // The result is false here although the builder ran, so the counter and not the return value
    // separates this run from a refusal.
    EXPECT_FALSE(model.runReport(4));
    EXPECT_EQ(g_builds, 1);
    // A tag that names no definition does nothing.
    ui->clear();
    EXPECT_FALSE(model.runReport(50));
    EXPECT_THAT(ui->texts(), IsEmpty());
}

TEST_F(ReportMenus, viewShowsTheTextWithTheDefinitionsMarginsAndFont)
{
    builders[3] = countingBuilder;
    makeList({{4, 3}});
    reportState().ReportList[1].FontSize = 11;
    reportState().ReportList[1].LeftMargin = 0.5;
    const std::optional<ReportViewRequest> view = model.viewReport(4);
    ASSERT_TRUE(view.has_value());
    EXPECT_EQ(view->topTwips, 1080);
    EXPECT_EQ(view->bottomTwips, 1080);
    EXPECT_EQ(view->rightTwips, 1080);
    // Margins are set in inches and handed over in twips, 1440 to the inch: 0.5 gives 720, and the
    // 1080 of the other three sides is 0.75 inch.
    EXPECT_EQ(view->leftTwips, 720);
    EXPECT_EQ(view->fontSize, 11);
    EXPECT_EQ(view->textFile, workFile("TEMPTEXT.$$$"));
    EXPECT_THAT(delivery.edits, IsEmpty());
    // A refused run (a type without a builder) shows nothing.
    builders[6] = nullptr;
    makeList({{5, 6}});
    EXPECT_FALSE(model.viewReport(5).has_value());
}

TEST_F(ReportMenus, commissionersListSwitchesInAndOut)
{
    ReportState& s = reportState();
    makeList({{1, 1}, {2, 2}, {3, 3}});
    s.ReportList[2].Description = "Mine";
    s.CommishReports = AllReportOptions{};
    for (int n = 1; n <= 4; ++n) {
        // The commissioner's four definitions have IDs 1 to 4 and types 5 to 8, so a Type of 5 in
        // the first place shows that his list is the active one.
        s.CommishReports[n] = DefaultReportOptions(n + 4, static_cast<std::uint16_t>(n));
    }
    s.CommishReportCount = 4;
    const AllReportOptions personal = s.ReportList;

    // The command is a toggle, and its result tells whether the commissioner's list is now in use.
    EXPECT_TRUE(model.useCommishReports());
    EXPECT_TRUE(s.UseCommishReports);
    EXPECT_EQ(reportCount(), 4);
    EXPECT_EQ(s.ReportList[1].Type, 5);
    ui->buttonAnswers = {Button::Yes};
    EXPECT_TRUE(model.deleteReport(2));
    EXPECT_EQ(reportCount(), 3);

    EXPECT_FALSE(model.useCommishReports());
    EXPECT_EQ(reportCount(), 3);
    EXPECT_EQ(s.CommishReportCount, 4);
    // The personal list also has three entries, the same number as the commissioner's list after
    // the deletion, so the count alone would not show which list came back. All 50 places are
    // compared.
    for (int n = 1; n <= 50; ++n) {
        EXPECT_EQ(s.ReportList[n], personal[n]) << n;
    }

    for (Button answer : {Button::No, Button::Cancel}) {
        ui->clear();
        ui->buttonAnswers = {answer};
        EXPECT_FALSE(model.copyCommishReports());
        EXPECT_EQ(s.ReportList[2].Description, "Mine");
    }
    ui->clear();
    ui->buttonAnswers = {Button::Yes};
    // Only Yes replaces the personal definitions. The copy reaches both the stored personal list
    // and the active one, and the personal list stays in use.
    EXPECT_TRUE(model.copyCommishReports());
    EXPECT_EQ(ui->texts(), std::vector<std::string>{std::string(kCopyCommishQuestion)});
    EXPECT_EQ(reportCount(), 4);
    EXPECT_EQ(s.PersonalReportCount, 4);
    EXPECT_EQ(s.PersonalReports[1].Type, 5);
    EXPECT_EQ(s.ReportList[1].Type, 5);
    EXPECT_FALSE(s.UseCommishReports);
}

TEST_F(ReportMenus, modifyGoesToTheSetupDialogOfTheItem)
{
    makeList({{3, 1}, {7, 2}});
    EXPECT_TRUE(model.modifyReport(7));
    EXPECT_EQ(delivery.edits, (std::vector<std::pair<int, bool>>{{7, false}}));
    // Without a dialog the command says so.
    ReportDelivery none;
    ScopedPort<ReportDelivery> installed(none);
    EXPECT_FALSE(model.modifyReport(7));
    EXPECT_EQ(ui->texts(), std::vector<std::string>{std::string(kNotAvailableText)});
}

TEST_F(ReportMenus, playerPerformanceTakesTheFirstDefinitionOfItsType)
{
    makeList({{3, 1}, {7, 15}, {8, 15}});
    reportState().ReportList[2].Description = "Mine";
    // Places 2 and 3 both hold type 15, and the first of them, ID 7, becomes the current report.
    // When the list has no such type, the defaults of type 15 are used instead.
    model.playerPerformance();
    EXPECT_EQ(reportState().CurrentReport.ReportID, 7);
    EXPECT_EQ(ui->texts(), std::vector<std::string>{std::string(kNotAvailableText)});
    makeList({{3, 1}});
    model.playerPerformance();
    EXPECT_EQ(reportState().CurrentReport, DefaultReportOptions(15));
}

} // namespace
} // namespace quil::test
