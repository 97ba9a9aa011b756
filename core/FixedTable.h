// SPDX-License-Identifier: MIT
#pragma once

#include "core/Error.h"

#include <cstddef>
#include <string>
#include <vector>

namespace quil {

// A fixed-capacity table indexed from Lo to Hi (most tables from 1, slot 0 unused elsewhere).
// Every index is checked: one outside the range throws RangeError, never touches memory outside.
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

    // Every slot back to its value-initialised (zero-filled) state.
    void reset()
    {
        for (T& item : m_items) {
            item = T{};
        }
    }
    void fill(const T& value)
    {
        for (T& item : m_items) {
            item = value;
        }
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
        return m_items.begin();
    }
    auto end() const noexcept
    {
        return m_items.end();
    }

private:
    static std::size_t slot(long long index)
    {
        if (!contains(index)) {
            throw RangeError("index " + std::to_string(index) + " outside " + std::to_string(Lo) + ".." +
                             std::to_string(Hi));
        }
        return static_cast<std::size_t>(index - Lo);
    }

    std::vector<T> m_items;
};

} // namespace quil
