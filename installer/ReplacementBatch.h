// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quil {

// The batch that replaces a file in use at the next start: two lines, `erase "T"` and `move "N" "T"`
// (Windows-form paths in double quotes, CR LF). It is never given to a command interpreter: the
// installer reads it back and performs it as one rename of N over T.
struct ReplacementPair
{
    std::string target;  // T
    std::string newFile; // N, in the target's folder
};

std::string replacementBatchText(const ReplacementPair& pair);

// The pair of a batch holding exactly those two lines (verbs without regard to case, blank lines
// ignored, the new file the target's numbered sibling); none for any other text.
std::optional<ReplacementPair> parseReplacementBatch(std::string_view text);

// Whether the new file is the target's numbered sibling, as the installer names it: the target's path
// with its extension replaced by "." and a number ("Quil99.exe" and "Quil99.1").
bool isReplacementPair(std::string_view target, std::string_view newFile);

} // namespace quil
