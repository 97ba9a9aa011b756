// SPDX-License-Identifier: MIT
#include "core/Utf8Text.h"

namespace quil {
namespace {

// Counts, cuts, checks and cleans UTF-8 text in a single pass over its bytes. Counting and cutting
// look just at whether a byte is a continuation byte (binary 10xxxxxx), so their results are
// meaningful for well-formed text. Checking and replacing step from sequence to sequence with
// sequenceLength, whose 0 means that nothing valid starts at that byte.
bool isContinuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The length of the well-formed sequence that starts at `pos`, 0 when none does.
std::size_t sequenceLength(std::string_view text, std::size_t pos)
{
    // `pos` must lie inside the text, since the lead byte is read without a check.
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t len = 0;
    unsigned char low = 0x80;  // the allowed range of the second byte excludes overlong forms,
    unsigned char high = 0xBF; // surrogates and values past U+10FFFF
    // C0 and C1 are left out because they could only start overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        len = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        len = 3;
        // E0 80 80 fails here as overlong, and ED A0 80 as the surrogate U+D800.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        len = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (text.size() - pos < len) {
        return 0;
    }
    const auto second = static_cast<unsigned char>(text[pos + 1]);
    if (second < low || second > high) {
        return 0;
    }
    for (std::size_t k = 2; k < len; ++k) {
        if (!isContinuation(text[pos + k])) {
            return 0;
        }
    }
    return len;
}

} // namespace

std::size_t characterCount(std::string_view utf8)
{
    std::size_t count = 0;
    for (char c : utf8) {
        count += isContinuation(c) ? 0 : 1;
    }
    return count;
}

std::string_view firstCharacters(std::string_view utf8, std::size_t count)
{
    // The cut falls before the lead byte of character `count` + 1, so no character is split: for
    // "aéb" and 2 it falls at byte 3, after both bytes of é.
    std::size_t seen = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (!isContinuation(utf8[i])) {
            if (seen == count) {
                return utf8.substr(0, i);
            }
            ++seen;
        }
    }
    return utf8;
}

bool isValidUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t len = sequenceLength(text, i);
        if (len == 0) {
            return false;
        }
        i += len;
    }
    return true;
}

std::string replaceInvalidUtf8(std::string_view text, char replacement)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t len = sequenceLength(text, i);
        if (len == 0) {
            // One byte is skipped, not a whole sequence, so a valid character right after a broken
            // one survives. A cut-off E2 82 gives two replacements.
            out.push_back(replacement);
            ++i;
        } else {
            out.append(text.substr(i, len));
            i += len;
        }
    }
    return out;
}

void blankControlCharacters(std::string& utf8, std::size_t from)
{
    // The text is compacted in place: `out` never overtakes `i`, because the two bytes of a C1
    // character shrink to one blank.
    std::size_t out = from;
    for (std::size_t i = from; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x20 || c == 0x7F) {
            utf8[out++] = ' ';
        } else if (c == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) <= 0x9F &&
                   static_cast<unsigned char>(utf8[i + 1]) >= 0x80) {
            utf8[out++] = ' ';
            ++i;
        } else {
            utf8[out++] = utf8[i];
        }
    }
    utf8.resize(out);
}

} // namespace quil
