// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <array>
#include <charconv>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <ranges>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace quil::tools {

// A key spelled in the program's text: checked when the program is compiled to need no escape, so that it
// is copied out as it stands. Not explicit: keys are given as literals.
class JsonKey
{
public:
    template <std::size_t N> consteval JsonKey(const char (&name)[N]) : m_name(name, N - 1)
    {
        for (const char c : m_name) {
            if (static_cast<unsigned char>(c) < 0x20 || c == '"' || c == '\\') {
                throw "a key given as a literal must need no escape";
            }
        }
    }
    std::string_view name() const
    {
        return m_name;
    }

private:
    std::string_view m_name;
};

// A key made while the program runs (a std::string, a string_view, a const char*): escaped as a string is.
template <typename Name>
concept RuntimeJsonKey = std::is_convertible_v<const Name&, std::string_view> && !std::is_array_v<Name>;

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

    void beginObject()
    {
        openContainer('{');
    }
    void endObject()
    {
        closeContainer('}');
    }
    void beginArray()
    {
        openContainer('[');
    }
    void endArray()
    {
        closeContainer(']');
    }

    // A literal key is written where it is given, so that its copy has a length fixed when compiled.
    [[gnu::always_inline]] void key(JsonKey name)
    {
        if (counting()) [[unlikely]] {
            countKey();
            return;
        }
        writeKey(name.name());
    }
    template <RuntimeJsonKey Name> void key(const Name& name)
    {
        if (!counting()) [[likely]] {
            writeEscapedKey(std::string_view(name));
        } else {
            countKey();
        }
    }

    void value(std::string_view text)
    {
        if (text.size() <= kShortString) [[likely]] {
            if (char* at = startValue(2 + 6 * text.size())) {
                m_at = spellString(at, text);
            }
        } else if (char* at = startValue(0)) {
            m_at = at;
            writeLongString(text);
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
        if (char* at = startValue(5)) {
            const std::string_view text = b ? std::string_view("true") : std::string_view("false");
            std::memcpy(at, text.data(), text.size());
            m_at = at + text.size();
        }
    }
    void value(std::int64_t n)
    {
        if (char* at = startValue(kIntegerRoom)) {
            m_at = spellInteger(at, n);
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
        if (char* at = startValue(kDoubleRoom)) {
            m_at = spellDouble(at, d);
        }
    }
    void null()
    {
        if (char* at = startValue(4)) {
            std::memcpy(at, "null", 4);
            m_at = at + 4;
        }
    }

    // One object whose members fields() writes. Inside a table that summary mode counts, the object is
    // counted where it stands and fields() is not called.
    template <typename Fields> void record(Fields&& fields)
    {
        if (counting()) [[unlikely]] {
            countValue();
            return;
        }
        beginObject();
        fields();
        endObject();
    }

    // An array of one object per element of the list, its members written by fields(element). In summary
    // mode an array that is a counted table, or lies inside one, is counted from the list's size alone:
    // no element is visited.
    template <std::ranges::sized_range List, typename Fields> void records(const List& list, Fields&& fields)
    {
        if (m_summary && countedWhole(std::ranges::size(list))) [[unlikely]] {
            return;
        }
        beginArray();
        for (const auto& element : list) {
            beginObject();
            fields(element);
            endObject();
        }
        endArray();
    }
    // As above, one object per index from first to last (none when last < first).
    template <typename Fields> void records(int first, int last, Fields&& fields)
    {
        const int end = std::max(first, last + 1);
        if (m_summary && countedWhole(static_cast<std::size_t>(end - first))) [[unlikely]] {
            return;
        }
        beginArray();
        for (int index = first; index < end; ++index) {
            beginObject();
            fields(index);
            endObject();
        }
        endArray();
    }

    // An array of the list's elements, each written as value() writes it (counted as records() counts).
    template <std::ranges::sized_range List> void values(const List& list)
    {
        if (m_summary && countedWhole(std::ranges::size(list))) [[unlikely]] {
            return;
        }
        beginArray();
        for (const auto& element : list) {
            value(element);
        }
        endArray();
    }

    // An array of integers: what beginArray, a value each and endArray write, in one pass (counted as
    // records() counts).
    template <std::ranges::contiguous_range List>
    requires std::integral<std::ranges::range_value_t<List>>
    void integers(const List& list)
    {
        const std::size_t size = std::ranges::size(list);
        if (m_summary && countedWhole(size)) [[unlikely]] {
            return;
        }
        if (m_depth >= kInlineDepth || size > kListRun) [[unlikely]] {
            beginArray();
            for (const auto n : list) {
                value(static_cast<std::int64_t>(n));
            }
            endArray();
            return;
        }
        beginArray();
        if (size != 0) {
            const std::size_t depth = m_depth;
            char* at = room(size * (1 + kIndentRun + kIntegerRoom));
            bool first = true;
            for (const auto n : list) {
                *at = ',';
                at += first ? 0 : 1;
                first = false;
                at = spellInteger(indent(at, depth), static_cast<std::int64_t>(n));
            }
            m_at = at;
            m_empty = false;
        }
        endArray();
    }

    // key + value in one call.
    template <typename T> [[gnu::always_inline]] void field(JsonKey name, const T& v)
    {
        key(name);
        value(v);
    }
    template <RuntimeJsonKey Name, typename T> void field(const Name& name, const T& v)
    {
        key(name);
        value(v);
    }
    // A day number as "mm/dd/yyyy" ("" for no date).
    [[gnu::always_inline]] void date(JsonKey name, std::int32_t day)
    {
        key(name);
        dateValue(day);
    }
    template <RuntimeJsonKey Name> void date(const Name& name, std::int32_t day)
    {
        key(name);
        dateValue(day);
    }
    void dateValue(std::int32_t day)
    {
        if (char* at = startValue(0)) {
            m_at = at;
            writeDate(day);
        }
    }
    // Bytes as a string of two lower-case hex digits each.
    void hex(JsonKey name, std::span<const std::byte> bytes)
    {
        key(name);
        if (char* at = startValue(0)) {
            m_at = at;
            writeHex(bytes);
        }
    }

    // Hands what is buffered to the stream; false when the stream failed.
    bool flush();

private:
    // Indentation up to this depth is copied from one constant run in a single fixed-length copy.
    static constexpr std::size_t kIndentRun = 32;
    static constexpr std::size_t kInlineDepth = (kIndentRun - 1) / 2;
    static constexpr std::size_t kBufferSize = 64 * 1024;
    // An array of integers up to this long is written with one room check.
    static constexpr std::size_t kListRun = 256;
    // A text up to this long is written in one piece, with room for every byte escaped.
    static constexpr std::size_t kShortString = 4096;

    // Summary mode: true while inside a container written as its count.
    bool counting() const
    {
        return m_countDepth != 0;
    }

    // Where a value goes, with room for `payload` bytes there: after its key, or after the comma and the
    // new line that part it from the member before. Null when the value is not written (summary mode: it
    // is counted instead). What is written before it is not yet taken into m_at: the caller writes the
    // value there and moves m_at past it.
    char* startValue(std::size_t payload)
    {
        if (counting()) [[unlikely]] {
            countValue();
            return nullptr;
        }
        if (m_afterKey) {
            m_afterKey = false;
            return room(payload);
        }
        return startMember(payload);
    }
    // A comma unless the container is still empty, then a new line at the container's depth; room for
    // `payload` bytes after them (as startValue).
    char* startMember(std::size_t payload)
    {
        if (m_depth - 1 >= kInlineDepth) [[unlikely]] {
            return startOuterMember(payload);
        }
        char* at = room(payload + 1 + kIndentRun);
        *at = ',';
        at += m_empty ? 0 : 1;
        m_empty = false;
        return indent(at, m_depth);
    }
    char* startOuterMember(std::size_t payload);
    // A new line and two blanks a level (depth at most kInlineDepth; room for kIndentRun bytes at at).
    static char* indent(char* at, std::size_t depth)
    {
        // Half the run does for the depths a dump mostly has, in one store fewer.
        if (depth <= kInlineDepth / 2) {
            std::memcpy(at, kIndent.data(), kIndentRun / 2);
        } else {
            std::memcpy(at, kIndent.data(), kIndentRun);
        }
        return at + 1 + 2 * depth;
    }
    static constexpr std::array<char, kIndentRun> kIndent = [] {
        std::array<char, kIndentRun> run{};
        run.fill(' ');
        run[0] = '\n';
        return run;
    }();

    static constexpr std::size_t kIntegerRoom = 20;
    static constexpr std::size_t kDoubleRoom = 32;
    static char* spellInteger(char* at, std::int64_t n)
    {
        if (static_cast<std::uint64_t>(n) < 10) {
            *at = static_cast<char>('0' + n);
            return at + 1;
        }
        return std::to_chars(at, at + kIntegerRoom, n).ptr;
    }
    static char* spellDouble(char* at, double d);
    // The text in quotes, escaped (room for 2 + 6 * its size at at).
    static char* spellString(char* at, std::string_view text);

    void openContainer(char bracket)
    {
        if (m_summary && openInSummary()) [[unlikely]] {
            return;
        }
        char* at = nullptr;
        if (m_afterKey) {
            m_afterKey = false;
            at = room(1);
        } else {
            at = startMember(1);
        }
        *at = bracket;
        m_at = at + 1;
        ++m_depth;
        m_empty = true;
    }
    void closeContainer(char bracket)
    {
        if (counting()) [[unlikely]] {
            closeInSummary();
            return;
        }
        --m_depth;
        if (m_depth - 1 >= kInlineDepth) [[unlikely]] {
            closeOuter(bracket);
            return;
        }
        char* at = room(kIndentRun + 1);
        if (!m_empty) {
            at = indent(at, m_depth);
        }
        *at = bracket;
        m_at = at + 1;
        m_empty = false;
    }
    bool openInSummary();
    void closeInSummary();
    bool countedWhole(std::size_t size);
    void writeCount(std::int64_t count);
    void closeOuter(char bracket);
    // A key that needs no escape.
    [[gnu::always_inline]] void writeKey(std::string_view name)
    {
        if (name.size() > kShortString) [[unlikely]] {
            writeLongKey(name);
            return;
        }
        m_afterKey = true;
        char* at = startMember(name.size() + 4);
        *at++ = '"';
        std::memcpy(at, name.data(), name.size());
        at += name.size();
        std::memcpy(at, "\": ", 3);
        m_at = at + 3;
    }
    void writeLongKey(std::string_view name);
    void writeEscapedKey(std::string_view name);
    void writeLongString(std::string_view text);
    void writeDate(std::int32_t day);
    void writeHex(std::span<const std::byte> bytes);
    void countKey();
    // Inside a counted table: a value directly in it counts as one element, unless it is a key's value.
    void countValue()
    {
        if (m_inner == 0) {
            m_count += m_afterKey ? 0 : 1;
            m_afterKey = false;
        }
    }

    void put(char c)
    {
        *room(1) = c;
        ++m_at;
    }
    void put(std::string_view text)
    {
        if (static_cast<std::size_t>(m_end - m_at) >= text.size()) {
            std::memcpy(m_at, text.data(), text.size());
            m_at += text.size();
        } else {
            putLong(text);
        }
    }
    void putLong(std::string_view text);
    // Room for n more bytes (n at most kBufferSize).
    char* room(std::size_t n)
    {
        if (static_cast<std::size_t>(m_end - m_at) < n) [[unlikely]] {
            drain();
        }
        return m_at;
    }
    void drain();

    std::ostream& m_out;
    std::unique_ptr<char[]> m_buffer;
    char* m_at;              // the next byte to write in m_buffer
    char* m_end;             // the end of m_buffer
    std::size_t m_depth = 0; // containers open
    bool m_empty = true;     // nothing is written into the innermost open container yet
    bool m_afterKey = false;
    bool m_summary = false;
    std::size_t m_countDepth = 0; // the depth of the counted container, 0 when none
    std::size_t m_inner = 0;      // containers open inside the counted one
    std::int64_t m_count = 0;
    // Dates already spelled, by day number modulo the table's size.
    struct SpelledDate
    {
        std::int32_t day = -1;
        std::array<char, 12> text{};
    };
    static constexpr std::size_t kSpelledDates = 1024;
    std::unique_ptr<SpelledDate[]> m_dates;
};

} // namespace quil::tools
