// SPDX-License-Identifier: MIT
#pragma once

#include "reports/ReportKinds.h"
#include "reports/ReportStream.h"

namespace quil {

// Opens a section, runs `body` and closes the section on every path. When the body throws, or the
// closing record itself cannot be written, the closing is tried (once more) and a failure of it is
// dropped, so the first error goes on and a stream interrupted anywhere still has every begin matched.
template <typename Body>
void WithSection(ReportStreamWriter& writer, int columns, int columnSpace, int reportType, OutputKind kind, Body&& body)
{
    writer.BeginReportSection(columns, columnSpace, reportType);
    const int depth = writer.SectionDepth;
    try {
        body();
        writer.EndReportSection(kind);
    } catch (...) {
        if (writer.SectionDepth == depth) {
            try {
                writer.EndReportSection(kind);
            } catch (...) {
                // The first error is the one to report.
            }
        }
        throw;
    }
}

} // namespace quil
