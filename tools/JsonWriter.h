// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quil::tools {

// A small streaming JSON writer for leaguedump: objects, arrays, keys and values, with commas and
// indentation handled here. Text must be UTF-8.
class JsonWriter
{
public:
    JsonWriter() = default;
    // In summary mode every array or object given as a key's value at the second level (each table of
    // "tables") is written as the number of its elements; everything above it is written as usual.
    explicit JsonWriter(bool summary) : m_summary(summary)
    {
    }

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    void key(std::string_view name);

    void value(std::string_view text);
    void value(const char* text)
    {
        value(std::string_view(text));
    }
    void value(const std::string& text)
    {
        value(std::string_view(text));
    }
    void value(bool b);
    void value(std::int64_t n);
    void value(int n)
    {
        value(static_cast<std::int64_t>(n));
    }
    void value(unsigned n)
    {
        value(static_cast<std::int64_t>(n));
    }
    void value(double d);
    void null();

    // key + value in one call.
    template <typename T> void field(std::string_view name, const T& v)
    {
        key(name);
        value(v);
    }
    // A day number as "mm/dd/yyyy" ("" for no date).
    void date(std::string_view name, std::int32_t day);

    const std::string& str() const
    {
        return m_out;
    }

private:
    void beforeValue();
    void writeString(std::string_view text);
    void newline();

    // Summary mode: true while inside a container written as its count.
    bool counting() const
    {
        return m_countDepth != 0;
    }
    bool beginCounted();
    bool endCounted();

    std::string m_out;
    std::vector<bool> m_first; // one per open container: nothing written into it yet
    bool m_afterKey = false;
    bool m_summary = false;
    std::size_t m_countDepth = 0; // the depth of the counted container, 0 when none
    std::int64_t m_count = 0;
};

} // namespace quil::tools
