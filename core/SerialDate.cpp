// SPDX-License-Identifier: MIT
#include "core/SerialDate.h"

#include "core/DayNumber.h"

#include <cmath>
#include <ctime>

namespace quil {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// Day number of 30 December 1899, the serial dates' day 0.
DayNumber serialEpoch()
{
    static const DayNumber epoch = dayNumber(1899, 12, 30);
    return epoch;
}

} // namespace

double toSerialDate(std::int64_t unixSeconds)
{
    const auto t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    ::localtime_r(&t, &local);
    const DayNumber day = dayNumber(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    const std::int64_t secondOfDay = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    return static_cast<double>(day - serialEpoch()) + static_cast<double>(secondOfDay) / kSecondsPerDay;
}

std::optional<std::int64_t> fromSerialDate(double serial)
{
    if (!std::isfinite(serial)) {
        return std::nullopt;
    }
    // 1 January 1601 and 31 December 9999 as serial days.
    constexpr double kFirst = -109205.0;
    constexpr double kLast = 2958466.0;
    if (serial < kFirst || serial >= kLast) {
        return std::nullopt;
    }
    // A whole second stored as a double is a hair off; a millisecond of tolerance keeps it, and any
    // sub-second part is dropped.
    const auto total = static_cast<std::int64_t>(std::floor(serial * kSecondsPerDay + 0.001));
    const std::int64_t days = total >= 0 ? total / kSecondsPerDay : -((-total + kSecondsPerDay - 1) / kSecondsPerDay);
    const std::int64_t secondOfDay = total - days * kSecondsPerDay;
    const CivilDate date = civilDate(static_cast<DayNumber>(serialEpoch() + days));
    std::tm local{};
    local.tm_year = date.year - 1900;
    local.tm_mon = date.month - 1;
    local.tm_mday = date.day;
    local.tm_hour = static_cast<int>(secondOfDay / 3600);
    local.tm_min = static_cast<int>(secondOfDay / 60 % 60);
    local.tm_sec = static_cast<int>(secondOfDay % 60);
    local.tm_isdst = -1;
    const std::time_t t = std::mktime(&local);
    if (t == static_cast<std::time_t>(-1) && local.tm_year != 69) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(t);
}

} // namespace quil
