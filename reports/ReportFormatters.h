// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string_view>

namespace quil {

class ReportStreamReader;
struct ReportOptions;

inline constexpr std::string_view kTooMuchDataText = "** Too Much Data for this Column **";

// Plain text in a fixed-width layout with up to 8 newspaper columns, lines ending in "\n". Reads the
// options only for TrimSpaces. Raises RangeError (from the reader) for a malformed stream.
void FormatReportText(ReportStreamReader& reader, const ReportOptions& options, std::ostream& out);

// Comma-separated values, lines ending in "\r\n": control characters as blanks, a text field that would
// start a spreadsheet formula after an apostrophe, every field quoted as RFC 4180 asks when it holds a
// comma or a quote.
void FormatReportCSV(ReportStreamReader& reader, std::ostream& out);

// The preformatted HTML page around the text's lines, with "&", "<" and ">" escaped in each line.
void WritePreHtml(std::string_view text, std::ostream& out);

} // namespace quil
