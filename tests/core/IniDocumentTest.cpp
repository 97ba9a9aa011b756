// SPDX-License-Identifier: MIT
#include "core/IniDocument.h"

#include "core/Utf8Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace quil {
namespace {

// Exercises INI handling from raw bytes to edited text: lookup rules, listing, writing, decoding
// and encoding, and in-place edits. A table of small documents drives the lookup rules, one row
// per test, while the other tests build their own documents. Writer and reader are checked against
// each other, since a value that needs quotes must come back unchanged through IniDocument. The
// byte tests cover the step before parsing, where the encoding is chosen, and the last test covers
// the UTF-8 checks on their own.
struct LookupCase
{
    // Becomes the suffix of the generated test's name, so it must be unique in the table and made
    // of characters GoogleTest accepts in names.
    const char* name;
    const char* text;
    const char* section;
    const char* key;
    // nullopt means that the lookup finds nothing; an empty string means that the key is there
    // with an empty value, as in the row emptyValuePresent.
    std::optional<std::string> expected;
};

class IniLookup : public testing::TestWithParam<LookupCase>
{
};

TEST_P(IniLookup, readsByTheProfileFileRules)
{
    const LookupCase& c = GetParam();
    const IniDocument doc(c.text);
    const auto found = doc.value(c.section, c.key);
    if (c.expected) {
        // Must be an ASSERT: it leaves the test before the next line dereferences an empty
        // optional.
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(std::string(*found), *c.expected);
    } else {
        // The message is evaluated only when the expectation fails, which is when found holds a
        // value, so the dereference is valid.
        EXPECT_FALSE(found.has_value()) << std::string(*found);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, IniLookup, testing::Values(
    LookupCase{"caseOfNames", "[report]\r\nreportid=7", "REPORT", "ReportID", "7"},
    LookupCase{"repeatedKeyFirstWins", "[A]\nk=1\nk=2\n", "A", "k", "1"},
    LookupCase{"repeatedSectionNeverRead", "[A]\nk=1\n[B]\nx=1\n[a]\nk=2\nz=3\n", "A", "z", std::nullopt},
    LookupCase{"repeatedSectionFirstValue", "[A]\nk=1\n[a]\nk=2\n", "A", "k", "1"},
    LookupCase{"doubleQuotesKeepInnerBlanks", "[A]\nDescription=\"  Bud \"\n", "A", "Description", "  Bud "},
    LookupCase{"singleQuotes", "[A]\nx='a'\n", "A", "x", "a"},
    LookupCase{"unmatchedQuoteKept", "[A]\nx=\"a\n", "A", "x", "\"a"},
    LookupCase{"mixedQuotesKept", "[A]\nx=\"a'\n", "A", "x", "\"a'"},
    LookupCase{"loneQuoteKept", "[A]\nx=\"\n", "A", "x", "\""},
    LookupCase{"blanksTrimmed", "[A]\n\t x = a b \t\n", "A", "x", "a b"},
    LookupCase{"firstEqualsSplits", "[A]\na=b=c\n", "A", "a", "b=c"},
    LookupCase{"noEquals", "[A]\nnoequals\n", "A", "noequals", std::nullopt},
    LookupCase{"emptyKey", "[A]\n=v\n", "A", "", std::nullopt},
    LookupCase{"beforeAnySection", "k=1\n[A]\n", "A", "k", std::nullopt},
    LookupCase{"brokenSectionLine", "[A]\nk=1\n[broken\nm=2\n", "A", "m", std::nullopt},
    LookupCase{"brokenSectionEndsTheSection", "[A]\n[broken\nm=2\n", "broken", "m", std::nullopt},
    LookupCase{"sectionNameTrimmed", "  [ A b ] junk\nk=1\n", "a B", "k", "1"},
    LookupCase{"emptyValuePresent", "[A]\r\nKey=\r\n", "A", "Key", ""},
    LookupCase{"lfOnly", "[A]\nk=v\n", "A", "k", "v"},
    LookupCase{"crLf", "[A]\r\nk=v\r\n", "A", "k", "v"},
    LookupCase{"noLastLineEnd", "[A]\r\nk=v", "A", "k", "v"},
    LookupCase{"nonAsciiExact", "[A]\n\xC3\xA9=1\n", "A", "\xC3\x89", std::nullopt},
    LookupCase{"missingSection", "[A]\nk=1\n", "B", "k", std::nullopt}),
    [](const testing::TestParamInfo<LookupCase>& row) { return std::string(row.param.name); });
// clang-format on

TEST(IniDocument, listsSectionsAndKeysInFileOrderAsRead)
{
    // [b] repeats [B] in another case, so neither its name nor its key w is listed. The repeated z
    // is treated in two ways: keys gives it once, while entries keeps both lines, z=1 and z=3.
    const IniDocument doc("[B]\nz=1\ny=2\nz=3\n[A]\nk=1\n[b]\nw=1\n");
    EXPECT_EQ(doc.sectionNames(), (std::vector<std::string_view>{"B", "A"}));
    EXPECT_EQ(doc.keys("b"), (std::vector<std::string_view>{"z", "y"}));
    const auto entries = doc.entries("B");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[2], (std::pair<std::string_view, std::string_view>{"z", "3"}));
}

// Lookups in file order take the line after the last one found; repeated keys and sections, and names
// that differ in their later bytes or in case only, must still give the first of each name.
TEST(IniDocument, readsTheFirstOfEachNameInAnyOrderOfLookups)
{
    // The second lookup of k in a row is the trap: the line after the one just found is k=2, yet
    // the answer must stay 1. The key new stands only in the repeated [a], so it is not found.
    const IniDocument doc("[A]\nk=1\nk=2\nLongKeyName-01=a\nLongKeyName-02=b\n\n[B]\nk=3\n[a]\nk=4\nnew=5\n");
    const std::vector<std::tuple<std::string_view, std::string_view, std::optional<std::string_view>>> lookups = {
        {"A", "k", "1"},
        {"A", "k", "1"},
        {"a", "longkeyname-01", "a"},
        {"A", "LongKeyName-02", "b"},
        {"B", "K", "3"},
        {"A", "k", "1"},
        {"A", "new", std::nullopt},
        {"B", "k", "3"},
        {"A", "LongKeyName-01", "a"},
        {"C", "k", std::nullopt},
        {"A", "LongKeyName-03", std::nullopt},
    };
    for (const auto& [section, key, expected] : lookups) {
        EXPECT_EQ(doc.value(section, key), expected) << section << " " << key;
    }
}

TEST(IniDocument, copiesAndMovesKeepTheirLookups)
{
    // These 12 characters fit the buffer that common std::string implementations keep inside the
    // object. Copying or moving such a string puts the characters at a new address, so lookups
    // that still pointed into the original's text would break.
    IniDocument original("[A]\nk=short\n");
    IniDocument copy = original;
    IniDocument moved = std::move(original);
    EXPECT_EQ(copy.value("A", "k"), "short");
    EXPECT_EQ(moved.value("A", "k"), "short");
}

TEST(IniWriter, quotesEdgeCharactersSoEveryValueReadsBack)
{
    // The reader trims outer blanks and strips one matching pair of quotes, so values with either
    // at an edge need quotes of their own to survive. A quote inside, as in K8, does no harm.
    const std::vector<std::string> values = {" a", "a ", "\"q\"", "'q'", "tab\t", "\"", "", "plain", "in\"side", "x'"};
    IniWriter writer;
    writer.section("First");
    for (std::size_t i = 0; i < values.size(); ++i) {
        writer.value("K" + std::to_string(i), values[i]);
    }
    writer.section("Second");
    // A value has to stay on one line, so the carriage return and the line feed each become a
    // blank, and this one value does not read back unchanged.
    writer.value("Lines", "a\r\nb");
    const IniDocument doc(writer.text());
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(doc.value("First", "K" + std::to_string(i)), values[i]) << i;
    }
    EXPECT_EQ(doc.value("Second", "Lines"), "a  b");
    EXPECT_TRUE(writer.text().starts_with("[First]\r\nK0=\" a\"\r\n"));
    // A value that merely ends in a quote is quoted too, and an empty line separates the sections.
    EXPECT_NE(writer.text().find("K9=\"x'\"\r\n\r\n[Second]\r\n"), std::string::npos);
    EXPECT_TRUE(writer.text().ends_with("Lines=a  b\r\n"));
    IniWriter numbers;
    numbers.section("S");
    // number writes the text as given, without quotes, so the leading blank stays in the file and
    // is trimmed on reading.
    numbers.number("M", " 7.5E-0001");
    EXPECT_EQ(IniDocument(numbers.text()).value("S", "M"), "7.5E-0001");
    EXPECT_EQ(numbers.text(), "[S]\r\nM= 7.5E-0001\r\n");
}

