// SPDX-License-Identifier: MIT
// The pages as a browser reads them: headless Chromium builds the DOM, html_dom.py reports it.
#include "platform/ReportWorkDir.h"
#include "reports/ReportTemplate.h"
#include "tests/reports/HtmlTestSupport.h"
#include "tests/support/Browser.h"
#include "tests/support/ReportBuildSupport.h"
#include "tests/support/ReportFixtureLeague.h"

#include <gmock/gmock.h>

#include <functional>
#include <map>

namespace quil::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// The summary of html_dom.py: its lines by name ("tables", "outside", "elements", ...).
std::map<std::string, std::string> browserView(const fs::path& page)
{
    const std::string dom = dumpDomWithBrowser(page);
    // The directory must last until the script has read the file; it goes when the function
    // returns.
    TempDir dir;
    writeFileAtomic(dir / "dom.html", toBytes(dom));
    int status = 0;
    const std::string summary = commandOutput(std::string("/usr/bin/python3 ") + QUIL_TESTDATA_DIR +
                                                  "/reports/html_dom.py '" + (dir / "dom.html").string() + "'",
                                              &status);
    // An ASSERT cannot be used in a function that returns a value, so a failed script is recorded
    // and the reading goes on. A name missing from the summary then makes the caller's at() throw.
    EXPECT_EQ(status, 0);
    std::map<std::string, std::string> lines;
    std::istringstream in(summary);
    std::string line;
    while (std::getline(in, line)) {
        // A line is split at its first blank, so the value may hold blanks itself. A line without
        // one becomes a name with an empty value.
        const std::size_t blank = line.find(' ');
        lines[line.substr(0, blank)] = blank == std::string::npos ? "" : line.substr(blank + 1);
    }
    return lines;
}

