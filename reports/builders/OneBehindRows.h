// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

namespace quil {

class ReportStreamWriter;

// Writes the rows of table 1 one behind, so that the last one takes a "-" rule under it: push() writes the
// row held so far and holds the new one, finish() writes the held row with the rule. Nothing is written
// when nothing was pushed.
class OneBehindRows
{
public:
    explicit OneBehindRows(ReportStreamWriter& writer) : m_writer(writer)
    {
    }
    // `line` is a row's cells as ReportRow builds them, each closed by "|".
    void push(std::string line);
    void finish();

private:
    ReportStreamWriter& m_writer;
    std::optional<std::string> m_held;
};

} // namespace quil
