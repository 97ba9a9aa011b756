// SPDX-License-Identifier: MIT
#include "reports/HtmlText.h"

#include "core/AsciiCase.h"

#include <array>
#include <cstdint>

namespace quil {
namespace {

// Turns text from settings and records into strings that an HTML page can hold. The four escaping
// functions end in appendEscaped, which walks the bytes once with a lookup table and asks
// entityFor for the replacement. The link, markup and font functions instead decide what may stay,
// using the small character tests, and either keep, reduce or refuse their input. There is no
// changing state here, so the calls can come in any order; text is handled as UTF-8 bytes.
bool isControl(unsigned char c)
{
    return c < 0x20 || c == 0x7F;
}

bool isAsciiLetter(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isAsciiDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

// The replacement of a character, or null when it is written as it is.
const char* entityFor(unsigned char c, bool attribute)
{
    switch (c) {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '"':
        return attribute ? "&quot;" : nullptr;
    case '\'':
        return attribute ? "&#39;" : nullptr;
    case '\t':
    case '\n':
    case '\r':
        return nullptr;
    default:
        return isControl(c) ? " " : nullptr;
    }
}

// Whether a character is written other than as it is, by kind: 1 in text and attributes, 2 in
// attributes only, 3 the lead byte of the C1 controls (U+0080..U+009F, a blank like the others).
constexpr std::array<std::uint8_t, 256> kEscapeKind = [] {
    std::array<std::uint8_t, 256> kinds{};
    for (int c = 0; c < 0x20; ++c) {
        kinds[static_cast<std::size_t>(c)] = 1;
    }
    // This has to follow the loop above, which marked these three as well. entityFor returns null
    // for them, so a mark left here would make appendEscaped append a null pointer.
    kinds['\t'] = kinds['\n'] = kinds['\r'] = 0;
    kinds[0x7F] = kinds['&'] = kinds['<'] = kinds['>'] = 1;
    kinds['"'] = kinds['\''] = 2;
    kinds[0xC2] = 3;
    return kinds;
}();

// Copies unchanged runs in one piece and puts replacements between them; `start` is the first byte
// not yet copied. For "a<b" the match at 1 copies "a", adds "&lt;" and sets `start` to 2, and the
// append after the loop brings "b".
void appendEscaped(std::string& out, std::string_view text, bool attribute)
{
    // Kinds above the limit stay as they are: a double quote has kind 2, so it passes in text
    // (limit 1) and is replaced in an attribute (limit 2).
    const std::uint8_t limit = attribute ? 2 : 1;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::uint8_t kind = kEscapeKind[static_cast<unsigned char>(text[i])];
        if (kind == 3) {
            const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
            if (next >= 0x80 && next <= 0x9F) {
                out.append(text, start, i - start);
                out += ' ';
                // Steps over the second byte too, otherwise half of the character would be copied
                // with the next run.
                start = ++i + 1;
            }
            continue;
        }
        if (kind == 0 || kind > limit) {
            continue;
        }
        out.append(text, start, i - start);
        // Each byte of kind 1 or 2 needs a non-null answer from entityFor for the same `attribute`
        // value, so the table and the switch must be changed together.
        out += entityFor(static_cast<unsigned char>(text[i]), attribute);
        start = i + 1;
    }
    out.append(text, start, text.size() - start);
}

// "<!--" ... "-->" at `pos`, or an unterminated one up to the end; the position after it, or npos when
// a browser would end the comment elsewhere ("<!-->", "<!--->", "--!>").
std::size_t skipComment(std::string_view text, std::size_t pos)
{
    constexpr std::string_view kOpen = "<!--";
    if (text.substr(pos, kOpen.size()) != kOpen) {
        return std::string_view::npos;
    }
    const std::size_t body = pos + kOpen.size();
    const std::string_view rest = text.substr(body);
    if (rest.starts_with(">") || rest.starts_with("->")) {
        return std::string_view::npos;
    }
    const std::size_t close = rest.find("-->");
    const std::string_view inside = rest.substr(0, close);
    // An unterminated comment that ends in "--!" is refused too, since a ">" coming right after
    // this text would close it.
    if (inside.find("--!>") != std::string_view::npos || (close == std::string_view::npos && inside.ends_with("--!"))) {
        return std::string_view::npos;
    }
    // The 3 is the length of "-->". For "<!--x-->" at 0, `body` is 4 and `close` is 1, which gives
    // 8, the end of the text.
    return close == std::string_view::npos ? text.size() : body + close + 3;
}

// "<name>", "</name>" or "<name/>" at `pos` with a name other than script and style; the position after
// it, or npos.
std::size_t skipPlainTag(std::string_view text, std::size_t pos)
{
    std::size_t i = pos + 1;
    if (i < text.size() && text[i] == '/') {
        ++i;
    }
    const std::size_t nameStart = i;
    if (i >= text.size() || !isAsciiLetter(static_cast<unsigned char>(text[i]))) {
        return std::string_view::npos;
    }
    while (i < text.size() &&
           (isAsciiLetter(static_cast<unsigned char>(text[i])) || isAsciiDigit(static_cast<unsigned char>(text[i])))) {
        ++i;
    }
    const std::string_view name = text.substr(nameStart, i - nameStart);
    // The whole name is compared, so a longer name that merely begins with one of these words is
    // accepted.
    if (equalsNoCase(name, "script") || equalsNoCase(name, "style")) {
        return std::string_view::npos;
    }
    // The closing slash is taken only in an opening tag: "<br/>" passes, "</br/>" fails at the
    // next test.
    if (i < text.size() && text[i] == '/' && text[pos + 1] != '/') {
        ++i;
    }
    // The ">" must follow at once, which is what rules out attributes: in "<a href" the blank
    // after the name ends the attempt.
    if (i >= text.size() || text[i] != '>') {
        return std::string_view::npos;
    }
    return i + 1;
}

// Each accepted piece moves `pos` forward, so the loop ends. Empty text counts as plain, and an
// unterminated comment that is accepted takes up all the rest.
bool isPlainMarkup(std::string_view text)
{
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto c = static_cast<unsigned char>(text[pos]);
        if (c == ' ') {
            ++pos;
            continue;
        }
        if (c != '<') {
            return false;
        }
        std::size_t next = skipComment(text, pos);
        if (next == std::string_view::npos && text.substr(pos, 4) != "<!--") {
            next = skipPlainTag(text, pos);
        }
        if (next == std::string_view::npos) {
            return false;
        }
        pos = next;
    }
    return true;
}

} // namespace

