// SPDX-License-Identifier: MIT
#include "reports/HtmlReport.h"
#include "core/Clock.h"
#include "platform/FileSystem.h"
#include "reports/HtmlText.h"
#include "reports/ReportTemplate.h"
#include "tests/reports/HtmlTestSupport.h"
#include "tests/reports/ReportTestSupport.h"
#include "tests/support/LeagueFixtures.h"

#include <gmock/gmock.h>

#include <sys/stat.h>

#include <fstream>

namespace quil::test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// ---- Text pieces ----------------------------------------------------------------------------------

TEST(HtmlText, escapesTextAndAttributesAndBlanksControlCharacters)
{
    struct Case
    {
        std::string in, text, attribute;
    };
    // Text needs only "&", "<" and ">" escaped, while an attribute needs both kinds of quotes as
    // well. Tab, line feed and carriage return stay; other control characters and 0x7F become
    // blanks. The long literal is split so that "\x01" does not swallow the "e" after it as
    // another hex digit, and 12 is its full length.
    const Case cases[] = {
        {"plain", "plain", "plain"},
        {"A&B <b>", "A&amp;B &lt;b&gt;", "A&amp;B &lt;b&gt;"},
        {"Bud's \"x\"", "Bud's \"x\"", "Bud&#39;s &quot;x&quot;"},
        {std::string("a\tb\nc\rd\x01"
                     "e\x1F"
                     "f\x7F",
                     12),
         "a\tb\nc\rd e f ", "a\tb\nc\rd e f "},
        {"Jos\xC3\xA9", "Jos\xC3\xA9", "Jos\xC3\xA9"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HtmlEscapeText(c.in), c.text) << c.in;
        EXPECT_EQ(HtmlEscapeAttribute(c.in), c.attribute) << c.in;
    }
}

TEST(HtmlText, coloursAreRedGreenBlue)
{
    // The lowest byte is red and the third is blue, the reverse of the page's order. 0x0085C2C2
    // has red C2, green C2 and blue 85, giving "#C2C285". The top byte is ignored: 0x12345678
    // gives "#785634".
    const std::pair<std::uint32_t, std::string> cases[] = {
        {0x0085C2C2, "#C2C285"}, {0, "#000000"}, {0x00FFFFFF, "#FFFFFF"}, {0x12345678, "#785634"}};
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(HtmlColour(value), text) << value;
    }
}

TEST(HtmlText, linksKeepRelativeNamesAndOnlyWebSchemes)
{
    // No value means the target must not become a link. The scheme is judged as a browser would
    // read it, in any letter case and with blanks in front or a tab or line end inside. Blanks
    // around an accepted name are trimmed, and an empty target stays empty instead of being
    // refused.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"Standings.htm", "Standings.htm"},
        {"pg/9905_Standings.htm", "pg/9905_Standings.htm"},
        {" My Page.htm ", "My Page.htm"},
        {"http://example.invalid/a.htm", "http://example.invalid/a.htm"},
        {"HTTPS://example.invalid/", "HTTPS://example.invalid/"},
        {"javascript:alert(1)//.htm", std::nullopt},
        {"JaVa\tScRiPt:alert(1)", std::nullopt},
        {"java\nscript:x", std::nullopt},
        {"  data:text/html,x", std::nullopt},
        {"vbscript:x", std::nullopt},
        {"file:///etc/passwd", std::nullopt},
        {"a/b:c.htm", "a/b:c.htm"},       // the ":" comes after a "/": a path
        {"9905_x:y.htm", "9905_x:y.htm"}, // no scheme can begin with a digit
        {"x?q=a:b", "x?q=a:b"},
        {"", ""},
    };
    for (const auto& [href, expected] : cases) {
        EXPECT_EQ(SafeLinkTarget(href), expected) << href;
    }
}

TEST(HtmlText, noAdMarkupPassesOnlyCommentsAndPlainTags)
{
    // Comments, and tags without attributes, pass byte for byte. A script inside a complete
    // comment is part of the comment, so it passes too, and blanks may stand between or around the
    // tags.
    const char* const unchanged[] = {"<noembed>",
                                     "</noscript>",
                                     "<!-- ads -->",
                                     "<!--",
                                     "<center/>",
                                     " <div> </div> ",
                                     "<!-- <script>x</script> -->",
                                     ""};
    for (const char* text : unchanged) {
        EXPECT_EQ(NoAdMarkup(text), text) << text;
    }
    // One piece that is not allowed causes the whole text to be escaped, not just that piece.
    // Attributes, script and style tags, loose words, a tab, a doctype and a tag name starting
    // with a digit all count as such.
    const char* const escaped[] = {"<script>", "<b onclick=x>", "<style>x</style>", "hello", "<noembed>\t", "<SCRIPT >",
                                   "<img src=x>",
                                   // A browser ends these comments at once, and the script would run.
                                   "<!--><script>alert(1)</script>", "<!---><script>alert(1)</script>",
                                   "<!-- --!><script>alert(1)</script>", "<!DOCTYPE html>", "<1a>"};
    for (const char* text : escaped) {
        EXPECT_EQ(NoAdMarkup(text), HtmlEscapeText(text)) << text;
        // Holds on its own, even if HtmlEscapeText were changed: no "<" may remain to open a tag.
        EXPECT_THAT(NoAdMarkup(text), Not(HasSubstr("<"))) << text;
    }
}

