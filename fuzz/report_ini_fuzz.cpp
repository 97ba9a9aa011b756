// SPDX-License-Identifier: MIT
// A definition file over arbitrary bytes: decoded and read into a definition of the type the first byte
// names, by the one-pass reader and by the reader that looks every key up in an IniDocument: both give the
// same definition. What was read is written and read again. A definition survives its own file: the
// second reading equals the first (page measures to the 15 digits their form keeps), and a third equals
// the second exactly.
#include "core/IniDocument.h"
#include "core/UiPort.h"
#include "reports/ReportFields.h"
#include "reports/ReportIni.h"
#include "reports/ReportState.h"
#include "tests/support/ReportIniOracle.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

using namespace quil;

namespace {

ReportOptions readText(const std::string& text)
{
    ReportOptions entry;
    ReadReportDefinition(decodeIniBytes(encodeIniText(text)), entry);
    return entry;
}

bool closeEnough(const ReportOptions& a, const ReportOptions& b)
{
    for (const ReportField& field : reportFields()) {
        if (field.kind == ReportFieldKind::Double) {
            const double x = a.*std::get<double ReportOptions::*>(field.ref);
            const double y = b.*std::get<double ReportOptions::*>(field.ref);
            if (std::fabs(x - y) > 1e-13 * std::fmax(1.0, std::fabs(x))) {
                return false;
            }
        } else if (reportFieldText(a, field) != reportFieldText(b, field)) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) {
        return 0;
    }
    ScopedRecordingUi ui;
    const auto* first = reinterpret_cast<const std::byte*>(data + 1);
    const std::string text = decodeIniBytes(ByteView(first, size - 1));
    // The defaults of each type (0 and 21 are outside the types: an empty record), made once: the league
    // they come from does not change in this run.
    static const std::vector<ReportOptions> defaults = [] {
        std::vector<ReportOptions> made;
        for (int type = 0; type < 22; ++type) {
            made.push_back(DefaultReportOptions(type, 1));
        }
        return made;
    }();
    ReportOptions entry = defaults[data[0] % defaults.size()];
    ReportOptions byLookups = entry;
    ReadReportDefinition(text, entry);
    test::readReportDefinitionByLookups(text, byLookups);
    if (!(entry == byLookups)) {
        __builtin_trap();
    }

    const ReportOptions second = readText(WriteReportDefinition(entry));
    const ReportOptions third = readText(WriteReportDefinition(second));
    if (!closeEnough(entry, second) || !(second == third)) {
        __builtin_trap();
    }
    // The codec's own lookups agree with its listing.
    const IniDocument document(text);
    for (std::string_view section : document.sectionNames()) {
        for (std::string_view key : document.keys(section)) {
            if (!document.value(section, key)) {
                __builtin_trap();
            }
        }
    }
    return 0;
}
