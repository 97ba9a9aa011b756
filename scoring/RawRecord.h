// SPDX-License-Identifier: MIT
#pragma once

#include "core/Bytes.h"
#include "core/Error.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace quil {

// A fixed-size little-endian record kept as its raw bytes, so that bytes the program does not interpret
// stay as read. Typed accessors in the derived records read and write fields at their offsets.
template <std::size_t N> class RawRecord
{
public:
    static constexpr std::size_t kSize = N;

    ByteView bytes() const noexcept
    {
        return m_bytes;
    }
    std::span<std::byte> bytes() noexcept
    {
        return m_bytes;
    }

    // Copies at most N bytes of `source` over the start of the record; the rest stays as it was.
    void assignPrefix(ByteView source) noexcept
    {
        std::copy_n(source.begin(), std::min(source.size(), N), m_bytes.begin());
    }
    void clear() noexcept
    {
        m_bytes.fill(std::byte{0});
    }
    bool isZero() const noexcept
    {
        return std::all_of(m_bytes.begin(), m_bytes.end(), [](std::byte b) { return b == std::byte{0}; });
    }

    std::uint8_t u8At(std::size_t off) const
    {
        return le::u8(m_bytes, off);
    }
    void putU8At(std::size_t off, std::uint8_t v)
    {
        le::putU8(m_bytes, off, v);
    }

    friend bool operator==(const RawRecord&, const RawRecord&) = default;

protected:
    // Index of an element of an array field, checked against the array's range.
    static std::size_t element(int index, int low, int high, const char* what)
    {
        if (index < low || index > high) {
            throw RangeError(std::string(what) + " " + std::to_string(index) + " outside " + std::to_string(low) +
                             ".." + std::to_string(high));
        }
        return static_cast<std::size_t>(index - low);
    }

    std::array<std::byte, N> m_bytes{};
};

} // namespace quil
