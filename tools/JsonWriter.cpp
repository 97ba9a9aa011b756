// SPDX-License-Identifier: MIT
#include "tools/JsonWriter.h"

#include "core/DayNumber.h"

#include <algorithm>
#include <cmath>

namespace quil::tools {
namespace {

// Two decimal digits of 0..99.
void twoDigits(char* out, int n)
{
    out[0] = static_cast<char>('0' + n / 10);
    out[1] = static_cast<char>('0' + n % 10);
}

// How a byte is written inside a JSON string: 0 as it is, 1 with an escape.
constexpr std::array<std::uint8_t, 256> kEscapes = [] {
    std::array<std::uint8_t, 256> table{};
    for (int c = 0; c < 0x20; ++c) {
        table[static_cast<std::size_t>(c)] = 1;
    }
    table['"'] = 1;
    table['\\'] = 1;
    return table;
}();

// Lower-case hex digits, for escapes and byte strings.
constexpr char kHex[] = "0123456789abcdef";

// Writes one escaped byte at out; returns the end.
char* escape(char* out, unsigned char u)
{
    *out++ = '\\';
    switch (u) {
    case '"':
        *out++ = '"';
        break;
    case '\\':
        *out++ = '\\';
        break;
    case '\n':
        *out++ = 'n';
        break;
    case '\r':
        *out++ = 'r';
        break;
    case '\t':
        *out++ = 't';
        break;
    default:
        *out++ = 'u';
        *out++ = '0';
        *out++ = '0';
        *out++ = kHex[u >> 4];
        *out++ = kHex[u & 0xF];
    }
    return out;
}

// True when one of the eight bytes of w needs an escape: below 0x20, '"' or '\\'.
bool anyEscape(std::uint64_t w)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    const auto hasZero = [](std::uint64_t v) { return ((v - kOnes) & ~v & kHigh) != 0; };
    return ((w - kOnes * 0x20) & ~w & kHigh) != 0 || hasZero(w ^ (kOnes * '"')) || hasZero(w ^ (kOnes * '\\'));
}

std::uint64_t load64(const char* from)
{
    std::uint64_t w;
    std::memcpy(&w, from, 8);
    return w;
}

// k hundredths (not a whole number) as a decimal without trailing zeros.
char* spellHundredths(char* at, std::int64_t k)
{
    if (k < 0) {
        *at++ = '-';
    }
    const std::uint64_t magnitude = k < 0 ? 0 - static_cast<std::uint64_t>(k) : static_cast<std::uint64_t>(k);
    at = std::to_chars(at, at + 20, magnitude / 100).ptr;
    const auto fraction = static_cast<int>(magnitude % 100);
    *at++ = '.';
    *at++ = static_cast<char>('0' + fraction / 10);
    if (fraction % 10 != 0) {
        *at++ = static_cast<char>('0' + fraction % 10);
    }
    return at;
}

// The length of the longest start of text that needs no escape: eight bytes at a time, then byte by byte.
std::size_t plainPrefix(const char* text, std::size_t size)
{
    std::size_t i = 0;
    for (; size - i >= 8; i += 8) {
        if (anyEscape(load64(text + i))) {
            break;
        }
    }
    while (i < size && kEscapes[static_cast<unsigned char>(text[i])] == 0) {
        ++i;
    }
    return i;
}

} // namespace

JsonWriter::JsonWriter(std::ostream& out, bool summary)
    : m_out(out), m_buffer(std::make_unique_for_overwrite<char[]>(kBufferSize)), m_at(m_buffer.get()),
      m_end(m_buffer.get() + kBufferSize), m_summary(summary), m_dates(std::make_unique<SpelledDate[]>(kSpelledDates))
{
}

JsonWriter::~JsonWriter()
{
    flush();
}

bool JsonWriter::flush()
{
    drain();
    m_out.flush();
    return static_cast<bool>(m_out);
}

void JsonWriter::drain()
{
    m_out.write(m_buffer.get(), m_at - m_buffer.get());
    m_at = m_buffer.get();
}

