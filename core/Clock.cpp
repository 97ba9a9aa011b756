// SPDX-License-Identifier: MIT
#include "core/Clock.h"

#include <ctime>
#include <optional>

namespace quil {
namespace {

constexpr int kMinutesPerDay = 24 * 60;

DayNumber g_fixedToday = kNoDate;
std::optional<std::int64_t> g_fixedNow;
std::optional<int> g_fixedMinutes;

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

std::int64_t Clock::nowUtc()
{
    if (g_fixedNow) {
        return *g_fixedNow;
    }
    return static_cast<std::int64_t>(std::time(nullptr));
}

void Clock::setFixedNowUtc(std::int64_t seconds)
{
    g_fixedNow = seconds;
}

int Clock::minutesOfDay()
{
    if (g_fixedMinutes) {
        return *g_fixedMinutes;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_hour * 60 + local.tm_min;
}

void Clock::setFixedMinutesOfDay(int minutes)
{
    g_fixedMinutes = ((minutes % kMinutesPerDay) + kMinutesPerDay) % kMinutesPerDay;
}

void Clock::useSystemTime()
{
    g_fixedToday = kNoDate;
    g_fixedNow.reset();
    g_fixedMinutes.reset();
}

} // namespace quil
