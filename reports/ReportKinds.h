// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace quil {

// The outputs of a report; the values are the stored bytes.
enum class OutputKind : std::uint8_t { PlainText = 0, Html = 1, Csv = 2, PreHtml = 3, Rtf = 4 };

// Run from a menu (setup dialog, every requested output delivered) or view (plain text only).
enum class RunMode : std::uint8_t { Run = 0, View = 1 };

// Whether an output goes through the text formatter.
constexpr bool isTextOutput(OutputKind kind)
{
    return kind == OutputKind::PlainText || kind == OutputKind::PreHtml || kind == OutputKind::Rtf;
}

} // namespace quil
