// SPDX-License-Identifier: MIT
#include "reports/builders/ReportRow.h"

#include "reports/ReportStream.h"

namespace quil {

// Collects escaped cells in the writer's own ReportLine and then has the writer put the line out
// as a table row or a text line. The buffer is shared, so two ReportRow objects on one writer
// continue the same line. A cell switched off adds nothing, not even an empty cell, so the
// switches must match those of the layout.
ReportRow& ReportRow::cell(std::string_view text, bool when)
{
    if (when) {
        appendReportCell(m_writer.ReportLine, text);
    }
    return *this;
}

ReportRow& ReportRow::text(std::string_view text)
{
    std::string cell;
    appendReportCell(cell, text);
    // Takes off the closing "|" but keeps the escaping.
    cell.pop_back();
    m_writer.ReportLine += cell;
    return *this;
}

void ReportRow::row(int table, int rule)
{
    m_writer.WriteRow(table, rule);
}

void ReportRow::line(int table, int rule, int align, bool whole)
{
    m_writer.WriteTextLine(table, rule, align, 0, whole);
}

void ReportRow::title(OutputKind kind, std::string_view text)
{
    // Leaves before ReportLine is touched, so no title text runs into the next row.
    if (kind == OutputKind::Html) {
        return;
    }
    m_writer.ReportLine += text;
    line(1, 2, 1, true);
}

void WriteNamePairs(ReportStreamWriter& writer, int table, const std::vector<std::string>& names)
{
    ReportRow out(writer);
    // Three names a, b, c give the lines "a||b|" and "c||".
    for (std::size_t i = 0; i < names.size(); i += 2) {
        out.cell(names[i]).cell("");
        if (i + 1 < names.size()) {
            out.cell(names[i + 1]);
        }
        out.row(table);
    }
}

} // namespace quil