TEST(HtmlText, fontNamesCannotLeaveTheirDeclaration)
{
    // The name goes into a style rule without quotes, so characters that could end the declaration
    // or the style element are dropped. Letters, digits, blanks, "_", "-", "." and bytes above
    // ASCII stay. When nothing is left, as with "{};", the name falls back to Arial.
    const std::pair<std::string, std::string> cases[] = {{"Times New Roman", "Times New Roman"},
                                                         {"Arial;} body {x", "Arial body x"},
                                                         {"\xC3\x84rial", "\xC3\x84rial"},
                                                         {"{};", "Arial"},
                                                         {"", "Arial"},
                                                         {"  Courier_New-2.0 ", "Courier_New-2.0"},
                                                         {"a</style><script>", "astylescript"}};
    for (const auto& [name, css] : cases) {
        EXPECT_EQ(CssFontName(name), css) << name;
    }
}

// ---- Report tables ---------------------------------------------------------------------------------

class HtmlTest : public ReportTest
{
protected:
    ReportOptions standings() const
    {
        return DefaultReportOptions(1, 1);
    }
};

TEST_F(HtmlTest, reportTablesMatchTheGoldenPages)
{
    for (const HtmlGoldenCase& c : htmlGoldenCases()) {
        const std::string expected = readTestFile(htmlGoldenFile(c.name));
        // An empty expected page would mean the golden file was not really read, so the test stops
        // here with the case's name.
        ASSERT_FALSE(expected.empty()) << c.name;
        // The comparison is byte for byte. The browser tests read the same golden files, so a
        // change in the markup has to be made in those files and must still pass there.
        EXPECT_EQ(reportTables(c.stream(), standings()), expected) << c.name;
    }
}

// The row line and the cells' attributes for a table laid out with these alignments.
TEST_F(HtmlTest, rowsTakeTheMostCommonAlignment)
{
    struct Case
    {
        std::vector<int> aligns; // 0 centre, 1 left, 2 right
        std::string rowAttribute;
        std::vector<std::string> cells;
    };
    // The winning alignment goes on the row, and cells that share it carry no attribute. In the
    // first case right wins with three of six. In the second, centre and right tie at two each and
    // centre wins; in the last, left beats right at one each. Left is what a browser does anyway,
    // so a row won by left has no attribute.
    const Case cases[] = {
        {{1, 1, 2, 2, 2, 0},
         " align=\"right\"",
         {"<td align=\"left\">", "<td align=\"left\">", "<td>", "<td>", "<td>", "<td align=\"center\">"}},
        {{1, 0, 0, 2, 2},
         " align=\"center\"",
         {"<td align=\"left\">", "<td>", "<td>", "<td align=\"right\">", "<td align=\"right\">"}},
        {{1, 1, 1}, "", {"<td>", "<td>", "<td>"}},
        {{1, 2}, "", {"<td>", "<td align=\"right\">"}},
    };
    for (const Case& c : cases) {
        const std::string html = reportTables(writeStream([&](ReportStreamWriter& w) {
                                                  w.BeginReportSection(1, 0, 0);
                                                  for (std::size_t j = 0; j < c.aligns.size(); ++j) {
                                                      // The writer numbers columns from 1, the list from
                                                      // 0.
                                                      w.setColumn(static_cast<int>(j + 1), 0, 4, c.aligns[j], 0);
                                                  }
                                                  w.WriteColumnLayout(1, static_cast<int>(c.aligns.size()));
                                                  // Empty cells are enough here, since a "|" ends a
                                                  // cell. There are twice as many as columns, and the
                                                  // comparison of the cells below shows that the
                                                  // surplus gives no further ones.
                                                  w.ReportLine = std::string(c.aligns.size() * 2, '|');
                                                  w.WriteRow(1, 0);
                                                  w.EndReportSection(OutputKind::Html);
                                              }),
                                              standings());
        // The first row of a table is in the primary colour, so the colour is fixed and just the
        // alignment varies.
        EXPECT_THAT(html, HasSubstr("  <tr bgcolor=\"#C2C285\"" + c.rowAttribute + ">\n"));
        std::vector<std::string> cells;
        for (std::size_t at = html.find("    <td"); at != std::string::npos; at = html.find("    <td", at + 1)) {
            // Cuts out the tag from "<" to ">" inclusive. The match starts at the four blanks, so
            // the tag begins at at + 4. For "    <td>" with at = 0 the ">" is at 7, and 7 - 3
            // gives the four characters "<td>".
            cells.push_back(html.substr(at + 4, html.find('>', at) - at - 3));
        }
        EXPECT_EQ(cells, c.cells);
    }
}

