// SPDX-License-Identifier: MIT
// An install archive from anywhere: reading its headers and inflating every member (into memory) must
// end in a message or in the member's bytes, never a crash, a hang or memory beyond the fixed buffers.
#include "core/UiPort.h"
#include "fuzz/ScratchFolder.h"
#include "installer/DizaCompress.h"
#include "installer/Exceptions.h"
#include "installer/InstallerState.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const quil::fuzz::ScratchFolder scratch("quil-fuzz-archive");
    static const bool mounted = (quil::installer().drives.mount('C', scratch.root), true);
    (void)mounted;
    {
        std::ofstream out(scratch.root / "files.1", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    quil::TDizaCompress archive;
    archive.setCompressedFile("C:\\files.1");
    try {
        archive.ReadHeaders();
    } catch (const quil::EDizaCompress&) {
        return 0;
    }
    for (int i = 0; i < archive.FileCount(); ++i) {
        const std::int64_t declared = archive.headers().GetFileHeaders(i).UncompressedSize();
        std::int64_t produced = 0;
        try {
            archive.extractMember(i, [&](quil::ByteView bytes) {
                produced += static_cast<std::int64_t>(bytes.size());
                if (produced > declared) {
                    std::abort(); // more than the header allows reached the sink
                }
                return bytes.size();
            });
        } catch (const quil::EDizaCompress&) {
        }
    }
    return 0;
}
