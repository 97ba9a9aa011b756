// SPDX-License-Identifier: MIT
#include "tools/JsonWriter.h"

#include "core/DayNumber.h"

#include <charconv>
#include <cmath>

namespace quil::tools {
namespace {

constexpr std::size_t kBufferSize = 64 * 1024;
constexpr char kHex[] = "0123456789abcdef";

} // namespace

JsonWriter::JsonWriter(std::ostream& out, bool summary) : m_out(out), m_summary(summary)
{
    m_buffer.reserve(kBufferSize);
}

JsonWriter::~JsonWriter()
{
    flush();
}

bool JsonWriter::flush()
{
    m_out.write(m_buffer.data(), static_cast<std::streamsize>(m_buffer.size()));
    m_buffer.clear();
    m_out.flush();
    return static_cast<bool>(m_out);
}

void JsonWriter::put(std::string_view text)
{
    m_buffer += text;
    writeFullBuffer();
}

void JsonWriter::writeFullBuffer()
{
    if (m_buffer.size() >= kBufferSize) {
        m_out.write(m_buffer.data(), static_cast<std::streamsize>(m_buffer.size()));
        m_buffer.clear();
    }
}

// The string escaped, straight into the buffer.
void JsonWriter::putString(std::string_view text)
{
    std::string& out = m_buffer;
    out += '"';
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (u < 0x20) {
                out += {'\\', 'u', '0', '0', kHex[u >> 4], kHex[u & 0xF]};
            } else {
                out += c;
            }
        }
    }
    out += '"';
    writeFullBuffer();
}

void JsonWriter::newLine()
{
    m_buffer += '\n';
    m_buffer.append(2 * m_depth, ' ');
    writeFullBuffer();
}

void JsonWriter::startMember()
{
    if (m_depth == 0) {
        return; // the document's value
    }
    if (!m_empty) {
        put(",");
    }
    m_empty = false;
    newLine();
}

bool JsonWriter::startValue()
{
    if (counting()) {
        countValue();
        return false;
    }
    if (m_afterKey) {
        m_afterKey = false;
    } else {
        startMember();
    }
    return true;
}

void JsonWriter::openContainer(char bracket)
{
    if (m_summary && openInSummary()) {
        return;
    }
    startValue();
    put(std::string_view(&bracket, 1));
    ++m_depth;
    m_empty = true;
}

void JsonWriter::closeContainer(char bracket)
{
    if (counting()) {
        closeInSummary();
        return;
    }
    --m_depth;
    if (!m_empty) {
        newLine();
    }
    m_empty = false;
    put(std::string_view(&bracket, 1));
    if (m_depth == 0 && bracket == '}') {
        put("\n");
    }
}

void JsonWriter::beginObject()
{
    openContainer('{');
}

void JsonWriter::endObject()
{
    closeContainer('}');
}

void JsonWriter::beginArray()
{
    openContainer('[');
}

void JsonWriter::endArray()
{
    closeContainer(']');
}

void JsonWriter::key(std::string_view name)
{
    if (counting()) {
        countKey();
        return;
    }
    startMember();
    putString(name);
    put(": ");
    m_afterKey = true;
}

void JsonWriter::value(std::string_view text)
{
    if (startValue()) {
        putString(text);
    }
}

void JsonWriter::value(const char* text)
{
    value(std::string_view(text));
}

void JsonWriter::value(const std::string& text)
{
    value(std::string_view(text));
}

void JsonWriter::value(bool b)
{
    if (startValue()) {
        put(b ? "true" : "false");
    }
}

void JsonWriter::value(std::int64_t n)
{
    if (startValue()) {
        char text[24];
        put(std::string_view(text, static_cast<std::size_t>(std::to_chars(text, text + sizeof text, n).ptr - text)));
    }
}

void JsonWriter::value(int n)
{
    value(static_cast<std::int64_t>(n));
}

void JsonWriter::value(unsigned n)
{
    value(static_cast<std::int64_t>(n));
}

void JsonWriter::value(double d)
{
    if (!startValue()) {
        return;
    }
    if (!std::isfinite(d)) {
        put("null");
        return;
    }
    char text[32];
    put(std::string_view(text, static_cast<std::size_t>(std::to_chars(text, text + sizeof text, d).ptr - text)));
}

void JsonWriter::null()
{
    if (startValue()) {
        put("null");
    }
}

void JsonWriter::date(std::string_view name, std::int32_t day)
{
    key(name);
    dateValue(day);
}

void JsonWriter::dateValue(std::int32_t day)
{
    value(formatDate(day)); // "" for no date
}

void JsonWriter::hex(std::string_view name, std::span<const std::byte> bytes)
{
    key(name);
    if (startValue()) {
        std::string text;
        for (const std::byte b : bytes) {
            const auto u = std::to_integer<unsigned>(b);
            text += kHex[u >> 4];
            text += kHex[u & 0xF];
        }
        putString(text);
    }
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
    m_afterKey = true;
    value(m_count);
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
        value(static_cast<std::int64_t>(size));
        return true;
    }
    return false;
}

// Inside a counted table: a key directly in it counts as one element; a record's own keys pass.
void JsonWriter::countKey()
{
    if (m_inner == 0) {
        m_count += m_afterKey ? 0 : 1;
        m_afterKey = true;
    }
}

// Inside a counted table: a value directly in it counts as one element, unless it is a key's value.
void JsonWriter::countValue()
{
    if (m_inner == 0) {
        m_count += m_afterKey ? 0 : 1;
        m_afterKey = false;
    }
}

} // namespace quil::tools
