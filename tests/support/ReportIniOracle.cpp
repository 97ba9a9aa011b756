// SPDX-License-Identifier: MIT
#include "tests/support/ReportIniOracle.h"

#include "core/IniDocument.h"
#include "reports/ReportCatalog.h"
#include "reports/ReportFields.h"
#include "reports/ReportIni.h"
#include "reports/ReportState.h"

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace quil::test {
namespace {

// Reads a report definition from INI text by asking an IniDocument for each expected key, over the
// defaults of the report's type. The id and type are settled first, because they choose those
// defaults; then the layout rows are walked, with readIds and readPositions expanding the rows
// that stand for a family of keys. A value that is missing, or that these helpers cannot read,
// leaves the default in place. readStored treats range the same way: 300 for an 8-bit field gives
// nothing, where a plain cast would store 44.
template <typename T> std::optional<T> readStored(std::string_view text)
{
    const auto value = readIniInteger(text);
    if (!value || *value < std::numeric_limits<T>::min() || *value > std::numeric_limits<T>::max()) {
        return std::nullopt;
    }
    return static_cast<T>(*value);
}

// "Cat2-0A": the position in decimal, the place as two upper-case hexadecimal digits.
std::string placeKey(std::string_view prefix, int position, int place)
{
    // Place 10 gives 0A and place 20 gives 14. Two digits reach as far as place 255; a larger one
    // would index past the end of kHex.
    constexpr char kHex[] = "0123456789ABCDEF";
    return std::string(prefix) + std::to_string(position) + "-" + kHex[place / 16] + kHex[place % 16];
}

// A count that is missing, unreadable or outside 0..N leaves count and ids at their defaults, and
// the place keys are not looked at. A valid count rebuilds the list: with NumCat2=3 and only
// Cat2-01=7 present, the result is 7, the second and third default ids, then zeros.
template <std::size_t N>
void readIds(const IniDocument& doc, std::string_view countPrefix, std::string_view placePrefix, int position,
             std::uint8_t& count, std::array<std::uint8_t, N>& ids)
{
    const auto stored = doc.value("STATS", std::string(countPrefix) + std::to_string(position));
    const auto value = stored ? readIniInteger(*stored) : std::nullopt;
    if (!value || *value < 0 || *value > static_cast<std::int64_t>(N)) {
        return;
    }
    // Copied before the fill below wipes ids, since a place without a usable key falls back to the
    // default id of that same place.
    const std::array<std::uint8_t, N> defaults = ids;
    count = static_cast<std::uint8_t>(*value);
    ids.fill(0);
    for (int j = 1; j <= count; ++j) {
        std::uint8_t& id = ids[static_cast<std::size_t>(j - 1)];
        id = defaults[static_cast<std::size_t>(j - 1)];
        if (const auto text = doc.value("STATS", placeKey(placePrefix, position, j))) {
            const auto read = readIniInteger(*text);
            if (read && *read >= 1 && *read <= kLastStatCategory) {
                id = static_cast<std::uint8_t>(*read);
            }
        }
    }
}

void readPositions(const IniDocument& doc, ReportOptions& entry)
{
    for (int p = 0; p < kPositionOptionCount; ++p) {
        ReportPositionOption& o = entry.PositionOptions[static_cast<std::size_t>(p)];
        const std::string n = std::to_string(p);
        if (const auto text = doc.value("POSITIONS", "Use" + n)) {
            o.Use = readIniBoolean(*text).value_or(o.Use);
        }
        if (const auto text = doc.value("POSITIONS", "TeamPos" + n)) {
            o.TeamPos = readIniBoolean(*text).value_or(o.TeamPos);
        }
        if (const auto text = doc.value("POSITIONS", "Combine" + n)) {
            o.Combine = readStored<std::uint8_t>(*text).value_or(o.Combine);
        }
        if (const auto text = doc.value("POSITIONS", "Quantity" + n)) {
            o.Quantity = readStored<std::uint16_t>(*text).value_or(o.Quantity);
        }
    }
}

} // namespace

void readReportDefinitionByLookups(std::string_view utf8Text, ReportOptions& entry)
{
    const IniDocument document(utf8Text);
    std::uint16_t id = entry.ReportID;
    if (const auto text = document.value("REPORT", "ReportID")) {
        id = readStored<std::uint16_t>(*text).value_or(id);
    }
    // Kept in 64 bits until the range check: narrowed to int first, 4294967297 would turn into 1
    // and pass as a valid type.
    std::int64_t type = entry.Type;
    if (const auto text = document.value("REPORT", "Type")) {
        type = readIniInteger(*text).value_or(type);
    }
    // An unusable id or type yields a blank entry, not the caller's old values. The caller's id
    // and type count only where the text gives no readable one.
    if (id == 0 || type < 1 || type > kReportTypeCount) {
        entry = ReportOptions{};
        return;
    }
    entry = DefaultReportOptions(static_cast<int>(type), id);

    for (const ReportIniRow& row : ReportIniLayout()) {
        const ReportField& field = *findReportField(row.field);
        if (!reportIniSectionWritten(row.section, entry.Type) || field.source == ReportDefaultSource::Kept ||
            row.key == "TemplateFile") {
            continue;
        }
        if (field.kind == ReportFieldKind::StatColumns) {
            for (int p = 0; p < kPositionOptionCount; ++p) {
                ReportStatColumns& s = entry.StatColumns[static_cast<std::size_t>(p)];
                readIds(document, "NumCat", "Cat", p, s.Count, s.Columns);
                readIds(document, "NumSortCat", "SortCat", p, s.SortCount, s.SortKeys);
            }
            continue;
        }
        if (field.kind == ReportFieldKind::Positions) {
            readPositions(document, entry);
            continue;
        }
        std::optional<std::string_view> text = document.value(row.section, row.key);
        // TemplateFile is skipped as a row of its own because it is read here, where it wins over
        // the row's key whenever it is present, even with an empty value.
        if (field.name == "Template") {
            if (const auto file = document.value(row.section, "TemplateFile")) {
                text = file;
            }
        }
        if (text) {
            readReportIniValue(*text, entry, field);
        }
    }
    // An empty Description in the text replaces the default, so the type's display name is put
    // back. Validation comes last and sees the finished entry.
    if (entry.Description.empty()) {
        entry.Description = std::string(reportTypeInfo(entry.Type)->DisplayName);
    }
    ValidateReportEntry(entry);
}

} // namespace quil::test
