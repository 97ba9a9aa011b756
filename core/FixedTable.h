// SPDX-License-Identifier: MIT
#pragma once

#include "core/Error.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace quil {

// A fixed-capacity table indexed from Lo to Hi (most tables from 1, slot 0 unused elsewhere), every slot
// value-initialised. Every index is checked: one outside the range throws RangeError, never touches memory
// outside.
template <typename T, int Lo, int Hi> class FixedTable
{
    static_assert(Lo <= Hi);

public:
    static constexpr int kLow = Lo;
    static constexpr int kHigh = Hi;
    static constexpr std::size_t kCapacity = static_cast<std::size_t>(Hi - Lo + 1);

    FixedTable() : m_items(kCapacity)
    {
    }

    static constexpr bool contains(long long index) noexcept
    {
        return index >= Lo && index <= Hi;
    }

    T& operator[](long long index)
    {
        return m_items[slot(index)];
    }
    const T& operator[](long long index) const
    {
        return m_items[slot(index)];
    }

    // Every slot back to its value-initialised state.
    void reset()
    {
        fill(T{});
    }
    void fill(const T& value)
    {
        std::fill(m_items.begin(), m_items.end(), value);
    }

    auto begin() noexcept
    {
        return m_items.begin();
    }
    auto end() noexcept
    {
        return m_items.end();
    }
    auto begin() const noexcept
    {
        return m_items.cbegin();
    }
    auto end() const noexcept
    {
        return m_items.cend();
    }

private:
    static std::size_t slot(long long index)
    {
        requireRange(index, Lo, Hi, "index");
        return static_cast<std::size_t>(index - Lo);
    }

    std::vector<T> m_items;
};

} // namespace quil
