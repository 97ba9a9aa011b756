// SPDX-License-Identifier: MIT
#pragma once

#include <cmath>
#include <cstdint>

namespace quil {

// Nearest whole number, halves to the even neighbour (banker's rounding).
inline std::int64_t roundHalfEven(double value)
{
    return static_cast<std::int64_t>(std::nearbyint(value));
}

// Toward zero.
inline std::int64_t truncToward0(double value)
{
    return static_cast<std::int64_t>(std::trunc(value));
}

} // namespace quil
