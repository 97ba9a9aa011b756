// SPDX-License-Identifier: MIT
#pragma once

#include "reports/ReportOptions.h"

#include <string_view>

namespace quil::test {

// The definition reader by lookups: every key a definition can hold looked up by name in an IniDocument, in
// layout order, each stat column's key spelled out place by place. The product reader walks the keys present
// instead and hands each to its field; the two must agree field for field.
void readReportDefinitionByLookups(std::string_view utf8Text, ReportOptions& entry);

} // namespace quil::test