TEST_F(HtmlTest, rowsAlternateInBandsThatTextLinesAndSectionsRestart)
{
    struct Case
    {
        int primaryRows, altRows;
        std::string expected; // P primary, A alternate; "/" a text line, "|" a new section
    };
    // With 2 and 1 the pattern is PPA, then PPA again. Counts of 0 act as 1, so the rows simply
    // alternate. In the last case the text line cuts the alternate band short after one row, and
    // the new section starts again with the primary colour.
    const Case cases[] = {{2, 2, "PPAAPP"}, {2, 1, "PPAPPA"}, {0, 0, "PAPA"}, {1, 3, "PAAAPA"}, {2, 2, "PPA/PPAA|PP"}};
    for (const Case& c : cases) {
        ReportOptions d = standings();
        d.PrimaryRows = static_cast<std::uint8_t>(c.primaryRows);
        d.AltRows = static_cast<std::uint8_t>(c.altRows);
        const std::string html = reportTables(writeStream([&](ReportStreamWriter& w) {
                                                  w.BeginReportSection(1, 0, 0);
                                                  w.setColumn(1, 0, 4, 1, 0);
                                                  w.WriteColumnLayout(1, 1);
                                                  // The expected string is also the script for the
                                                  // stream. P and A both write the same row, so the
                                                  // colours can come from nowhere but the formatter's
                                                  // own counting.
                                                  for (char step : c.expected) {
                                                      if (step == '/') {
                                                          w.ReportLine = "Text";
                                                          w.WriteTextLine(1, 0, 0, 0, true);
                                                      } else if (step == '|') {
                                                          w.EndReportSection(OutputKind::Html);
                                                          w.BeginReportSection(1, 0, 0);
                                                      } else {
                                                          w.ReportLine = "x|";
                                                          w.WriteRow(1, 0);
                                                      }
                                                  }
                                                  w.EndReportSection(OutputKind::Html);
                                              }),
                                              d);
        std::string bands;
        const std::string_view rowStart = "<tr bgcolor=\"";
        for (std::size_t at = html.find(rowStart); at != std::string::npos; at = html.find(rowStart, at + 1)) {
            // Compares the seven characters of the colour, "#" and six digits. A colour other than
            // the primary one counts as alternate.
            bands += html.compare(at + rowStart.size(), 7, "#C2C285") == 0 ? 'P' : 'A';
        }
        std::string expected = c.expected;
        // Text lines and section changes have no row of their own, so their marks are taken out
        // before comparing: "PPA/PPAA|PP" becomes "PPAPPAAPP".
        std::erase_if(expected, [](char ch) { return ch == '/' || ch == '|'; });
        EXPECT_EQ(bands, expected) << c.expected;
    }
}

TEST_F(HtmlTest, malformedStreamsAreRangeErrors)
{
    // Takes the builder as auto because each lambda has its own type. The stream is written and
    // formatted in one go, so a throw from either step would be seen.
    const auto run = [&](auto build) { return reportTables(writeStream(build), standings()); };
    EXPECT_THROW(run([](ReportStreamWriter& w) {
                     w.BeginReportSection(1, 0, 0);
                     w.EndReportSection(OutputKind::Html);
                     // The depth is set back by hand, since the first end has already closed the
                     // one section that was begun.
                     w.SectionDepth = 1; // a second end with no section open
                     w.EndReportSection(OutputKind::Html);
                 }),
                 RangeError);
    EXPECT_THROW(run([](ReportStreamWriter& w) {
                     // No section is open, so there is no table the row could belong to.
                     w.ReportLine = "row|";
                     w.WriteRow(1, 0);
                 }),
                 RangeError);
    EXPECT_THROW(run([](ReportStreamWriter& w) {
                     w.ReportLine = "text";
                     w.WriteTextLine(1, 0, 0, 0, true);
                 }),
                 RangeError);
    // A layout and a column break outside every section are harmless.
    EXPECT_EQ(run([](ReportStreamWriter& w) {
                  // With no section there are no rows and no tables, and the page part is just its
                  // closing line.
                  w.setColumn(1, 0, 4, 1, 0);
                  w.WriteColumnLayout(1, 1);
                  w.WriteColumnBreak();
                  w.WriteColumnBreak();
              }),
              "<p><small>Powered by ZELK</small></p>\n");
}

// The failure reaches the person as one error box through a run.
TEST_F(HtmlTest, aMalformedStreamIsOneErrorBoxThroughARun)
{
    // With the templates in place, the malformed stream is the one thing that can make the run
    // fail.
    installShippedTemplates();
    ReportBuilderTable builders{};
    // Writes a row without beginning a section, which is one of the range errors tested above.
    builders[1] = [](ReportStreamWriter& w, OutputKind) {
        w.ReportLine = "row|";
        w.WriteRow(1, 0);
    };
    ReportOptions& d = reportState().ReportList[1];
    d.HTMLFile = true;
    d.ShowOptions = false;
    EXPECT_EQ(RunReport(1, RunMode::Run, 1, builders), RunOutcome::Failed);
    // The message count is asserted first, because messages[0] would be out of range if no box had
    // been shown.
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].type, MessageType::Error);
    EXPECT_THAT(delivery.notes, IsEmpty());
    // The error comes up while the page is being formatted, so no half-written file may be left in
    // the report folder.
    EXPECT_FALSE(fs::exists(root / "reports" / "Standings.htm"));
}

