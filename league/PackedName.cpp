// SPDX-License-Identifier: MIT
#include "league/PackedName.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace quil {
namespace {

// Turns text into six-bit character codes behind a length byte and back, and orders such fields
// without unpacking them. Packing pushes each code into a small bit accumulator and writes a byte
// whenever eight bits are pending; unpacking reverses this and adds 32 to each code. Codes rise
// with the characters they stand for and are stored high bits first, so a plain byte comparison
// orders the texts. Nothing is kept between calls.
constexpr unsigned codeOf(unsigned char c) noexcept
{
    if (c >= 33 && c <= 95) {
        return c - 32u;
    }
    // "a" is 97 and gives 33, the code "A" gets from 65 - 32.
    if (c >= 97 && c <= 122) {
        return c - 64u;
    }
    // Unpacks as a blank, so a character without a code still keeps its place in the name.
    return 0;
}

constexpr bool isContinuation(unsigned char c) noexcept
{
    return (c & 0xC0u) == 0x80u;
}

} // namespace

void PackName(std::string_view source, std::size_t length, std::span<std::byte> dest)
{
    if (dest.empty()) {
        return;
    }
    // One byte of the field goes to the length, which must itself fit in a byte: 30 asked of a
    // 19-byte field becomes 18.
    length = std::min({length, dest.size() - 1, std::size_t{255}});
    dest[0] = static_cast<std::byte>(length);
    std::size_t out = 1;
    const std::size_t end = 1 + length;
    unsigned acc = 0;  // pending bits, right-aligned
    unsigned bits = 0; // how many are pending (0..6 between characters)
    std::size_t i = 0;
    while (out < end && i < source.size()) {
        const auto c = static_cast<unsigned char>(source[i++]);
        unsigned code = 0;
        if (c < 0x80) {
            code = codeOf(c);
        } else {
            // One code for a whole UTF-8 character: skip its continuation bytes.
            while (i < source.size() && isContinuation(static_cast<unsigned char>(source[i]))) {
                ++i;
            }
        }
        // "AB" has the codes 33 and 34, which make the twelve bits 100001100010: the byte 0x86
        // goes out and 0010 stays pending.
        acc = (acc << 6) | code;
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            dest[out++] = static_cast<std::byte>((acc >> bits) & 0xFFu);
            // Drops the bits just written, so at most twelve bits are ever held.
            acc &= (1u << bits) - 1u;
        }
    }
    // The last pending bits move to the top of their byte; the 0010 left from "AB" becomes 0x20.
    if (out < end && bits > 0) {
        dest[out++] = static_cast<std::byte>((acc << (8 - bits)) & 0xFFu);
    }
    // Overwrites whatever the field held before, so equal names give equal bytes; the zeros unpack
    // as blanks.
    while (out < end) {
        dest[out++] = std::byte{0};
    }
}

std::size_t UnpackName(std::span<const std::byte> packed, std::span<char, kNameChars> dest)
{
    if (packed.empty()) {
        return 0;
    }
    const std::size_t length =
        std::min({static_cast<std::size_t>(std::to_integer<unsigned>(packed[0])), packed.size() - 1, kPackedNameBytes});
    // Eighteen bytes give 24 characters. Two bytes give 2, and their last four bits are ignored.
    const std::size_t count = length * 8 / 6;
    const auto at = [&](std::size_t i) { return std::to_integer<unsigned>(packed[i]); };
    // Whole groups: three bytes hold four characters.
    std::size_t in = 1;
    std::size_t n = 0;
    for (; n + 4 <= count; n += 4, in += 3) {
        const unsigned b0 = at(in);
        const unsigned b1 = at(in + 1);
        const unsigned b2 = at(in + 2);
        dest[n] = static_cast<char>((b0 >> 2) + 32u);
        dest[n + 1] = static_cast<char>((((b0 & 3u) << 4) | (b1 >> 4)) + 32u);
        dest[n + 2] = static_cast<char>((((b1 & 15u) << 2) | (b2 >> 6)) + 32u);
        dest[n + 3] = static_cast<char>((b2 & 63u) + 32u);
    }
    unsigned acc = 0;
    unsigned bits = 0;
    // One or two bytes may remain after the whole groups, giving as many characters.
    for (; n < count; ++n) {
        if (bits < 6) {
            acc = (acc << 8) | std::to_integer<unsigned>(packed[in++]);
            bits += 8;
        }
        bits -= 6;
        dest[n] = static_cast<char>(((acc >> bits) & 0x3Fu) + 32u);
        acc &= (1u << bits) - 1u;
    }
    return count;
}

std::string UnpackName(std::span<const std::byte> packed)
{
    std::array<char, kNameChars> buf{};
    const std::size_t n = UnpackName(packed, buf);
    return std::string(buf.data(), n);
}

int ComparePackedNames(std::span<const std::byte> a, std::span<const std::byte> b)
{
    // The size comes from the span; the length byte is neither read nor compared.
    const std::size_t na = a.size() > 1 ? std::min(a.size() - 1, kPackedNameBytes) : 0;
    const std::size_t nb = b.size() > 1 ? std::min(b.size() - 1, kPackedNameBytes) : 0;
    const std::size_t n = std::min(na, nb);
    const int c = n > 0 ? std::memcmp(a.data() + 1, b.data() + 1, n) : 0;
    if (c != 0) {
        return c;
    }
    // When the shared bytes are equal, the shorter field comes first.
    return na < nb ? -1 : (na > nb ? 1 : 0);
}

} // namespace quil
