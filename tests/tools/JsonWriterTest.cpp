// SPDX-License-Identifier: MIT
#include "tools/JsonWriter.h"

#include "core/DayNumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

namespace quil::test {
namespace {

std::string written(void (*write)(tools::JsonWriter&), bool summary = false)
{
    std::ostringstream out;
    {
        tools::JsonWriter json(out, summary);
        write(json);
    }
    return out.str();
}

TEST(JsonWriter, NumbersTakeTheirShortestExactSpelling)
{
    const std::string text = written([](tools::JsonWriter& json) {
        json.beginArray();
        for (double d : {0.1, 1.5, 100.0, 1e16, 1e22, -0.0, 1.0 / 3, double{0.1f}}) {
            json.value(d);
        }
        json.value(std::numeric_limits<double>::quiet_NaN());
        json.value(std::numeric_limits<std::int64_t>::min());
        json.value(-42);
        json.endArray();
    });
    EXPECT_EQ(text, "[\n  0.1,\n  1.5,\n  100,\n  1e+16,\n  1e+22,\n  -0,\n  0.3333333333333333,\n"
                    "  0.10000000149011612,\n  null,\n  -9223372036854775808,\n  -42\n]");
}

TEST(JsonWriter, DatesStringsAndNestingAreWrittenAsBefore)
{
    const std::string text = written([](tools::JsonWriter& json) {
        json.beginObject();
        json.date("day", dayNumber(1999, 9, 7));
        json.date("none", kNoDate);
        json.field("text", std::string("a\"b\\c\n\r\t\x01 \xc3\xa9"));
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

TEST(JsonWriter, LongOutputPassesThroughTheBufferWhole)
{
    std::ostringstream out;
    std::string expected = "[";
    {
        tools::JsonWriter json(out);
        json.beginArray();
        const std::string word(1000, 'x');
        for (int i = 0; i < 300; ++i) {
            json.value(word);
            expected += (i == 0 ? "\n  \"" : ",\n  \"") + word + "\"";
        }
        json.endArray();
    }
    EXPECT_EQ(out.str(), expected + "\n]");
}

TEST(JsonWriter, SummaryCountsEachTableAndKeepsTheRest)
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

} // namespace
} // namespace quil::test
