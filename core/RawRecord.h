// SPDX-License-Identifier: MIT
#pragma once

#include "core/Bytes.h"
#include "core/Error.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace quil {

// A fixed-size record kept as its file bytes, so that ranges this program does not interpret stay
// exactly as read. Typed accessors in the derived records read and write named offsets through the
// little-endian codec; every offset is checked against the record.
template <std::size_t N> struct RawRecord
{
    static constexpr std::size_t kSize = N;

    std::array<std::byte, N> raw{};

    ByteView bytes() const noexcept
    {
        return ByteView(raw);
    }
    std::span<std::byte> bytes() noexcept
    {
        return std::span<std::byte>(raw);
    }

    // Overlays the first bytes of the record with a file record (at most N bytes); the rest stays.
    void overlay(ByteView source) noexcept
    {
        if (source.size() >= N) {
            std::memcpy(raw.data(), source.data(), N); // the usual whole record: a copy of fixed size, inline
            return;
        }
        std::copy_n(source.begin(), source.size(), raw.begin());
    }
    void clear() noexcept
    {
        raw.fill(std::byte{0});
    }
    bool isZero() const noexcept
    {
        return std::all_of(raw.begin(), raw.end(), [](std::byte b) { return b == std::byte{0}; });
    }

    std::uint8_t u8(std::size_t off) const
    {
        return le::u8(bytes(), off);
    }
    std::int16_t i16(std::size_t off) const
    {
        return le::i16(bytes(), off);
    }
    std::uint16_t u16(std::size_t off) const
    {
        return le::u16(bytes(), off);
    }
    std::int32_t i32(std::size_t off) const
    {
        return le::i32(bytes(), off);
    }
    float f32(std::size_t off) const
    {
        return le::f32(bytes(), off);
    }
    double f64(std::size_t off) const
    {
        return le::f64(bytes(), off);
    }
    std::string text(std::size_t off, std::size_t maxLen) const
    {
        return le::shortString(bytes(), off, maxLen);
    }
    // Characters in the text (the stored length, clamped to the field).
    std::size_t textLength(std::size_t off, std::size_t maxLen) const
    {
        return std::min<std::size_t>(u8(off), maxLen);
    }

    void setU8(std::size_t off, std::uint8_t v)
    {
        le::putU8(bytes(), off, v);
    }
    void setI16(std::size_t off, std::int16_t v)
    {
        le::putI16(bytes(), off, v);
    }
    void setU16(std::size_t off, std::uint16_t v)
    {
        le::putU16(bytes(), off, v);
    }
    void setI32(std::size_t off, std::int32_t v)
    {
        le::putI32(bytes(), off, v);
    }
    void setF32(std::size_t off, float v)
    {
        le::putF32(bytes(), off, v);
    }
    void setF64(std::size_t off, double v)
    {
        le::putF64(bytes(), off, v);
    }
    void setText(std::size_t off, std::size_t maxLen, std::string_view utf8)
    {
        le::putShortString(bytes(), off, maxLen, utf8);
    }

    friend bool operator==(const RawRecord&, const RawRecord&) = default;

protected:
    // Index of an element of an array field, checked against the array's range.
    static std::size_t element(int index, int low, int high, const char* what)
    {
        requireRange(index, low, high, what);
        return static_cast<std::size_t>(index - low);
    }
};

// Moves `size` bytes of one record into another: texts travel as stored, never re-encoded.
template <std::size_t A, std::size_t B>
void copyField(RawRecord<A>& to, std::size_t toOff, const RawRecord<B>& from, std::size_t fromOff, std::size_t size)
{
    if (toOff + size > A || fromOff + size > B) {
        throw RangeError("record field outside its record");
    }
    std::copy_n(from.raw.begin() + static_cast<std::ptrdiff_t>(fromOff), size,
                to.raw.begin() + static_cast<std::ptrdiff_t>(toOff));
}

} // namespace quil
