// SPDX-License-Identifier: MIT
#include "core/Error.h"

#include <gtest/gtest.h>

namespace quil {
namespace {

// Checks that requireRange accepts both bounds, and that a value outside throws a RangeError whose
// text gives the name, the value and the limits.
TEST(RequireRange, acceptsTheBoundsAndNamesWhatIsOutside)
{
    EXPECT_NO_THROW(requireRange(1, 1, 64, "team"));
    EXPECT_NO_THROW(requireRange(64, 1, 64, "team"));
    try {
        requireRange(65, 1, 64, "team");
        FAIL() << "65 is outside 1..64";
    } catch (const RangeError& e) {
        EXPECT_STREQ(e.what(), "team 65 outside 1..64");
        EXPECT_EQ(e.code(), ErrorCode::Range);
    }
    EXPECT_THROW(requireRange(-1, 0, 5, "week"), RangeError);
}

} // namespace
} // namespace quil
