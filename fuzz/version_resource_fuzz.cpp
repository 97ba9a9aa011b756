// SPDX-License-Identifier: MIT
// Any file may be asked for its version resource: the reader answers none or a consistent resource.
#include "fuzz/ScratchFolder.h"
#include "platform/VersionResource.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

// Writes the input over one scratch file, lets the version reader parse it, and aborts when a
// resource comes back without the fixed-info signature. Each string of each table is then looked
// up through its full path.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const quil::fuzz::ScratchFolder scratch("quil-fuzz-pe");
    const fs::path file = scratch.root / "input.exe";
    {
        // The inner block closes the stream, so the bytes are on disk before the reader opens the
        // file.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const std::optional<quil::VersionResourceData> v = quil::readVersionResource(file);
    if (v && v->fixed.signature != quil::FixedFileInfo::kSignature) {
        std::abort();
    }
    if (v) {
        for (const auto& table : v->stringTables) {
            for (const auto& [key, value] : table.strings) {
                (void)v->lookup("\\StringFileInfo\\" + table.key + "\\" + key);
            }
        }
    }
    return 0;
}
