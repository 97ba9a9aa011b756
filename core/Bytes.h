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
// accessors. Every access is bounds-checked and throws QuilError(Truncated) past the end.
namespace le {

// Throws Truncated: a field of `n` bytes at `off` does not fit in `size` bytes.
[[noreturn]] void fieldPastEnd(std::size_t size, std::size_t off, std::size_t n);

// The readers are inline: the record accessors read fields at fixed offsets, millions of times in a replay.
inline std::uint64_t load(ByteView b, std::size_t off, std::size_t n)
{
    if (off > b.size() || n > b.size() - off) {
        fieldPastEnd(b.size(), off, n);
    }
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < n; ++i) {
        v |= std::uint64_t{std::to_integer<std::uint8_t>(b[off + i])} << (8 * i);
    }
    return v;
}

inline std::uint8_t u8(ByteView b, std::size_t off)
{
    return static_cast<std::uint8_t>(load(b, off, 1));
}
inline std::uint16_t u16(ByteView b, std::size_t off)
{
    return static_cast<std::uint16_t>(load(b, off, 2));
}
inline std::int16_t i16(ByteView b, std::size_t off)
{
    return static_cast<std::int16_t>(u16(b, off));
}
inline std::uint32_t u32(ByteView b, std::size_t off)
{
    return static_cast<std::uint32_t>(load(b, off, 4));
}
inline std::int32_t i32(ByteView b, std::size_t off)
{
    return static_cast<std::int32_t>(u32(b, off));
}
inline float f32(ByteView b, std::size_t off)
{
    return std::bit_cast<float>(u32(b, off));
}
inline double f64(ByteView b, std::size_t off)
{
    return std::bit_cast<double>(load(b, off, 8));
}

void putU8(std::span<std::byte> b, std::size_t off, std::uint8_t v);
void putU16(std::span<std::byte> b, std::size_t off, std::uint16_t v);
void putI16(std::span<std::byte> b, std::size_t off, std::int16_t v);
void putU32(std::span<std::byte> b, std::size_t off, std::uint32_t v);
void putI32(std::span<std::byte> b, std::size_t off, std::int32_t v);
void putF32(std::span<std::byte> b, std::size_t off, float v);
void putF64(std::span<std::byte> b, std::size_t off, double v);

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
