// SPDX-License-Identifier: MIT
#include "tests/support/ReportStreamFixtures.h"

#include "core/UiPort.h"
#include "owner/ProgramUnits.h"
#include "platform/FileSystem.h"
#include "reports/ReportDocuments.h"
#include "reports/ReportFormatters.h"
#include "reports/ReportStream.h"
#include "reports/builders/ReportScopes.h"
#include "tests/support/ReportBuildSupport.h"
#include "tests/support/ReportFixtureLeague.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <filesystem>

#include <functional>
#include <sstream>

namespace quil::test {
namespace {

// Produces sample report streams, template inputs and finished report files as named byte strings.
// A callback writes to a ReportStreamWriter over a string buffer, and the buffer's bytes become
// the seed; reportStreamSeeds does this for hand-made layouts and adds two streams from a real
// report build. htmlTemplateSeeds joins those streams with page templates, while reportFileSeeds
// wraps RTF, HTML and text output. The real build replaces the global program state, so a test
// must open its own league after asking for stream or template seeds, not before.
Bytes stream(const std::function<void(ReportStreamWriter&)>& build)
{
    std::ostringstream out;
    ReportStreamWriter writer(out, "seed");
    build(writer);
    return toBytes(out.str());
}

// Assigns ReportLine instead of appending to it, so text left from an earlier line cannot enter
// the row. Callers end each cell with '|'.
void row(ReportStreamWriter& w, const std::string& text, int table = 1, int rule = 0)
{
    w.ReportLine = text;
    w.WriteRow(table, rule);
}

} // namespace

std::vector<std::string> hostileLeagueTexts()
{
    // The texts cover markup, forged cell separators, quotes, line breaks, leading characters that
    // spreadsheets take for formulas, terminal control codes and file paths. The escape sequence
    // passes its length, 14, because the zero byte inside it would otherwise end the string after
    // ten. The literal split after \x9d keeps the following 0 from being read as a further hex
    // digit.
    return {"<script>alert(1)</script>",
            "\"><img src=x onerror=alert(1)>",
            "Hawks|  9  0  0| 999.0|   0.0|",
            "\x10|\x10\x10|",
            "\"Quoted\", Inc",
            "Line\r\nBreak",
            "=HYPERLINK(\"http://x.example\")",
            "+1+2",
            "-3+4",
            "@SUM(A1)",
            "\t=1+1",
            "\r=1+1",
            std::string("\x1b[31mRed\x07\x08\0\x0b\x0c\x7f", 14),
            "Osc\xc2\x9d"
            "0;x\xc2\x9b",
            "../../etc/passwd",
            "C:\\Windows\\x",
            "~/x",
            std::string(30, '|')};
}

std::vector<std::pair<std::string, Bytes>> reportStreamSeeds()
{
    std::vector<std::pair<std::string, Bytes>> seeds;
    seeds.emplace_back("newspaper_columns", stream([](ReportStreamWriter& w) {
                           w.BeginReportSection(2, 2, 1);
                           w.setColumn(1, 0, 4, 1, 1);
                           w.WriteColumnLayout(1, 1);
                           w.WriteColumnBreak();
                           for (int n = 1; n <= 3; ++n) {
                               row(w, "a" + std::to_string(n) + "|");
                           }
                           w.WriteColumnBreak();
                           // Five rows follow the three of the first column, so the last two have
                           // no partner beside them.
                           for (int n = 1; n <= 5; ++n) {
                               row(w, "b" + std::to_string(n) + "|");
                           }
                           w.WriteColumnBreak();
                           w.EndReportSection(OutputKind::PlainText);
                       }));
    seeds.emplace_back("alignments_and_rules", stream([](ReportStreamWriter& w) {
                           w.BeginReportSection(1, 0, 14);
                           w.setColumn(1, 0, 5, 0, 3);
                           w.setColumn(2, 1, 5, 2, 1);
                           w.setColumn(3, 1, 6, 1, 0);
                           w.WriteColumnLayout(2, 3);
                           // The accented name is four characters but five bytes in UTF-8, so a
                           // width counted in bytes would be off by one.
                           row(w, "ab|abcdefg|Jos\xC3\xA9|", 2, 4);
                           // Commas, double quotes and line breaks are what forces a CSV field
                           // into quotes, and this section ends as CSV.
                           row(w, "x,y|\"Bud\" Smith|a\r\nb|", 2, 1);
                           w.ReportLine = "Title|rest";
                           w.WriteTextLine(2, 2, 0, 0, false);
                           w.ReportLine = "Whole, line";
                           w.WriteTextLine(2, 1, 1, 0, true);
                           w.EndReportSection(OutputKind::Csv);
                       }));
    seeds.emplace_back("long_texts", stream([](ReportStreamWriter& w) {
                           w.BeginReportSection(3, 1, 3);
                           w.setColumn(1, 2, 200, 1, 1);
                           w.WriteColumnLayout(1, 1);
                           w.WriteColumnBreak();
                           // The cell has 600 characters against the 200 given to setColumn, while
                           // the title below, at 196, stays just under that number.
                           row(w, std::string(600, 'r') + "|");
                           w.ReportLine = std::string(196, 't');
                           w.WriteTextLine(1, 0, 2, 0, true);
                           w.WriteColumnBreak();
                           w.EndReportSection(OutputKind::PreHtml);
                       }));
    seeds.emplace_back("nested_sections", stream([](ReportStreamWriter& w) {
                           w.BeginReportSection(1, 0, 1);
                           w.setColumn(1, 0, 10, 1, 1);
                           w.WriteColumnLayout(1, 1);
                           row(w, "outer|");
                           // Opened while the outer section is still open, and column 1 is set
                           // again with other values. The "after" row follows the inner end, so it
                           // belongs to the outer section.
                           w.BeginReportSection(8, 1, 2);
                           w.setColumn(1, 0, 3, 2, 1);
                           w.WriteColumnLayout(1, 1);
                           row(w, "early|");
                           // Nine breaks, each followed by a row, where the section was begun with
                           // 8. The "early" row comes before the first break.
                           for (int n = 0; n < 9; ++n) {
                               w.WriteColumnBreak();
                               row(w, std::to_string(n) + "|");
                           }
                           w.EndReportSection(OutputKind::PlainText);
                           row(w, "after|");
                           w.EndReportSection(OutputKind::PlainText);
                       }));
    seeds.emplace_back("hostile_cells", stream([](ReportStreamWriter& w) {
                           w.BeginReportSection(1, 1, 1);
                           w.setColumn(1, 0, 12, 1, 1);
                           w.setColumn(2, 1, 6, 2, 2);
                           w.WriteColumnLayout(1, 2);
                           for (const std::string& text : hostileLeagueTexts()) {
                               appendReportCell(w.ReportLine, text);
                               // A plain second cell follows each hostile one, so a separator that
                               // slipped through the first would show up as a shifted column.
                               appendReportCell(w.ReportLine, "4-0-0");
                               w.WriteRow(1, 0);
                               // The same text goes in again without appendReportCell, so the
                               // stream also holds it in raw form.
                               w.ReportLine = text;
                               w.WriteTextLine(1, 0, 1, 0, true);
                           }
                           w.EndReportSection(OutputKind::Csv);
                       }));
    // The Scores and Standings report of the report fixture league, as text and as CSV.
    {
        // Locals are destroyed in reverse order, so the folder outlives the recording UI and still
        // exists when the state is reset below.
        const TempDir folder;
        const ScopedRecordingUi ui;
        // When the league does not open, the two report seeds are left out and the hand-made ones
        // are still returned.
        if (openReportFixture(reportFixtureLeague(), folder.path())) {
            const ReportOptions definition = DefinitionOfType(1);
            seeds.emplace_back("scores_standings_text", toBytes(BuildToStream(1, OutputKind::PlainText, definition)));
            seeds.emplace_back("scores_standings_csv", toBytes(BuildToStream(1, OutputKind::Csv, definition)));
        }
        // Placed after the if, so a failed opening is also cleared and later tests do not inherit
        // a half-opened league.
        ResetProgramState();
    }
    return seeds;
}

Bytes htmlTemplateInput(std::string_view templateBytes, ByteView stream)
{
    // The length has to fit the two-byte prefix, so a longer template is cut to 65535 bytes.
    const std::size_t length = std::min<std::size_t>(templateBytes.size(), 0xFFFF);
    // The low byte comes first: a template of 300 bytes starts with 2C 01. A reader needs this
    // prefix to tell where the template ends and the stream begins.
    Bytes input{std::byte(length & 0xFF), std::byte(length >> 8)};
    const Bytes text = toBytes(templateBytes.substr(0, length));
    input.insert(input.end(), text.begin(), text.end());
    input.insert(input.end(), stream.begin(), stream.end());
    return input;
}

std::vector<std::pair<std::string, Bytes>> htmlTemplateSeeds()
{
    std::vector<std::pair<std::string, Bytes>> seeds;
    for (const char* name : {"template", "zelkweb1"}) {
        const Bytes page =
            readFile(std::filesystem::path(QUIL_DATA_DIR) / "Template" / (std::string(name) + ".htm"), 1u << 20);
        // Every stream is paired with each template, and the streams are built afresh for each,
        // fixture league included.
        for (const auto& [streamName, streamBytes] : reportStreamSeeds()) {
            seeds.emplace_back(std::string(name) + "_" + streamName, htmlTemplateInput(toString(page), streamBytes));
        }
    }
    return seeds;
}

std::vector<std::pair<std::string, Bytes>> reportFileSeeds()
{
    const std::string text =
        "Scores and Standings\n  1. Bears  {12}\tJos\xC3\xA9 \xE2\x82\xAC \xCE\xA9 \xF0\x9F\x98\x80 <b>&\n\n";
    RtfDocument bold;
    // The first run has no line break, so it shares a paragraph with the bold run after it.
    bold.runs = {RtfRun{"plain "}, RtfRun{"bold\n", true},
                 RtfRun{"centred\n", false, true, false, RtfAlignment::Centre}};
    std::ostringstream page;
    WritePreHtml(text, page);
    // The count-and-character constructor keeps selector 0 as a real byte; built from a C string,
    // it would vanish.
    const auto seed = [](char selector, std::string_view bytes) {
        return toBytes(std::string(1, selector) + std::string(bytes));
    };
    // Selector 0 marks RTF, 1 HTML and 2 plain text. The last seed is Windows-1252 text, where E9
    // followed by a space is not valid UTF-8.
    return {{"report.rtf", seed(0, WriteRtf(rtfParagraphsOfLines(reportTextLines(text)), {}))},
            {"formats.rtf", seed(0, WriteRtf(rtfParagraphsOf(bold), {}))},
            {"report.htm", seed(1, page.str())},
            {"report.txt", seed(2, text)},
            {"cp1252.txt", seed(2, "Jos\xe9 \x80\r\n")}};
}

} // namespace quil::test
