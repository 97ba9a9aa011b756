// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quil {

// Text in files is Windows-1252; in memory it is UTF-8.
std::string cp1252ToUtf8(std::string_view cp1252);

// The length of the run of ASCII bytes (below 0x80) that text begins with, found 32 bytes at a time.
std::size_t asciiPrefixLength(std::string_view text) noexcept;

// Characters with no Windows-1252 form become '?'; invalid UTF-8 bytes too.
std::string utf8ToCp1252(std::string_view utf8);

// The character that starts at `pos` of a UTF-8 text, and `pos` moved past it; a byte that starts no
// well-formed sequence gives U+FFFD and moves one byte.
char32_t nextUtf8(std::string_view utf8, std::size_t& pos);
// The Windows-1252 byte of a character, or -1 when it has none.
int cp1252Byte(char32_t c);

// Appends one character as UTF-8; a surrogate or a value past U+10FFFF becomes U+FFFD.
void appendUtf8(std::string& out, char32_t c);

} // namespace quil
