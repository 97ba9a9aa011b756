// SPDX-License-Identifier: MIT
#include "core/Clock.h"

#include <ctime>

namespace quil {
namespace {

DayNumber g_fixedToday = kNoDate;

} // namespace

DayNumber Clock::today()
{
    if (g_fixedToday != kNoDate) {
        return g_fixedToday;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return dayNumber(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

void Clock::setFixedToday(DayNumber day)
{
    g_fixedToday = day;
}

void Clock::useSystemTime()
{
    g_fixedToday = kNoDate;
}

} // namespace quil
