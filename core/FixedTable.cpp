// SPDX-License-Identifier: MIT
#include "core/FixedTable.h"

#include <string>

namespace quil::fixedtable {

// Throws a RangeError whose message names the refused index and the range it missed.
void throwOutside(long long index, int low, int high)
{
    throw RangeError("index " + std::to_string(index) + " outside " + std::to_string(low) + ".." +
                     std::to_string(high));
}

} // namespace quil::fixedtable