TEST(IniBytes, decodesByTheMarkAndEncodesInTheNarrowestForm)
{
    // Without a byte order mark, 0xE9 is taken as Windows-1252; with the UTF-8 mark, as on the
    // next line, the bytes are read as UTF-8 and the mark is dropped.
    EXPECT_EQ(decodeIniBytes(toBytes("x=\xE9")), "x=\xC3\xA9");
    EXPECT_EQ(decodeIniBytes(toBytes("\xEF\xBB\xBFx=\xC5\x81")), "x=\xC5\x81");
    // Each invalid byte gives its own question mark: C5 lacks its continuation byte, C0 can't
    // start a sequence, and ED A0 80 encodes a surrogate, so 1 + 1 + 3 = 5.
    EXPECT_EQ(decodeIniBytes(toBytes("\xEF\xBB\xBFx=\xC5\xC0\xED\xA0\x80")), "x=?????");

    const std::string jose = "Jos\xC3\xA9";
    EXPECT_EQ(encodeIniText(jose), toBytes("Jos\xE9"));
    const std::string lodz = "\xC5\x81\xC3\xB3\x64\xC5\xBA";
    // U+0141 has no Windows-1252 form, so the whole text is written as UTF-8 behind the mark, even
    // though its second letter would have fitted.
    EXPECT_EQ(encodeIniText(lodz), toBytes("\xEF\xBB\xBF" + lodz));
    EXPECT_EQ(decodeIniBytes(encodeIniText(jose)), jose);
    EXPECT_EQ(decodeIniBytes(encodeIniText(lodz)), lodz);
}

