// SPDX-License-Identifier: MIT
// NFLSCHED.Z99's reader and the week matchups built from what it read.
#include "core/Error.h"
#include "league/Calendar.h"
#include "league/ProSchedule.h"
#include "league/WeekMatchups.h"

#include <cstddef>
#include <cstdint>
#include <utility>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quil;
    static const bool calendarBuilt = [] {
        BuildCalendar();
        return true;
    }();
    (void)calendarBuilt;
    const ByteView bytes(reinterpret_cast<const std::byte*>(data), size);
    int count = 0;
    proSchedule().gameCount = 0;
    decodeProSchedule(bytes, proSchedule().ProSchedule, count);
    // Each build scans all 4000 slots: a few weeks are enough (the bounds are unit-tested).
    for (auto [season, week] : {std::pair{1999, 1}, {1999, 9}, {1993, 22}, {1987, 3}}) {
        try {
            BuildWeekMatchups(season, week);
        } catch (const RangeError&) {
            // a game naming a team outside 1..31: the command stops, nothing is written outside
        }
    }
    return 0;
}
