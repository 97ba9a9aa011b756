// SPDX-License-Identifier: MIT
#pragma once

#include "reports/ReportKinds.h"

namespace quil {

class ReportStreamWriter;

// Report type 9: every team's owners with their addresses, phones and e-mail, in team order.
void BuildTeamInfoReport(ReportStreamWriter& writer, OutputKind kind);

} // namespace quil
