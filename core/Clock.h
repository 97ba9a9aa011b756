// SPDX-License-Identifier: MIT
#pragma once

#include "core/DayNumber.h"

#include <cstdint>

namespace quil {

// "Today" for the program; tests and the sample league set a fixed day.
class Clock
{
public:
    static DayNumber today();
    static void setFixedToday(DayNumber day);
    // Now in UTC, in seconds since 1 January 1970 (the e-mail's Date header).
    static std::int64_t nowUtc();
    static void setFixedNowUtc(std::int64_t seconds);
    // The local time of day in minutes since midnight, 0..1439 (the report pages' time).
    static int minutesOfDay();
    static void setFixedMinutesOfDay(int minutes);
    // "Today", "now" and the time of day follow the system clock again.
    static void useSystemTime();
};

} // namespace quil
