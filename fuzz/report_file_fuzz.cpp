// SPDX-License-Identifier: MIT
// The report viewer's loading of a saved report (the first byte picks ".rtf", ".htm" or ".txt"), and the
// same bytes as text through the RTF writer and back through the reader.
#include "core/Error.h"
#include "core/Utf8Text.h"
#include "reports/ReportDocuments.h"
#include "reports/RtfWriter.h"

#include "fuzz/ScratchFolder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    static constexpr std::string_view kNames[] = {"report.rtf", "report.htm", "report.txt"};
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    static quil::fuzz::ScratchFolder scratch("report-file");
    const std::filesystem::path file = scratch.root / kNames[data[0] % 3];
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    try {
        (void)quil::LoadReportFile(file).plainText();
    } catch (const quil::QuilError&) {
        // A file that cannot be read is refused with its message.
    }

    // Text written as RTF reads back as itself, control characters as blanks (a final "\r" of a line
    // aside, which the line reader drops).
    std::string text = quil::replaceInvalidUtf8(bytes, '?');
    std::string expected;
    for (const std::string& line : quil::reportTextLines(text)) {
        expected += line + "\n";
    }
    quil::blankControlCharacters(expected);
    std::string back =
        quil::readRtf(quil::WriteRtf(quil::rtfParagraphsOfLines(quil::reportTextLines(text)), {})).plainText();
    quil::blankControlCharacters(back);
    if (back != expected) {
        std::abort();
    }
    return 0;
}
