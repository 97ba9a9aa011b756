// SPDX-License-Identifier: MIT
#pragma once

// Loads the 1999 season with one of its statistics files holding the fuzzer's bytes.

#include "core/UiPort.h"
#include "fuzz/ScratchFolder.h"
#include "league/Calendar.h"
#include "league/ProgramState.h"
#include "scoring/StatsStore.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace quil::fuzz {

inline void loadSeasonWithStatsFile(const std::string& fileName, const std::uint8_t* data, std::size_t size)
{
    static const ScratchFolder scratch("quil-stats-fuzz");
    static const bool ready = [] {
        program().ProgramDir = scratch.root.string() + "/";
        BuildCalendar();
        return true;
    }();
    (void)ready;
    const std::filesystem::path& dir = scratch.root;
    RecordingUi ui;
    const ScopedPort<UiPort> installedUi(ui);
    std::ofstream(dir / fileName, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    ReloadSeasonStats(1999);
}

} // namespace quil::fuzz
