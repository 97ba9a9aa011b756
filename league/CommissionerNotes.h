// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quil {

class ZipReader;

void ClearCommissionerNotes();
// ZELKDATA.CNT.
void LoadCommissionerNotes(const ZipReader& zip, std::string_view member);
// Windows-1252 text split into UTF-8 lines at CR LF, a lone CR or a lone LF; a final break adds no line.
std::vector<std::string> splitNoteLines(std::string_view cp1252);

} // namespace quil
