// SPDX-License-Identifier: MIT
#include "reports/builders/LayoutBuilder.h"

#include "core/Error.h"
#include "reports/ReportStream.h"

namespace quil {

// Gathers columns in memory and plays them back to a writer, once as the layout record and once as
// two heading rows. Columns are added first and numbered from 1 in the order they were kept, so
// one skipped through `when` moves the numbers of all later ones down. The limit is tested before
// the push and only for kept columns: a full list throws on the next kept column, while a skipped
// one passes.
LayoutBuilder& LayoutBuilder::add(int gap, int width, int align, int span, bool when, std::string upper,
                                  std::string lower)
{
    if (when) {
        if (count() >= kMaxLayoutColumns) {
            throw RangeError("a table of more than 30 columns");
        }
        m_columns.push_back({gap, width, align, span, std::move(upper), std::move(lower)});
    }
    return *this;
}

void LayoutBuilder::setLowerHeading(int column, std::string text)
{
    if (column < 1 || column > count()) {
        throw RangeError("heading column " + std::to_string(column) + " outside 1.." + std::to_string(count()));
    }
    m_columns[static_cast<std::size_t>(column - 1)].lower = std::move(text);
}

void LayoutBuilder::emit(ReportStreamWriter& writer, int table) const
{
    for (int c = 1; c <= count(); ++c) {
        const Column& col = m_columns[static_cast<std::size_t>(c - 1)];
        writer.setColumn(c, col.gap, col.width, col.align, col.span);
    }
    writer.WriteColumnLayout(table, count());
}

void LayoutBuilder::headingRows(ReportStreamWriter& writer, int table, int lowerRule) const
{
    for (const Column& col : m_columns) {
        writer.ReportLine += col.upper + "|";
    }
    writer.WriteRow(table, 0);
    for (const Column& col : m_columns) {
        writer.ReportLine += col.lower + "|";
    }
    writer.WriteRow(table, lowerRule);
}

} // namespace quil
