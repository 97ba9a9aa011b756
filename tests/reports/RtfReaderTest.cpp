// SPDX-License-Identifier: MIT
#include "reports/RtfReader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace quil {
namespace {

// Feeds RTF bytes to readRtf and checks the plain text, the formatted runs and the truncated flag
// it returns. The inputs go from small handwritten documents through damaged ones to a shipped
// file.
TEST(RtfReader, readsTextWithBoldRunsAndSkipsTheTables)
{
    const std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1 Courier;}}"
                            "{\\colortbl;\\red0\\green0\\blue255;}{\\*\\generator Hidden;}"
                            "\\pard\\qc\\b Caf\\'e9\\b0\\par\\pard Price: 5\\u8364?\\tab end\\line next}";
    const RtfDocument doc = readRtf(rtf);
    EXPECT_FALSE(doc.truncated);
    EXPECT_EQ(doc.plainText(), "Caf\xC3\xA9\nPrice: 5\xE2\x82\xAC\tend\nnext");
    ASSERT_GE(doc.runs.size(), 2u);
    EXPECT_EQ(doc.runs[0].text, "Caf\xC3\xA9");
    EXPECT_TRUE(doc.runs[0].bold);
    EXPECT_EQ(doc.runs[0].alignment, RtfAlignment::Centre);
    EXPECT_FALSE(doc.runs[1].bold);
}

TEST(RtfReader, groupsRestoreTheirFormatAndEscapesAreLiteral)
{
    const RtfDocument doc = readRtf("{\\rtf1 a{\\i\\ul b}c\\\\\\{\\}{\\b\\plain d}\\uc2\\u-3913ZZe}");
    // The literal is split because an "e" directly after \xB7 would be read as another hex digit.
    EXPECT_EQ(doc.plainText(), "abc\\{}d\xEF\x82\xB7"
                               "e");
    ASSERT_GE(doc.runs.size(), 3u);
    EXPECT_TRUE(doc.runs[1].italic);
    EXPECT_TRUE(doc.runs[1].underline);
    EXPECT_FALSE(doc.runs[2].italic);
}

TEST(RtfReader, hostileInputsEndCleanlyWithWhatWasRead)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {"deep nesting", "{\\rtf1 x" + std::string(100000, '{') + "y", "xy"},
        {"truncated font table", "{\\rtf1{\\fonttbl", ""},
        {"binary length past the end", "{\\rtf1 a\\bin999999999 bbbb", "a"},
        {"negative binary length", "{\\rtf1 a\\bin-5 b}", "ab"},
        {"truncated hex escape", "{\\rtf1 a\\'4", "a"},
        {"lone backslash", "{\\rtf1 a\\", "a"},
        {"huge parameter", "{\\rtf1 \\u99999999999999999999 z}", "\xEF\xBF\xBD"},
        {"unbalanced closing", "}}}{\\rtf1 ok}", "ok"},
        {"long control word", "{\\rtf1 \\" + std::string(5000, 'a') + " t}", "t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RtfDocument doc = readRtf(c.bytes);
        EXPECT_EQ(doc.plainText(), c.text);
    }
    // The loop compares text alone, so the flag for input that ends early is checked here.
    EXPECT_TRUE(readRtf("{\\rtf1{\\fonttbl").truncated);
    EXPECT_TRUE(readRtf("{\\rtf1 a\\bin999999999 bbbb").truncated);
}

TEST(RtfReader, shippedInformationTextReads)
{
    std::ifstream in(QUIL_TESTDATA_DIR "/../../data/OwnerInf.RTF", std::ios::binary);
    ASSERT_TRUE(in);
    std::stringstream bytes;
    bytes << in.rdbuf();
    ASSERT_TRUE(looksLikeRtf(bytes.str()));
    const RtfDocument doc = readRtf(bytes.str());
    EXPECT_FALSE(doc.truncated);
    // rfind with position 0 tests only the start of the text.
    EXPECT_EQ(doc.plainText().rfind("ZELK Rosterkeep 1999\n", 0), 0u);
    // A font name in the text would mean that the font table had leaked into it.
    EXPECT_EQ(doc.plainText().find("Arial"), std::string::npos);
    EXPECT_EQ(doc.plainText().find("Quil99"), std::string::npos);
}

} // namespace
} // namespace quil
