// SPDX-License-Identifier: MIT
#pragma once

#include "core/Bytes.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quil::test {

// Text a hostile league may carry in any name: markup, separators, quotes, commas, line breaks, formula
// starts, C0 and C1 controls, folders, and a name at its field's full length.
std::vector<std::string> hostileLeagueTexts();

// Report streams written by the stream writer: newspaper columns, every alignment, rules, spans, nested
// sections and texts long enough to continue. The seeds of the report stream fuzz target.
std::vector<std::pair<std::string, Bytes>> reportStreamSeeds();

// The HTML template fuzz target's input: the template's length (2 bytes, little-endian), the template,
// then the report stream.
Bytes htmlTemplateInput(std::string_view templateBytes, ByteView stream);
// Its seeds: each shipped template over each report stream seed.
std::vector<std::pair<std::string, Bytes>> htmlTemplateSeeds();
// Seeds of report_file_fuzz: a selector byte (0 ".rtf", 1 ".htm", 2 ".txt") then a saved report file as the
// viewer's writers make it, and a Windows-1252 text.
std::vector<std::pair<std::string, Bytes>> reportFileSeeds();

} // namespace quil::test