TEST(IniBytes, aViewGivesTheDecodedTextAndCopiesOnlyWhatNeedsDecoding)
{
    // One byte above 0x7F anywhere (in a whole 32-byte run, in a word after the runs, in the last bytes)
    // makes the text one to decode; plain ASCII is its own text.
    const std::string ascii(77, 'a');
    std::vector<std::string> texts = {"", "x=1\r\n", ascii, "\xEF\xBB\xBFx=\xC5\x81"};
    // The length 77 is 64 + 8 + 5: places 0 and 31 are the ends of the first 32-byte run, 64 and
    // 70 lie in the following word, and 76 is the very last byte.
    for (std::size_t at : {std::size_t{0}, std::size_t{31}, std::size_t{64}, std::size_t{70}, std::size_t{76}}) {
        std::string text = ascii;
        text[at] = '\xE9';
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        const Bytes bytes = toBytes(text);
        // Declared before the view and kept alive beside it, because the view may point into this
        // string.
        std::string decoded;
        const std::string_view view = decodeIniBytesView(bytes, decoded);
        EXPECT_EQ(view, decodeIniBytes(bytes)) << text;
        // Comparing addresses shows whether a copy was made, which equal contents could not.
        const bool ofTheBytes = view.data() == reinterpret_cast<const char*>(bytes.data());
        const bool plain = std::none_of(text.begin(), text.end(), [](char c) { return (c & 0x80) != 0; });
        EXPECT_EQ(ofTheBytes, plain) << text;
    }
}

TEST(IniEditing, changesOnlyTheLinesItMust)
{
    IniDocument doc("; note\n[rename]\r\nNUL=/tmp/a\nnul=/tmp/b\n\n[Other]\njunk line\nx=1\n\n[Last]\n");
    // Names match without regard to case and the first match is changed: NUL keeps its spelling
    // and the later nul keeps /tmp/b.
    doc.setValue("RENAME", "Nul", "/tmp/c");
    doc.setValue("Rename", "dst", " edge ");
    doc.setValue("Other", "y", "2");
    doc.setValue("Last", "z", "3");
    doc.setValue("New", "k", "v");
    // New keys go after the section's last entry, before the empty line that ends it, and a new
    // section goes at the end after an empty line. The comment and the junk line survive, but
    // every line end becomes CR LF, whatever it was before.
    EXPECT_EQ(doc.text(), "; note\r\n[rename]\r\nNUL=/tmp/c\r\nnul=/tmp/b\r\ndst=\" edge \"\r\n\r\n"
                          "[Other]\r\njunk line\r\nx=1\r\ny=2\r\n\r\n[Last]\r\nz=3\r\n\r\n[New]\r\nk=v\r\n");
    const auto entries = doc.entries("rename");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].second, "/tmp/c");
    EXPECT_EQ(entries[1].second, "/tmp/b");
    EXPECT_EQ(doc.value("rename", "dst"), " edge ");
}

TEST(IniEditing, startsAnEmptyDocumentWithoutALeadingEmptyLine)
{
    IniDocument doc;
    doc.setValue("rename", "a", "b");
    EXPECT_EQ(doc.text(), "[rename]\r\na=b\r\n");
}

TEST(Utf8Text, judgesWellFormedSequences)
{
    EXPECT_TRUE(isValidUtf8("plain \xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"));
    // In turn: an overlong two-byte form, an overlong three-byte form, a surrogate, a code point
    // above U+10FFFF, a sequence cut short and a lone continuation byte.
    for (const char* bad : {"\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xC3", "\x80"}) {
        EXPECT_FALSE(isValidUtf8(bad)) << bad;
    }
    // Only the broken lead byte is replaced; the parenthesis after it is a character of its own
    // and must not be swallowed.
    EXPECT_EQ(replaceInvalidUtf8("a\xC3(b", '?'), "a?(b");
}

} // namespace
} // namespace quil
