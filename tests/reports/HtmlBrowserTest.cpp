// SPDX-License-Identifier: MIT
// The pages as a browser reads them: headless Chromium builds the DOM, html_dom.py reports it.
#include "platform/ReportWorkDir.h"
#include "reports/ReportTemplate.h"
#include "tests/reports/HtmlTestSupport.h"
#include "tests/support/Browser.h"
#include "tests/support/ReportBuildSupport.h"
#include "tests/support/ReportFixtureLeague.h"

#include <gmock/gmock.h>

#include <map>

namespace quil::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// The summary of html_dom.py: its lines by name ("tables", "outside", "elements", ...).
std::map<std::string, std::string> browserView(const fs::path& page)
{
    // The page goes through the browser first, so the summary describes the DOM after the
    // browser's own error recovery, not the markup as written.
    const std::string dom = dumpDomWithBrowser(page);
    TempDir dir;
    writeFileAtomic(dir / "dom.html", toBytes(dom));
    int status = 0;
    const std::string summary = commandOutput(std::string("/usr/bin/python3 ") + QUIL_TESTDATA_DIR +
                                                  "/reports/html_dom.py '" + (dir / "dom.html").string() + "'",
                                              &status);
    // A failed script does not stop the test here, but the lines it did not print are then missing
    // and view.at() throws for them.
    EXPECT_EQ(status, 0);
    std::map<std::string, std::string> lines;
    std::istringstream in(summary);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t blank = line.find(' ');
        // The name ends at the first blank and the rest is the value: "schemes []" gives "schemes"
        // and "[]". Without a blank, substr takes the whole line as the name and the value is
        // empty.
        lines[line.substr(0, blank)] = blank == std::string::npos ? "" : line.substr(blank + 1);
    }
    return lines;
}

// A text as a JSON string's contents.
std::string json(std::string_view text)
{
    // Escapes quotes and backslashes only, and adds no surrounding quotes. Callers put those on
    // themselves, which lets them match the start or end of a JSON string as well as a whole one.
    std::string out;
    for (char c : text) {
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
    // The script's line was read without its line end, so the file's must go too. For a file of
    // nothing but line ends find_last_not_of gives npos, and npos + 1 is 0, which clears the text.
    cells.erase(cells.find_last_not_of('\n') + 1);
    EXPECT_EQ(view.at("tables"), cells);
    // Nothing shows outside the cells but the section headings and the closing line.
    const std::string& outside = view.at("outside");
    // An entry outside the tables reads ["text","big"] or ["text","small"]. Counting the openings
    // against the two endings shows that no entry has another kind, without parsing the JSON:
    // three openings need, say, one "big" and two "small".
    EXPECT_EQ(countOf(outside, "[\""), countOf(outside, "\",\"big\"]") + countOf(outside, "\",\"small\"]")) << outside;
    EXPECT_THAT(view.at("outside"), Not(HasSubstr("!")));
}

INSTANTIATE_TEST_SUITE_P(Pages, HtmlGoldenInBrowser,
                         ::testing::Values("worked_example", "nested_two_columns", "siblings", "three_levels",
                                           "newspaper_columns", "text_lines", "unclosed_sections"));

class HtmlInBrowser : public ReportTest
{
};

TEST_F(HtmlInBrowser, noSettingOrLeagueTextBecomesMarkup)
{
    // The texts aim at different places in the page: an element of its own, the end of a quoted
    // attribute followed by a tag, an added event attribute, a frame in a cell, and the end of the
    // table around a text line.
    const std::string leagueName = "<script>alert(1)</script>";
    const std::string team = "\"><img src=x onerror=alert(1)>";
    const std::string page = "x\" onmouseover=\"alert(1)";
    const std::string cell = "<iframe src=x>";
    const std::string line = "</table>";
    WebDesc web;
    // Neither half is a scheme alone. The prefix joined to the second page's name gives
    // "javascript:alert(1)//.htm", so the check has to be made on the finished link.
    web.linkPrefix = "javascript";
    web.pageCount = 2;
    web.pages = {{1, 1, 0, page, "One"}, {2, 0, 0, ":alert(1)//", "Two"}};
    // Browsers drop a tab inside a link's scheme, so this would still read as "javascript:".
    web.secondFile = "JaVa\tScRiPt:alert(1)";
    web.noAdText = "<script>alert(1)</script>";
    web.lastPublishedWeek = 2;
    HtmlPageContext c = pageContext(web);
    c.leagueName = leagueName;
    c.lastWeek = 3;
    c.teams = {{1, team}, {2, "Plain"}};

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
    const std::string templateText =
        readTestFile(fs::path(QUIL_TESTDATA_DIR) / ".." / ".." / "data" / "Template" / "zelkweb1.htm");
    FormatReportHtml(templateText, reader, c, out);
    writeFileAtomic(root / "page.htm", toBytes(out.str()));

    const std::map<std::string, std::string> view = browserView(root / "page.htm");
    // The quotes make these match whole element names in the JSON list, not parts of longer ones.
    for (const char* element : {"\"script\"", "\"img\"", "\"iframe\""}) {
        EXPECT_THAT(view.at("elements"), Not(HasSubstr(element)));
    }
    // Matches an attribute name that begins with "on", as the event handlers do.
    EXPECT_THAT(view.at("attributes"), Not(HasSubstr("\"on")));
    EXPECT_EQ(view.at("schemes"), "[]");
    // Every text stands where it was put, as text.
    // The template puts the NOAD markup after the body tag and the rest in its layout table's cells.
    EXPECT_EQ(view.at("outside"), "[[\"" + json(web.noAdText) + "\",\"body\"]]");
    EXPECT_THAT(view.at("tables"), HasSubstr(json(leagueName)));
    EXPECT_THAT(view.at("tables"), HasSubstr("\"" + json(cell) + "\""));
    EXPECT_THAT(view.at("tables"), HasSubstr("\"" + json(line) + "\""));
    // The closing "\"]" ties the match to the second half of a link entry, the text shown, and not
    // to its target.
    EXPECT_THAT(view.at("links"), HasSubstr("\"" + json(team) + "\"]"));
    EXPECT_THAT(view.at("links"), HasSubstr("\"" + json(page) + "\"]"));
    // The page whose link was refused is still named in the menu as plain text.
    EXPECT_THAT(view.at("tables"), HasSubstr(":alert(1)//"));
    EXPECT_THAT(view.at("tables"), HasSubstr("Home"));
    // The home entry shows its word but has no link, because its target was refused.
    EXPECT_THAT(view.at("links"), Not(HasSubstr("\"Home\"")));
}

} // namespace
} // namespace quil::test

