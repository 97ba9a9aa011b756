// SPDX-License-Identifier: MIT
#pragma once

#include <iosfwd>

namespace quil::tools {

class JsonWriter;

// Writes the report lists as keys of the open JSON object: ReportCount, ReportList, PersonalReportCount,
// PersonalReports, CommishReportCount, CommishReports, UseCommishReports; each definition with every
// field under its name. Then PersonalArchive (the owner report archive's path and whether it was read,
// absent or unreadable) and BatchReports (the head and the 50 entries by field).
void dumpReportTables(JsonWriter& json);

// The records of a report stream as a JSON array, continuations joined.
void dumpReportStream(JsonWriter& json, std::istream& stream);

} // namespace quil::tools
