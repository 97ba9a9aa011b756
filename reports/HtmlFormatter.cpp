// SPDX-License-Identifier: MIT
#include "reports/HtmlFormatter.h"

namespace quil {

bool FormatReportHTML(ReportStreamReader&, const ReportOptions&, RunMode, std::ostream&)
{
    return false;
}

} // namespace quil
