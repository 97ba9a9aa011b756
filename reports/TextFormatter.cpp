// SPDX-License-Identifier: MIT
// The plain-text formatter: the report stream as fixed-width lines in up to 8 newspaper columns.
#include "core/Utf8Text.h"
#include "reports/ReportFormatters.h"
#include "reports/ReportOptions.h"
#include "reports/ReportStream.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <vector>

namespace quil {
namespace {

// Turns the records of a report stream into lines of plain text. Layout records set the cell
// widths and gaps that later rows and text lines of the same table use. With one newspaper column,
// finished lines go straight to the output; with several, place() collects them per column until a
// break past the last column, a new section or the end of the stream makes printGroup() write them
// side by side. Whole-width text lines bypass the column buffers.
constexpr int kColumnCapacity = 196; // shown lines of one newspaper column
constexpr std::size_t kMaxLineWidth = 255;

// A control character would shift the columns: it is shown as a blank.
std::string cleanText(std::string_view text)
{
    std::string clean(text);
    blankControlCharacters(clean);
    return clean;
}

void trimRight(std::string& line)
{
    // For a line of blanks find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole
    // line is erased.
    line.erase(line.find_last_not_of(' ') + 1);
}

// Appends the text cut to `width` characters, or padded by the alignment (1 after, 2 before, 0 centred
// one blank at a time, before while the length is even) when `centre` pads; control characters as blanks.
void appendFitted(std::string& out, std::string_view text, std::size_t width, int align, bool centre)
{
    // Widths count characters, not bytes, so UTF-8 text with accents lines up with plain ASCII.
    const std::size_t length = characterCount(text);
    if (length >= width) {
        text = firstCharacters(text, width);
    }
    std::size_t before = 0;
    std::size_t after = 0;
    if (length < width) {
        if (align == 1) {
            after = width - length;
        } else if (align == 2) {
            // Centring when the difference is odd depends on the length: 4 characters in 9 get (5
            // + 1) / 2 = 3 blanks before and 2 after, while 5 in 10 get 5 / 2 = 2 before and 3
            // after. Without `centre`, alignment 0 adds no blanks at all.
            before = width - length;
        } else if (centre) {
            // Before while the length is even, after while it is odd.
            before = (width - length + (length % 2 == 0 ? 1 : 0)) / 2;
            after = width - length - before;
        }
    }
    out.append(before, ' ');
    // Marks where the new text begins, so that only this part is searched for control characters
    // and not the cells already in the line.
    const std::size_t start = out.size();
    out += text;
    blankControlCharacters(out, start);
    out.append(after, ' ');
}

std::string fit(std::string_view text, std::size_t width, int align, bool centre)
{
    std::string fitted;
    appendFitted(fitted, text, width, align, centre);
    return fitted;
}

class TextFormatter
{
public:
    TextFormatter(const ReportOptions& options, std::ostream& out) : m_trim(options.TrimSpaces), m_out(out)
    {
        for (Column& c : m_columns) {
            // One more than the capacity, because lines are numbered from 1 and slot 0 stays
            // unused.
            c.lines.resize(kColumnCapacity + 1);
        }
    }

    void run(ReportStreamReader& reader)
    {
        ReportStreamRecord rec;
        while (reader.next(rec)) {
            switch (rec.kind) {
            case StreamRecordKind::Section:
                // A section record with zero columns is passed over: the current column settings
                // stay and no blank line is written.
                if (rec.columns != 0) {
                    beginSection(rec);
                }
                break;
            case StreamRecordKind::Layout:
                // The layout stays in force for its table until another one replaces it, across
                // sections too, so it has to arrive before the rows that use it.
                m_layouts[static_cast<std::size_t>(rec.table)] = rec.layout;
                break;
            case StreamRecordKind::TextLine:
                textLine(rec);
                break;
            case StreamRecordKind::Row:
                row(rec);
                break;
            case StreamRecordKind::ColumnBreak:
                columnBreak();
                break;
            case StreamRecordKind::More:
                break;
            }
        }
        // The stream may end before a break has completed the last group; its lines would be lost
        // without this.
        flushPending();
    }

private:
    struct Column
    {
        std::vector<std::string> lines; // 1..196
        std::size_t width = 0;
        int count = 0; // recorded at the column's break
    };

    void write(std::string line)
    {
        if (m_trim) {
            trimRight(line);
        }
        m_out << line << '\n';
    }

    void beginSection(const ReportStreamRecord& rec)
    {
        // Must come before the new settings: printGroup() lays out the held lines with the old
        // column count and spacing.
        flushPending();
        m_newspaperColumns = rec.columns;
        m_columnSpace = rec.columnSpace;
        // Zero means that no column is open yet; the first line or the first break of the section
        // opens column 1.
        m_current = 0;
        m_currentLines = 0;
        m_out << '\n';
    }

    void textLine(const ReportStreamRecord& rec)
    {
        if (rec.whole) {
            std::string text = cleanText(rec.text);
            if (m_trim) {
                trimRight(text);
            }
            m_out << text << '\n';
            // The rule is as long as the text after trimming, and is written directly like the
            // text itself.
            ruleBelow(rec.rule, characterCount(text), false);
            return;
        }
        // m_cell is a shared buffer for unescaping, so the returned view is copied into the line
        // before the buffer is used again.
        const std::string_view first = firstReportCell(rec.text, m_cell);
        const std::string line = fit(first, tableWidth(rec.table), rec.align, false);
        place(line, false);
        ruleBelow(rec.rule, characterCount(line), true);
    }

