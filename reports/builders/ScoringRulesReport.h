// SPDX-License-Identifier: MIT
#pragma once

#include "reports/ReportKinds.h"

namespace quil {

class ReportStreamWriter;

// Report type 10: the league's scoring rules in words, position by position.
void BuildScoringRulesReport(ReportStreamWriter& writer, OutputKind kind);

// One position's block: its name, then each of its categories with its rule.
void WritePositionRules(ReportStreamWriter& writer, int position);

} // namespace quil
