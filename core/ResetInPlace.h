// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

namespace quil {

// Puts an object back to its default state where it stands: the units' state objects are far too large
// for a temporary on the stack, and references into them stay valid.
template <typename T> void resetInPlace(T& object)
{
    std::destroy_at(&object);
    std::construct_at(&object);
}

} // namespace quil
