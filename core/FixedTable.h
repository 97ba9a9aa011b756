// SPDX-License-Identifier: MIT
#pragma once

#include "core/Error.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

namespace quil {

namespace fixedtable {

// True when a T may stand in zero-filled memory as its value-initialised self: a trivially copyable type whose
// T{} is all zero bytes (checked once a type). Such tables take their slots zero-filled from allocateZeroed,
// whose pages a large table has to itself, mapped only when first touched, and clear them with memset.
template <typename T> bool zeroIsEmpty()
{
    if constexpr (!std::is_trivially_copyable_v<T> || !std::is_trivially_destructible_v<T> ||
                  alignof(T) > alignof(std::max_align_t)) {
        return false;
    } else {
        static const bool zero = [] {
            const T empty{};
            unsigned char bytes[sizeof(T)] = {};
            std::memcpy(bytes, &empty, sizeof(T));
            return std::all_of(std::begin(bytes), std::end(bytes), [](unsigned char b) { return b == 0; });
        }();
        return zero;
    }
}

// The refusal of an index outside a table: out of line, so that the check stays small enough to inline
// into every access.
[[noreturn, gnu::cold, gnu::noinline]] void throwOutside(long long index, int low, int high);

// Zero-filled memory for n bytes whose pages are mapped only when first touched; freed with releaseZeroed.
void* allocateZeroed(std::size_t n);
void releaseZeroed(void* p, std::size_t n) noexcept;

// The slots' allocator: zero-filled pages for the types above (constructing one is then a no-op, the memory
// already holds it), the standard allocator for the rest.
template <typename T> struct SlotAllocator
{
    using value_type = T;
    using is_always_equal = std::true_type;

    SlotAllocator() = default;
    template <typename U> SlotAllocator(const SlotAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t n)
    {
        if (zeroIsEmpty<T>()) {
            if (n > SIZE_MAX / sizeof(T)) {
                throw std::bad_alloc();
            }
            return static_cast<T*>(allocateZeroed(n * sizeof(T)));
        }
        return std::allocator<T>{}.allocate(n);
    }
    void deallocate(T* p, std::size_t n) noexcept
    {
        if (zeroIsEmpty<T>()) {
            releaseZeroed(p, n * sizeof(T));
        } else {
            std::allocator<T>{}.deallocate(p, n);
        }
    }

    template <typename U> void construct(U* p)
    {
        if (!zeroIsEmpty<U>()) {
            ::new (static_cast<void*>(p)) U();
        }
    }
    template <typename U, typename... Args> void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }

    template <typename U> friend bool operator==(const SlotAllocator&, const SlotAllocator<U>&) noexcept
    {
        return true;
    }
};

template <typename T, int Lo, int Hi> class FixedTable;

template <typename T> inline constexpr bool isFixedTable = false;
template <typename T, int Lo, int Hi> inline constexpr bool isFixedTable<FixedTable<T, Lo, Hi>> = true;

} // namespace fixedtable

// A fixed-capacity table indexed from Lo to Hi (most tables from 1, slot 0 unused elsewhere).
// Every index is checked: one outside the range throws RangeError, never touches memory outside.
//
// The table remembers how far it may have been written (through the last slot a writable access reached), so
// that a reset clears only that part: a table that a league fills to a tenth costs a tenth to clear, and one
// never written is never touched at all.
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
        const std::size_t s = slot(index);
        if (s >= m_written) {
            m_written = s + 1;
        }
        return m_items[s];
    }
    const T& operator[](long long index) const
    {
        return m_items[slot(index)];
    }

    // Every slot back to its value-initialised (zero-filled) state.
    void reset()
    {
        if (fixedtable::zeroIsEmpty<T>()) {
            if (m_written > 0) {
                std::memset(static_cast<void*>(m_items.data()), 0, m_written * sizeof(T));
            }
        } else if constexpr (fixedtable::isFixedTable<T>) {
            for (std::size_t i = 0; i < m_written; ++i) {
                m_items[i].reset(); // only what each inner table wrote
            }
        } else {
            std::fill_n(m_items.begin(), m_written, T{});
        }
        m_written = 0;
    }
    void fill(const T& value)
    {
        std::fill(m_items.begin(), m_items.end(), value);
        m_written = kCapacity;
    }

    // A writable iterator may reach every slot: the whole table counts as written.
    auto begin() noexcept
    {
        m_written = kCapacity;
        return m_items.begin();
    }
    auto end() noexcept
    {
        m_written = kCapacity;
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
        if (!contains(index)) [[unlikely]] {
            fixedtable::throwOutside(index, Lo, Hi);
        }
        return static_cast<std::size_t>(index - Lo);
    }

    std::vector<T, fixedtable::SlotAllocator<T>> m_items;
    std::size_t m_written = 0; // the slots from this one on hold their value-initialised state
};

} // namespace quil
