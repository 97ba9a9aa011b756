// SPDX-License-Identifier: MIT
#pragma once

#include "core/DayNumber.h"

namespace quil {

// "Today" for the program; tests and the sample league set a fixed day.
class Clock
{
public:
    static DayNumber today();
    static void setFixedToday(DayNumber day);
    static void useSystemTime();
};

} // namespace quil
