// SPDX-License-Identifier: MIT
// The CSV formatter: rows and split text lines as comma-separated fields.
#include "reports/HtmlText.h"
#include "reports/ReportFormatters.h"
#include "reports/ReportStream.h"

#include <array>
#include <ostream>
#include <string>

namespace quil {
namespace {

void writeField(std::string& line, std::string_view field)
{
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        line += field;
        return;
    }
    line += '"';
    for (char c : field) {
        if (c == '"') {
            line += '"';
        }
        line += c;
    }
    line += '"';
}

} // namespace

std::string_view nextReportCell(std::string_view text, std::size_t& pos)
{
    const std::size_t bar = text.find('|', pos);
    if (bar == std::string_view::npos) {
        return {};
    }
    const std::string_view cell = text.substr(pos, bar - pos);
    pos = bar + 1;
    return cell;
}

void FormatReportCSV(ReportStreamReader& reader, std::ostream& out)
{
    std::array<ReportLayout, kMaxReportTables + 1> layouts{};
    ReportStreamRecord rec;
    std::string line;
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
                writeField(line, rec.text);
            } else {
                for (int i = 1; i <= layout.count; ++i) {
                    writeField(line, nextReportCell(rec.text, pos));
                    if (i < layout.count) {
                        line += ',';
                    }
                }
            }
            break;
        case StreamRecordKind::Row:
            for (int i = 1; i <= layout.count; ++i) {
                writeField(line, nextReportCell(rec.text, pos));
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
