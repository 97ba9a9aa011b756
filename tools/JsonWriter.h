// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace quil::tools {

// A streaming JSON writer for leaguedump: objects, arrays, keys and values, with commas and indentation
// handled here. Text must be UTF-8. Output goes to the stream as it is written (through a buffer of 64 KiB),
// never the whole document at once. An integer is spelled as std::to_chars spells it, a double in the
// shortest form that reads back exactly and a non-finite one as null.
class JsonWriter
{
public:
    // In summary mode every array or object given as a key's value at the second level (each table of
    // "tables") is written as the number of its elements; everything above it is written as usual.
    explicit JsonWriter(std::ostream& out, bool summary = false);
    ~JsonWriter();
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();

    void key(std::string_view name);

    void value(std::string_view text);
    void value(const char* text);
    void value(const std::string& text);
    void value(bool b);
    void value(std::int64_t n);
    void value(int n);
    void value(unsigned n);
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
    void dateValue(std::int32_t day);
    // Bytes as a string of two lower-case hex digits each.
    void hex(std::string_view name, std::span<const std::byte> bytes);

    // One object whose members fields() writes. Inside a table that summary mode counts, the object is
    // counted where it stands and fields() is not called.
    template <typename Fields> void record(Fields&& fields)
    {
        if (counting()) {
            countValue();
            return;
        }
        beginObject();
        fields();
        endObject();
    }

    // An array of one object per element of the list, its members written by fields(element). In summary
    // mode an array that is a counted table, or lies inside one, is counted from the list's size alone: no
    // element is visited.
    template <typename List, typename Fields> void records(const List& list, Fields&& fields)
    {
        array(sizeOf(list), [&] {
            for (const auto& element : list) {
                record([&] { fields(element); });
            }
        });
    }
    // As above, one object per index from first to last (none when last < first).
    template <typename Fields> void records(int first, int last, Fields&& fields)
    {
        const std::size_t size = last < first ? 0 : static_cast<std::size_t>(last - first) + 1;
        array(size, [&] {
            for (int i = first; i <= last; ++i) {
                record([&] { fields(i); });
            }
        });
    }

    // An array of the list's elements, each written as value() writes it (counted as records() counts).
    template <typename List> void values(const List& list)
    {
        array(sizeOf(list), [&] {
            for (const auto& element : list) {
                value(element);
            }
        });
    }
    // An array of integers (counted as records() counts).
    template <typename List> void integers(const List& list)
    {
        array(sizeOf(list), [&] {
            for (const auto n : list) {
                value(static_cast<std::int64_t>(n));
            }
        });
    }

    // Hands what is buffered to the stream; false when the stream failed.
    bool flush();

private:
    template <typename List> static std::size_t sizeOf(const List& list)
    {
        return static_cast<std::size_t>(std::distance(std::begin(list), std::end(list)));
    }

    // An array of `size` elements that elements() writes, or its count (see records()).
    template <typename Elements> void array(std::size_t size, Elements&& elements)
    {
        if (m_summary && countedWhole(size)) {
            return;
        }
        beginArray();
        elements();
        endArray();
    }

    // Summary mode: true while inside a container written as its count.
    bool counting() const
    {
        return m_countDepth != 0;
    }

    void openContainer(char bracket);
    void closeContainer(char bracket);
    // The comma and the new line that part a member from the one before, at the container's depth.
    void startMember();
    // Where a value goes: after its key, or as a member. False when it is not written (summary mode: it is
    // counted instead).
    bool startValue();
    void newLine();
    // The text in quotes, escaped.
    void putString(std::string_view text);
    void put(std::string_view text);
    // Writes the buffer out once it holds kBufferSize bytes or more.
    void writeFullBuffer();

    bool openInSummary();
    void closeInSummary();
    bool countedWhole(std::size_t size);
    void countKey();
    void countValue();

    std::ostream& m_out;
    std::string m_buffer;
    std::size_t m_depth = 0; // containers open
    bool m_empty = true;     // nothing is written into the innermost open container yet
    bool m_afterKey = false;
    bool m_summary = false;
    std::size_t m_countDepth = 0; // the depth of the counted container, 0 when none
    std::size_t m_inner = 0;      // containers open inside the counted one
    std::int64_t m_count = 0;
};

} // namespace quil::tools
