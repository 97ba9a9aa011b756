// SPDX-License-Identifier: MIT
#include "tools/JsonWriter.h"

#include "core/DayNumber.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace quil::test {
namespace {

// Drives a JSON writer through sequences of calls and compares the bytes left in a string stream
// with exact expected text. Short documents are compared with literals; for bulk input the
// expected text grows beside the calls, from a plain escaping loop or from std::to_chars. The
// stream is read after the writer's scope has closed, so whatever the writer puts out on
// destruction is part of the comparison. One last document is written twice, through the table
// helpers and through the basic calls, and both must agree in full and in summary mode.
std::string written(void (*write)(tools::JsonWriter&), bool summary = false)
{
    std::ostringstream out;
    {
        tools::JsonWriter json(out, summary);
        write(json);
    }
    return out.str();
}

TEST(JsonWriter, numbersTakeTheirShortestExactSpelling)
{
    const std::string text = written([](tools::JsonWriter& json) {
        json.beginArray();
        // The last value is the float nearest 0.1 widened to double, so its shortest exact
        // spelling is 0.10000000149011612 and not 0.1. Negative zero keeps its sign as -0.
        for (double d : {0.1, 1.5, 100.0, 1e16, 1e22, -0.0, 1.0 / 3, double{0.1f}}) {
            json.value(d);
        }
        // JSON has no spelling for NaN, so null is expected in its place.
        json.value(std::numeric_limits<double>::quiet_NaN());
        // The magnitude of this value does not fit in a signed 64-bit integer, so a writer that
        // negates first and then prints digits would overflow here.
        json.value(std::numeric_limits<std::int64_t>::min());
        json.value(-42);
        json.endArray();
    });
    EXPECT_EQ(text, "[\n  0.1,\n  1.5,\n  100,\n  1e+16,\n  1e+22,\n  -0,\n  0.3333333333333333,\n"
                    "  0.10000000149011612,\n  null,\n  -9223372036854775808,\n  -42\n]");
}

TEST(JsonWriter, datesStringsAndNestingAreWrittenAsBefore)
{
    const std::string text = written([](tools::JsonWriter& json) {
        json.beginObject();
        json.date("day", dayNumber(1999, 9, 7));
        // The day that stands for no date still gets its key, with an empty string as the value.
        json.date("none", kNoDate);
        json.field("text", std::string("a\"b\\c\n\r\t\x01 \xc3\xa9"));
        // An array closed with nothing in it stays on one line as [], with no line break or indent
        // between the brackets.
        json.key("empty");
        json.beginArray();
        json.endArray();
        json.key("nested");
        json.beginObject();
        json.field("yes", true);
        json.endObject();
        json.endObject();
    });
    EXPECT_EQ(text, "{\n  \"day\": \"09/07/1999\",\n  \"none\": \"\",\n"
                    "  \"text\": \"a\\\"b\\\\c\\n\\r\\t\\u0001 \xc3\xa9\",\n  \"empty\": [],\n"
                    "  \"nested\": {\n    \"yes\": true\n  }\n}\n");
}

// The escaping as a byte-by-byte loop, to hold the writer's word-at-a-time scan against.
std::string escapedOneByOne(std::string_view text)
{
    static constexpr std::pair<char, std::string_view> kShort[] = {
        {'"', "\\\""}, {'\\', "\\\\"}, {'\n', "\\n"}, {'\r', "\\r"}, {'\t', "\\t"}};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char c : text) {
        // Where char is signed, a byte such as 0xc3 is negative and would pass the test for being
        // below 0x20. As unsigned it is 195 and is copied as it stands.
        const auto u = static_cast<unsigned char>(c);
        // The short forms are looked up first because \n, \r and \t are also below 0x20 and would
        // otherwise get the long form.
        const auto* shortForm =
            std::find_if(std::begin(kShort), std::end(kShort), [c](const auto& e) { return e.first == c; });
        if (shortForm != std::end(kShort)) {
            out += shortForm->second;
        } else if (u < 0x20) {
            out += {'\\', 'u', '0', '0', kHex[u >> 4], kHex[u & 0xF]};
        } else {
            out += c;
        }
    }
    return out + "\"";
}

