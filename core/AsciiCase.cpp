// SPDX-License-Identifier: MIT
#include "core/AsciiCase.h"

namespace quil {

std::string upperAscii(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        c = upperAscii(c);
    }
    return out;
}

std::string lowerAscii(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        c = lowerAscii(c);
    }
    return out;
}

bool equalsNoCase(std::string_view a, std::string_view b) noexcept
{
    // Changing case never changes the length, so unequal sizes settle it; the loop also relies on
    // this to index b by a's size.
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upperAscii(a[i]) != upperAscii(b[i])) {
            return false;
        }
    }
    return true;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) noexcept
{
    return text.size() >= prefix.size() && equalsNoCase(text.substr(0, prefix.size()), prefix);
}

bool endsWithNoCase(std::string_view text, std::string_view suffix) noexcept
{
    // The size test must come first: with a longer suffix the unsigned subtraction would wrap and
    // substr would throw, ending the program in a noexcept function.
    return text.size() >= suffix.size() && equalsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

bool containsNoCase(std::string_view text, std::string_view part)
{
    // Both texts are copied in upper case, so this one can allocate; an empty part is found in any
    // text.
    return upperAscii(text).find(upperAscii(part)) != std::string::npos;
}

} // namespace quil
