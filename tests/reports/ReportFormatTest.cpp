// SPDX-License-Identifier: MIT
#include "platform/FileSystem.h"
#include "tests/reports/ReportTestSupport.h"

#include <gmock/gmock.h>

#include <functional>
#include <sstream>

namespace quil::test {
namespace {

using Build = std::function<void(ReportStreamWriter&)>;

// Writes a stream in memory and formats it through the reader, so a disagreement between writer
// and reader shows up here as well.
std::string formatText(const Build& build, bool trim = false)
{
    std::istringstream in(writeStream(build));
    ReportStreamReader reader(in, "stream");
    ReportOptions options;
    options.TrimSpaces = trim;
    std::ostringstream out;
    FormatReportText(reader, options, out);
    return out.str();
}

std::string formatCsv(const Build& build)
{
    std::istringstream in(writeStream(build));
    ReportStreamReader reader(in, "stream");
    std::ostringstream out;
    FormatReportCSV(reader, out);
    return out.str();
}

// Cells end with a bar; a row with too few cells is filled up with empty ones.
void row(ReportStreamWriter& w, const std::string& text, int table = 1, int rule = 0)
{
    w.ReportLine = text;
    w.WriteRow(table, rule);
}

// With whole set, a bar is ordinary text; without it the line is cut at the first bar, so
// Title|ignored prints Title.
void line(ReportStreamWriter& w, const std::string& text, bool whole, int align = 1, int rule = 0)
{
    w.ReportLine = text;
    w.WriteTextLine(1, rule, align, 0, whole);
}

// A section of `columns` newspaper columns with one table of one left-aligned column of `width`.
void section(ReportStreamWriter& w, int columns, int width = 4)
{
    // The 2 is the gap printed after each newspaper column, so a cell of width 4 takes up 6
    // characters there.
    w.BeginReportSection(columns, 2, 1);
    w.setColumn(1, 0, width, 1, 1);
    w.WriteColumnLayout(1, 1);
}

TEST(TextFormatter, printsNewspaperColumnsAsGroups)
{
    // The first break starts collecting, the next ends column 1, and the one after column 2 prints
    // the group. Rows are paired by position: a has two rows fewer, so b4 and b5 get 6 blanks in
    // front, 4 for the width and 2 for the gap.
    const Build twoColumns = [](ReportStreamWriter& w) {
        section(w, 2);
        w.WriteColumnBreak();
        for (const char* text : {"a1", "a2", "a3"}) {
            row(w, std::string(text) + "|");
        }
        w.WriteColumnBreak();
        for (const char* text : {"b1", "b2", "b3", "b4", "b5"}) {
            row(w, std::string(text) + "|");
        }
        w.WriteColumnBreak();
        w.EndReportSection(OutputKind::PlainText);
    };
    EXPECT_EQ(formatText(twoColumns), "\n"
                                      "a1    b1    \n"
                                      "a2    b2    \n"
                                      "a3    b3    \n"
                                      "      b4    \n"
                                      "      b5    \n"
                                      "\n"
                                      "\n\n\n\n");
    // Trimming takes blanks only from the end of a line; those in front of b4 keep it under its
    // column.
    EXPECT_EQ(formatText(twoColumns, true), "\n"
                                            "a1    b1\n"
                                            "a2    b2\n"
                                            "a3    b3\n"
                                            "      b4\n"
                                            "      b5\n"
                                            "\n"
                                            "\n\n\n\n");
    // One column: the section's lines, then the 8 empty lines of the trailing breaks.
    EXPECT_EQ(formatText([](ReportStreamWriter& w) {
                  section(w, 1);
                  row(w, "x|");
                  w.EndReportSection(OutputKind::PlainText);
              }),
              "\nx   \n\n\n\n\n\n\n\n\n");
}

TEST(TextFormatter, fitsCellsAndLinesToTheirWidths)
{
    // The columns are centred, right-aligned and left-aligned; 5, 1 + 5 and 1 + 6 make lines of
    // 18. Centring ab in 5 leaves 3 blanks, and the odd one goes left. Widths count characters,
    // not bytes: José has 5 bytes but still gets 2 blanks to fill 6. A longer cell is cut, abcdefg
    // to abcde.
    const Build fitting = [](ReportStreamWriter& w) {
        w.BeginReportSection(1, 0, 1);
        w.setColumn(1, 0, 5, 0);
        w.setColumn(2, 1, 5, 2);
        w.setColumn(3, 1, 6, 1);
        w.WriteColumnLayout(1, 3);
        row(w, "ab|abcdefg|Jos\xC3\xA9|");
        row(w, "abc|x|\xC3\xA9|");
        row(w, "a\nb|\t|z|");
        line(w, "Title|ignored", false, 0);
        line(w, "Title|", false, 2);
        // Rule 1 draws dashes below, across the full 18 characters. Further down, rule 4 draws
        // them above the row, and rule 2 draws equals signs only as long as the whole line's text,
        // 12 here.
        line(w, "Title", false, 1, 1);
        line(w, "Whole | line", true, 1, 2);
        row(w, "r|s|t|", 1, 4);
        row(w, "u|v|w|", 1, 1);
        row(w, "only|");
    };
    EXPECT_EQ(formatText(fitting), "\n"
                                   "  ab  abcde Jos\xC3\xA9  \n"
                                   " abc      x \xC3\xA9     \n"
                                   " a b        z     \n"
                                   "Title\n"
                                   "             Title\n"
                                   "Title             \n"
                                   "------------------\n"
                                   "Whole | line\n"
                                   "============\n"
                                   "------------------\n"
                                   "  r       s t     \n"
                                   "  u       v w     \n"
                                   "------------------\n"
                                   " only             \n");
}

TEST(TextFormatter, keepsEveryLineOfIrregularStreams)
{
    // A whole line while columns collect comes first; a line before the first break opens column 1.
    EXPECT_EQ(formatText([](ReportStreamWriter& w) {
                  section(w, 2);
                  row(w, "a|");
                  line(w, "WHOLE", true);
                  w.WriteColumnBreak();
                  row(w, "b|");
                  w.WriteColumnBreak();
              }),
              "\nWHOLE\na     b     \n\n");
    // Lines still held when a new section begins, or when the stream ends, are printed as a group.
    EXPECT_EQ(formatText([](ReportStreamWriter& w) {
                  section(w, 2);
                  w.WriteColumnBreak();
                  row(w, "a|");
                  // Ending with Csv adds no trailing breaks, so the row is still held when the
                  // next section begins. The empty second column takes only its gap: 4 + 2 + 0 + 2
                  // gives a line of 8 characters.
                  w.EndReportSection(OutputKind::Csv);
                  section(w, 1);
                  row(w, "z|");
                  w.EndReportSection(OutputKind::Csv);
                  section(w, 3);
                  w.WriteColumnBreak();
                  row(w, "q|");
                  w.EndReportSection(OutputKind::Csv);
              }),
              "\na       \n\n\nz   \n\nq         \n\n");
    // A row longer than 80 characters is kept whole in a newspaper column.
    const std::string wide(120, 'w');
    const std::string out = formatText([&wide](ReportStreamWriter& w) {
        section(w, 2, 120);
        w.WriteColumnBreak();
        row(w, wide + "|");
        w.WriteColumnBreak();
        w.WriteColumnBreak();
    });
    EXPECT_EQ(out, "\n" + wide + "  " + "  " + "\n\n");
}

TEST(TextFormatter, aFullColumnShowsItsFirstLinesAndTheMessage)
{
    const std::string out = formatText([](ReportStreamWriter& w) {
        section(w, 2);
        w.WriteColumnBreak();
        // A full column has 196 lines: the first 195 rows and then the message, so rows 196 to 200
        // do not appear.
        for (int n = 1; n <= 200; ++n) {
            row(w, std::to_string(n) + "|");
        }
        w.WriteColumnBreak();
        w.WriteColumnBreak();
    });
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);) {
        lines.push_back(l);
    }
    ASSERT_EQ(lines.size(), 1u + 196u + 1u);
    EXPECT_EQ(lines[1], "1       ");
    EXPECT_EQ(lines[195], "195     ");
    // The message is longer than the cells but does not widen the column: the rows above stay
    // padded to 4 plus the two gaps.
    EXPECT_EQ(lines[196], "** Too Much Data for this Column **    ");
}

