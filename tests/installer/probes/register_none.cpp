// SPDX-License-Identifier: MIT
// A library without a registration entry.
#include <cstdint>

extern "C" std::int32_t SomethingElse()
{
    return 0;
}
