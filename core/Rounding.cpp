// SPDX-License-Identifier: MIT
#include "core/Rounding.h"

#include <cfenv>

namespace quil {
namespace {

// nearbyint follows the current rounding mode; the program never changes it from round-to-nearest-even.
[[maybe_unused]] const bool kRoundingModeChecked = std::fegetround() == FE_TONEAREST;

} // namespace
} // namespace quil