void JsonWriter::putLong(std::string_view text)
{
    while (!text.empty()) {
        char* at = room(1);
        const std::size_t n = std::min(text.size(), static_cast<std::size_t>(m_end - at));
        std::memcpy(at, text.data(), n);
        m_at = at + n;
        text.remove_prefix(n);
    }
}

// A value at the top (nothing parts it from anything), or a member of a container nested deeper than one
// run of blanks indents.
char* JsonWriter::startOuterMember(std::size_t payload)
{
    if (m_depth != 0) {
        if (!m_empty) {
            put(',');
        }
        m_empty = false;
        put('\n');
        for (std::size_t i = m_depth; i > 0; --i) {
            put(std::string_view("  "));
        }
    }
    return room(payload);
}

// Summary mode: inside a counted table a container is counted (when it is one of the table's elements) and
// passed over; a container opened as a key's value at depth 2 is counted instead of written. False when the
// container is to be written.
bool JsonWriter::openInSummary()
{
    if (counting()) {
        countValue();
        ++m_inner;
        return true;
    }
    if (m_afterKey && m_depth == 2) {
        m_afterKey = false;
        ++m_depth;
        m_countDepth = m_depth;
        m_count = 0;
        return true;
    }
    return false;
}

// Summary mode, inside a counted table: a container closed inside it, or the table itself, written as
// its count.
void JsonWriter::closeInSummary()
{
    if (m_inner != 0) {
        --m_inner;
        return;
    }
    --m_depth;
    m_countDepth = 0;
    writeCount(m_count);
}

// Summary mode, a container of `size` elements about to open: true when it is written as a count without
// being visited. Inside a counted table it is one element there; as a key's value at the second level it
// is a table, and its size is its count.
bool JsonWriter::countedWhole(std::size_t size)
{
    if (counting()) {
        countValue();
        return true;
    }
    if (m_afterKey && m_depth == 2) {
        m_afterKey = false;
        writeCount(static_cast<std::int64_t>(size));
        return true;
    }
    return false;
}

// A counted table's count, as its key's value.
void JsonWriter::writeCount(std::int64_t count)
{
    m_empty = false;
    char* at = room(kIntegerRoom);
    m_at = spellInteger(at, count);
}

// Inside a counted table: a key directly in it counts as one element; a record's own keys pass.
void JsonWriter::countKey()
{
    if (m_inner == 0) {
        m_count += m_afterKey ? 0 : 1;
        m_afterKey = true;
    }
}

// The close of the outermost container (a newline ends the document's object) or of one nested deeper
// than one run of blanks indents.
void JsonWriter::closeOuter(char bracket)
{
    if (!m_empty) {
        put('\n');
        for (std::size_t i = m_depth; i > 0; --i) {
            put(std::string_view("  "));
        }
    }
    m_empty = false;
    put(bracket);
    if (m_depth == 0 && bracket == '}') {
        put('\n');
    }
}

void JsonWriter::writeLongKey(std::string_view name)
{
    m_afterKey = true;
    m_at = startMember(0);
    put('"');
    put(name);
    put(std::string_view("\": "));
}

void JsonWriter::writeEscapedKey(std::string_view name)
{
    if (plainPrefix(name.data(), name.size()) == name.size()) {
        writeKey(name);
        return;
    }
    m_afterKey = true;
    if (name.size() <= kShortString) {
        char* at = spellString(startMember(2 + 6 * name.size() + 2), name);
        std::memcpy(at, ": ", 2);
        m_at = at + 2;
        return;
    }
    m_at = startMember(0);
    writeLongString(name);
    put(std::string_view(": "));
}

