// SPDX-License-Identifier: MIT
#pragma once

// What the history member fuzz targets share: input is one selector byte (which member), then the
// member's bytes, read into a freshly reset league of 12 teams in the 1999 season.

#include "core/Bytes.h"
#include "core/DayNumber.h"
#include "league/Calendar.h"
#include "league/LeagueData.h"
#include "league/LeagueHeader.h"
#include "league/Positions.h"
#include "league/ProgramState.h"
#include "owner/LeagueOpen.h"
#include "owner/LoadOrder.h"
#include "platform/ZipArchive.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace quil::fuzz {

struct MemberReader
{
    const char* member;   // the name in the archive
    const char* readWith; // the name the reader is called with (TRD and STA are read with TRA)
    ReadFn read;
};

// Resets every league table for a new input; the reference tables are built once.
inline void resetFuzzLeague()
{
    static const bool built = [] {
        BuildCalendar();
        BuildPositions();
        return true;
    }();
    (void)built;
    program() = ProgramState{};
    program().CurrentSeason = 1999;
    program().LeagueDate = dayNumber(1999, 10, 6);
    InitializeLeagueUnit();
    NewLeague();
    league().CurrentFanSeason.setI32(TFanSeason::kTeamCount, 12);
}

// Picks the reader by the first byte and reads the rest as its member; the caller catches RangeError.
inline void readFuzzMember(std::span<const MemberReader> readers, const std::uint8_t* data, std::size_t size)
{
    const MemberReader& reader = readers[data[0] % readers.size()];
    Bytes member(size - 1);
    for (std::size_t i = 1; i < size; ++i) {
        member[i - 1] = std::byte{data[i]};
    }
    ZipWriter writer;
    writer.add(reader.member, member, false);
    ZipReader zip;
    zip.open(writer.finish());
    reader.read(zip, reader.readWith);
}

} // namespace quil::fuzz
