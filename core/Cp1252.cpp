// SPDX-License-Identifier: MIT
#include "core/Cp1252.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace quil {
namespace {

// 0x80..0x9F; 0 marks the five bytes Windows-1252 leaves undefined (kept as the C1 control of that value).
// clang-format off
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};
// clang-format on

} // namespace

void appendUtf8(std::string& out, char32_t c)
{
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
        c = 0xFFFD;
    }
    // The first byte's high bits tell the sequence length, and each following byte carries six
    // bits of the character: U+20AC takes the three-byte branch and becomes E2 82 AC.
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::size_t asciiPrefixLength(std::string_view text) noexcept
{
    const auto end =
        std::find_if(text.begin(), text.end(), [](char c) { return static_cast<std::uint8_t>(c) >= 0x80; });
    return static_cast<std::size_t>(end - text.begin());
}

std::string cp1252ToUtf8(std::string_view cp1252)
{
    std::string out;
    // Enough for pure ASCII; other bytes grow to two or three, and the string grows with them.
    out.reserve(cp1252.size());
    for (const char byte : cp1252) {
        const auto b = static_cast<std::uint8_t>(byte);
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
        } else if (b < 0xA0) {
            const char32_t c = kHigh[b - 0x80];
            // A 0 entry falls back to the byte's own value: 0x80 gives U+20AC, 0x81 gives U+0081.
            appendUtf8(out, c != 0 ? c : b);
        } else {
            // From 0xA0 up the byte is the code point itself: 0xE9 becomes C3 A9.
            appendUtf8(out, b);
        }
    }
    return out;
}

int cp1252Byte(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return static_cast<int>(c);
    }
    for (std::size_t i = 0; i < kHigh.size(); ++i) {
        // Reverse lookup in kHigh: U+20AC gives 0x80 and U+0081 gives 0x81. U+0080 matches
        // nothing, since byte 0x80 belongs to U+20AC, and ends as -1.
        if ((kHigh[i] != 0 && kHigh[i] == c) || (kHigh[i] == 0 && c == 0x80 + i)) {
            return static_cast<int>(0x80 + i);
        }
    }
    return -1;
}

char32_t nextUtf8(std::string_view utf8, std::size_t& pos)
{
    // pos must be below utf8.size(); it is not checked here.
    const auto b = static_cast<std::uint8_t>(utf8[pos]);
    char32_t c = 0;
    std::size_t len = 0;
    if (b < 0x80) {
        ++pos;
        return b;
    }
    if ((b & 0xE0) == 0xC0) {
        c = b & 0x1F;
        len = 2;
    } else if ((b & 0xF0) == 0xE0) {
        c = b & 0x0F;
        len = 3;
    } else if ((b & 0xF8) == 0xF0) {
        c = b & 0x07;
        len = 4;
    } else {
        ++pos;
        return 0xFFFD;
    }
    // Tested before the loop, so that no continuation byte is read past the end of the text.
    bool valid = pos + len <= utf8.size();
    for (std::size_t k = 1; valid && k < len; ++k) {
        const auto cont = static_cast<std::uint8_t>(utf8[pos + k]);
        valid = (cont & 0xC0) == 0x80;
        // Each continuation byte adds six bits: E2 82 AC builds 0x2, then 0x82, then 0x20AC.
        c = (c << 6) | (cont & 0x3F);
    }
    if (!valid) {
        // Only the first byte is given up and decoding resumes at the next one: a text cut off
        // after E2 82 yields U+FFFD twice.
        ++pos;
        return 0xFFFD;
    }
    pos += len;
    return c;
}

std::string utf8ToCp1252(std::string_view utf8)
{
    std::string out;
    // Each pass takes at least one byte and adds exactly one, so the result never outgrows the
    // input.
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        // An invalid byte (U+FFFD) and a character without a byte both become '?'.
        const int byte = cp1252Byte(nextUtf8(utf8, i));
        out.push_back(byte < 0 ? '?' : static_cast<char>(byte));
    }
    return out;
}

} // namespace quil
