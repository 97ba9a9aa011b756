// SPDX-License-Identifier: MIT
// The in-place reset of a state object.
#include "core/ResetInPlace.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace quil {
namespace {

// A state whose constructor fails on demand.
struct FragileState
{
    static inline bool failNext = false;
    FragileState()
    {
        if (failNext) {
            throw std::runtime_error("out of memory");
        }
    }
    std::string text = "fresh";
    int count = 0;
};

TEST(ResetInPlace, putsTheObjectBackWhereItStands)
{
    FragileState state;
    const FragileState* where = &state;
    state.text = "used";
    state.count = 7;
    resetInPlace(state);
    EXPECT_EQ(&state, where);
    EXPECT_EQ(state.text, "fresh");
    EXPECT_EQ(state.count, 0);
}

TEST(ResetInPlace, aConstructorThatThrowsLeavesTheObjectAsItWas)
{
    FragileState state;
    state.text = "kept";
    state.count = 3;
    FragileState::failNext = true;
    EXPECT_THROW(resetInPlace(state), std::runtime_error);
    FragileState::failNext = false;
    // Still a live object with its contents: reading and assigning it is sound under the sanitizers.
    EXPECT_EQ(state.text, "kept");
    EXPECT_EQ(state.count, 3);
    state.text = "usable";
    EXPECT_EQ(state.text, "usable");
}

} // namespace
} // namespace quil