// ---- Style, body and colours --------------------------------------------------------------------------

TEST(HtmlStyle, rulesCarryTheFontStyleBackgroundAndColour)
{
    struct Case
    {
        int style;
        std::uint32_t background;
        std::string rule;
    };
    // Bit 1 of the style is bold and bit 2 is italic, so 3 is both. Other bits are ignored: 5 is 4
    // + 1 and gives bold alone. A background of 0 means none and writes no declaration, not black.
    // The text colour 0x00800000 has its high byte in blue, hence "#000080".
    const Case cases[] = {
        {0, 0, "font-family: Arial; font-size: 10pt; font-style: normal; color: #000080;}"},
        {1, 0, "font-family: Arial; font-size: 10pt; font-style: normal; font-weight: bold; color: #000080;}"},
        {2, 0, "font-family: Arial; font-size: 10pt; font-style: italic; color: #000080;}"},
        {3, 0, "font-family: Arial; font-size: 10pt; font-style: italic; font-weight: bold; color: #000080;}"},
        {5, 0, "font-family: Arial; font-size: 10pt; font-style: normal; font-weight: bold; color: #000080;}"},
        {0, 0x00C0C0C0,
         "background: #C0C0C0; font-family: Arial; font-size: 10pt; font-style: normal; color: #000080;}"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WriteStyleRule("Arial", 10, c.style, c.background, 0x00800000), c.rule) << c.style;
    }
    // The font name is cleaned on its way into the rule, so the "}" inside it cannot close the
    // rule early. Unlike the background, a text colour of 0 is written out, as black.
    EXPECT_EQ(WriteStyleRule("Arial;} body {x", 9, 0, 0, 0),
              "font-family: Arial body x; font-size: 9pt; font-style: normal; color: #000000;}");
}

TEST_F(HtmlTest, theDefaultStyleAndBody)
{
    std::ostringstream style;
    WriteTemplateStyle(standings(), style);
    // Rules come back with a closing brace but no opening one; the selector and "{" are added by
    // WriteTemplateStyle.
    EXPECT_EQ(style.str(), "td {font-family: Arial; font-size: 10pt; font-style: normal; color: #000000;}\n"
                           "th {background: #C0C0C0; font-family: Arial; font-size: 12pt; font-style: normal; "
                           "font-weight: bold; color: #000000;}\n");
    HtmlPageContext c = pageContext();
    EXPECT_EQ(expand("<body ###BODY###>", c), "<body bgcolor=\"#FFFFFF\">\n");
    // The lowest byte is red here as well: 0x00336699 has 99, 66, 33 from the bottom up and gives
    // "#996633".
    c.definition.PageColor = 0x00336699;
    EXPECT_EQ(expand("<body ###BODY###>", c), "<body bgcolor=\"#996633\">\n");
}

// ---- Template lines and simple tags ----------------------------------------------------------------

TEST_F(HtmlTest, templateLinesExpandTheirFirstTagOnly)
{
    // One tag is expanded per line, so the second in "a###SEASON###b###WEEK###c" is printed as it
    // stands. Tag names are case-sensitive, and an unknown or empty name is replaced by nothing. A
    // lone "###" with no partner is ordinary text. Lines end in a bare line feed whatever the
    // template used, a missing last line end is added, and an empty template gives no line at all.
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "plain\n"},
        {"<title>###TITLE###</title>", "<title>ZELK Web Page</title>\n"},
        {"a###SEASON###b###WEEK###c", "a1999b###WEEK###c\n"},
        {"###SEASON###x", "1999x\n"},
        {"###UNKNOWN###", "\n"},
        {"######", "\n"},
        {"x ### y", "x ### y\n"},
        {"###season###", "\n"},
        {"one\r\ntwo\r\n", "one\ntwo\n"},
        {"no end", "no end\n"},
        {"a\n\nb\n", "a\n\nb\n"},
        {"", ""},
    };
    const HtmlPageContext c = pageContext();
    for (const auto& [templateText, page] : cases) {
        EXPECT_EQ(expand(templateText, c), page) << templateText;
        // These templates have no report tag, so an empty stream is enough to run them.
        std::istringstream empty;
        ReportStreamReader reader(empty, "stream");
        std::ostringstream out;
        FormatReportHtml(templateText, reader, c, out);
        // The byte order mark is not in the expected texts above, so it is checked on the raw
        // output. It is there even when the template is empty.
        EXPECT_TRUE(out.str().starts_with("\xEF\xBB\xBF")) << templateText;
    }
}

