// SPDX-License-Identifier: MIT
#include "tests/support/ReportBuildSupport.h"

#include "core/Error.h"
#include "reports/ReportFormatters.h"
#include "reports/ReportRun.h"
#include "reports/ReportState.h"

#include <sstream>

namespace quil::test {

// Runs report builders in memory and hands back their stream as decoded records, raw bytes, text
// or CSV. Both formatted paths first build the complete stream into a string, then read it back
// through ReportStreamReader. The builds share the global CurrentReport, which each one
// overwrites.
std::vector<ReportStreamRecord> DecodeReportStream(std::string_view bytes)
{
    std::istringstream in{std::string(bytes)};
    ReportStreamReader reader(in, "stream");
    std::vector<ReportStreamRecord> records;
    ReportStreamRecord record;
    while (reader.next(record)) {
        records.push_back(record);
    }
    return records;
}

bool SectionsBalanced(const std::vector<ReportStreamRecord>& records)
{
    int depth = 0;
    for (const ReportStreamRecord& r : records) {
        if (r.kind != StreamRecordKind::Section) {
            continue;
        }
        // A section record with no columns is an end, any other is a begin. Testing the depth at
        // every step also rejects an end followed by a begin, which would sum to zero.
        depth += r.columns == 0 ? -1 : 1;
        if (depth < 0) {
            return false;
        }
    }
    return depth == 0;
}

void BuildToStream(int type, OutputKind kind, const ReportOptions& definition, std::ostream& out)
{
    const ReportBuilder builder = reportBuilder(type);
    if (builder == nullptr) {
        throw RangeError("report type " + std::to_string(type) + " has no builder");
    }
    // The definition must be in place before its time frame is resolved, and both before the
    // builder runs.
    reportState().CurrentReport = definition;
    ResolveReportTimeFrame();
    ReportStreamWriter writer(out, "stream");
    builder(writer, kind);
}

std::string BuildToStream(int type, OutputKind kind, const ReportOptions& definition)
{
    std::ostringstream out;
    BuildToStream(type, kind, definition, out);
    return out.str();
}

std::string BuildToText(int type, const ReportOptions& definition, OutputKind kind)
{
    std::istringstream in(BuildToStream(type, kind, definition));
    ReportStreamReader reader(in, "stream");
    std::ostringstream text;
    // Formats with CurrentReport, not `definition`, so the formatter sees the time frame resolved
    // during the build.
    FormatReportText(reader, reportState().CurrentReport, text);
    return text.str();
}

std::string BuildToCsv(int type, const ReportOptions& definition)
{
    std::istringstream in(BuildToStream(type, OutputKind::Csv, definition));
    ReportStreamReader reader(in, "stream");
    std::ostringstream text;
    FormatReportCSV(reader, text);
    return text.str();
}

} // namespace quil::test
