// SPDX-License-Identifier: MIT
#include "league/PlayerNameFormat.h"

#include "core/AsciiCase.h"
#include "league/PackedName.h"
#include "league/PlayerTables.h"

#include <array>
#include <string_view>

namespace quil {
namespace {

// Turns a player's packed name into display text in one of ten styles. FormatPlayerName unpacks
// the name and looks for a comma: a text with one goes to withComma, which recases and joins the
// two halves, and a text without one is title-cased or copied as stored. The joined text is then
// cut to the fixed width and either padded or trimmed. Nothing is kept between calls; the shared
// player table is only read.
std::string_view trimRight(std::string_view s)
{
    while (!s.empty() && s.back() == ' ') {
        s.remove_suffix(1);
    }
    return s;
}

// Gives s.size() for an empty or all-blank text, so callers test the result against the size and
// not against npos.
std::size_t firstNonBlank(std::string_view s)
{
    const std::size_t i = s.find_first_not_of(' ');
    return i == std::string_view::npos ? s.size() : i;
}

// Lower case with the first non-blank character capitalised.
std::string mixedCase(std::string_view s)
{
    std::string out(s);
    for (char& c : out) {
        c = lowerAscii(c);
    }
    const std::size_t i = firstNonBlank(out);
    if (i < out.size()) {
        out[i] = upperAscii(out[i]);
    }
    return out;
}

// The "Mc" test relies on mixedCase having run first: "MCDONALD" becomes "Mcdonald", then
// "McDonald". Only the first hyphen counts, as in "SMITH-JONES" to "Smith-Jones".
std::string mixedLast(std::string_view last)
{
    std::string out = mixedCase(last);
    if (out.size() > 2 && out.compare(0, 2, "Mc") == 0) {
        out[2] = upperAscii(out[2]);
    }
    const std::size_t dash = out.find('-');
    if (dash != std::string::npos && dash + 1 < out.size()) {
        out[dash + 1] = upperAscii(out[dash + 1]);
    }
    return out;
}

std::string mixedFirst(std::string_view first)
{
    std::string out = mixedCase(first);
    // Matches what mixedCase makes of "J.J.", whose second initial it has just lowered.
    if (out.size() >= 4 && out.compare(0, 4, "J.j.") == 0) {
        out[2] = upperAscii(out[2]);
    }
    return out;
}

std::string titleCase(std::string_view text)
{
    std::string out(text);
    bool start = true;
    for (char& c : out) {
        c = start ? upperAscii(c) : lowerAscii(c);
        // Only a blank starts a new word; a letter after a hyphen or a full stop is lowered.
        start = c == ' ';
    }
    return out;
}

std::string withComma(std::string_view text, std::size_t comma, int style)
{
    const std::string_view lastUpper = trimRight(text.substr(0, comma));
    const std::string_view firstUpper = trimRight(text.substr(comma + 1));
    const bool mixed = style % 2 == 1;
    const std::string last = mixed ? mixedLast(lastUpper) : std::string(lastUpper);
    const std::string first = mixed ? mixedFirst(firstUpper) : std::string(firstUpper);
    // The initial comes from the recased name even in even styles. An empty first name gives no
    // initial, so style 4 then ends in the comma.
    const std::string mixedFirstName = mixedFirst(firstUpper);
    const std::size_t i = firstNonBlank(mixedFirstName);
    const std::string initial = i < mixedFirstName.size() ? std::string(1, mixedFirstName[i]) : std::string();
    switch (style) {
    case 0:
    case 1:
        return last + "," + first;
    case 2:
    case 3:
        return first + " " + last;
    case 4:
    case 5:
        return last + "," + initial;
    case 6:
    case 7:
        return initial + "." + last;
    case 8:
    case 9:
        return last;
    default:
        return {};
    }
}

} // namespace

std::string FormatPlayerName(int player, int style, bool pad)
{
    const TPlayerRec& rec = players().PlayerData[player];
    std::array<char, kNameChars> buf{};
    const std::size_t n = UnpackName(rec.packedName(), buf);
    const std::string_view text(buf.data(), n);

    std::string result;
    if (style >= 0 && style <= 9) {
        const std::size_t comma = text.find(',');
        if (comma != std::string_view::npos) {
            result = withComma(text, comma, style);
        } else if (style % 2 == 1) {
            result = titleCase(text);
        } else {
            result = std::string(text);
        }
    }
    // Cutting before the trim below lets it also remove a blank that the cut leaves at the end.
    if (result.size() > kNameChars) {
        result.resize(kNameChars);
    }
    if (pad) {
        result.resize(kNameChars, ' ');
    } else {
        result.resize(trimRight(result).size());
    }
    return result;
}

} // namespace quil
