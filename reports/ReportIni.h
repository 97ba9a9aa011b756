// SPDX-License-Identifier: MIT
#pragma once

#include "reports/ReportOptions.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quil {

class ReportDefaultsByType;
struct ReportField;

// One key of a definition file: where it is written and which field of ReportOptions it holds. The rows
// are in the order in which a definition file is written. The [STATS] and [POSITIONS] rows stand for
// their per-position keys ("NumCat"p, "Cat"p"-"hh, ...; "Use"p, "TeamPos"p, "Combine"p, "Quantity"p).
struct ReportIniRow
{
    std::string_view section;
    std::string_view key;
    std::string_view field; // the field's name in the descriptor table
};

std::span<const ReportIniRow> ReportIniLayout();

// Whether a definition of the type has the section: [STANDINGS] for types 1, 3 and 6, [STATS] for 14,
// [POSITIONS] for 4, 10, 12, 14 and 16, every other section for every type.
bool reportIniSectionWritten(std::string_view section, int type);

// The value forms of the definition files.
std::optional<std::int64_t> readIniInteger(std::string_view text);
std::optional<bool> readIniBoolean(std::string_view text);
std::optional<double> readIniMeasure(std::string_view text);
std::optional<std::uint32_t> readIniColour(std::string_view text);
std::string iniColourText(std::uint32_t colour);

// The definition file of an entry (UTF-8, CR LF lines). Throws RangeError when a stat column count lies
// outside its table.
std::string WriteReportDefinition(const ReportOptions& entry);

// Reads one definition file (UTF-8, as decodeIniBytes gives it) into the entry by the rules of profile
// files (through IniDocument): the type's defaults, then every key the file holds for that type; a file
// without a usable id or type empties the entry. Every field of the result lies within its bounds, as
// validation leaves it.
void ReadReportDefinition(std::string_view utf8Text, ReportOptions& entry);
// The same for one of many definitions read at once, their types' defaults made once.
void ReadReportDefinition(std::string_view utf8Text, ReportOptions& entry, ReportDefaultsByType& defaults);

// One value of the field's form into the entry; a value that does not read keeps the field as it is.
void readReportIniValue(std::string_view text, ReportOptions& entry, const ReportField& field);

} // namespace quil
