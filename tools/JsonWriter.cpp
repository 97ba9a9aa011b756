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

// Writes one escaped byte at out; returns the end.
char* escape(char* out, unsigned char u)
{
    static constexpr char kHex[] = "0123456789abcdef";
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

// The length of the longest start of text that needs no escape: eight bytes at a time, then byte by byte.
std::size_t plainPrefix(const char* text, std::size_t size)
{
    std::size_t i = 0;
    for (; size - i >= 8; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, text + i, 8);
        if (anyEscape(w)) {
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
      m_end(m_buffer.get() + kBufferSize), m_summary(summary)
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

// A member of a container nested deeper than one run of blanks indents.
void JsonWriter::deepNewMember()
{
    if (!m_empty) {
        put(',');
    }
    m_empty = false;
    put('\n');
    for (std::size_t i = m_depth; i > 0; --i) {
        put(std::string_view("  "));
    }
}

// In summary mode a container opened as a key's value at depth 2 is counted instead of written.
bool JsonWriter::beginCounted()
{
    if (m_summary && m_afterKey && m_depth == 2) {
        m_afterKey = false;
        ++m_depth;
        m_countDepth = m_depth;
        m_count = 0;
        return true;
    }
    return false;
}

bool JsonWriter::endCounted()
{
    if (!counting()) {
        return false;
    }
    --m_depth;
    m_empty = false;
    m_countDepth = 0;
    writeInteger(m_count);
    return true;
}

// Inside a counted table: a key directly in it counts as one element; a record's own keys pass.
void JsonWriter::countKey()
{
    if (m_inner == 0) {
        m_count += m_afterKey ? 0 : 1;
        m_afterKey = true;
    }
}

void JsonWriter::countValue()
{
    if (m_inner == 0) {
        m_count += m_afterKey ? 0 : 1;
        m_afterKey = false;
    }
}

void JsonWriter::openContainer(char bracket)
{
    if (counting()) [[unlikely]] {
        countValue();
        ++m_inner;
        return;
    }
    if (m_summary && beginCounted()) {
        return;
    }
    if (m_afterKey) {
        m_afterKey = false;
    } else {
        newMember();
    }
    put(bracket);
    ++m_depth;
    m_empty = true;
}

void JsonWriter::closeContainer(char bracket)
{
    if (counting()) [[unlikely]] {
        if (m_inner != 0) {
            --m_inner;
            return;
        }
        endCounted();
        return;
    }
    --m_depth;
    if (!m_empty) {
        if (m_depth <= kInlineDepth) [[likely]] {
            m_at = indent(room(kIndentRun), m_depth);
        } else {
            put('\n');
            for (std::size_t i = m_depth; i > 0; --i) {
                put(std::string_view("  "));
            }
        }
    }
    m_empty = false;
    put(bracket);
    if (m_depth == 0 && bracket == '}') {
        put('\n');
    }
}

void JsonWriter::writeEscapedKey(std::string_view name)
{
    if (plainPrefix(name.data(), name.size()) == name.size()) {
        writeKey(name);
        return;
    }
    newMember();
    writeString(name);
    put(std::string_view(": "));
    m_afterKey = true;
}

void JsonWriter::writeString(std::string_view text)
{
    // Copied into the buffer in runs that need no escape, each piece at most a buffer's worth.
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

void JsonWriter::writeDouble(double d)
{
    if (!std::isfinite(d)) {
        put(std::string_view("null"));
        return;
    }
    char* at = room(32);
    m_at = std::to_chars(at, at + 32, d).ptr;
}

void JsonWriter::writeDate(std::int32_t day)
{
    if (day < 0) {
        put(std::string_view("\"\""));
        return;
    }
    const CivilDate c = civilDate(day);
    if (c.year < 0 || c.year > 9999) {
        put('"');
        put(formatDate(day));
        put('"');
        return;
    }
    char text[12] = {'"', 0, 0, '/', 0, 0, '/', 0, 0, 0, 0, '"'};
    twoDigits(text + 1, c.month);
    twoDigits(text + 4, c.day);
    twoDigits(text + 7, c.year / 100);
    twoDigits(text + 9, c.year % 100);
    put(std::string_view(text, sizeof text));
}

} // namespace quil::tools