// A text as a JSON string's contents.
std::string json(std::string_view text)
{
    std::string out;
    for (char c : text) {
        // Just quotes and backslashes are escaped, so a"b becomes a\"b, and other bytes, UTF-8
        // included, pass unchanged. Control characters are not converted, so the function suits
        // texts without them.
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out;
}

std::size_t countOf(std::string_view text, std::string_view what)
{
    std::size_t n = 0;
    // The search moves on by one character, so overlapping matches count: "aa" is found twice in
    // "aaa".
    for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

class HtmlGoldenInBrowser : public ::testing::TestWithParam<std::string>
{
};

TEST_P(HtmlGoldenInBrowser, readsAsTheTablesOfTheStream)
{
    const std::string& name = GetParam();
    const std::map<std::string, std::string> view = browserView(htmlGoldenFile(name));
    std::string cells = readTestFile(htmlGoldenDir(name) / "cells.json");
    // The summary's lines come without line ends, so those of the file must go before the
    // comparison. For a file of nothing but line ends npos + 1 is 0, and the whole text is erased.
    cells.erase(cells.find_last_not_of('\n') + 1);
    EXPECT_EQ(view.at("tables"), cells);
    // Nothing shows outside the cells but the section headings and the closing line.
    const std::string& outside = view.at("outside");
    // Each entry opens with a bracket and a quote and names its element last. With one big and one
    // small heading the count is 2 = 1 + 1; a text from any other element would raise the left
    // side alone.
    EXPECT_EQ(countOf(outside, "[\""), countOf(outside, "\",\"big\"]") + countOf(outside, "\",\"small\"]")) << outside;
    EXPECT_THAT(view.at("outside"), Not(HasSubstr("!")));
}

// The names serve both as test names and to find the golden page with its cells.json, so a new
// page needs a name of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Pages, HtmlGoldenInBrowser,
                         ::testing::Values("worked_example", "nested_two_columns", "siblings", "three_levels",
                                           "newspaper_columns", "text_lines", "unclosed_sections"),
                         [](const auto& page) { return page.param; });

class HtmlInBrowser : public ReportTest
{
};

TEST_F(HtmlInBrowser, noSettingOrLeagueTextBecomesMarkup)
{
    // Each text tries another way out of its place: a whole element, a quote that ends an
    // attribute, an added event handler, a frame, and the end of the surrounding table.
    const std::string leagueName = "<script>alert(1)</script>";
    const std::string team = "\"><img src=x onerror=alert(1)>";
    const std::string page = "x\" onmouseover=\"alert(1)";
    const std::string cell = "<iframe src=x>";
    const std::string line = "</table>";
    WebDesc web;
    // The prefix and the second page's file name are harmless apart but form a script address when
    // joined. The second file mixes case and holds a tab because browsers ignore both when they
    // read a scheme.
    web.linkPrefix = "javascript";
    web.pageCount = 2;
    web.pages = {{1, 1, 0, page, "One"}, {2, 0, 0, ":alert(1)//", "Two"}};
    web.secondFile = "JaVa\tScRiPt:alert(1)";
    web.noAdText = "<script>alert(1)</script>";
    web.lastPublishedWeek = 2;
    HtmlPageContext c = pageContext(web);
    c.leagueName = leagueName;
    c.lastWeek = 3;
    c.teams = {{1, team}, {2, "Plain"}};

    // The column is defined before the layout is written, and the layout before the rows.
    // ReportLine is the text that the next write call puts out, so it is set anew each time; a row
    // ends its cell with a bar, a text line does not.
    const std::string stream = writeStream([&](ReportStreamWriter& w) {
        w.BeginReportSection(1, 0, 1);
        w.setColumn(1, 0, 20, 1, 0);
        w.WriteColumnLayout(1, 1);
        w.ReportLine = line;
        w.WriteTextLine(1, 0, 0, 0, true);
        w.ReportLine = cell + "|";
        w.WriteRow(1, 0);
        w.EndReportSection(OutputKind::Html);
    });
    std::istringstream in(stream);
    ReportStreamReader reader(in, "stream");
    std::ostringstream out;
    // The shipped template is used, so the checks cover the places where real pages insert these
    // texts.
    const std::string templateText =
        readTestFile(fs::path(QUIL_TESTDATA_DIR) / ".." / ".." / "data" / "Template" / "zelkweb1.htm");
    FormatReportHtml(templateText, reader, c, out);
    writeFileAtomic(root / "page.htm", toBytes(out.str()));

    const std::map<std::string, std::string> view = browserView(root / "page.htm");
    // The names are searched with their quotes, as the summary lists them. The whole page is
    // checked, so the template's own markup must not use these elements either.
    for (const char* element : {"\"script\"", "\"img\"", "\"iframe\""}) {
        EXPECT_THAT(view.at("elements"), Not(HasSubstr(element)));
    }
    // An opening quote followed by "on" matches the start of any event handler's name, not just
    // the two used above.
    EXPECT_THAT(view.at("attributes"), Not(HasSubstr("\"on")));
    EXPECT_EQ(view.at("schemes"), "[]");
    // Every text stands where it was put, as text.
    // The template puts the NOAD markup after the body tag and the rest in its layout table's cells.
    EXPECT_EQ(view.at("outside"), "[[\"" + json(web.noAdText) + "\",\"body\"]]");
    EXPECT_THAT(view.at("tables"), HasSubstr(json(leagueName)));
    EXPECT_THAT(view.at("tables"), HasSubstr("\"" + json(cell) + "\""));
    EXPECT_THAT(view.at("tables"), HasSubstr("\"" + json(line) + "\""));
    // A link is listed as its address and then its text, so the closing bracket ties the match to
    // the visible text.
    EXPECT_THAT(view.at("links"), HasSubstr("\"" + json(team) + "\"]"));
    EXPECT_THAT(view.at("links"), HasSubstr("\"" + json(page) + "\"]"));
    EXPECT_THAT(view.at("tables"), HasSubstr(":alert(1)//"));
    EXPECT_THAT(view.at("tables"), HasSubstr("Home"));
    // Home must still be shown, as the line before the last one checks, but as plain text and not
    // as a link.
    EXPECT_THAT(view.at("links"), Not(HasSubstr("\"Home\"")));
}

} // namespace
} // namespace quil::test