void appendHtmlText(std::string& out, std::string_view text)
{
    appendEscaped(out, text, false);
}

void appendHtmlAttribute(std::string& out, std::string_view text)
{
    appendEscaped(out, text, true);
}

std::string HtmlEscapeText(std::string_view text)
{
    std::string out;
    appendHtmlText(out, text);
    return out;
}

std::string HtmlEscapeAttribute(std::string_view text)
{
    std::string out;
    appendHtmlAttribute(out, text);
    return out;
}

// The lowest byte is red and is written first: 0x00FF8040 gives 40, 80, FF and so "#4080FF". Bits
// above the low 24 are ignored.
std::string HtmlColour(std::uint32_t colour)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "#";
    for (int shift : {0, 8, 16}) {
        const unsigned part = (colour >> shift) & 0xFFu;
        out += kHex[part >> 4];
        out += kHex[part & 0xFu];
    }
    return out;
}

std::optional<std::string> SafeLinkTarget(std::string_view href)
{
    // As a browser reads a link: control characters (TAB, LF and CR among them) are dropped anywhere,
    // blanks at both ends.
    std::string clean;
    clean.reserve(href.size());
    for (char c : href) {
        if (!isControl(static_cast<unsigned char>(c))) {
            clean += c;
        }
    }
    const std::size_t first = clean.find_first_not_of(' ');
    if (first == std::string::npos) {
        // A link with nothing left is an empty string, not null; null is kept for a refused
        // scheme.
        return std::string();
    }
    clean = clean.substr(first, clean.find_last_not_of(' ') - first + 1);

    const std::size_t colon = clean.find(':');
    const std::size_t pathStart = clean.find_first_of("/?#");
    // A ':' after the first "/", "?" or "#" belongs to the path or query, as in "page?t=1:2", and
    // names no scheme.
    if (colon == std::string::npos || (pathStart != std::string::npos && pathStart < colon)) {
        return clean;
    }
    const std::string_view scheme = std::string_view(clean).substr(0, colon);
    // A scheme starts with a letter, so "1a:b" and ":b" count as relative names and are kept.
    bool isScheme = !scheme.empty() && isAsciiLetter(static_cast<unsigned char>(scheme.front()));
    for (char c : scheme) {
        const auto u = static_cast<unsigned char>(c);
        isScheme = isScheme && (isAsciiLetter(u) || isAsciiDigit(u) || c == '+' || c == '-' || c == '.');
    }
    if (!isScheme) {
        return clean; // a relative name holding ':'
    }
    if (equalsNoCase(scheme, "http") || equalsNoCase(scheme, "https")) {
        return clean;
    }
    return std::nullopt;
}

std::string NoAdMarkup(std::string_view text)
{
    // Any control character, line ends included, sends the whole text to escaping, so even a plain
    // comment spread over two lines is shown as text.
    for (char c : text) {
        if (isControl(static_cast<unsigned char>(c))) {
            return HtmlEscapeText(text);
        }
    }
    return isPlainMarkup(text) ? std::string(text) : HtmlEscapeText(text);
}

// Other characters are dropped, not replaced: "Arial;x" becomes "Arialx". Without quotes,
// semicolons and braces a name cannot end its declaration in the style sheet. Bytes from 0x80 up
// are kept so that UTF-8 characters stay whole.
std::string CssFontName(std::string_view name)
{
    std::string out;
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (isAsciiLetter(u) || isAsciiDigit(u) || c == ' ' || c == '-' || c == '_' || c == '.' || u >= 0x80) {
            out += c;
        }
    }
    const std::size_t first = out.find_first_not_of(' ');
    if (first == std::string::npos) {
        return "Arial";
    }
    return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

} // namespace quil
