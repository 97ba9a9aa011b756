// SPDX-License-Identifier: MIT
#pragma once

#include "reports/ReportKinds.h"

namespace quil {

class ReportStreamWriter;

// Report type 16: the pro players as one alphabetical list, by position, or per pro team.
void BuildNFLRostersReport(ReportStreamWriter& writer, OutputKind kind);

} // namespace quil
