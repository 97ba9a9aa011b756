// SPDX-License-Identifier: MIT
#pragma once

#include "reports/ReportKinds.h"

namespace quil {

class ReportStreamWriter;

// Report type 5: each team's starters and backups of the week.
void BuildStartingLineupsReport(ReportStreamWriter& writer, OutputKind kind);

} // namespace quil
