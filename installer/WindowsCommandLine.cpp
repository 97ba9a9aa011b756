// SPDX-License-Identifier: MIT
#include "installer/WindowsCommandLine.h"

namespace quil {

// Makes one pass over the text with two flags: quoted says whether blanks still separate, and
// inArgument whether an argument has begun, even an empty one. Backslashes are taken a run at a
// time, because their meaning depends on whether a quote follows. A quote that is never closed
// groups to the end of the text.
std::vector<std::string> splitWindowsCommandLine(std::string_view commandLine)
{
    std::vector<std::string> out;
    std::string current;
    bool inArgument = false;
    bool quoted = false;
    std::size_t i = 0;
    while (i < commandLine.size()) {
        const char c = commandLine[i];
        if ((c == ' ' || c == '\t') && !quoted) {
            if (inArgument) {
                out.push_back(std::move(current));
                // A moved-from string has no certain content, so it is emptied before it is used
                // again.
                current.clear();
                inArgument = false;
            }
            ++i;
            continue;
        }
        // Set before the character is looked at, so that "" counts as an argument although it
        // appends nothing.
        inArgument = true;
        if (c == '\\') {
            std::size_t run = 0;
            while (i < commandLine.size() && commandLine[i] == '\\') {
                ++run;
                ++i;
            }
            if (i < commandLine.size() && commandLine[i] == '"') {
                // Three backslashes and a quote give one backslash and a literal quote; two give
                // one backslash and leave the quote.
                current.append(run / 2, '\\');
                if (run % 2 == 1) {
                    current.push_back('"');
                    ++i;
                }
                // An even run leaves the quote for the next round, where it groups.
            } else {
                current.append(run, '\\');
            }
            continue;
        }
        if (c == '"') {
            quoted = !quoted;
            ++i;
            continue;
        }
        current.push_back(c);
        ++i;
    }
    if (inArgument) {
        out.push_back(std::move(current));
    }
    return out;
}

} // namespace quil
