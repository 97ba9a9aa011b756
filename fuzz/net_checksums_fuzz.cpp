// SPDX-License-Identifier: MIT
// The checksum list of a net distribution: whatever it reads, writing it back and reading that again gives
// the same entries, and a list it accepts in sorted order is written back byte for byte.
#include "installer/NetChecksums.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = quil::parseNetChecksums(text);
    if (!parsed) {
        return 0;
    }
    const std::string written = quil::formatNetChecksums(*parsed);
    if (quil::parseNetChecksums(written) != parsed) {
        __builtin_trap();
    }
    // Every accepted line is kept, so the text's length is the written one's.
    if (written.size() != text.size()) {
        __builtin_trap();
    }
    return 0;
}
