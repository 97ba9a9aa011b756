// SPDX-License-Identifier: MIT
// The CSV formatter: rows and split text lines as comma-separated fields.
#include "core/Utf8Text.h"
#include "reports/HtmlText.h"
#include "reports/ReportFormatters.h"
#include "reports/ReportStream.h"

#include <array>
#include <ostream>
#include <string>

namespace quil {
namespace {

// A cell that reads as a number: blanks, an optional sign, digits with at most one point, blanks.
bool isNumberCell(std::string_view text)
{
    const std::size_t begin = text.find_first_not_of(' ');
    if (begin == std::string_view::npos) {
        return false;
    }
    text = text.substr(begin, text.find_last_not_of(' ') + 1 - begin);
    if (text.front() == '-' || text.front() == '+') {
        text.remove_prefix(1);
    }
    bool digit = false;
    bool point = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digit;
}

bool isFormulaStart(char c)
{
    return c == '=' || c == '+' || c == '-' || c == '@';
}

// One field: control characters as blanks (as in the text output); a text cell that a spreadsheet would
// take for a formula (its first non-blank character "=", "+", "-" or "@") after an apostrophe, which keeps
// it text; quoted as RFC 4180 asks when it holds a comma or a quote. Number cells stay as they are.
void writeField(std::string& line, std::string_view field, std::string& clean)
{
    clean.assign(field);
    blankControlCharacters(clean);
    const std::size_t first = clean.find_first_not_of(' ');
    if (first != std::string::npos && isFormulaStart(clean[first]) && !isNumberCell(clean)) {
        clean.insert(clean.begin(), '\'');
    }
    if (clean.find_first_of(",\"") == std::string::npos) {
        line += clean;
        return;
    }
    line += '"';
    for (const char c : clean) {
        if (c == '"') {
            line += '"';
        }
        line += c;
    }
    line += '"';
}

} // namespace

void FormatReportCSV(ReportStreamReader& reader, std::ostream& out)
{
    std::array<ReportLayout, kMaxReportTables + 1> layouts{};
    ReportStreamRecord rec;
    std::string line;
    std::string cell;  // an unescaped cell
    std::string clean; // a field as written
    while (reader.next(rec)) {
        // Tables are checked by the reader for the kinds that carry one.
        const bool hasTable = rec.kind == StreamRecordKind::TextLine || rec.kind == StreamRecordKind::Row;
        const ReportLayout& layout = layouts[hasTable ? static_cast<std::size_t>(rec.table) : 0];
        std::size_t pos = 0;
        line.clear();
        switch (rec.kind) {
        case StreamRecordKind::Layout:
            layouts[static_cast<std::size_t>(rec.table)] = rec.layout;
            continue;
        case StreamRecordKind::TextLine:
            if (rec.whole) {
                writeField(line, rec.text, clean);
            } else {
                for (int i = 1; i <= layout.count; ++i) {
                    writeField(line, nextReportCell(rec.text, pos, cell), clean);
                    if (i < layout.count) {
                        line += ',';
                    }
                }
            }
            break;
        case StreamRecordKind::Row:
            for (int i = 1; i <= layout.count; ++i) {
                writeField(line, nextReportCell(rec.text, pos, cell), clean);
                if (i < layout.count) {
                    line += ',';
                }
                const int span = layout.columns[static_cast<std::size_t>(i - 1)].span;
                if (span > 1) {
                    line.append(static_cast<std::size_t>(span - 1), ',');
                }
            }
            break;
        case StreamRecordKind::Section:
        case StreamRecordKind::ColumnBreak:
        case StreamRecordKind::More:
            continue;
        }
        line += "\r\n";
        out.write(line.data(), static_cast<std::streamsize>(line.size()));
    }
}

void WritePreHtml(std::string_view text, std::ostream& out)
{
    std::string page = "<HTML>\n<TITLE>ZELK Report</TITLE>\n<META charset=\"utf-8\">\n<BODY>\n<PRE>\n";
    appendHtmlText(page, text);
    if (!text.empty() && !text.ends_with('\n')) {
        page += '\n';
    }
    page += "</PRE>\n</BODY>\n</HTML>\n";
    out.write(page.data(), static_cast<std::streamsize>(page.size()));
}

} // namespace quil
