// SPDX-License-Identifier: MIT
#pragma once

#include "reports/ReportKinds.h"
#include "reports/ReportOptions.h"
#include "reports/ReportStream.h"

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace quil::test {

// The logical records of a report stream, continuations joined (read by the program's own reader).
std::vector<ReportStreamRecord> DecodeReportStream(std::string_view bytes);

// Whether every section begin of the records has its end, in order, and no end comes without a begin.
bool SectionsBalanced(const std::vector<ReportStreamRecord>& records);

// Runs the registered builder of `type` for one output kind with `definition` as CurrentReport (its time
// frame resolved first, as a run does) and gives the stream's bytes. CurrentReport is left as the
// builder leaves it.
std::string BuildToStream(int type, OutputKind kind, const ReportOptions& definition);
// The same into a stream of the caller's.
void BuildToStream(int type, OutputKind kind, const ReportOptions& definition, std::ostream& out);

// The same, then the text formatter (kinds 0, 3 and 4) or the CSV formatter.
std::string BuildToText(int type, const ReportOptions& definition, OutputKind kind = OutputKind::PlainText);
std::string BuildToCsv(int type, const ReportOptions& definition);

} // namespace quil::test
