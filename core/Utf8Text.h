// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quil {

// Characters of a UTF-8 text: widths, cuts and padding count what the reader sees, not bytes.
std::size_t characterCount(std::string_view utf8);

// The first `count` characters of a UTF-8 text (the whole text when it is shorter).
std::string_view firstCharacters(std::string_view utf8, std::size_t count);

// True when the text is well-formed UTF-8 (no overlong form, surrogate or value past U+10FFFF).
bool isValidUtf8(std::string_view text);

// The text with every byte that starts no well-formed sequence replaced by `replacement`.
std::string replaceInvalidUtf8(std::string_view text, char replacement);

// From byte `from` on, every control character (C0, DEL and the C1 range U+0080..U+009F) becomes one
// blank, so that no terminal or viewer acts on it and columns keep their width.
void blankControlCharacters(std::string& utf8, std::size_t from = 0);

} // namespace quil
