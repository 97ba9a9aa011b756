// SPDX-License-Identifier: MIT
// A self-extracting setup from anywhere: its trailer is read and checked, and the archive's headers are
// read at the offset it gives; both end in a message or a sound result, never a crash or a read outside
// the file.
#include "installer/DizaCompress.h"
#include "installer/Exceptions.h"
#include "installer/InstallerState.h"
#include "installer/SelfExtractTrailer.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const struct Scratch
    {
        fs::path dir = fs::temp_directory_path() / ("quil-fuzz-setup-" + std::to_string(::getpid()));
        Scratch()
        {
            fs::create_directories(dir);
            quil::installer().drives.mount('C', dir);
        }
        ~Scratch()
        {
            std::error_code ec;
            fs::remove_all(dir, ec);
        }
    } scratch;
    {
        std::ofstream out(scratch.dir / "Setup.exe", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    quil::SelfExtractInfo info;
    try {
        info = quil::ReadSelfExtractInfo("C:\\Setup.exe");
    } catch (const quil::IEInstall&) {
        return 0;
    }
    // A sound trailer lies inside the file, files.1 after setup.1.
    if (info.filesStart <= info.setupEnd || static_cast<std::size_t>(info.filesEnd) >= size) {
        std::abort();
    }
    quil::TDizaCompress archive;
    archive.setCompressedFile("C:\\Setup.exe");
    archive.Offset = info.filesStart;
    try {
        archive.ReadHeaders();
    } catch (const quil::EDizaCompress&) {
    }
    return 0;
}