TEST(JsonWriter, stringsOfEveryLengthAreEscapedWherever)
{
    // Each special byte at each place of texts from 0 to 40 bytes, and texts past the short-text limit.
    std::vector<std::string> texts;
    // With eight-byte words, lengths 0 to 40 reach five whole words and leave each possible
    // remainder, so a special byte falls in each position of a word and in the tail after it.
    for (std::size_t size = 0; size <= 40; ++size) {
        texts.emplace_back(size, 'a');
        for (std::size_t at = 0; at < size; ++at) {
            // Three bytes need an escape by short form, 0x1f is the highest control byte that
            // needs the long one, and 0x7f and 0xc3 must come through unescaped although they lie
            // outside printable ASCII.
            for (const char special : {'"', '\\', '\n', '\x1f', '\x7f', '\xc3'}) {
                std::string text(size, 'b');
                text[at] = special;
                texts.push_back(text);
            }
        }
    }
    // The sizes sit just below, at and just above 4096, and far beyond it. The quote in the middle
    // and the control byte at the very end show that scanning resumes after an escape and reaches
    // the last byte.
    for (const std::size_t size : {4095, 4096, 4097, 70000}) {
        std::string text(size, 'c');
        text[size / 2] = '"';
        text[size - 1] = '\x01';
        texts.push_back(text);
    }
    std::ostringstream out;
    std::string expected = "[";
    {
        tools::JsonWriter json(out);
        json.beginArray();
        for (const std::string& text : texts) {
            json.value(text);
            // A size of 1 means that only the opening bracket is there, so the first element gets
            // no comma before its line break.
            expected += (expected.size() == 1 ? "\n  " : ",\n  ") + escapedOneByOne(text);
        }
        json.endArray();
    }
    EXPECT_EQ(out.str(), expected + "\n]");
}

TEST(JsonWriter, keysMadeWhileRunningAreEscaped)
{
    std::ostringstream out;
    {
        tools::JsonWriter json(out);
        json.beginObject();
        const std::string plain = "plain";
        const std::string quote = "say \"hi\"";
        json.field(plain, 1);
        json.field(quote, 2);
        // The key is a temporary that dies with this statement, so it must be written or copied
        // during the call. At 5000 bytes it is also far longer than the other keys.
        json.field(std::string(5000, 'k'), 3);
        json.endObject();
    }
    EXPECT_EQ(out.str(), "{\n  \"plain\": 1,\n  \"say \\\"hi\\\"\": 2,\n  \"" + std::string(5000, 'k') + "\": 3\n}\n");
}

TEST(JsonWriter, deepNestingIndentsTwoBlanksALevel)
{
    std::ostringstream out;
    std::string expected;
    {
        tools::JsonWriter json(out);
        constexpr int kDepth = 40;
        for (int d = 0; d < kDepth; ++d) {
            // Each array is left open while the next one starts inside it as its second element,
            // so the indent reaches 80 blanks at the innermost number.
            json.beginArray();
            json.value(d);
            // For d = 1 this adds a comma, a line break, two blanks and the bracket, then a line
            // break, four blanks and the number 1.
            expected += (d == 0 ? "[" : ",\n" + std::string(2 * static_cast<std::size_t>(d), ' ') + "[") + "\n" +
                        std::string(2 * static_cast<std::size_t>(d + 1), ' ') + std::to_string(d);
        }
        // The arrays close from the innermost outwards. The first bracket stands behind 78 blanks,
        // the last at the left margin.
        for (int d = kDepth - 1; d >= 0; --d) {
            json.endArray();
            expected += "\n" + std::string(2 * static_cast<std::size_t>(d), ' ') + "]";
        }
    }
    EXPECT_EQ(out.str(), expected);
}

TEST(JsonWriter, wholeDoublesAndRepeatedDatesAreSpelledAsEver)
{
    const std::string text = written([](tools::JsonWriter& json) {
        json.beginArray();
        // The values step across 9999 and 10000 in both signs. The shorter spelling wins and a tie
        // goes to plain digits: 10000 is as long as 1e+04 and stays, while 100000 is longer than
        // 1e+05 and gives way.
        for (double d : {9999.0, -9999.0, 10000.0, -10000.0, 1e5, 0.5, -0.0, 0.0, 3.0, 1e300}) {
            json.value(d);
        }
        // Days that share a slot of the spelled dates, each after the other.
        for (std::int32_t day : {dayNumber(1999, 9, 7), dayNumber(1999, 9, 7) + 1024, dayNumber(1999, 9, 7)}) {
            // The middle day is 1024 days on, 06/27/2002. A spelling kept from the day before and
            // reused without comparing the day would repeat 09/07/1999 there, or give the wrong
            // date on the way back.
            json.dateValue(day);
        }
        json.endArray();
    });
    EXPECT_EQ(text, "[\n  9999,\n  -9999,\n  10000,\n  -10000,\n  1e+05,\n  0.5,\n  -0,\n  0,\n  3,\n  1e+300,\n"
                    "  \"09/07/1999\",\n  \"06/27/2002\",\n  \"09/07/1999\"\n]");
}

