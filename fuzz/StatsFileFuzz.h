// SPDX-License-Identifier: MIT
#pragma once

// Loads the 1999 season with one of its statistics files holding the fuzzer's bytes.

#include "core/UiPort.h"
#include "league/Calendar.h"
#include "league/ProgramState.h"
#include "scoring/StatsStore.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace quil::fuzz {

inline void loadSeasonWithStatsFile(const std::string& fileName, const std::uint8_t* data, std::size_t size)
{
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("quil_stats_fuzz_" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        program().ProgramDir = d.string() + "/";
        BuildCalendar();
        return d;
    }();
    RecordingUi ui;
    const ScopedPort<UiPort> installedUi(ui);
    std::ofstream(dir / fileName, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    ReloadSeasonStats(1999);
}

} // namespace quil::fuzz
