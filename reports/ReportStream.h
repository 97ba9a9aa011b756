// SPDX-License-Identifier: MIT
#pragma once

#include "core/RawRecord.h"
#include "reports/ReportKinds.h"

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace quil {

// One record of the report stream: 206 bytes, written and read field by field.
struct ReportStreamRec : RawRecord<206>
{
    // clang-format off
    static constexpr std::size_t kTable = 0;          // tables 1..10 (kinds 1, 2, 3)
    static constexpr std::size_t kKind = 4;
    // kind 0, section begin or end
    static constexpr std::size_t kReportType = 6;     // u16
    static constexpr std::size_t kColumns = 8;        // 1..8; 0 ends a section
    static constexpr std::size_t kColumnSpace = 9;
    // kind 1, text line
    static constexpr std::size_t kLineRule = 5;
    static constexpr std::size_t kLineAlign = 6;
    static constexpr std::size_t kLineSkip = 7;
    static constexpr std::size_t kLineWhole = 8;
    static constexpr std::size_t kLineText = 9;       // length byte + 195
    static constexpr std::size_t kLineTextMax = 195;
    // kind 2, column layout
    static constexpr std::size_t kLayoutCount = 5;
    static constexpr std::size_t kLayoutEntries = 6;  // 30 x (gap, width, alignment, span)
    // kind 3, table row
    static constexpr std::size_t kRowRule = 5;
    static constexpr std::size_t kRowText = 6;        // length byte + 198
    static constexpr std::size_t kRowTextMax = 198;
    // kind 5, the continuation of the text of the record before it
    static constexpr std::size_t kMoreText = 5;       // length byte + 200
    static constexpr std::size_t kMoreTextMax = 200;
    // clang-format on
};

enum class StreamRecordKind : std::uint8_t {
    Section = 0,
    TextLine = 1,
    Layout = 2,
    Row = 3,
    ColumnBreak = 4,
    More = 5
};

inline constexpr int kMaxReportTables = 10;

// Cells of a row or split text line each end in "|". Inside a cell's text a "|" or this byte stands
// after this byte, so that no text a league carries can end a cell early or forge one.
inline constexpr char kCellEscape = '\x10';

// Appends the text as one cell: escaped, then "|".
void appendReportCell(std::string& line, std::string_view text);

// The next cell of a row or split text line from `pos`: the text up to the next "|" that is not
// escaped, which is consumed, with its escapes taken out. Without a following "|" the cell is empty and
// nothing is consumed. The result views `text`, or `scratch` when the cell held an escape.
std::string_view nextReportCell(std::string_view text, std::size_t& pos, std::string& scratch);
// The text of a line up to its first cell's end, or the whole text when it holds no cell.
std::string_view firstReportCell(std::string_view text, std::string& scratch);
inline constexpr int kMaxLayoutColumns = 30;
inline constexpr int kMaxNewspaperColumns = 8;

struct ReportColumn
{
    std::uint8_t gap = 0;   // blanks before the column
    std::uint8_t width = 0; // characters
    std::uint8_t align = 0; // 0 centre, 1 left, 2 right
    std::uint8_t span = 0;  // CSV and HTML cells; 0 and 1 both one

    friend bool operator==(const ReportColumn&, const ReportColumn&) = default;
};

struct ReportLayout
{
    int count = 0;
    std::array<ReportColumn, kMaxLayoutColumns> columns{};
};

// Writes the report stream for one output. Builders append to ReportLine (cells separated by "|")
// and fill ColumnLayout, then call the writers, which consume them. Text longer than its record's field
// continues in kind-5 records; short texts give the same bytes as ever.
class ReportStreamWriter
{
public:
    // `name` is used in error messages.
    ReportStreamWriter(std::ostream& out, std::string name);

    std::string ReportLine;
    ReportLayout ColumnLayout;
    int SectionDepth = 0; // sections whose begin is written and whose end is not

    // columns 1..8, column space 0..255, report type 0..32767.
    void BeginReportSection(int columns, int columnSpace, int reportType);
    // At depth 0 the text outputs (kinds 0, 3 and 4) get 8 column breaks and the stream is flushed.
    void EndReportSection(OutputKind kind);
    void WriteColumnLayout(int table, int count);
    void WriteTextLine(int table, int rule, int align, int skip, bool whole);
    void WriteRow(int table, int rule);
    void WriteColumnBreak();

    // One column of ColumnLayout (1..30).
    void setColumn(int column, int gap, int width, int align, int span = 1);

private:
    void put(const ReportStreamRec& rec);
    void putText(ReportStreamRec& rec, std::size_t offset, std::size_t capacity, std::string_view text);
    void check();

    std::ostream& m_out;
    std::string m_name;
};

// One logical record of the stream, continuations joined.
struct ReportStreamRecord
{
    StreamRecordKind kind = StreamRecordKind::Section;
    int table = 0;
    // Section: columns 0 ends it.
    int reportType = 0;
    int columns = 0;
    int columnSpace = 0;
    // Text line and row.
    int rule = 0;
    int align = 0;
    bool whole = false;
    std::string text;
    // Layout.
    ReportLayout layout;
};

// Reads the report stream one logical record at a time. Checks every value that the formatters use as
// an index or a count and raises RangeError; a truncated record is a QuilError(Truncated).
class ReportStreamReader
{
public:
    ReportStreamReader(std::istream& in, std::string name);
    // False at the end of the stream.
    bool next(ReportStreamRecord& record);

private:
    bool readRaw(ReportStreamRec& rec);
    void decode(const ReportStreamRec& rec, ReportStreamRecord& record);

    std::istream& m_in;
    std::string m_name;
    ReportStreamRec m_pending;
    bool m_hasPending = false;
    long m_index = 0;
};

} // namespace quil
