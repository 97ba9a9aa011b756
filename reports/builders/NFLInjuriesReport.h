// SPDX-License-Identifier: MIT
#pragma once

#include "reports/ReportKinds.h"

namespace quil {

class ReportStreamWriter;

// Report type 19: the injured players of each pro team by position, as of the league date.
void BuildNFLInjuriesReport(ReportStreamWriter& writer, OutputKind kind);

} // namespace quil
