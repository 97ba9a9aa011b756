// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quil {

enum class RtfAlignment { Left, Centre, Right, Justify };

// A stretch of text with one character format. Paragraph and line breaks are "\n", tabs "\t".
struct RtfRun
{
    std::string text; // UTF-8
    bool bold = false;
    bool italic = false;
    bool underline = false;
    RtfAlignment alignment = RtfAlignment::Left;

    friend bool operator==(const RtfRun&, const RtfRun&) = default;
};

struct RtfDocument
{
    std::vector<RtfRun> runs;
    bool truncated = false; // the text ended inside a group or a control word

    // All runs' text joined.
    std::string plainText() const;
};

// Groups deeper than this keep their parent's format; the text is still read.
inline constexpr std::size_t kRtfMaxDepth = 256;

// Reads the text and basic character formats of a rich-text file. Font, colour and style tables,
// pictures, fields' instructions and every "{\*...}" destination are skipped; nothing outside the bytes
// is ever loaded. One pass over the input without recursion: bounded by the input's size.
RtfDocument readRtf(std::string_view bytes);

// True when the bytes start as a rich-text file ("{\rtf").
bool looksLikeRtf(std::string_view bytes);

} // namespace quil