namespace quil::test {
namespace {

// The Scores and Standings report of the fixture league (team 3 named with an accent) through a shipped
// template, as the browser reads the page. `setUp` sets what the page needs before the report runs.
std::map<std::string, std::string> scoresStandingsInBrowser(const std::string& templateName,
                                                            const std::function<void()>& setUp = {})
{
    // The directory is declared first and so is removed last, after everything below that works
    // with files in it.
    TempDir root;
    ScopedRecordingUi ui;
    ReportFixtureLeague fixture = reportFixtureLeague();
    // The accent is written as its two UTF-8 bytes, which must reach the page unchanged. Index 2
    // is team 3, as numbers start at 1.
    fixture.teams[2].name = "Caf\xC3\xA9 Cheetahs";
    EXPECT_TRUE(openReportFixture(fixture, root / "program")) << ::testing::PrintToString(ui->texts());
    useReportWorkDir(std::make_unique<ReportWorkDir>(root / "runtime"));
    // The callback runs once the league is open, since it changes the open league's settings, and
    // before the build and the page context that use them. An empty function counts as false and
    // is skipped.
    if (setUp) {
        setUp();
    }
    const std::string stream = BuildToStream(1, OutputKind::Html, reportState().ReportList[1]);
    std::istringstream in(stream);
    ReportStreamReader reader(in, "stream");
    std::ostringstream out;
    FormatReportHtml(decodeTemplateText(
                         readTestFile(fs::path(QUIL_TESTDATA_DIR) / ".." / ".." / "data" / "Template" / templateName)),
                     reader, CurrentHtmlPageContext(), out);
    writeFileAtomic(root / "page.htm", toBytes(out.str()));
    // The work directory lies inside the temporary one, so it is released before that goes and no
    // later test is left with it.
    useReportWorkDir(nullptr);
    return browserView(root / "page.htm");
}

// Through the web-page template: the report, the menu and the teams.
TEST(HtmlScoresStandingsInBrowser, showsTheReportTheMenuAndTheTeams)
{
    const std::map<std::string, std::string> view = scoresStandingsInBrowser("zelkweb1.htm", [] {
        // The settings are a record written by offset: a page's field is found by adding its own
        // offset to that of the page, and texts are given with their field length. The page count
        // of 1 limits the menu to the page filled in here.
        TWebSettings& web = league().WebSettings;
        web.setText(TWebSettings::kLinkPrefix, 10, "web/");
        web.setI32(TWebSettings::kPageCount, 1);
        web.setText(TWebSettings::pageOffset(1) + TWebSettings::kPageFile, 30, "Standings");
        web.setU8(TWebSettings::pageOffset(1) + TWebSettings::kPagePrefix, 1);
    });
    // The address joins the prefix, 9905 for week 5 of 1999, and the page's file name. Team pages
    // use the team's number instead, so team 3 gives TeamID_3.
    EXPECT_THAT(view.at("links"), HasSubstr("[\"web/9905_Standings.htm\",\"Standings\"]"));
    EXPECT_THAT(view.at("links"), HasSubstr("[\"web/TeamID_3.htm\",\"Caf\xC3\xA9 Cheetahs\"]"));
    EXPECT_THAT(view.at("tables"), HasSubstr("Caf\xC3\xA9 Cheetahs"));
    EXPECT_THAT(view.at("elements"), Not(HasSubstr("\"script\"")));
}

// Through the plain template: the page's title and headings, and the week's games and the standings row
// by row.
TEST(HtmlScoresStandingsInBrowser, thePlainTemplateShowsTheGamesAndStandingsRowByRow)
{
    const std::map<std::string, std::string> view = scoresStandingsInBrowser("template.htm");
    EXPECT_EQ(view.at("title"), "\"ZELK Web Page\"");
    // Just the start is compared, because more headings follow in the same list.
    EXPECT_THAT(view.at("outside"), StartsWith("[[\"Test League\",\"h1\"],[\"1999 - Week 5\",\"h3\"],"
                                               "[\"Scores and Standings\",\"big\"],"));
    // The week's games, the away teams beside the home teams, then the idle teams in parentheses.
    EXPECT_THAT(view.at("tables"),
                HasSubstr("[[\"2. Bobcats\",\"14.0\"],[\"3. Caf\xC3\xA9 Cheetahs\",\"10.3\"],"
                          "[\"7. Geckos\",\"17.5\"]],"
                          "[[\"1. Ants\",\"15.5\"],[\"5. Eels\",\"18.0\"],[\"6. Falcons\",\"17.5\"]],"
                          "[[\"4. Dingoes\",\"( 6.4)\"],[\"8. Hornets United\",\"( 6.7)\"]]"));
    // The standings: a table per division under its conference, its headings, then its teams.
    const std::string headings = "[\"\",\"Record\",\"Pts\",\"Pts\"],[\"\",\"W L T\",\"For\",\"Agnst\"],";
    // The first division of a conference carries the conference's name above its own. The second
    // starts its table with the division, and the double bracket before its name proves that the
    // conference is not repeated.
    for (const std::string& division :
         {"[[\"Alpha Conference\"],[\"North\"]," + headings +
              "[\"1. Ants\",\"5 0 0\",\"473.2\",\"394.0\"],[\"2. Bobcats\",\"0 4 1\",\"346.5\",\"417.5\"]]",
          "[[\"South\"]," + headings +
              "[\"4. Dingoes\",\"2 1 1\",\"376.5\",\"363.8\"],[\"3. Caf\xC3\xA9 Cheetahs\",\"2 3 "
              "0\",\"400.3\",\"398.5\"]]",
          "[[\"Beta Conference\"],[\"East\"]," + headings +
              "[\"7. Geckos\",\"2 2 1\",\"411.0\",\"373.0\"],[\"6. Falcons\",\"2 2 1\",\"407.5\",\"421.0\"]]",
          "[[\"The Westernmost Division\"]," + headings +
              "[\"5. Eels\",\"3 2 0\",\"382.0\",\"362.8\"],[\"8. Hornets United\",\"6 3 0\",\"315.0\",\"381.5\"]]"}) {
        EXPECT_THAT(view.at("tables"), HasSubstr(division));
    }
    // No web settings were changed for this page, and it must come out without a single link.
    EXPECT_EQ(view.at("links"), "[]");
    EXPECT_THAT(view.at("elements"), Not(HasSubstr("\"script\"")));
}

} // namespace
} // namespace quil::test
