// SPDX-License-Identifier: MIT
// A self-extracting setup from anywhere: its trailer is read and checked, the archive's headers are read
// at the offset it gives, and the loader's choice of setup.1 is made and that range's headers read; each
// ends in a message or a sound result, never a crash or a read outside the file.
#include "fuzz/ScratchFolder.h"
#include "installer/DizaCompress.h"
#include "installer/Exceptions.h"
#include "installer/InstallerState.h"
#include "installer/SelfExtract.h"
#include "installer/SelfExtractTrailer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

void readHeadersAt(std::int64_t offset)
{
    quil::TDizaCompress archive;
    archive.setCompressedFile("C:\\Setup.exe");
    archive.Offset = offset;
    try {
        archive.ReadHeaders();
    } catch (const quil::EDizaCompress&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const quil::fuzz::ScratchFolder scratch("quil-fuzz-setup");
    static const bool mounted = (quil::installer().drives.mount('C', scratch.root), true);
    (void)mounted;
    const std::filesystem::path setup = scratch.root / "Setup.exe";
    {
        std::ofstream out(setup, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    // The loader: its own range when the trailer is sound, else a setup.1 beside it (there is none here).
    const std::optional<quil::SetupArchive> chosen = quil::findSetupArchive(setup);
    if (chosen) {
        if (!chosen->selfExtracting || chosen->offset <= 0 || static_cast<std::size_t>(chosen->offset) >= size) {
            std::abort();
        }
        readHeadersAt(chosen->offset);
    }

    quil::SelfExtractInfo info;
    try {
        info = quil::ReadSelfExtractInfo("C:\\Setup.exe");
    } catch (const quil::IEInstall&) {
        return 0;
    }
    // A sound trailer lies inside the file, files.1 after setup.1; the loader, which also asks that both
    // ranges hold an archive, takes no other setup.1 than this one.
    if (info.filesStart <= info.setupEnd || static_cast<std::size_t>(info.filesEnd) >= size ||
        (chosen && chosen->offset != info.setupStart)) {
        std::abort();
    }
    readHeadersAt(info.filesStart);
    return 0;
}
