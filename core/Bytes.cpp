// SPDX-License-Identifier: MIT
#include "core/Bytes.h"

#include "core/Cp1252.h"
#include "core/Error.h"

#include <algorithm>

namespace quil::le {

// Moves text in and out of raw byte buffers, both as short strings at an offset and as whole
// buffers. The short-string functions check the full field before touching a byte, and the UTF-8
// pair goes through the raw pair, converting on the way. A field that does not fit ends in
// throwPastEnd.
void detail::throwPastEnd(std::size_t size, std::size_t off, std::size_t n)
{
    raise(ErrorCode::Truncated, "field at offset " + std::to_string(off) + " of " + std::to_string(n) +
                                    " bytes lies past the end (" + std::to_string(size) + " bytes)");
}

std::string shortStringRaw(ByteView b, std::size_t off, std::size_t maxLen)
{
    // The whole field must fit, not just the text in it: maxLen 10 at offset 4 needs 15 bytes.
    detail::check(b.size(), off, 1 + maxLen);
    const std::size_t len = std::min<std::size_t>(std::to_integer<std::uint8_t>(b[off]), maxLen);
    std::string out(len, '\0');
    for (std::size_t i = 0; i < len; ++i) {
        out[i] = static_cast<char>(b[off + 1 + i]);
    }
    return out;
}

std::string shortString(ByteView b, std::size_t off, std::size_t maxLen)
{
    return cp1252ToUtf8(shortStringRaw(b, off, maxLen));
}

void putShortStringRaw(std::span<std::byte> b, std::size_t off, std::size_t maxLen, std::string_view raw)
{
    detail::check(b.size(), off, 1 + maxLen);
    // The length has to fit one byte, so 255 caps it even where maxLen is larger.
    const std::size_t len = std::min({raw.size(), maxLen, std::size_t{255}});
    b[off] = static_cast<std::byte>(len);
    for (std::size_t i = 0; i < len; ++i) {
        b[off + 1 + i] = static_cast<std::byte>(raw[i]);
    }
}

void putShortString(std::span<std::byte> b, std::size_t off, std::size_t maxLen, std::string_view utf8)
{
    // The cut comes after the conversion, so maxLen counts Windows-1252 bytes and no UTF-8
    // sequence is split.
    putShortStringRaw(b, off, maxLen, utf8ToCp1252(utf8));
}

} // namespace quil::le

namespace quil {

Bytes toBytes(std::string_view text)
{
    Bytes out(text.size());
    std::transform(text.begin(), text.end(), out.begin(), [](char c) { return static_cast<std::byte>(c); });
    return out;
}

std::string toString(ByteView bytes)
{
    std::string out(bytes.size(), '\0');
    std::transform(bytes.begin(), bytes.end(), out.begin(), [](std::byte b) { return static_cast<char>(b); });
    return out;
}

} // namespace quil
