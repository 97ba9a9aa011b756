// SPDX-License-Identifier: MIT
#include "core/AsciiCase.h"

#include <gtest/gtest.h>

namespace quil {
namespace {

// Only the ASCII letters fold: bytes above 0x7F (CP1252 "é" 0xE9 and "É" 0xC9, a UTF-8 sequence) compare
// exactly, whatever the locale says of them.
TEST(AsciiCase, foldsOnlyTheAsciiLetters)
{
    EXPECT_EQ(upperAscii("zelkdata.leg ~9"), "ZELKDATA.LEG ~9");
    EXPECT_EQ(lowerAscii("ZELKDATA.LEG @[`{"), "zelkdata.leg @[`{");
    EXPECT_EQ(upperAscii("\xE9\xC3\xA9"), "\xE9\xC3\xA9");
    EXPECT_TRUE(equalsNoCase("ZELKDATA.LEG", "zelkdata.leg"));
    EXPECT_FALSE(equalsNoCase("ZELKDATA.LEG", "ZELKDATA.LE"));
    EXPECT_FALSE(equalsNoCase("\xE9", "\xC9"));
    EXPECT_FALSE(equalsNoCase("@", "`")) << "0x40 and 0x60 differ only in the case bit but are not letters";
    EXPECT_TRUE(equalsNoCase("", ""));
}

TEST(AsciiCase, findsPrefixesSuffixesAndParts)
{
    struct Case
    {
        std::string_view text;
        std::string_view part;
        bool starts;
        bool ends;
        bool contains;
    };
    const Case cases[] = {
        {"HTTP/1.1 200 OK", "http/", true, false, true},
        {"league.Z99", ".z99", false, true, true},
        {"OLD.Z~9.BAK", ".z~9", false, false, true},
        {"ab", "abc", false, false, false},
        {"anything", "", true, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(startsWithNoCase(c.text, c.part), c.starts) << c.text << " / " << c.part;
        EXPECT_EQ(endsWithNoCase(c.text, c.part), c.ends) << c.text << " / " << c.part;
        EXPECT_EQ(containsNoCase(c.text, c.part), c.contains) << c.text << " / " << c.part;
    }
}

} // namespace
} // namespace quil
