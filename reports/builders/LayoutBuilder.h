// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

namespace quil {

class ReportStreamWriter;

inline constexpr int kAlignCentre = 0;
inline constexpr int kAlignLeft = 1;
inline constexpr int kAlignRight = 2;

// A table's columns with their two heading texts, kept in one list so that the layout and the heading
// rows always agree. A column added with `when` false is left out of both.
class LayoutBuilder
{
public:
    LayoutBuilder& add(int gap, int width, int align, int span = 1, bool when = true, std::string upper = {},
                       std::string lower = {});
    // The lower heading of column `column` (1..count()), e.g. a division name in the team column.
    void setLowerHeading(int column, std::string text);
    int count() const
    {
        return static_cast<int>(m_columns.size());
    }
    // Fills the writer's ColumnLayout and writes the layout record of `table`.
    void emit(ReportStreamWriter& writer, int table) const;
    // The upper heading row (no rule), then the lower one with `lowerRule` (1: a "-" rule after it).
    void headingRows(ReportStreamWriter& writer, int table, int lowerRule = 1) const;

private:
    struct Column
    {
        int gap, width, align, span;
        std::string upper, lower;
    };
    std::vector<Column> m_columns;
};

} // namespace quil
