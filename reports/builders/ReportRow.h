// SPDX-License-Identifier: MIT
#pragma once

#include "reports/ReportKinds.h"

#include <string>
#include <string_view>
#include <vector>

namespace quil {

class ReportStreamWriter;

// The current line of the writer, built cell by cell. Builders write plain text: the formatters escape.
class ReportRow
{
public:
    explicit ReportRow(ReportStreamWriter& writer) : m_writer(writer)
    {
    }
    // Appends the text as one cell (escaped, then "|") when `when`.
    ReportRow& cell(std::string_view text, bool when = true);
    // Appends the text to the line without closing a cell (a text line needs no "|").
    ReportRow& text(std::string_view text);
    // The line as a table row.
    void row(int table, int rule = 0);
    // The line as a text line (skip 0).
    void line(int table, int rule, int align, bool whole);
    // The report title: a whole-page text line with a "=" rule, unless the output is HTML from a
    // template (which gives the title itself).
    void title(OutputKind kind, std::string_view text);

private:
    ReportStreamWriter& m_writer;
};

// Two names to a row (name, an empty cell, name); an odd last name alone (name, an empty cell).
void WriteNamePairs(ReportStreamWriter& writer, int table, const std::vector<std::string>& names);

} // namespace quil
