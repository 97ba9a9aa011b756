// SPDX-License-Identifier: MIT
#pragma once

#include "reports/ReportKinds.h"

namespace quil {

class ReportStreamWriter;

// Report type 4: the best players of the current week per position.
void BuildAllStarsReport(ReportStreamWriter& writer, OutputKind kind);

} // namespace quil
