// SPDX-License-Identifier: MIT
#include "tools/JsonWriter.h"

#include "core/DayNumber.h"

#include <charconv>
#include <cmath>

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

void JsonWriter::put(std::string_view text)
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
    put('\n');
    for (std::size_t i = m_first.size(); i > 0; --i) {
        put("  ");
    }
}

// In summary mode a container opened as a key's value at depth 2 is counted instead of written.
bool JsonWriter::beginCounted()
{
    if (counting()) {
        if (m_first.size() == m_countDepth && !m_afterKey) {
            ++m_count;
        }
        m_afterKey = false;
        m_first.push_back(true);
        return true;
    }
    if (m_summary && m_afterKey && m_first.size() == 2) {
        m_afterKey = false;
        m_first.push_back(true);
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
    const bool last = m_first.size() == m_countDepth;
    m_first.pop_back();
    if (last) {
        m_countDepth = 0;
        writeInteger(m_count);
    }
    return true;
}

void JsonWriter::beforeValue()
{
    if (counting()) {
        if (m_first.size() == m_countDepth && !m_afterKey) {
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
        m_first.back() = false;
        newline();
    }
}

void JsonWriter::beginObject()
{
    if (beginCounted()) {
        return;
    }
    beforeValue();
    put('{');
    m_first.push_back(true);
}

void JsonWriter::endObject()
{
    if (endCounted()) {
        return;
    }
    const bool empty = m_first.back();
    m_first.pop_back();
    if (!empty) {
        newline();
    }
    put('}');
    if (m_first.empty()) {
        put('\n');
    }
}

void JsonWriter::beginArray()
{
    if (beginCounted()) {
        return;
    }
    beforeValue();
    put('[');
    m_first.push_back(true);
}

void JsonWriter::endArray()
{
    if (endCounted()) {
        return;
    }
    const bool empty = m_first.back();
    m_first.pop_back();
    if (!empty) {
        newline();
    }
    put(']');
}

void JsonWriter::key(std::string_view name)
{
    beforeValue();
    m_afterKey = true;
    if (counting()) {
        return;
    }
    writeString(name);
    put(": ");
}

void JsonWriter::value(std::string_view text)
{
    beforeValue();
    if (counting()) {
        return;
    }
    writeString(text);
}

void JsonWriter::writeString(std::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    put('"');
    std::size_t plain = 0; // the start of the run of characters written as they are
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto u = static_cast<unsigned char>(text[i]);
        if (u >= 0x20 && u != '"' && u != '\\') {
            continue;
        }
        put(text.substr(plain, i - plain));
        plain = i + 1;
        switch (u) {
        case '"':
            put("\\\"");
            break;
        case '\\':
            put("\\\\");
            break;
        case '\n':
            put("\\n");
            break;
        case '\r':
            put("\\r");
            break;
        case '\t':
            put("\\t");
            break;
        default: {
            const char escape[] = {'\\', 'u', '0', '0', kHex[u >> 4], kHex[u & 0xF]};
            put(std::string_view(escape, sizeof escape));
        }
        }
    }
    put(text.substr(plain));
    put('"');
}

void JsonWriter::value(bool b)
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

void JsonWriter::value(std::int64_t n)
{
    beforeValue();
    if (counting()) {
        return;
    }
    writeInteger(n);
}

void JsonWriter::value(double d)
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

void JsonWriter::date(std::string_view name, std::int32_t day)
{
    key(name);
    dateValue(day);
}

void JsonWriter::dateValue(std::int32_t day)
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
