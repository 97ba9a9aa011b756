// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace quil::tools {

// A streaming JSON writer for leaguedump: objects, arrays, keys and values, with commas and indentation
// handled here. Text must be UTF-8. Output goes to the stream through a buffer of its own as it is
// written, never the whole document at once; integers and doubles are spelled by std::to_chars (a double
// in the shortest form that reads back exactly, a non-finite one as null).
class JsonWriter
{
public:
    // In summary mode every array or object given as a key's value at the second level (each table of
    // "tables") is written as the number of its elements; everything above it is written as usual.
    explicit JsonWriter(std::ostream& out, bool summary = false);
    ~JsonWriter();
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    // Inside a counted table (summary mode) containers are counted here, without a call.
    void beginObject()
    {
        if (!countInner()) {
            openContainer('{');
        }
    }
    void endObject()
    {
        if (!uncountInner()) {
            closeContainer('}');
        }
    }
    void beginArray()
    {
        if (!countInner()) {
            openContainer('[');
        }
    }
    void endArray()
    {
        if (!uncountInner()) {
            closeContainer(']');
        }
    }
    // Inside a counted table (summary mode) a record's own fields are passed over here, without a call.
    void key(std::string_view name)
    {
        if (!insideCountedRecord()) {
            writeKey(name);
        }
    }

    void value(std::string_view text)
    {
        if (!insideCountedRecord()) {
            writeValue(text);
        }
    }
    void value(const char* text)
    {
        value(std::string_view(text));
    }
    void value(const std::string& text)
    {
        value(std::string_view(text));
    }
    void value(bool b)
    {
        if (!insideCountedRecord()) {
            writeValue(b);
        }
    }
    void value(std::int64_t n)
    {
        if (!insideCountedRecord()) {
            writeValue(n);
        }
    }
    void value(int n)
    {
        value(static_cast<std::int64_t>(n));
    }
    void value(unsigned n)
    {
        value(static_cast<std::int64_t>(n));
    }
    void value(double d)
    {
        if (!insideCountedRecord()) {
            writeValue(d);
        }
    }
    void null();

    // key + value in one call.
    template <typename T> void field(std::string_view name, const T& v)
    {
        key(name);
        value(v);
    }
    // A day number as "mm/dd/yyyy" ("" for no date).
    void date(std::string_view name, std::int32_t day)
    {
        key(name);
        dateValue(day);
    }
    void dateValue(std::int32_t day)
    {
        if (!insideCountedRecord()) {
            writeDate(day);
        }
    }

    // False inside a record of a counted table (summary mode): a dump may pass over the record's fields.
    bool writesFields() const
    {
        return !insideCountedRecord();
    }

    // Hands what is buffered to the stream; false when the stream failed.
    bool flush();

private:
    bool insideCountedRecord() const
    {
        return m_countDepth != 0 && m_inner != 0;
    }
    // Summary mode, inside a counted table: a container opened (counted when it is one of the table's
    // elements) or closed; false elsewhere.
    bool countInner()
    {
        if (m_countDepth == 0) {
            return false;
        }
        if (m_inner == 0 && !m_afterKey) {
            ++m_count;
        }
        m_afterKey = false;
        ++m_inner;
        return true;
    }
    bool uncountInner()
    {
        if (m_inner == 0) {
            return false;
        }
        --m_inner;
        return true;
    }
    void openContainer(char bracket);
    void closeContainer(char bracket);
    void writeKey(std::string_view name);
    void writeValue(std::string_view text);
    void writeValue(bool b);
    void writeValue(std::int64_t n);
    void writeValue(double d);
    void writeDate(std::int32_t day);
    void beforeValue();
    void writeString(std::string_view text);
    void writeInteger(std::int64_t n);
    void newline();
    void put(char c)
    {
        if (m_used == kBufferSize) {
            drain();
        }
        m_buffer[m_used++] = c;
    }
    void put(std::string_view text)
    {
        if (kBufferSize - m_used >= text.size()) {
            text.copy(m_buffer.data() + m_used, text.size());
            m_used += text.size();
        } else {
            putLong(text);
        }
    }
    void putLong(std::string_view text);
    // Room for n more bytes (n at most kBufferSize).
    char* reserve(std::size_t n)
    {
        if (kBufferSize - m_used < n) {
            drain();
        }
        return m_buffer.data() + m_used;
    }
    void drain();

    // Summary mode: true while inside a container written as its count.
    bool counting() const
    {
        return m_countDepth != 0;
    }
    bool beginCounted();
    bool endCounted();

    static constexpr std::size_t kBufferSize = 64 * 1024;
    std::ostream& m_out;
    std::string m_buffer;
    std::size_t m_used = 0;
    std::vector<std::uint8_t> m_first; // one per open container: 1 while nothing is written into it yet
    bool m_afterKey = false;
    bool m_summary = false;
    std::size_t m_countDepth = 0; // the depth of the counted container, 0 when none
    std::size_t m_inner = 0;      // containers open inside the counted one
    std::int64_t m_count = 0;
};

} // namespace quil::tools
