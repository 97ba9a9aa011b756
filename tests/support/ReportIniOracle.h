// SPDX-License-Identifier: MIT
#pragma once

#include "reports/ReportOptions.h"

#include <string_view>

namespace quil::test {

// The definition reader as it was before it read in one pass: every key looked up in an IniDocument, in
// layout order. Kept as the oracle that the product reader must agree with, field for field.
void readReportDefinitionByLookups(std::string_view utf8Text, ReportOptions& entry);

} // namespace quil::test