char* JsonWriter::spellString(char* at, std::string_view text)
{
    // Eight bytes at a time while none needs an escape, the last ones as the eight that end the text.
    const char* const from = text.data();
    const std::size_t size = text.size();
    *at++ = '"';
    std::size_t i = 0;
    for (; size - i >= 8; i += 8) {
        const std::uint64_t w = load64(from + i);
        if (anyEscape(w)) {
            break;
        }
        std::memcpy(at + i, &w, 8);
    }
    if (i < size && size >= 8 && size - i < 8) {
        const std::uint64_t w = load64(from + size - 8);
        if (!anyEscape(w)) {
            std::memcpy(at + size - 8, &w, 8);
            i = size;
        }
    }
    at += i;
    for (; i < size; ++i) {
        const auto u = static_cast<unsigned char>(from[i]);
        if (kEscapes[u] == 0) {
            *at++ = static_cast<char>(u);
        } else {
            at = escape(at, u);
        }
    }
    *at = '"';
    return at + 1;
}

// A text longer than kShortString, in runs that need no escape, each piece at most a buffer's worth.
void JsonWriter::writeLongString(std::string_view text)
{
    put('"');
    while (!text.empty()) {
        const std::size_t plain = plainPrefix(text.data(), text.size());
        put(text.substr(0, plain));
        text.remove_prefix(plain);
        if (!text.empty()) {
            char* at = room(6);
            m_at = escape(at, static_cast<unsigned char>(text.front()));
            text.remove_prefix(1);
        }
    }
    put('"');
}

// Each byte as two hex digits, in quotes, a buffer's worth of digits at most at a time.
void JsonWriter::writeHex(std::span<const std::byte> bytes)
{
    put('"');
    while (!bytes.empty()) {
        const std::size_t n = std::min(bytes.size(), kBufferSize / 2);
        char* at = room(2 * n);
        for (const std::byte b : bytes.first(n)) {
            const auto u = std::to_integer<unsigned>(b);
            at[0] = kHex[u >> 4];
            at[1] = kHex[u & 0xF];
            at += 2;
        }
        m_at = at;
        bytes = bytes.subspan(n);
    }
    put('"');
}

char* JsonWriter::spellDouble(char* at, double d)
{
    // A whole number of at most four digits is spelled as the integer it is (the shortest form too).
    if (d > -10000.0 && d < 10000.0 && d == static_cast<double>(static_cast<int>(d)) &&
        (d != 0.0 || !std::signbit(d))) {
        return spellInteger(at, static_cast<int>(d));
    }
    // A value of one or two decimals (amounts, most points) is its hundredths with the point put in: when
    // they read back as the value, no other decimal of at most 15 digits does, so this is the shortest
    // form, and with a fraction the fixed form is shorter than the scientific one.
    const double hundredths = d * 100.0;
    if (std::fabs(hundredths) < 1e15) {
        const auto k = static_cast<std::int64_t>(hundredths + (hundredths < 0 ? -0.5 : 0.5));
        if (k % 100 != 0 && static_cast<double>(k) / 100.0 == d) {
            return spellHundredths(at, k);
        }
    }
    if (!std::isfinite(d)) {
        std::memcpy(at, "null", 4);
        return at + 4;
    }
    return std::to_chars(at, at + kDoubleRoom, d).ptr;
}

void JsonWriter::writeDate(std::int32_t day)
{
    if (day < 0) {
        put(std::string_view("\"\""));
        return;
    }
    SpelledDate& spelled = m_dates[static_cast<std::size_t>(day) % kSpelledDates];
    if (spelled.day != day) {
        const CivilDate c = civilDate(day);
        if (c.year < 0 || c.year > 9999) {
            put('"');
            put(formatDate(day));
            put('"');
            return;
        }
        spelled.text = {'"', 0, 0, '/', 0, 0, '/', 0, 0, 0, 0, '"'};
        twoDigits(spelled.text.data() + 1, c.month);
        twoDigits(spelled.text.data() + 4, c.day);
        twoDigits(spelled.text.data() + 7, c.year / 100);
        twoDigits(spelled.text.data() + 9, c.year % 100);
        spelled.day = day;
    }
    char* at = room(spelled.text.size());
    std::memcpy(at, spelled.text.data(), spelled.text.size());
    m_at = at + spelled.text.size();
}

} // namespace quil::tools
