// SPDX-License-Identifier: MIT
#pragma once

#include "core/Bytes.h"

#include <string>
#include <utility>
#include <vector>

namespace quil::test {

// Report streams written by the stream writer: newspaper columns, every alignment, rules, spans, nested
// sections and texts long enough to continue. The seeds of the report stream fuzz target.
std::vector<std::pair<std::string, Bytes>> reportStreamSeeds();

} // namespace quil::test