TEST(JsonWriter, doublesAreSpelledAsToCharsSpellsThem)
{
    // Amounts of cents and tenths, whole numbers, points that were floats, and any bits at all.
    std::mt19937_64 random(20261217);
    std::vector<double> values;
    for (int i = 0; i < 20000; ++i) {
        // The range is -10^15 to 10^15 - 1, so that dividing by 100 gives amounts in cents up to
        // about 10^13 either way.
        const auto k = static_cast<std::int64_t>(random() % 2000000000000000) - 1000000000000000;
        const auto small = static_cast<std::int64_t>(random() % 2000001) - 1000000;
        values.push_back(static_cast<double>(k) / 100.0);
        values.push_back(static_cast<double>(small) / 100.0);
        values.push_back(static_cast<double>(small) / 10.0);
        values.push_back(static_cast<double>(small));
        // The division is done in float and then widened, so the double carries the float's
        // rounding error and needs many more digits than the two decimals suggest.
        values.push_back(static_cast<double>(static_cast<float>(small) / 100.0f));
        values.push_back(static_cast<double>(small) / 1000.0);
        // Random bits also produce infinities, NaNs and subnormal numbers, which is why the
        // expected text below has to allow for null.
        values.push_back(std::bit_cast<double>(random()));
    }
    for (const double d : {0.005, 0.01, -0.01, 0.1, 9999.99, 1e13 - 0.01, 1e13 + 0.5, 1e15 / 100 + 0.25,
                           std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max()}) {
        values.push_back(d);
    }
    std::ostringstream out;
    std::string expected = "[";
    {
        tools::JsonWriter json(out);
        json.beginArray();
        for (const double d : values) {
            json.value(d);
            // The shortest spelling of a double takes at most 24 characters, as in
            // -2.2250738585072014e-308, so 32 are enough.
            std::array<char, 32> text{};
            char* end = std::to_chars(text.data(), text.data() + text.size(), d).ptr;
            expected += (expected.size() == 1 ? "\n  " : ",\n  ") +
                        (std::isfinite(d) ? std::string(text.data(), end) : std::string("null"));
        }
        json.endArray();
    }
    EXPECT_EQ(out.str(), expected + "\n]");
}

TEST(JsonWriter, longOutputPassesThroughTheBufferWhole)
{
    std::ostringstream out;
    std::string expected = "[";
    {
        tools::JsonWriter json(out);
        json.beginArray();
        const std::string word(1000, 'x');
        // Each element after the first takes 1006 bytes with its comma, line break, blanks and
        // quotes, about 300,000 in all. Any piece lost, doubled or reordered when a buffer is
        // emptied would change the text.
        for (int i = 0; i < 300; ++i) {
            json.value(word);
            expected += (i == 0 ? "\n  \"" : ",\n  \"") + word + "\"";
        }
        json.endArray();
    }
    EXPECT_EQ(out.str(), expected + "\n]");
}

TEST(JsonWriter, summaryCountsEachTableAndKeepsTheRest)
{
    const std::string text = written(
        [](tools::JsonWriter& json) {
            json.beginObject();
            json.key("messages");
            json.beginArray();
            json.beginObject();
            json.field("text", "kept");
            json.endObject();
            json.endArray();
            json.key("tables");
            json.beginObject();
            json.key("Records");
            // In summary mode a table that is an array shrinks to the number of its direct
            // elements. The three rows count; the arrays inside them neither add to the 3 nor
            // appear.
            json.beginArray();
            for (int i = 0; i < 3; ++i) {
                json.beginObject();
                json.field("n", i);
                json.key("inner");
                json.beginArray();
                json.value(1);
                json.endArray();
                json.endObject();
            }
            json.endArray();
            json.key("Settings");
            // A table that is an object is counted by its keys, here a and b, while a plain number
            // such as Count keeps its own value.
            json.beginObject();
            json.field("a", 1);
            json.date("b", 0);
            json.endObject();
            json.field("Count", 7);
            json.endObject();
            json.endObject();
        },
        true);
    EXPECT_EQ(text, "{\n  \"messages\": [\n    {\n      \"text\": \"kept\"\n    }\n  ],\n"
                    "  \"tables\": {\n    \"Records\": 3,\n    \"Settings\": 2,\n    \"Count\": 7\n  }\n}\n");
}

