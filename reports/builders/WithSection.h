// SPDX-License-Identifier: MIT
#pragma once

#include "reports/ReportKinds.h"
#include "reports/ReportStream.h"

namespace quil {

// Opens a section, runs `body` and closes the section on every path. When the body throws, the section
// is still closed (a failure of that closing is dropped) and the body's error goes on; so a stream
// interrupted anywhere still has every begin matched.
template <typename Body>
void WithSection(ReportStreamWriter& writer, int columns, int columnSpace, int reportType, OutputKind kind,
                 Body&& body)
{
    writer.BeginReportSection(columns, columnSpace, reportType);
    try {
        body();
    } catch (...) {
        try {
            writer.EndReportSection(kind);
        } catch (...) {
            // The body's error is the one to report.
        }
        throw;
    }
    writer.EndReportSection(kind);
}

} // namespace quil