    void row(const ReportStreamRecord& rec)
    {
        const ReportLayout& layout = m_layouts[static_cast<std::size_t>(rec.table)];
        std::string text;
        std::size_t pos = 0;
        for (int j = 0; j < layout.count; ++j) {
            const ReportColumn& c = layout.columns[static_cast<std::size_t>(j)];
            text.append(c.gap, ' ');
            // nextReportCell moves pos on to the following cell. Each cell is appended at once,
            // since the next call reuses m_cell.
            appendFitted(text, nextReportCell(rec.text, pos, m_cell), c.width, c.align, true);
        }
        // Rule 4 draws its dashes above the row, as wide as the whole padded row; ruleBelow
        // ignores this value.
        if (rec.rule == 4) {
            place(std::string(characterCount(text), '-'), true);
        }
        // Taken before the move, which leaves text without a usable length for the rule.
        const std::size_t length = characterCount(text);
        place(std::move(text), true);
        ruleBelow(rec.rule, length, true);
    }

    // Rule 1 underlines with "-", rule 2 with "=".
    void ruleBelow(int rule, std::size_t length, bool placed)
    {
        if (rule != 1 && rule != 2) {
            return;
        }
        std::string line(length, rule == 1 ? '-' : '=');
        if (placed) {
            place(std::move(line), true);
        } else {
            m_out << line << '\n';
        }
    }

    std::size_t tableWidth(int table) const
    {
        const ReportLayout& layout = m_layouts[static_cast<std::size_t>(table)];
        std::size_t width = 0;
        for (int j = 0; j < layout.count; ++j) {
            const ReportColumn& c = layout.columns[static_cast<std::size_t>(j)];
            width += c.gap + c.width;
        }
        // Caps the width a text line is fitted to; rows do not pass through here and keep the full
        // sum of their cells.
        return std::min(width, kMaxLineWidth);
    }

    void place(std::string line, bool isRow)
    {
        if (m_newspaperColumns <= 1) {
            if (m_trim) {
                const bool hadText = !line.empty();
                trimRight(line);
                // A row whose cells are all blank keeps one blank when trimmed, so it differs from
                // an empty line; other text lines are trimmed to nothing.
                if (isRow && hadText && line.empty()) {
                    line = " ";
                }
            }
            m_out << line << '\n';
            return;
        }
        if (m_current == 0) {
            // A line before the section's first column break opens column 1.
            m_current = 1;
            m_currentLines = 0;
        }
        Column& column = m_columns[static_cast<std::size_t>(m_current - 1)];
        // The last line placed sets the column's width, which printGroup() uses to fill missing
        // lines.
        column.width = characterCount(line);
        if (++m_currentLines > kColumnCapacity) {
            m_currentLines = kColumnCapacity;
            column.lines[kColumnCapacity] = std::string(kTooMuchDataText);
        } else {
            column.lines[static_cast<std::size_t>(m_currentLines)] = std::move(line);
        }
        m_pending = true;
    }

    void columnBreak()
    {
        if (m_newspaperColumns <= 1) {
            m_out << '\n';
            return;
        }
        // The first break of a section finds no open column, so it has no count to record and just
        // opens column 1. With two columns, the second break moves to column 2 and the third
        // prints the group.
        if (m_current != 0) {
            m_columns[static_cast<std::size_t>(m_current - 1)].count = m_currentLines;
        }
        ++m_current;
        m_currentLines = 0;
        if (m_current > m_newspaperColumns) {
            printGroup();
        }
    }

    void printGroup()
    {
        int height = 0;
        for (const Column& c : m_columns) {
            height = std::max(height, c.count);
        }
        std::string line;
        for (int n = 1; n <= height; ++n) {
            line.clear();
            for (int c = 0; c < m_newspaperColumns; ++c) {
                const Column& column = m_columns[static_cast<std::size_t>(c)];
                const std::string& text = column.lines[static_cast<std::size_t>(n)];
                // Missing lines are filled to the column's width so that the columns to the right
                // stay in place. Text is added unpadded, which relies on the lines of a column
                // being equally wide.
                if (text.empty()) {
                    line.append(column.width, ' ');
                } else {
                    line += text;
                }
                line.append(static_cast<std::size_t>(m_columnSpace), ' ');
            }
            write(line);
        }
        for (Column& c : m_columns) {
            // Emptied because an empty slot is what marks a missing line; text left over would
            // show up again in a shorter column of the next group.
            for (std::string& text : c.lines) {
                text.clear();
            }
        }
        m_out << '\n';
        // Column 1 is open again right away, so a section longer than one group continues without
        // another opening break.
        m_current = 1;
        m_currentLines = 0;
        m_pending = false;
    }

    // Lines still held in the column buffers are printed as a completing break would print them.
    void flushPending()
    {
        if (!m_pending || m_newspaperColumns <= 1) {
            return;
        }
        // The open column has had no break yet, so its line count is recorded here before the
        // height is worked out.
        if (m_current >= 1) {
            m_columns[static_cast<std::size_t>(m_current - 1)].count = m_currentLines;
        }
        printGroup();
    }

    bool m_trim;
    std::ostream& m_out;
    std::array<ReportLayout, kMaxReportTables + 1> m_layouts{};
    // Starting with 1 means that lines arriving before any section are written at once instead of
    // being buffered.
    int m_newspaperColumns = 1;
    int m_columnSpace = 0;
    int m_current = kMaxNewspaperColumns;
    int m_currentLines = 0;
    bool m_pending = false;
    std::array<Column, kMaxNewspaperColumns> m_columns;
    std::string m_cell; // an unescaped cell
};

} // namespace

void FormatReportText(ReportStreamReader& reader, const ReportOptions& options, std::ostream& out)
{
    TextFormatter(options, out).run(reader);
}

} // namespace quil
