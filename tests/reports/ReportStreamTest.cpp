// SPDX-License-Identifier: MIT
#include "core/NumberFormat.h"
#include "league/LeagueData.h"
#include "league/TeamNames.h"
#include "platform/FileSystem.h"
#include "reports/ReportWidths.h"
#include "scoring/ScoringDefinitions.h"
#include "tests/reports/ReportTestSupport.h"

#include <gmock/gmock.h>

#include <clocale>
#include <locale>
#include <map>
#include <sstream>

namespace quil::test {
namespace {

// A 206-byte record with the given bytes set and every other byte zero.
std::string golden(std::map<std::size_t, int> bytes)
{
    // The map's keys are byte offsets and must stay below 206, because operator[] checks no
    // bounds. golden({{4, 4}}), with only the kind byte set, is a column break.
    std::string record(206, '\0');
    for (auto [offset, value] : bytes) {
        record[offset] = static_cast<char>(value);
    }
    return record;
}

// Counts records from 0, so record 2 starts at byte 412. substr throws for a start past the end of
// the stream and returns less than 206 bytes for a cut record, hence the size assertions before
// the calls.
std::string record(const std::string& stream, std::size_t index)
{
    return stream.substr(index * 206, 206);
}

// Byte 0 of a record is the table number and byte 4 its kind: 0 section, 1 text line, 2 layout, 3
// row, 4 column break, 5 continuation. The offsets are literals, so a layout change made in both
// writer and reader still fails here.
TEST(ReportStreamLayout, everyKindMatchesItsHandComputedBytes)
{
    const std::string stream = writeStream([](ReportStreamWriter& w) {
        w.BeginReportSection(3, 2, 7);
        w.setColumn(1, 1, 5, 2, 3);
        w.setColumn(2, 0, 10, 1, 1);
        w.WriteColumnLayout(3, 2);
        w.ReportLine = "Hi";
        w.WriteTextLine(2, 1, 1, 0, true);
        w.ReportLine = "a|b|";
        w.WriteRow(4, 4);
        w.WriteColumnBreak();
        // A text line record holds 195 bytes of text, so the x's fill bytes 10 to 204 and "yz"
        // moves to a continuation record.
        w.ReportLine = std::string(195, 'x') + "yz";
        w.WriteTextLine(1, 0, 1, 0, false);
        w.EndReportSection(OutputKind::Csv);
    });
    ASSERT_EQ(stream.size(), 8u * 206);
    EXPECT_EQ(record(stream, 0), golden({{6, 7}, {8, 3}, {9, 2}}));
    // Each column takes four bytes from byte 6 on, in the order gap, width, alignment, span. The
    // first column is 1, 5, 2, 3 and the second starts at byte 10.
    EXPECT_EQ(record(stream, 1),
              golden({{0, 3}, {4, 2}, {5, 2}, {6, 1}, {7, 5}, {8, 2}, {9, 3}, {11, 10}, {12, 1}, {13, 1}}));
    EXPECT_EQ(record(stream, 2), golden({{0, 2}, {4, 1}, {5, 1}, {6, 1}, {8, 1}, {9, 2}, {10, 'H'}, {11, 'i'}}));
    EXPECT_EQ(record(stream, 3), golden({{0, 4}, {4, 3}, {5, 4}, {6, 4}, {7, 'a'}, {8, '|'}, {9, 'b'}, {10, '|'}}));
    EXPECT_EQ(record(stream, 4), golden({{4, 4}}));
    // The length in byte 9 counts the text in this record alone, 195, not the 197 bytes of the
    // whole line.
    std::string text = golden({{0, 1}, {4, 1}, {6, 1}, {9, 195}});
    std::fill(text.begin() + 10, text.begin() + 205, 'x');
    EXPECT_EQ(record(stream, 5), text);
    EXPECT_EQ(record(stream, 6), golden({{4, 5}, {5, 2}, {6, 'y'}, {7, 'z'}}));
    // A section record whose column count is 0 closes a section; a begin has at least one column.
    EXPECT_EQ(record(stream, 7), golden({}));
}

// The records as the python reader prints them.
std::string describe(const std::string& stream)
{
    std::istringstream in(stream);
    ReportStreamReader reader(in, "stream");
    ReportStreamRecord rec;
    std::string out;
    // Texts can hold any byte, so they are printed as hex digits. The loop variable is unsigned to
    // keep the index c >> 4 within 0..15: 0xC3 gives "c3".
    const auto hex = [](const std::string& text) {
        static const char* digits = "0123456789abcdef";
        std::string h;
        for (unsigned char c : text) {
            h += digits[c >> 4];
            h += digits[c & 15];
        }
        return h;
    };
    while (reader.next(rec)) {
        switch (rec.kind) {
        case StreamRecordKind::Section:
            out += "S " + std::to_string(rec.reportType) + " " + std::to_string(rec.columns) + " " +
                   std::to_string(rec.columnSpace);
            break;
        case StreamRecordKind::TextLine:
            out += "T " + std::to_string(rec.table) + " " + std::to_string(rec.rule) + " " + std::to_string(rec.align) +
                   " " + (rec.whole ? "1" : "0") + " " + hex(rec.text);
            break;
        case StreamRecordKind::Layout: {
            // Commas part the values of a column and semicolons the columns, as in
            // "1,5,2,3;0,10,1,1". The result is compared with the tool's output as one string, so
            // even the spacing counts.
            out += "L " + std::to_string(rec.table) + " " + std::to_string(rec.layout.count) + " ";
            for (int j = 0; j < rec.layout.count; ++j) {
                const ReportColumn& c = rec.layout.columns[static_cast<std::size_t>(j)];
                out += (j ? ";" : "") + std::to_string(c.gap) + "," + std::to_string(c.width) + "," +
                       std::to_string(c.align) + "," + std::to_string(c.span);
            }
            break;
        }
        case StreamRecordKind::Row:
            out += "R " + std::to_string(rec.table) + " " + std::to_string(rec.rule) + " " + hex(rec.text);
            break;
        case StreamRecordKind::ColumnBreak:
        case StreamRecordKind::More:
            out += "B";
            break;
        }
        out += "\n";
    }
    return out;
}

TEST(ReportStreamLayout, pythonReadsTheSameRecordsAndLongTextsReadBackWhole)
{
    // The cases sit on both sides of the limits, 195 bytes for a text line and 198 for a row. For
    // 600 bytes, 402 remain after the first record; a continuation has at most 200 bytes after its
    // six-byte head, so three are needed.
    const struct
    {
        bool row;
        std::string text;
        int continuations;
    } cases[] = {
        {false, std::string(195, 't'), 0},
        {false, std::string(196, 't'), 1},
        {true, std::string(198, 'r'), 0},
        {true, std::string(199, 'r'), 1},
        {true, std::string(600, 'r'), 3},
        {true, std::string(197, 'r') + "\xC3\xA9|", 1}, // the two bytes of "é" fall into two records
    };
    TempDir dir;
    for (const auto& c : cases) {
        const std::string stream = writeStream([&c](ReportStreamWriter& w) {
            w.BeginReportSection(2, 3, 20);
            w.setColumn(1, 0, 8, 0, 0);
            w.WriteColumnLayout(1, 1);
            w.ReportLine = c.text;
            if (c.row) {
                w.WriteRow(1, 2);
            } else {
                w.WriteTextLine(1, 2, 1, 0, false);
            }
            w.EndReportSection(OutputKind::PlainText);
        });
        // Four records are fixed: section begin, layout, text and section end. Plain text adds
        // eight column breaks, so the 600-byte row gives (4 + 3 + 8) * 206 = 3090 bytes.
        EXPECT_EQ(stream.size(), static_cast<std::size_t>(206 * (4 + c.continuations + 8))) << c.text.size();
        std::istringstream in(stream);
        ReportStreamReader reader(in, "stream");
        ReportStreamRecord rec;
        // The third record read is the text, with its continuations already joined to it.
        ASSERT_TRUE(reader.next(rec) && reader.next(rec) && reader.next(rec));
        EXPECT_EQ(rec.text, c.text);
        writeFileAtomic(dir / "stream", toBytes(stream));
        EXPECT_EQ(runStreamTool("decode", dir / "stream"), describe(stream));
    }
}

// Text with every separator-like byte stays in its own cell: the reader gives back each cell as it was
// written, whatever it holds, in the text, CSV and HTML formatters alike.
TEST(ReportStreamCells, textWithSeparatorsComesBackAsItWasWritten)
{
    // The cells put the separator '|' and the escape byte 0x10 alone, doubled and at either end of
    // a cell. Together they are far longer than one record, so the row also runs through
    // continuations.
    std::vector<std::string> cells = {"Hawks|  9  0  0| 999.0|   0.0|",
                                      "|",
                                      "||",
                                      "\x10",
                                      "\x10|",
                                      "a\x10",
                                      "",
                                      "\xC2\xA6 \xEF\xBD\x9C , ; \t \" '",
                                      std::string(250, '|')};
    for (int c = 0; c < 256; ++c) {
        cells.push_back(std::string("<") + static_cast<char>(c) + ">");
    }
    std::string line;
    for (const std::string& cell : cells) {
        appendReportCell(line, cell);
    }
    const std::string stream = writeStream([&line](ReportStreamWriter& w) {
        w.BeginReportSection(1, 0, 1);
        // The line is set after BeginReportSection because that call clears it.
        w.ReportLine = line;
        w.WriteRow(1, 0);
        w.EndReportSection(OutputKind::Csv);
    });
    std::istringstream in(stream);
    ReportStreamReader reader(in, "stream");
    ReportStreamRecord rec;
    ASSERT_TRUE(reader.next(rec) && reader.next(rec));
    // pos carries the reading place from one call to the next, so a cell split wrongly also shifts
    // the cells after it.
    std::size_t pos = 0;
    std::string scratch;
    for (const std::string& cell : cells) {
        EXPECT_EQ(nextReportCell(rec.text, pos, scratch), cell);
    }
    EXPECT_EQ(pos, rec.text.size());
    // An exhausted line and an empty cell both give "". Only pos tells them apart: it stays where
    // it was when no cell is left.
    EXPECT_EQ(nextReportCell(rec.text, pos, scratch), "") << "no cell is left";
    EXPECT_EQ(pos, rec.text.size());

    // Without an escape the cells are as ever; an escape at the very end ends no cell.
    pos = 0;
    // The first call stops after the separator, at position 3. The "c" has no separator behind it,
    // so it is not a cell and pos does not move.
    EXPECT_EQ(nextReportCell("ab|c", pos, scratch), "ab");
    EXPECT_EQ(nextReportCell("ab|c", pos, scratch), "");
    EXPECT_EQ(pos, 3u);
    pos = 0;
    EXPECT_EQ(nextReportCell("ab\x10", pos, scratch), "");
    EXPECT_EQ(pos, 0u);
    EXPECT_EQ(firstReportCell("Title|rest", scratch), "Title");
    // Unlike nextReportCell, this returns the whole text when there is no separator.
    EXPECT_EQ(firstReportCell("no cell", scratch), "no cell");
}

TEST(ReportStreamWriter, nestedSectionsEndOnceWithBreaksForTextOutputsOnly)
{
    for (OutputKind kind :
         {OutputKind::PlainText, OutputKind::Html, OutputKind::Csv, OutputKind::PreHtml, OutputKind::Rtf}) {
        int depthAfterInner = -1;
        const std::string stream = writeStream([&](ReportStreamWriter& w) {
            w.BeginReportSection(1, 0, 1);
            w.BeginReportSection(2, 0, 1);
            // Setting a column changes only the writer's layout. No record is written for it,
            // which keeps the count below at two begins and two ends.
            w.setColumn(1, 1, 1, 1, 1);
            EXPECT_EQ(w.ColumnLayout.columns[0].width, 1);
            w.EndReportSection(kind);
            depthAfterInner = w.SectionDepth;
            w.EndReportSection(kind);
            EXPECT_EQ(w.SectionDepth, 0);
        });
        EXPECT_EQ(depthAfterInner, 1);
        // The breaks follow the outermost end and none follow the inner one, so they start at
        // record 4. A text output has (4 + 8) * 206 = 2472 bytes.
        const std::size_t breaks = isTextOutput(kind) ? 8 : 0;
        ASSERT_EQ(stream.size(), (4 + breaks) * 206) << static_cast<int>(kind);
        for (std::size_t i = 4; i < 4 + breaks; ++i) {
            EXPECT_EQ(record(stream, i), golden({{4, 4}}));
        }
    }
    // A begin zeroes the layout and clears the line.
    writeStream([](ReportStreamWriter& w) {
        w.ReportLine = "left over";
        w.setColumn(3, 1, 2, 1, 1);
        w.BeginReportSection(1, 0, 1);
        EXPECT_TRUE(w.ReportLine.empty());
        EXPECT_EQ(w.ColumnLayout.columns[2], ReportColumn{});
        w.setColumn(3, 1, 2, 1, 1);
        // Writing a layout also zeroes it, so the columns of one table do not carry over to the
        // next.
        w.WriteColumnLayout(1, 3);
        EXPECT_EQ(w.ColumnLayout.columns[2], ReportColumn{});
    });
}

TEST(ReportStreamWriter, refusesValuesOutsideTheirRanges)
{
    // Each call has one value just outside its range: columns 0 and 9, column space 32768, table 0
    // and 11, 31 layout columns, alignment 3.
    const std::function<void(ReportStreamWriter&)> refused[] = {
        [](ReportStreamWriter& w) { w.BeginReportSection(0, 0, 1); },
        [](ReportStreamWriter& w) { w.BeginReportSection(9, 0, 1); },
        [](ReportStreamWriter& w) { w.BeginReportSection(1, 0, 32768); },
        [](ReportStreamWriter& w) { w.WriteRow(0, 0); },
        [](ReportStreamWriter& w) { w.WriteTextLine(11, 0, 1, 0, false); },
        [](ReportStreamWriter& w) { w.WriteColumnLayout(1, 31); },
        [](ReportStreamWriter& w) { w.WriteTextLine(1, 0, 3, 0, false); },
    };
    // A new writer for each call, and the empty output shows that the value is checked before the
    // first byte is written.
    for (const auto& call : refused) {
        std::ostringstream out;
        ReportStreamWriter w(out, "stream");
        EXPECT_THROW(call(w), RangeError);
        EXPECT_TRUE(out.str().empty());
    }
    std::ostringstream out;
    ReportStreamWriter w(out, "stream");
    // An end without a begin is refused before the depth changes, so it stays at 0 instead of
    // falling to -1.
    EXPECT_THROW(w.EndReportSection(OutputKind::PlainText), std::logic_error);
    EXPECT_EQ(w.SectionDepth, 0);
    EXPECT_NO_THROW(w.BeginReportSection(8, 255, 32767));
}

TEST(ReportStreamReader, malformedStreamsAreCleanErrors)
{
    const std::string good = writeStream([](ReportStreamWriter& w) {
        w.BeginReportSection(2, 1, 1);
        w.setColumn(1, 0, 5, 1, 1);
        w.WriteColumnLayout(1, 1);
        w.ReportLine = "a|";
        w.WriteRow(1, 0);
        w.EndReportSection(OutputKind::PlainText);
    });
    // Changes one byte in a copy of the good stream. Its records are section, layout, row, section
    // end and breaks, so 206 * 2 + 4 is the kind byte of the row.
    const auto with = [&good](std::size_t offset, int value) {
        std::string s = good;
        s[offset] = static_cast<char>(value);
        return s;
    };
    const struct
    {
        const char* what;
        std::string stream;
    } cases[] = {
        {"truncated record", good.substr(0, good.size() - 5)},
        {"kind 9", with(206 * 2 + 4, 9)},
        {"table 0", with(206 * 2, 0)},
        {"table 11", with(206 + 0, 11)},
        {"columns 9", with(8, 9)},
        {"continuation first", with(4, 5)},
        {"layout count 31", with(206 + 5, 31)},
        {"alignment 3", with(206 + 8, 3)},
    };
    for (const auto& c : cases) {
        for (int formatter = 0; formatter < 2; ++formatter) {
            std::istringstream in(c.stream);
            ReportStreamReader reader(in, "TEMPxREP.$$$");
            std::ostringstream out;
            ReportOptions options;
            try {
                if (formatter == 0) {
                    FormatReportText(reader, options, out);
                } else {
                    FormatReportCSV(reader, out);
                }
                // Reached only when the formatter did not throw. An exception that is not a
                // QuilError passes the catch below and fails the test by itself.
                ADD_FAILURE() << c.what << " was accepted";
            } catch (const QuilError& e) {
                EXPECT_THAT(e.what(), ::testing::HasSubstr("TEMPxREP.$$$")) << c.what;
            }
        }
    }
}

// Restores the global C++ and C locales.
struct CommaLocale
{
    CommaLocale()
    {
        struct Comma : std::numpunct<char>
        {
            char do_decimal_point() const override
            {
                return ',';
            }
        };
        // The locale takes ownership of the facet. It has no name, so the standard leaves open
        // what global() does to the C locale; that is why LC_NUMERIC is set separately.
        previous = std::locale::global(std::locale(std::locale::classic(), new Comma));
        // If this locale is not installed, setlocale changes nothing and only the C++ side uses a
        // comma.
        std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    }
    ~CommaLocale()
    {
        std::locale::global(previous);
        std::setlocale(LC_NUMERIC, "C");
    }
    std::locale previous;
};

TEST(ReportNumbers, comeOutTheSameUnderAnyLocale)
{
    CommaLocale comma;
    EXPECT_EQ(IntToStrW(7, 3), "  7");
    EXPECT_EQ(IntToStrW(12345, 3), "12345");
    EXPECT_EQ(IntToStrW(-5, 4), "  -5");
    EXPECT_EQ(IntToStrW(42, 0), "42");
    // The values ending in 5 are exact ties in binary and go to the even digit: 2.5 gives 2, 3.5
    // gives 4. A width is a minimum and cuts nothing. Width and decimals both 0 choose the
    // exponent form, where 9.999999999999999 rounds up at 14 decimals and carries into the
    // exponent.
    const struct
    {
        int width, decimals;
        double value;
        const char* text;
    } floats[] = {
        {5, 3, 0.625, "0.625"},
        {4, 0, 2.5, "   2"},
        {4, 0, 3.5, "   4"},
        {5, 2, 0.125, " 0.12"},
        {5, 2, 0.375, " 0.38"},
        {4, 1, -0.04, " 0.0"},
        {2, 1, 1234.5, "1234.5"},
        {0, 0, 0.0, " 0.00000000000000E+0000"},
        {0, 0, 0.75, " 7.50000000000000E-0001"},
        {0, 0, -1234.5, "-1.23450000000000E+0003"},
        {0, 0, 9.999999999999999, " 1.00000000000000E+0001"},
    };
    for (const auto& f : floats) {
        EXPECT_EQ(FloatToStrW(f.width, f.decimals, f.value), f.text) << f.value;
    }
    EXPECT_EQ(FormatFixed(-0.0, 2), "0.00");
}

TEST(ReportNumbers, pointsFollowTheScoringWidthsAndDecimals)
{
    TScoringSettings& s = scoringDefinitions().ScoringSettings;
    s.setWidths(3, 5, 4, 6);
    // With decimals allowed, the field grows by the decimals and the point: width 3 with one
    // decimal prints 12.25 as " 12.2", five characters. Without them the value is rounded to a
    // whole number in the bare width.
    const struct
    {
        bool allowed;
        int decimals;
        bool wide;
        double value;
        const char* team;
        const char* player;
    } rows[] = {
        {false, 0, false, 12.5, " 12", "  12"},
        {false, 0, true, 13.5, "   14", "    14"},
        {true, 1, false, 12.25, " 12.2", "  12.2"},
        {true, 2, true, 7.125, "    7.12", "     7.12"},
    };
    for (const auto& r : rows) {
        s.setDecimals(r.allowed, static_cast<std::uint8_t>(r.decimals));
        EXPECT_EQ(FormatTeamPoints(r.wide, r.value), r.team);
        EXPECT_EQ(FormatPlayerPoints(r.wide, r.value), r.player);
    }
}

TEST(ReportNumbers, nameWidthsFollowTheFormats)
{
    const int players[] = {20, 20, 20, 20, 13, 13, 13, 13, 11, 11, 0};
    for (int format = 0; format <= 10; ++format) {
        EXPECT_EQ(PlayerNameWidth(format), players[format]) << format;
    }
    EXPECT_EQ(PlayerNameWidth(-1), 0);
    // Fills the shared name widths, which have to be there before they are read below. Formats 4
    // to 6 are formats 1 to 3 with four more characters.
    CalcTeamNameWidths();
    const TeamNameWidthsRec w = league().TeamNameWidths;
    const int name = static_cast<int>(w.name), owner = static_cast<int>(w.owner),
              abbreviation = static_cast<int>(w.abbreviation);
    const int teams[] = {2, name, owner, abbreviation, name + 4, owner + 4, abbreviation + 4, 0};
    for (int format = 0; format <= 7; ++format) {
        EXPECT_EQ(FanTeamNameWidth(format), teams[format]) << format;
    }
}

} // namespace
} // namespace quil::test