TEST_F(HtmlTest, windows1252TemplatesBecomeUtf8)
{
    const HtmlPageContext c = pageContext();
    // A lone 0xE9 is not valid UTF-8, so the bytes are read as Windows-1252 and the letter becomes
    // C3 A9.
    EXPECT_EQ(expand(decodeTemplateText("Caf\xE9 ###SEASON###"), c), "Caf\xC3\xA9 1999\n");
    // The template's charset line is left as it is. The byte order mark at the start of the page
    // outranks it in a browser, so the UTF-8 text is still read correctly.
    EXPECT_EQ(expand(decodeTemplateText("<meta charset=\"windows-1252\">\r\n\xE9\r\n"), c),
              "<meta charset=\"windows-1252\">\n\xC3\xA9\n");
    // A template that already has the mark loses it, as the page gets its own and a second one
    // would land inside the text.
    EXPECT_EQ(decodeTemplateText("\xEF\xBB\xBF"
                                 "Caf\xC3\xA9"),
              "Caf\xC3\xA9");
    // Valid UTF-8 must not be converted again, or each accented letter would turn into two wrong
    // ones.
    EXPECT_EQ(decodeTemplateText("Caf\xC3\xA9"), "Caf\xC3\xA9");
}

TEST_F(HtmlTest, simpleTagsFromTheFixedClockAndTheLeague)
{
    HtmlPageContext c = pageContext();
    c.today = dayNumber(1999, 10, 5);
    EXPECT_EQ(expand("###DATE###", c), "05-Oct-1999\n");
    // Minutes since midnight on a 12-hour clock. Hours 0 and 12 both show as 12: 5 is "12:05 AM"
    // and 720 is "12:00 PM". 1170 is 19 * 60 + 30, so "07:30 PM", and 1439 is the last minute of
    // the day.
    const std::pair<int, std::string> times[] = {
        {5, "12:05 AM"}, {720, "12:00 PM"}, {1170, "07:30 PM"}, {1439, "11:59 PM"}, {60, "01:00 AM"}};
    for (const auto& [minutes, text] : times) {
        c.minutesOfDay = minutes;
        EXPECT_EQ(expand("###TIME###", c), text + "\n") << minutes;
    }
    // Before the first week the tag still prints its number and is not left blank.
    c.week = 0;
    EXPECT_EQ(expand("###SEASON###\n###WEEK###", c), "1999\nWeek 0\n");
    c.week = 12;
    EXPECT_EQ(expand("###WEEK###", c), "Week 12\n");
    // The league's name is free text, so the tag has to escape it even though the template around
    // it is markup.
    c.leagueName = "A&B <b>";
    EXPECT_EQ(expand("<h1>###LEAGUE_NAME###</h1>", c), "<h1>A&amp;B &lt;b&gt;</h1>\n");

    // The program's context takes the clock.
    FixedClock clock;
    clock.setToday(dayNumber(1999, 10, 5)).setMinutesOfDay(1170);
    // The port lives only inside the lambda, so the fixed clock is in use just while the context
    // is taken. The clock is declared outside because it must outlive the port.
    const HtmlPageContext current = [&] {
        const ScopedPort<Clock> clockPort(clock);
        return CurrentHtmlPageContext();
    }();
    EXPECT_EQ(current.today, dayNumber(1999, 10, 5));
    EXPECT_EQ(current.minutesOfDay, 1170);
}

