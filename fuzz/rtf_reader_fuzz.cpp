// SPDX-License-Identifier: MIT
// The rich-text reader of the main window's information view.
#include "reports/RtfReader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const quil::RtfDocument doc = quil::readRtf(bytes);
    (void)doc.plainText();
    return 0;
}
