// SPDX-License-Identifier: MIT
#pragma once

#include "core/DayNumber.h"
#include "core/ScopedPort.h"

#include <cstdint>
#include <optional>

namespace quil {

// "Today", now and the time of day as the program sees them: a port (port<Clock>()) whose default follows
// the system clock.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual DayNumber today() const;
    // Now in UTC, in seconds since 1 January 1970 (the e-mail's Date header).
    virtual std::int64_t nowUtc() const;
    // The local time of day in minutes since midnight, 0..1439 (the report pages' time).
    virtual int minutesOfDay() const;
};

template <> Clock& defaultPort<Clock>();

// A clock that stands still where it is set: each value set is given as it is, each one left unset follows
// the system clock. Installed with ScopedPort<Clock> by the tests and by leaguedump's --clock.
class FixedClock : public Clock
{
public:
    FixedClock& setToday(DayNumber day);
    FixedClock& setNowUtc(std::int64_t seconds);
    // Taken modulo a day.
    FixedClock& setMinutesOfDay(int minutes);

    DayNumber today() const override;
    std::int64_t nowUtc() const override;
    int minutesOfDay() const override;

private:
    std::optional<DayNumber> m_today;
    std::optional<std::int64_t> m_now;
    std::optional<int> m_minutes;
};

} // namespace quil
