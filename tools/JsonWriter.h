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

    std::string m_out;
    std::vector<bool> m_first; // one per open container: nothing written into it yet
    bool m_afterKey = false;
};

} // namespace quil::tools
