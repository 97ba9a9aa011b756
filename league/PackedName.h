// SPDX-License-Identifier: MIT
#pragma once

// Packed player names: up to 24 characters in 18 bytes, six bits a character, capitals only.
// Every stored name is a 19-byte field: a length byte (18), then the packed bits.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quil {

inline constexpr std::size_t kPackedNameBytes = 18;                   // packed data bytes
inline constexpr std::size_t kPackedNameField = kPackedNameBytes + 1; // with the length byte
inline constexpr std::size_t kNameChars = kPackedNameBytes * 8 / 6;   // 24 characters

// Packs `source` (UTF-8) into `dest`: the length byte set to `length`, then `length` packed bytes.
// `length` is clamped to the field (dest.size() - 1). One 6-bit code per character: "!".."_" give
// 1..63, "a".."z" fold to the capitals' codes, everything else (blank, control, non-ASCII) gives 0.
// Characters that do not fit are dropped. Allocates nothing.
void PackName(std::string_view source, std::size_t length, std::span<std::byte> dest);

// Unpacks a packed field into `dest`: one character per whole 6-bit group, code + 32, trailing blanks
// kept. The length byte is clamped to the bytes that follow it and to 18, so at most 24 characters are
// written. Gives the number of characters written. Allocates nothing.
std::size_t UnpackName(std::span<const std::byte> packed, std::span<char, kNameChars> dest);

// The same into a text (24 characters for a stored name).
std::string UnpackName(std::span<const std::byte> packed);

// The 18 data bytes of a stored (19-byte) packed field as big-endian numbers of 8, 8 and 2 bytes: comparing
// them in turn orders the fields as ComparePackedNames does.
struct PackedNameWords
{
    std::uint64_t first = 0;
    std::uint64_t second = 0;
    std::uint64_t last = 0;
};
inline PackedNameWords packedNameWords(std::span<const std::byte, kPackedNameField> packed)
{
    const auto word = [&packed](std::size_t from, std::size_t count) {
        std::uint64_t value = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            value = value << 8 | std::to_integer<std::uint64_t>(packed[1 + i]);
        }
        return value;
    };
    return {word(0, 8), word(8, 8), word(16, kPackedNameBytes - 16)};
}

// Orders two packed fields as their capitalised texts: a byte comparison of the 18 data bytes.
// Negative, zero or positive.
int ComparePackedNames(std::span<const std::byte> a, std::span<const std::byte> b);

} // namespace quil