TEST_F(HtmlTest, noAdTextIsMarkupOnlyWhenHarmless)
{
    HtmlPageContext c = pageContext();
    const std::pair<std::string, std::string> cases[] = {
        {"<noembed>", "<noembed>"},
        {"<!-- ads -->", "<!-- ads -->"},
        {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
    };
    for (const auto& [noAd, page] : cases) {
        // The settings field is 30 characters long. The longest text here has 25, so it is stored
        // whole and what the page shows is due to the escaping alone.
        c.web.setText(TWebSettings::kNoAdText, 30, noAd);
        EXPECT_EQ(expand("###NOAD###", c), page + "\n") << noAd;
    }
}

// ---- Menu, weeks and teams ---------------------------------------------------------------------------

TEST_F(HtmlTest, menuLinksThePagesTheHomeAndTheOwnerFile)
{
    WebDesc web;
    web.linkPrefix = "pg/";
    web.pageCount = 3;
    // The second number decides whether the season and week go before the name:
    // "9905_Standings.htm" with 1, plain "Breakdown.htm" with 0. The menu shows the file name, not
    // the last text of the entry.
    web.pages = {{1, 1, 0, "Standings", "S"}, {2, 0, 0, "Breakdown", "B"}, {3, 1, 0, "Rosters", "R"}};
    // With 1 the home entry points to indexFile, with 0 to secondFile, as the horizontal menu
    // below shows.
    web.homeLink = 1;
    web.indexFile = "index.htm";
    web.secondFile = "second.htm";
    web.ownerFileLink = 1;
    HtmlPageContext c = pageContext(web);
    // The folder is left out and only the last extension is replaced, so "MY.LEAGUE.ZZ9" becomes
    // "MY.LEAGUE.ZIP".
    c.leagueFileName = "/leagues/MY.LEAGUE.ZZ9";
    EXPECT_EQ(expand("###MENU###", c), "<a href=\"index.htm\">Home</a><br>\n"
                                       "<a href=\"pg/9905_Standings.htm\">Standings</a><br>\n"
                                       "<a href=\"pg/Breakdown.htm\">Breakdown</a><br>\n"
                                       "<a href=\"pg/9905_Rosters.htm\">Rosters</a><br>\n"
                                       "<br>ZELK Owner File<br><a href=\"MY.LEAGUE.ZIP\">MY.LEAGUE.ZIP</a>\n"
                                       "\n");

    // Horizontal, long extensions, the second file as home, no league file name.
    web.longExtension = 1;
    web.homeLink = 0;
    // The count cuts the menu after the first page, although three are still described.
    web.pageCount = 1;
    // The context is built anew after the changes to web, as it does not follow them by itself.
    c = pageContext(web);
    // The owner file link is still switched on, but without a league file name there is nothing to
    // link and the line is left out.
    c.leagueFileName.clear();
    EXPECT_EQ(expand("###MENU_HORIZ###", c), "<a href=\"second.htm\">Home</a>&nbsp; | &nbsp;\n"
                                             "<a href=\"pg/9905_Standings.html\">Standings</a>&nbsp; | &nbsp;\n"
                                             "\n");
    // With no file for the home page the entry disappears altogether, and no empty link is
    // written.
    web.secondFile.clear();
    web.ownerFileLink = 0;
    c = pageContext(web);
    // Now the name is there but the link is switched off, so again no owner line is expected.
    c.leagueFileName = "LEAGUE";
    EXPECT_EQ(expand("###MENU_VERT###", c), "<a href=\"pg/9905_Standings.html\">Standings</a><br>\n\n");
    web.ownerFileLink = 1;
    c = pageContext(web);
    // A path with backslashes is cut to its file name on this platform too. A name without an
    // extension simply gets ".ZIP" added.
    c.leagueFileName = "C:\\Leagues\\LEAGUE";
    EXPECT_EQ(expand("###MENU_HORIZ###", c), "<a href=\"pg/9905_Standings.html\">Standings</a>&nbsp; | &nbsp;\n"
                                             "<br>ZELK Owner File<a href=\"LEAGUE.ZIP\">LEAGUE.ZIP</a>\n\n");
}

TEST_F(HtmlTest, weeksLinkThePublishedWeeksOnly)
{
    WebDesc web;
    web.linkPrefix = "pg/";
    // The week links take their file name from the first page, with the week's own number before
    // it: "9901_", "9902_" and so on.
    web.pages = {{1, 1, 0, "Standings", "S"}};
    web.lastPublishedWeek = 3;
    HtmlPageContext c = pageContext(web);
    // Weeks 4 and 5 belong to the season but come after the last published week 3, so they are
    // listed without a link.
    c.lastWeek = 5;
    const std::string entries = "<a href=\"pg/9901_Standings.htm\">&nbsp;1 </a>&nbsp;|\n"
                                "<a href=\"pg/9902_Standings.htm\">&nbsp;2 </a>&nbsp;|\n"
                                "<a href=\"pg/9903_Standings.htm\">&nbsp;3 </a>&nbsp;|\n"
                                "&nbsp;4 &nbsp;|\n"
                                "&nbsp;5 &nbsp;|\n";
    EXPECT_EQ(expand("###WEEKS###", c), "Week<br>\n" + entries + "\n");
    EXPECT_EQ(expand("###WEEKS_HORIZ###", c), "Week<br>\n" + entries + "\n");
    std::string vertical;
    // The vertical list has the same entries with "<br>" for each "|", so it is derived from them;
    // just the heading line differs.
    for (char ch : entries) {
        vertical += ch == '|' ? std::string("<br>") : std::string(1, ch);
    }
    EXPECT_EQ(expand("###WEEKS_VERT###", c), "Week # \n" + vertical + "\n");

    // The grid: four to a line.
    c.lastWeek = 10;
    // With no week published the grid has no links, which leaves just its line breaks to check.
    c.web.setU8(TWebSettings::kLastPublishedWeek, 0);
    std::string grid = "Week<br>\n";
    for (int n = 1; n <= 10; ++n) {
        // Weeks 4 and 8 end a line and the others are followed by "|", also week 10, which ends
        // the list in the middle of a line.
        grid += "&nbsp;" + std::to_string(n) + " &nbsp;" + (n % 4 == 0 ? "<br>\n" : "|");
    }
    EXPECT_EQ(expand("###WEEKS_GRID###", c), grid + "\n\n");

    // Never past week 23.
    c.lastWeek = 200;
    const std::string many = expand("###WEEKS###", c);
    // Each week writes exactly one "|", so counting them counts the weeks.
    EXPECT_EQ(std::count(many.begin(), many.end(), '|'), 23);
    EXPECT_THAT(many, HasSubstr("&nbsp;23 &nbsp;|\n"));
    EXPECT_THAT(many, Not(HasSubstr("&nbsp;24 ")));
}

TEST_F(HtmlTest, teamsFollowTheTeamListOption)
{
    WebDesc web;
    web.linkPrefix = "pg/";
    HtmlPageContext c = pageContext(web);
    // The order is kept as given, 7 before 3, and is not sorted by ID or name.
    c.teams = {{7, "Eagles"}, {3, "Bears & Co"}};
    // Without the team list option the plain and the vertical tag give an empty line. The
    // horizontal tag does not depend on the option and lists the teams either way.
    EXPECT_EQ(expand("###TEAMS###", c), "\n");
    EXPECT_EQ(expand("###TEAMS_VERT###", c), "\n");
    const std::string horizontal = "<a href=\"pg/TeamID_7.htm\">Eagles</a>&nbsp; | &nbsp;\n"
                                   "<a href=\"pg/TeamID_3.htm\">Bears &amp; Co</a>&nbsp; | &nbsp;\n\n";
    EXPECT_EQ(expand("###TEAMS_HORIZ###", c), horizontal);
    web.teamListOption = 1;
    // Replaces just the settings, so that the teams set above stay in the context.
    c.web = pageContext(web).web;
    EXPECT_EQ(expand("###TEAMS###", c), "<a href=\"pg/TeamID_7.htm\">Eagles</a><br>\n"
                                        "<a href=\"pg/TeamID_3.htm\">Bears &amp; Co</a><br>\n\n");
}

// ---- Template resolution -----------------------------------------------------------------------------

TEST_F(HtmlTest, templatesResolveInsideTheirFolders)
{
    const fs::path templates = root / "program" / "Template";
    const fs::path own = root / "own";
    const fs::path hidden = root / ".hidden";
    for (const fs::path& dir : {templates, own, hidden}) {
        fs::create_directories(dir);
    }
    // Stored in capitals on purpose: "template.htm" must find it on a file system that tells the
    // cases apart.
    writeFileAtomic(templates / "TEMPLATE.HTM", toBytes("shipped"));
    writeFileAtomic(templates / "other.htm", toBytes("other"));
    writeFileAtomic(own / "mine.html", toBytes("mine"));
    writeFileAtomic(hidden / "other.htm", toBytes("hidden"));
    writeFileAtomic(root / "reports" / "Page.htm", toBytes("in the report folder"));
    // A link inside the report folder that leads out of it. Its path begins with the report
    // folder, so a check of the path's text alone would be misled.
    fs::create_symlink(own, root / "reports" / "link");

    // A folder counts only when the owner chose it; any other path is looked up by its file name in the
    // template folder, then the report folder.
    struct Case
    {
        std::string stored;
        bool owner;
        fs::path resolved; // empty: not allowed
    };
    // An empty name stands for "template.htm". A file that is nowhere still resolves, to its place
    // in the template folder, and fails later when it is read. The owner's choice keeps a folder
    // even if the file is missing there, but not a system folder such as /etc or a hidden one.
    // Names that do not end in a template extension, "..", a colon after the name and a bare
    // extension are refused.
    const Case cases[] = {
        {"C:\\ZELK\\Template\\template.htm", false, templates / "TEMPLATE.HTM"},
        {"template.htm", false, templates / "TEMPLATE.HTM"},
        {"", false, templates / "TEMPLATE.HTM"},
        {"sub\\other.htm", false, templates / "other.htm"},
        {(own / "mine.html").string(), true, own / "mine.html"},
        {(own / "mine.html").string(), false, templates / "mine.html"},
        {(root / "reports" / "link" / "mine.html").string(), false, templates / "mine.html"},
        {(root / "reports" / ".." / "own" / "mine.html").string(), false, templates / "mine.html"},
        {(own / "page.htm").string(), false, root / "reports" / "Page.htm"},
        {(own / "page.htm").string(), true, own / "page.htm"},
        {"/etc/other.htm", true, templates / "other.htm"},
        {(hidden / "other.htm").string(), true, templates / "other.htm"},
        {"/etc/passwd.htm", false, templates / "passwd.htm"},
        {"notes.txt", false, {}},
        {"..", true, {}},
        {"x.htm:y", false, {}},
        {"C:\\x\\.htm", false, {}},
    };
    for (const Case& c : cases) {
        if (c.resolved.empty()) {
            try {
                ResolveTemplatePath(c.stored, c.owner);
                // Reached only if nothing was thrown. It records the failure and goes on, so the
                // other cases are still tried.
                ADD_FAILURE() << c.stored;
            } catch (const QuilError& e) {
                // The message repeats the path as it was stored, not a shortened or corrected
                // form, so the person can find it in the report's settings.
                EXPECT_EQ(e.what(), "Template File not Allowed:\r" + c.stored);
            }
            continue;
        }
        EXPECT_EQ(ResolveTemplatePath(c.stored, c.owner), c.resolved) << c.stored << " owner " << c.owner;
    }
    EXPECT_EQ(ReadTemplateText(templates / "TEMPLATE.HTM"), "shipped");

    // Missing, a FIFO (never opened for long), a folder and a template over 1 MiB: not found.
    ASSERT_EQ(::mkfifo((templates / "t.htm").c_str(), 0600), 0);
    fs::create_directories(templates / "dir.htm");
    // 2 << 20 bytes is 2 MiB, twice the limit.
    writeFileAtomic(templates / "big.htm", Bytes((2u << 20), std::byte{'x'}));
    for (const char* name : {"passwd.htm", "t.htm", "dir.htm", "big.htm"}) {
        // All four names resolve without an error, as only the name is judged at this stage. It is
        // the reading that has to turn them down, each with the same message and the full path.
        const fs::path path = ResolveTemplatePath(name, false);
        try {
            ReadTemplateText(path);
            ADD_FAILURE() << name;
        } catch (const QuilError& e) {
            EXPECT_EQ(e.what(), "Unable to find Template File:\r" + path.string());
        }
    }
}

// ---- Delivery --------------------------------------------------------------------------------------

class HtmlDeliveryTest : public HtmlTest
{
protected:
    void SetUp() override
    {
        // The base class comes first, since it sets up the league and the report list that
        // definition() reaches into.
        HtmlTest::SetUp();
        installShippedTemplates();
        builders[1] = smallStandingsBuilder;
        definition().ShowOptions = false;
    }
    // Hands out a reference into the report list, so an option set through it stays set for the
    // later runs of the same test.
    ReportOptions& definition()
    {
        return reportState().ReportList[1];
    }
    // The builders of the runs: a small standings report as type 1.
    ReportBuilderTable builders{};
};

TEST_F(HtmlDeliveryTest, anHtmlFileIsThePageOfTheTemplate)
{
    definition().HTMLFile = true;
    EXPECT_EQ(RunReport(1, RunMode::Run, 1, builders), RunOutcome::Produced);
    EXPECT_THAT(ui->texts(), IsEmpty());
    const fs::path target = root / "reports" / "Standings.htm";
    // The note holds the finished file's path, and exactly one is given for one file.
    EXPECT_THAT(delivery.notes, ElementsAre(target));
    const std::string page = readTestFile(target);
    // The page is made in the work folder and delivered from there, so both must hold the same
    // bytes.
    EXPECT_EQ(page, readTestFile(workFile("TEMPTEXT.$$$")));
    EXPECT_TRUE(page.starts_with("\xEF\xBB\xBF<!DOCTYPE html>\n"));
    EXPECT_THAT(page, HasSubstr("<title>ZELK Web Page</title>\n"));
    EXPECT_THAT(page, HasSubstr("    <td>Jos\xC3\xA9</td>\n"));
    EXPECT_THAT(page, HasSubstr("<strong><big><big>Scores and Standings</big></big></strong>\n"));
}

TEST_F(HtmlDeliveryTest, anHtmlReportOpensInTheBrowser)
{
    definition().HTML = true;
    EXPECT_EQ(RunReport(1, RunMode::Run, 1, builders), RunOutcome::Produced);
    // The browser gets a copy under a web extension, as it would not take "TEMPTEXT.$$$" for a
    // page. Nothing is saved for the person, so there is no note.
    EXPECT_THAT(delivery.opened, ElementsAre(workFile("Report.htm")));
    EXPECT_EQ(readTestFile(workFile("Report.htm")), readTestFile(workFile("TEMPTEXT.$$$")));
    EXPECT_THAT(delivery.notes, IsEmpty());

    // The recorder keeps adding to its list, so the first run's entry has to go before the second
    // run is checked.
    delivery.opened.clear();
    league().WebSettings.setU8(TWebSettings::kLongExtension, 1);
    EXPECT_EQ(RunReport(1, RunMode::Run, 1, builders), RunOutcome::Produced);
    EXPECT_THAT(delivery.opened, ElementsAre(workFile("Report.html")));
}

TEST_F(HtmlDeliveryTest, aMissingTemplateDeliversNothing)
{
    // An earlier run's output stays exactly as it was.
    definition().Standard = true;
    EXPECT_EQ(RunReport(1, RunMode::Run, 1, builders), RunOutcome::Produced);
    const fs::path text = workFile("TEMPTEXT.$$$");
    const std::string before = readTestFile(text);
    // The time is compared as well as the contents, because writing the same bytes again would
    // leave the text equal.
    const auto written = fs::last_write_time(text);
    delivery.viewed.clear();

    definition().Standard = false;
    definition().HTML = true;
    definition().HTMLFile = true;
    // CSV needs no template, yet it is held back too: one output that cannot be made stops the run
    // before any is delivered.
    definition().CSVFile = true;
    definition().Template = "gone.htm";
    EXPECT_EQ(RunReport(1, RunMode::Run, 1, builders), RunOutcome::Failed);
    const std::string path = (root / "program" / "Template" / "gone.htm").string();
    EXPECT_EQ(ui->texts(), std::vector<std::string>{"Unable to find Template File:\r" + path});
    EXPECT_THAT(delivery.notes, IsEmpty());
    EXPECT_THAT(delivery.opened, IsEmpty());
    // Covers the page and the CSV file at once, whatever their names.
    EXPECT_TRUE(fs::is_empty(root / "reports"));
    EXPECT_EQ(readTestFile(text), before);
    EXPECT_EQ(fs::last_write_time(text), written);
}

} // namespace
} // namespace quil::test
