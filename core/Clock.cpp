// SPDX-License-Identifier: MIT
#include "core/Clock.h"

#include <ctime>

namespace quil {
namespace {

// Reads the system clock for the date, the UTC seconds and the minute of the day, and lets a fixed
// clock override each of the three separately. An unset optional falls back to the base class's
// reading.
constexpr int kMinutesPerDay = 24 * 60;

std::tm localNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's struct, so threads do not share the static one of localtime.
    localtime_r(&now, &local);
    return local;
}

} // namespace

DayNumber Clock::today() const
{
    const std::tm local = localNow();
    // tm counts years from 1900 and months from 0.
    return dayNumber(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

std::int64_t Clock::nowUtc() const
{
    return static_cast<std::int64_t>(std::time(nullptr));
}

int Clock::minutesOfDay() const
{
    const std::tm local = localNow();
    return local.tm_hour * 60 + local.tm_min;
}

template <> Clock& defaultPort<Clock>()
{
    static Clock system;
    return system;
}

FixedClock& FixedClock::setToday(DayNumber day)
{
    m_today = day;
    return *this;
}

FixedClock& FixedClock::setNowUtc(std::int64_t seconds)
{
    m_now = seconds;
    return *this;
}

FixedClock& FixedClock::setMinutesOfDay(int minutes)
{
    // The added day lifts negative remainders into range: -5 gives 1435, 1500 gives 60.
    m_minutes = ((minutes % kMinutesPerDay) + kMinutesPerDay) % kMinutesPerDay;
    return *this;
}

DayNumber FixedClock::today() const
{
    return m_today ? *m_today : Clock::today();
}

std::int64_t FixedClock::nowUtc() const
{
    return m_now ? *m_now : Clock::nowUtc();
}

int FixedClock::minutesOfDay() const
{
    return m_minutes ? *m_minutes : Clock::minutesOfDay();
}

} // namespace quil
