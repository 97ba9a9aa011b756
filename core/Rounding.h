// SPDX-License-Identifier: MIT
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace quil {

// A whole double as a 64-bit integer, clamped to the integer's range; not a number gives 0. Values come
// from league files, so the result must not depend on how a platform converts an out-of-range double.
inline std::int64_t clampedWhole(double whole)
{
    constexpr double kLimit = 9223372036854775808.0; // 2^63
    if (std::isnan(whole)) {
        return 0;
    }
    if (whole >= kLimit) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (whole < -kLimit) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(whole);
}

// Nearest whole number, halves to the even neighbour (banker's rounding).
inline std::int64_t roundHalfEven(double value)
{
    return clampedWhole(std::nearbyint(value));
}

// Toward zero.
inline std::int64_t truncToward0(double value)
{
    return clampedWhole(std::trunc(value));
}

} // namespace quil
