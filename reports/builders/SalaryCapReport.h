// SPDX-License-Identifier: MIT
#pragma once

#include "reports/ReportKinds.h"

namespace quil {

class ReportStreamWriter;

// Report type 20: each team's initial salary, salary entries of the season and total. `position` as for
// the Kitty Summary.
void BuildSalaryCapReport(ReportStreamWriter& writer, OutputKind kind, int position);

} // namespace quil