TEST(CsvFormatter, pythonReadsBackTheCells)
{
    const std::string csv = formatCsv([](ReportStreamWriter& w) {
        w.BeginReportSection(2, 2, 1);
        // The last argument is the number of CSV fields a column takes, with 0 counting as 1.
        // Table 2 has 3 + 1, so two empty fields stand between p and q. The gap of 3 before this
        // column and the newspaper columns leave no trace in the CSV.
        w.setColumn(1, 3, 5, 0, 0);
        w.setColumn(2, 0, 5, 0, 1);
        w.WriteColumnLayout(1, 2);
        w.setColumn(1, 0, 5, 0, 3);
        w.setColumn(2, 0, 5, 0, 1);
        w.WriteColumnLayout(2, 2);
        w.WriteColumnBreak();
        row(w, "x,y|\"Bud\" Smith|");
        row(w, "line1\r\nline2|z|");
        row(w, "p|q|", 2);
        row(w, "only|");
        // A cut line is filled up to the table's 2 fields, while a whole line is one field.
        line(w, "a|b", false);
        line(w, "Whole, line", true);
        w.EndReportSection(OutputKind::Csv);
    });
    // The first record is 23 characters with its CR LF. A comma or quote puts the field in quotes,
    // and its own quotes are doubled.
    EXPECT_EQ(csv.substr(0, 23), "\"x,y\",\"\"\"Bud\"\" Smith\"\r\n");
    TempDir dir;
    writeFileAtomic(dir / "out.csv", toBytes(csv));
    EXPECT_EQ(runStreamTool("csv", dir / "out.csv"), "[\"x,y\", \"\\\"Bud\\\" Smith\"]\n"
                                                     "[\"line1  line2\", \"z\"]\n"
                                                     "[\"p\", \"\", \"\", \"q\"]\n"
                                                     "[\"only\", \"\"]\n"
                                                     "[\"a\", \"\"]\n"
                                                     "[\"Whole, line\"]\n");
}

