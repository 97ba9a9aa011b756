// SPDX-License-Identifier: MIT
#include "tools/JsonWriter.h"

#include "core/DayNumber.h"

#include <cmath>
#include <cstdio>

namespace quil::tools {

void JsonWriter::newline()
{
    m_out += '\n';
    m_out.append(m_first.size() * 2, ' ');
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
        m_out += std::to_string(m_count);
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
            m_out += ',';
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
    m_out += '{';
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
    m_out += '}';
    if (m_first.empty()) {
        m_out += '\n';
    }
}

void JsonWriter::beginArray()
{
    if (beginCounted()) {
        return;
    }
    beforeValue();
    m_out += '[';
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
    m_out += ']';
}

void JsonWriter::key(std::string_view name)
{
    beforeValue();
    m_afterKey = true;
    if (counting()) {
        return;
    }
    writeString(name);
    m_out += ": ";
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
    m_out += '"';
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            m_out += "\\\"";
            break;
        case '\\':
            m_out += "\\\\";
            break;
        case '\n':
            m_out += "\\n";
            break;
        case '\r':
            m_out += "\\r";
            break;
        case '\t':
            m_out += "\\t";
            break;
        default:
            if (u < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", u);
                m_out += buf;
            } else {
                m_out += c;
            }
        }
    }
    m_out += '"';
}

void JsonWriter::value(bool b)
{
    beforeValue();
    if (counting()) {
        return;
    }
    m_out += b ? "true" : "false";
}

void JsonWriter::value(std::int64_t n)
{
    beforeValue();
    if (counting()) {
        return;
    }
    m_out += std::to_string(n);
}

void JsonWriter::value(double d)
{
    beforeValue();
    if (counting()) {
        return;
    }
    if (!std::isfinite(d)) {
        m_out += "null";
        return;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.17g", d);
    m_out += buf;
}

void JsonWriter::null()
{
    beforeValue();
    if (counting()) {
        return;
    }
    m_out += "null";
}

void JsonWriter::date(std::string_view name, std::int32_t day)
{
    key(name);
    value(formatDate(day));
}

} // namespace quil::tools
