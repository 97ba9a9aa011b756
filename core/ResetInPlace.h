// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <utility>

namespace quil {

// Puts an object back to its default state where it stands, so that references into it stay valid. The
// fresh state is made on the heap first (the units' state objects are far too large for the stack): a
// constructor that throws leaves the object as it was, never destroyed.
template <typename T> void resetInPlace(T& object)
{
    auto fresh = std::make_unique<T>();
    object = std::move(*fresh);
}

} // namespace quil
