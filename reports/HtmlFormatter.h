// SPDX-License-Identifier: MIT
#pragma once

#include "reports/ReportKinds.h"

#include <iosfwd>

namespace quil {

class ReportStreamReader;
struct ReportOptions;

// The HTML output from the definition's template. False while the template engine is not built: the
// run then says the command is not available yet and skips the output.
bool FormatReportHTML(ReportStreamReader& reader, const ReportOptions& options, RunMode mode, std::ostream& out);

} // namespace quil
