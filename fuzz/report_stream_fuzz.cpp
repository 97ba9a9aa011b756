// SPDX-License-Identifier: MIT
// The report stream reader over any bytes, under both formatters.
#include "core/Error.h"
#include "reports/ReportFormatters.h"
#include "reports/ReportOptions.h"
#include "reports/ReportStream.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    quil::ReportOptions options;
    options.TrimSpaces = size % 2 == 1;
    for (int formatter = 0; formatter < 2; ++formatter) {
        std::istringstream in(bytes);
        quil::ReportStreamReader reader(in, "TEMPxREP.$$$");
        std::ostringstream out;
        try {
            if (formatter == 0) {
                quil::FormatReportText(reader, options, out);
            } else {
                quil::FormatReportCSV(reader, out);
            }
        } catch (const quil::QuilError&) {
            // A malformed stream is a clean error.
        }
    }
    return 0;
}