namespace quil::test {
namespace {

// The Scores and Standings report of the fixture league through the web-page template.
TEST(HtmlScoresStandingsInBrowser, showsTheReportTheMenuAndTheTeams)
{
    TempDir root;
    ScopedRecordingUi ui;
    ReportFixtureLeague fixture = reportFixtureLeague();
    // The third team has ID 3, which the link "TeamID_3.htm" below relies on. Its accented letter
    // is two bytes in UTF-8 and must come through the build, the page and the browser unchanged.
    fixture.teams[2].name = "Caf\xC3\xA9 Cheetahs";
    ASSERT_TRUE(openReportFixture(fixture, root / "program")) << ::testing::PrintToString(ui->texts());
    useReportWorkDir(std::make_unique<ReportWorkDir>(root / "runtime"));
    TWebSettings& web = league().WebSettings;
    web.setText(TWebSettings::kLinkPrefix, 10, "web/");
    web.setI32(TWebSettings::kPageCount, 1);
    web.setText(TWebSettings::pageOffset(1) + TWebSettings::kPageFile, 30, "Standings");
    // Turns on the season and week before the page's name: 1999 and week 5 give
    // "9905_Standings.htm".
    web.setU8(TWebSettings::pageOffset(1) + TWebSettings::kPagePrefix, 1);
    const std::string stream = BuildToStream(1, OutputKind::Html, reportState().ReportList[1]);
    std::istringstream in(stream);
    ReportStreamReader reader(in, "stream");
    std::ostringstream out;
    // The template is turned into UTF-8 before it is expanded, so that its text and the league's
    // names share one encoding on the page.
    FormatReportHtml(decodeTemplateText(readTestFile(fs::path(QUIL_TESTDATA_DIR) / ".." / ".." / "data" / "Template" /
                                                     "zelkweb1.htm")),
                     reader, CurrentHtmlPageContext(), out);
    writeFileAtomic(root / "page.htm", toBytes(out.str()));
    // The work folder lies inside root, so it is given up before root goes out of scope at the end
    // of the test.
    useReportWorkDir(nullptr);

    const std::map<std::string, std::string> view = browserView(root / "page.htm");
    EXPECT_THAT(view.at("links"), HasSubstr("[\"web/9905_Standings.htm\",\"Standings\"]"));
    EXPECT_THAT(view.at("links"), HasSubstr("[\"web/TeamID_3.htm\",\"Caf\xC3\xA9 Cheetahs\"]"));
    EXPECT_THAT(view.at("tables"), HasSubstr("Caf\xC3\xA9 Cheetahs"));
    EXPECT_THAT(view.at("elements"), Not(HasSubstr("\"script\"")));
}

} // namespace
} // namespace quil::test
