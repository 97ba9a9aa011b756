// SPDX-License-Identifier: MIT
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quil {

using Bytes = std::vector<std::byte>;
using ByteView = std::span<const std::byte>;

// Little-endian field access at an offset of a byte buffer, for records kept as raw bytes behind typed
// accessors. Every access is bounds-checked and throws QuilError(Truncated) past the end. Inline: they are
// the readers' innermost calls, and a fixed record's checks fold away.
namespace le {

namespace detail {

// Throws QuilError(Truncated) for a field of n bytes at off that does not lie inside size bytes.
[[noreturn]] void throwPastEnd(std::size_t size, std::size_t off, std::size_t n);

inline void check(std::size_t size, std::size_t off, std::size_t n)
{
    if (off > size || n > size - off) [[unlikely]] {
        throwPastEnd(size, off, n);
    }
}

template <typename T> inline T load(ByteView b, std::size_t off)
{
    check(b.size(), off, sizeof(T));
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        v |= std::uint64_t{std::to_integer<std::uint8_t>(b[off + i])} << (8 * i);
    }
    return static_cast<T>(v);
}

template <typename T> inline void store(std::span<std::byte> b, std::size_t off, T v)
{
    check(b.size(), off, sizeof(T));
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        b[off + i] = static_cast<std::byte>((static_cast<std::uint64_t>(v) >> (8 * i)) & 0xFF);
    }
}

} // namespace detail

inline std::uint8_t u8(ByteView b, std::size_t off)
{
    return detail::load<std::uint8_t>(b, off);
}
inline std::uint16_t u16(ByteView b, std::size_t off)
{
    return detail::load<std::uint16_t>(b, off);
}
inline std::int16_t i16(ByteView b, std::size_t off)
{
    return static_cast<std::int16_t>(detail::load<std::uint16_t>(b, off));
}
inline std::uint32_t u32(ByteView b, std::size_t off)
{
    return detail::load<std::uint32_t>(b, off);
}
inline std::int32_t i32(ByteView b, std::size_t off)
{
    return static_cast<std::int32_t>(detail::load<std::uint32_t>(b, off));
}
inline float f32(ByteView b, std::size_t off)
{
    return std::bit_cast<float>(detail::load<std::uint32_t>(b, off));
}
inline double f64(ByteView b, std::size_t off)
{
    return std::bit_cast<double>(detail::load<std::uint64_t>(b, off));
}

inline void putU8(std::span<std::byte> b, std::size_t off, std::uint8_t v)
{
    detail::store(b, off, v);
}
inline void putU16(std::span<std::byte> b, std::size_t off, std::uint16_t v)
{
    detail::store(b, off, v);
}
inline void putI16(std::span<std::byte> b, std::size_t off, std::int16_t v)
{
    detail::store(b, off, static_cast<std::uint16_t>(v));
}
inline void putU32(std::span<std::byte> b, std::size_t off, std::uint32_t v)
{
    detail::store(b, off, v);
}
inline void putI32(std::span<std::byte> b, std::size_t off, std::int32_t v)
{
    detail::store(b, off, static_cast<std::uint32_t>(v));
}
inline void putF32(std::span<std::byte> b, std::size_t off, float v)
{
    detail::store(b, off, std::bit_cast<std::uint32_t>(v));
}
inline void putF64(std::span<std::byte> b, std::size_t off, double v)
{
    detail::store(b, off, std::bit_cast<std::uint64_t>(v));
}

// Short string: a length byte at off, then maxLen characters. The length is clamped to maxLen.
// Returns the text as UTF-8 (the stored bytes are Windows-1252).
std::string shortString(ByteView b, std::size_t off, std::size_t maxLen);
// The same without conversion: the raw Windows-1252 bytes.
std::string shortStringRaw(ByteView b, std::size_t off, std::size_t maxLen);
// Writes UTF-8 text as Windows-1252, cut to maxLen; the unused characters after the text are left as they were.
void putShortString(std::span<std::byte> b, std::size_t off, std::size_t maxLen, std::string_view utf8);
void putShortStringRaw(std::span<std::byte> b, std::size_t off, std::size_t maxLen, std::string_view raw);

} // namespace le

Bytes toBytes(std::string_view text);
std::string toString(ByteView bytes);

} // namespace quil