// Text cells a spreadsheet would run as a formula keep an apostrophe in front; numbers stay numbers;
// control characters (C1 too) are blanks, as in the text output.
TEST(CsvFormatter, textCellsNeverStartAFormulaNorCarryControls)
{
    // Blanks or controls in front do not hide a formula, so a tab before =1 still gets the
    // apostrophe. A leading sign is left alone when the cell is a number, as -12.50 is and a lone
    // minus is not. In 9-0-0 and a=b the signs stand inside. The length 10 is needed because that
    // text holds a NUL, and the literal before 1m is split because the hex escape would otherwise
    // take in the 1.
    const struct
    {
        std::string cell;
        std::string field; // as the CSV file holds it
    } cases[] = {
        {"=HYPERLINK(\"http://x.example\")", "\"'=HYPERLINK(\"\"http://x.example\"\")\""},
        {"+A1", "'+A1"},
        {"-A1", "'-A1"},
        {"@SUM(A1:A2)", "'@SUM(A1:A2)"},
        {"\t=1", "' =1"},
        {"\r=1", "' =1"},
        {"  =1", "'  =1"},
        {"-12.50", "-12.50"},
        {" -3", " -3"},
        {"+7", "+7"},
        {"-", "'-"},
        {"9-0-0", "9-0-0"},
        {"a=b", "a=b"},
        {std::string("\x1b[2J\x07\x08\0\x0b\x0c\x7f", 10), " [2J      "},
        {"x\xc2\x9b"
         "1m",
         "x 1m"},
        {"Caf\xc3\xa9", "Caf\xc3\xa9"},
    };
    for (const auto& c : cases) {
        const std::string csv = formatCsv([&c](ReportStreamWriter& w) {
            w.BeginReportSection(1, 0, 1);
            w.setColumn(1, 0, 30, 1, 1);
            w.WriteColumnLayout(1, 1);
            // The same cell goes out as a table row and as a whole line, and both must give the
            // same field.
            appendReportCell(w.ReportLine, c.cell);
            w.WriteRow(1, 0);
            w.ReportLine = c.cell;
            w.WriteTextLine(1, 0, 1, 0, true);
            w.EndReportSection(OutputKind::Csv);
        });
        EXPECT_EQ(csv, c.field + "\r\n" + c.field + "\r\n") << c.cell;
    }
}

TEST(PreHtml, escapesEachLineAndReadsBackAsTheText)
{
    // The blanks at the line end and the empty last line must survive; the apostrophe is written
    // as it is.
    const std::string text = "<b>& Bud's  \n  \xC3\xA9 > 2\n\n";
    std::ostringstream page;
    WritePreHtml(text, page);
    EXPECT_EQ(page.str(), "<HTML>\n<TITLE>ZELK Report</TITLE>\n<META charset=\"utf-8\">\n<BODY>\n<PRE>\n"
                          "&lt;b&gt;&amp; Bud's  \n  \xC3\xA9 &gt; 2\n\n"
                          "</PRE>\n</BODY>\n</HTML>\n");
    TempDir dir;
    writeFileAtomic(dir / "page.htm", toBytes(page.str()));
    EXPECT_EQ(runStreamTool("pre", dir / "page.htm"), text);
}

} // namespace
} // namespace quil::test
