// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>

namespace quil {

// Dates as the installer stores them: a double counting days since 30 December 1899 in local time, the
// fraction being the time of day. Conversions keep whole seconds: a date set and read back is equal.

// The serial date of a moment given in seconds since 1970-01-01 UTC (sub-seconds are not kept).
double toSerialDate(std::int64_t unixSeconds);
// The moment of a serial date, to its second; none for a value that is not finite or lies outside the
// years 1601..9999.
std::optional<std::int64_t> fromSerialDate(double serial);

} // namespace quil
