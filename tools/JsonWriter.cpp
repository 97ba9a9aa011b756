// SPDX-License-Identifier: MIT
#include "tools/JsonWriter.h"

#include "core/DayNumber.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

namespace quil::tools {
namespace {

// Two decimal digits of 0..99.
void twoDigits(char* out, int n)
{
    out[0] = static_cast<char>('0' + n / 10);
    out[1] = static_cast<char>('0' + n % 10);
}

} // namespace

JsonWriter::JsonWriter(std::ostream& out, bool summary) : m_out(out), m_buffer(kBufferSize, '\0'), m_summary(summary)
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
    m_out.write(m_buffer.data(), static_cast<std::streamsize>(m_used));
    m_used = 0;
}

void JsonWriter::putLong(std::string_view text)
{
    while (!text.empty()) {
        if (m_used == kBufferSize) {
            drain();
        }
        const std::size_t n = std::min(text.size(), kBufferSize - m_used);
        text.copy(m_buffer.data() + m_used, n);
        m_used += n;
        text.remove_prefix(n);
    }
}

void JsonWriter::newline()
{
    // A newline and two spaces a level, copied from a constant run whose fixed length the compiler inlines.
    static constexpr std::size_t kRun = 64;
    static constexpr std::array<char, kRun> kIndent = [] {
        std::array<char, kRun> run{};
        run.fill(' ');
        run[0] = '\n';
        return run;
    }();
    const std::size_t n = 1 + 2 * m_first.size();
    if (n > kRun) {
        put('\n');
        for (std::size_t i = m_first.size(); i > 0; --i) {
            put("  ");
        }
        return;
    }
    char* at = reserve(kRun);
    std::memcpy(at, kIndent.data(), kRun);
    m_used += n;
}

// In summary mode a container opened as a key's value at depth 2 is counted instead of written.
bool JsonWriter::beginCounted()
{
    if (m_summary && m_afterKey && m_first.size() == 2) {
        m_afterKey = false;
        m_first.push_back(1);
        m_countDepth = m_first.size();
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
    m_first.pop_back();
    m_countDepth = 0;
    writeInteger(m_count);
    return true;
}

void JsonWriter::beforeValue()
{
    if (counting()) {
        if (m_inner == 0 && !m_afterKey) {
            ++m_count;
        }
        m_afterKey = false;
        return;
    }
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (!m_first.empty()) {
        if (!m_first.back()) {
            put(',');
        }
        m_first.back() = 0;
        newline();
    }
}

void JsonWriter::openContainer(char bracket)
{
    if (beginCounted()) {
        return;
    }
    beforeValue();
    put(bracket);
    m_first.push_back(1);
}

void JsonWriter::closeContainer(char bracket)
{
    if (endCounted()) {
        return;
    }
    const bool empty = m_first.back();
    m_first.pop_back();
    if (!empty) {
        newline();
    }
    put(bracket);
    if (m_first.empty() && bracket == '}') {
        put('\n');
    }
}

void JsonWriter::writeKey(std::string_view name)
{
    beforeValue();
    m_afterKey = true;
    if (counting()) {
        return;
    }
    writeString(name);
    put(": ");
}

void JsonWriter::writeValue(std::string_view text)
{
    beforeValue();
    if (counting()) {
        return;
    }
    writeString(text);
}

namespace {

// How a byte is written inside a JSON string: 0 as it is, 1 with a short escape, 2 as \u00XX.
constexpr std::array<std::uint8_t, 256> kEscapes = [] {
    std::array<std::uint8_t, 256> table{};
    for (int c = 0; c < 0x20; ++c) {
        table[static_cast<std::size_t>(c)] = 2;
    }
    for (unsigned char c : {'"', '\\', '\n', '\r', '\t'}) {
        table[c] = 1;
    }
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

} // namespace

namespace {

// True when one of the eight bytes of w needs an escape: below 0x20, '"' or '\\'.
bool anyEscape(std::uint64_t w)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    const auto hasZero = [](std::uint64_t v) { return ((v - kOnes) & ~v & kHigh) != 0; };
    return ((w - kOnes * 0x20) & ~w & kHigh) != 0 || hasZero(w ^ (kOnes * '"')) || hasZero(w ^ (kOnes * '\\'));
}

} // namespace

void JsonWriter::writeString(std::string_view text)
{
    // Written straight into the buffer, each piece no longer than its worst case of six bytes a byte; eight
    // bytes at a time while none needs an escape.
    constexpr std::size_t kPiece = 4096;
    put('"');
    while (!text.empty()) {
        const std::string_view piece = text.substr(0, kPiece);
        text.remove_prefix(piece.size());
        char* const start = reserve(piece.size() * 6);
        char* out = start;
        std::size_t i = 0;
        while (i < piece.size()) {
            if (piece.size() - i >= 8) {
                std::uint64_t w;
                std::memcpy(&w, piece.data() + i, 8);
                if (!anyEscape(w)) {
                    std::memcpy(out, &w, 8);
                    out += 8;
                    i += 8;
                    continue;
                }
            }
            const auto u = static_cast<unsigned char>(piece[i++]);
            if (kEscapes[u] == 0) {
                *out++ = static_cast<char>(u);
            } else {
                out = escape(out, u);
            }
        }
        m_used += static_cast<std::size_t>(out - start);
    }
    put('"');
}

void JsonWriter::writeValue(bool b)
{
    beforeValue();
    if (counting()) {
        return;
    }
    put(b ? "true" : "false");
}

void JsonWriter::writeInteger(std::int64_t n)
{
    char* at = reserve(24);
    m_used += static_cast<std::size_t>(std::to_chars(at, at + 24, n).ptr - at);
}

void JsonWriter::writeValue(std::int64_t n)
{
    beforeValue();
    if (counting()) {
        return;
    }
    writeInteger(n);
}

void JsonWriter::writeValue(double d)
{
    beforeValue();
    if (counting()) {
        return;
    }
    if (!std::isfinite(d)) {
        put("null");
        return;
    }
    char* at = reserve(32);
    m_used += static_cast<std::size_t>(std::to_chars(at, at + 32, d).ptr - at);
}

void JsonWriter::null()
{
    beforeValue();
    if (counting()) {
        return;
    }
    put("null");
}

void JsonWriter::writeDate(std::int32_t day)
{
    beforeValue();
    if (counting()) {
        return;
    }
    if (day < 0) {
        put("\"\"");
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
