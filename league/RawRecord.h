// SPDX-License-Identifier: MIT
#pragma once

#include "core/Bytes.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace quil {

// A league record kept as its file bytes, so that ranges this program does not interpret stay exactly as
// read. Typed accessors in the derived records read and write named offsets through the byte codec.
template <std::size_t N> struct RawRecord
{
    static constexpr std::size_t kSize = N;

    std::array<std::byte, N> raw{};

    ByteView view() const noexcept
    {
        return ByteView(raw);
    }
    std::span<std::byte> span() noexcept
    {
        return std::span<std::byte>(raw);
    }

    // Overlays the first bytes of the record with a file record (at most N bytes).
    void overlay(ByteView bytes) noexcept
    {
        std::copy_n(bytes.begin(), std::min(bytes.size(), N), raw.begin());
    }
    void clear() noexcept
    {
        raw.fill(std::byte{0});
    }

    std::uint8_t u8(std::size_t off) const
    {
        return le::u8(view(), off);
    }
    std::int16_t i16(std::size_t off) const
    {
        return le::i16(view(), off);
    }
    std::uint16_t u16(std::size_t off) const
    {
        return le::u16(view(), off);
    }
    std::int32_t i32(std::size_t off) const
    {
        return le::i32(view(), off);
    }
    double f64(std::size_t off) const
    {
        return le::f64(view(), off);
    }
    std::string text(std::size_t off, std::size_t maxLen) const
    {
        return le::shortString(view(), off, maxLen);
    }
    // Characters in the text (the stored length, clamped to the field).
    std::size_t textLength(std::size_t off, std::size_t maxLen) const
    {
        return std::min<std::size_t>(u8(off), maxLen);
    }

    void setU8(std::size_t off, std::uint8_t v)
    {
        le::putU8(span(), off, v);
    }
    void setI16(std::size_t off, std::int16_t v)
    {
        le::putI16(span(), off, v);
    }
    void setU16(std::size_t off, std::uint16_t v)
    {
        le::putU16(span(), off, v);
    }
    void setI32(std::size_t off, std::int32_t v)
    {
        le::putI32(span(), off, v);
    }
    void setF64(std::size_t off, double v)
    {
        le::putF64(span(), off, v);
    }
    void setText(std::size_t off, std::size_t maxLen, std::string_view utf8)
    {
        le::putShortString(span(), off, maxLen, utf8);
    }

    friend bool operator==(const RawRecord&, const RawRecord&) = default;
};

// Moves `size` bytes of one record into another: texts travel as stored, never re-encoded.
template <std::size_t A, std::size_t B>
void copyField(RawRecord<A>& to, std::size_t toOff, const RawRecord<B>& from, std::size_t fromOff, std::size_t size)
{
    if (toOff + size > A || fromOff + size > B) {
        throw std::out_of_range("record field outside its record");
    }
    std::copy_n(from.raw.begin() + static_cast<std::ptrdiff_t>(fromOff), size,
                to.raw.begin() + static_cast<std::ptrdiff_t>(toOff));
}

} // namespace quil
