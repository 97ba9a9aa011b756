// SPDX-License-Identifier: MIT
// Loading a season whose individual statistics file holds any bytes.
#include "core/ProgramState.h"
#include "core/UiPort.h"
#include "scoring/StatsFiles.h"
#include "scoring/StatsStore.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace {

const std::filesystem::path& folder()
{
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("quil_statsind_fuzz_" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        quil::program().ProgramDir = d.string() + "/";
        return d;
    }();
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    quil::RecordingUi ui;
    quil::setUi(&ui);
    const std::filesystem::path file = folder() / quil::IndStatsFileName(1999);
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    quil::ReloadSeasonStats(1999);
    quil::setUi(nullptr);
    return 0;
}
