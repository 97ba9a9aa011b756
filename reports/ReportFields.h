// SPDX-License-Identifier: MIT
#pragma once

#include "reports/ReportOptions.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace quil {

enum class ReportFieldKind { Bool, Byte, Word, Int, Double, Colour, Text, Positions, StatColumns };

// Where a field's default comes from (SetReportDefaults).
enum class ReportDefaultSource {
    Kept,      // ReportID and Type survive a reset
    Common,    // the common defaults (zero where none is named)
    Catalog,   // Description and HotKeyIndex from the catalog entry of the type
    FileName,  // the catalog key + the output's extension
    Settings,  // the template folder of the settings + "template.htm"
    FanSeason, // positions 1..22 from the current fantasy season
    StatTable, // the stat-column table
};

using ReportFieldRef =
    std::variant<std::monostate, bool ReportOptions::*, std::uint8_t ReportOptions::*, std::uint16_t ReportOptions::*,
                 std::int32_t ReportOptions::*, std::uint32_t ReportOptions::*, double ReportOptions::*,
                 std::string ReportOptions::*>;

// One field of ReportOptions: its name, where the definition files keep it ("-" when they do not),
// its kind, its bounds and where its default comes from. Text bounds count characters (0: unbounded).
struct ReportField
{
    std::string_view name;
    std::string_view section;
    std::string_view key;
    ReportFieldKind kind;
    ReportFieldRef ref;
    std::int64_t low;
    std::int64_t high;
    ReportDefaultSource source;
};

// Every field in declared order.
std::span<const ReportField> reportFields();
// Null when no field has that name.
const ReportField* findReportField(std::string_view name);

// The field's value as text (booleans "true"/"false", numbers in decimal, colours in hex); the position
// options and stat columns as a compact list. For dumps and tests.
std::string reportFieldText(const ReportOptions& options, const ReportField& field);
// True when the field's value lies within its bounds.
bool reportFieldInRange(const ReportOptions& options, const ReportField& field);
// Copies one field's value.
void copyReportField(ReportOptions& to, const ReportOptions& from, const ReportField& field);

} // namespace quil