// A document of tables written either through the writer's table helpers or through the calls they stand
// for: the rows of a table, the rows a filter keeps, lists of values, a record counted by its keys with a
// table inside it, and an empty table.
template <bool kHelpers> void tablesDocument(tools::JsonWriter& json)
{
    static constexpr std::array<std::byte, 3> kBytes = {std::byte{0x00}, std::byte{0xff}, std::byte{0x1a}};
    const std::vector<std::string> names = {"a", "b\"c"};
    const std::array<int, 3> numbers = {7, -1, 30};
    const auto row = [&](int i) {
        json.field("n", i);
        json.key("inner");
        if constexpr (kHelpers) {
            // The bounds of records are inclusive and each call of the function fills one object,
            // as the loop from 1 to i in the other branch spells out. With i = 0 the result is an
            // empty array.
            json.records(1, i, [&](int k) { json.field("k", k); });
        } else {
            json.beginArray();
            for (int k = 1; k <= i; ++k) {
                json.beginObject();
                json.field("k", k);
                json.endObject();
            }
            json.endArray();
        }
    };
    const auto table = [&](int count) {
        if constexpr (kHelpers) {
            json.records(1, count, row);
        } else {
            json.beginArray();
            for (int i = 1; i <= count; ++i) {
                json.beginObject();
                row(i);
                json.endObject();
            }
            json.endArray();
        }
    };
    json.beginObject();
    json.key("tables");
    json.beginObject();
    json.key("Rows");
    table(3);
    json.key("Kept");
    json.beginArray();
    // Keeps i = 0, 2 and 4, so the count must come from the records written, 3, and not from the
    // length of the loop. Row 0 also has an empty inner array.
    for (int i = 0; i < 5; ++i) {
        if (i % 2 == 0) {
            if constexpr (kHelpers) {
                json.record([&] { row(i); });
            } else {
                json.beginObject();
                row(i);
                json.endObject();
            }
        }
    }
    json.endArray();
    json.key("Names");
    if constexpr (kHelpers) {
        json.values(names);
    } else {
        json.beginArray();
        json.value(names[0]);
        json.value(names[1]);
        json.endArray();
    }
    json.key("Numbers");
    if constexpr (kHelpers) {
        json.integers(numbers);
    } else {
        json.beginArray();
        for (const int n : numbers) {
            json.value(n);
        }
        json.endArray();
    }
    json.key("Settings");
    // Runs once for the outer record and again for the one under "more". The outer count must stay
    // at 4 (a, bytes, rows, more), whatever the nested record contains.
    const auto settings = [&] {
        json.field("a", 1);
        if constexpr (kHelpers) {
            json.hex("bytes", kBytes);
        } else {
            json.field("bytes", "00ff1a");
        }
        json.key("rows");
        table(2);
    };
    if constexpr (kHelpers) {
        json.record([&] {
            settings();
            json.key("more");
            json.record(settings);
        });
    } else {
        json.beginObject();
        settings();
        json.key("more");
        json.beginObject();
        settings();
        json.endObject();
        json.endObject();
    }
    json.key("Empty");
    table(0);
    json.endObject();
    json.endObject();
}

TEST(JsonWriter, tableHelpersWriteAndCountAsTheCallsTheyStandFor)
{
    for (const bool summary : {false, true}) {
        EXPECT_EQ(written(&tablesDocument<true>, summary), written(&tablesDocument<false>, summary)) << summary;
    }
    // Comparing the two ways with each other would miss a mistake they share, so the summary is
    // also held against a literal.
    EXPECT_EQ(written(&tablesDocument<true>, true),
              "{\n  \"tables\": {\n    \"Rows\": 3,\n    \"Kept\": 3,\n    \"Names\": 2,\n    \"Numbers\": 3,\n"
              "    \"Settings\": 4,\n    \"Empty\": 0\n  }\n}\n");
}

} // namespace
} // namespace quil::test
