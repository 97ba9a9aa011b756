// SPDX-License-Identifier: MIT
// The definition reader against the oracle that looks every key up in an IniDocument by itself: the same
// definition for every text, the profile-file rules' corners and random mutations of real files alike.
#include "core/IniDocument.h"
#include "platform/ZipArchive.h"
#include "reports/ReportCatalog.h"
#include "reports/ReportFields.h"
#include "reports/ReportIni.h"
#include "reports/ReportStorage.h"
#include "tests/reports/ReportTestSupport.h"
#include "tests/support/ReportFixtures.h"
#include "tests/support/ReportIniOracle.h"

#include <gtest/gtest.h>

#include <random>

namespace quil::test {
namespace {

using ReportIniReader = ReportTest;
using namespace std::string_literals;

// The first field in which the two definitions differ, as "name: a / b"; empty when none does.
std::string firstDifference(const ReportOptions& a, const ReportOptions& b)
{
    // Fields are compared by their listed text first, so that a failure names the field and shows
    // both values. Only the first difference is returned.
    for (const ReportField& field : reportFields()) {
        const std::string x = reportFieldText(a, field);
        const std::string y = reportFieldText(b, field);
        if (x != y) {
            return std::string(field.name) + ": " + x + " / " + y;
        }
    }
    // Whole-entry equality is the backstop: two entries whose listed texts all agree can still
    // differ in something the texts leave out, and that must not pass as an empty string.
    return a == b ? std::string() : "a field the listing does not show";
}

// The results of the two readers for one text, kept side by side so that a test can also look at
// the value itself and not just at the agreement.
struct Readings
{
    ReportOptions onePass;
    ReportOptions byLookups;
};

// Both readers over the same text (decoded from bytes as the archive reader does), from the same entry.
Readings readBoth(std::string_view bytes, const ReportOptions& start)
{
    const std::string text = decodeIniBytes(ByteView(reinterpret_cast<const std::byte*>(bytes.data()), bytes.size()));
    // Both copies begin as the same entry, so any difference afterwards comes from the readers and
    // not from what the entry held before.
    Readings r{start, start};
    ReadReportDefinition(text, r.onePass);
    readReportDefinitionByLookups(text, r.byLookups);
    return r;
}

// Every case must read alike through both readers. Agreement alone would also hold if both were
// wrong in the same way, so most cases name one field and the value it must have.
TEST_F(ReportIniReader, agreesWithLookupsOnTheRulesOfProfileFiles)
{
    struct Case
    {
        const char* name;
        std::string text;
        const char* field;    // a field the case is about
        // Null where the case checks just that the two readers agree; field is then a label and is
        // not looked up.
        const char* expected; // its value as reportFieldText gives it
    };
    // A valid id and type for the cases about other sections. Its lines end in CR LF while most of
    // the lines added to it end in LF alone, so these texts mix both line ends.
    const std::string head = "[REPORT]\r\nReportID=4\r\nType=14\r\n";
    // One semicolon, 40 dashes and a line feed make 42 bytes, more than the 32 that have to lie
    // behind the keys under test.
    const std::string filler = ";" + std::string(40, '-') + "\n";
    // The entry starts as type 3 with id 1, so an expected "3" or "1" often means that the file's
    // line was passed over: ReportID=9 in the second [report] leaves the id at 1. The range cases
    // sit just outside the limits: 21 columns where 20 fit, id 74 where 73 is the last, 4 sort
    // keys where 3 fit. The NUL case needs its s suffix, since a plain literal would end the text
    // at "FontType=a".
    const std::vector<Case> cases = {
        {"first of a repeated key", "[REPORT]\nReportID=2\nType=3\nType=5\n", "Type", "3"},
        {"repeated section never read", "[REPORT]\nType=3\n[report]\nType=5\nReportID=9\n", "ReportID", "1"},
        {"key of a repeated section only there", "[REPORT]\nType=3\n[INCLUDE]\n[Include]\nIncOwner=FALSE\n", "IncOwner",
         "true"},
        {"keys before every section", "Type=5\n[REPORT]\nReportID=2\n", "Type", "3"},
        {"'[' without ']' starts none", "[REPORT]\nType=5\n[INCLUDE\nIncOwner=FALSE\n", "IncOwner", "true"},
        {"section name trimmed, text after ']'", "[ \tREPORT ] x=1\nType=7\n", "Type", "7"},
        {"blanks and tabs around key and value", "[REPORT]\n \tType \t=\t 5 \t\n", "Type", "5"},
        {"only the first '=' splits", "[REPORT]\nType=5\n[FORMAT]\nFontType=a=b\n", "FontType", "a=b"},
        {"a known key begins a longer one", "[REPORT]\nReportID=2\nType x=5\nTypeX=4\nType=6\n", "Type", "6"},
        {"empty key and no '='", "[REPORT]\n=6\nType\nType=5\n", "Type", "5"},
        {"comments are keys nobody asks for", "[REPORT]\n;Type=4\n#Type=6\nType=5\n", "Type", "5"},
        {"letters without case", "[rePort]\ntYPE=14\nreportid=3\n[stats]\nnumcat3=2\ncat3-01=5\nCAT3-02=6\n",
         "StatColumns", nullptr},
        // (A comment line last keeps the keys before it away from the text's last 32 bytes.)
        {"the writer's order, a key past 16 bytes in other case",
         head + "[INCLUDE]\nIncBenchPoints=FALSE\nIncPotentialPoinTS=TRUE\nIncTeamPoints=TRUE\n" + filler,
         "IncPotentialPoints", "true"},
        {"the next section's first key at the end of a section is not its",
         "[REPORT]\nReportID=2\nType=5\nDescription=d\nHotKeyIndex=1\nShowOptions=TRUE\nConfID=5\n" + filler, "ConfID",
         "1"},
        {"ids in other forms",
         head +
             "[STATS]\nNumCat0=6\nCat0-01=07\nCat0-02=7 \nCat0-03= 8\nCat0-04=+9\nCat0-05=$A\n"
             "Cat0-06=1\r\nNumSortCat0=1\nSortCat0-01=100\n" +
             filler,
         "StatColumns", nullptr},
        {"hexadecimal places any case", head + "[STATS]\nNumCat0=11\nCat0-0a=9\nCat0-0B=8\nCat0-10=7\n", "StatColumns",
         nullptr},
        {"place written in decimal is another key", head + "[STATS]\nNumCat1=12\nCat1-10=9\nCat1-012=8\n",
         "StatColumns", nullptr},
        {"counts and ids out of range",
         head + "[STATS]\nNumCat0=21\nCat0-01=5\nNumCat1=-1\nNumCat2=2\nCat2-01=74\nCat2-02=0\nNumSortCat2=4\n"
                "NumSortCat3=0\n",
         "StatColumns", nullptr},
        {"position options out of range",
         head + "[POSITIONS]\nCombine0=256\nCombine1=24\nQuantity0=70000\nQuantity1=$FFFF\nUse0=maybe\nTeamPos0=0\n"
                "Use1=TRUE\nTeamPos1=TRUE\n",
         "PositionOptions", nullptr},
        {"a place left without a category keeps the position's defaults",
         head + "[STATS]\nNumCat0=2\nCat0-01=5\nNumCat2=12\nCat2-01=9\nNumSortCat3=1\nSortCat3-01=0\n", "StatColumns",
         nullptr},
        {"values outside their fields' bounds keep the defaults",
         head + "[INCLUDE]\nConfID=0\nNameFmt=10\n[PLAYERS]\nNumPlayers=-5\n[FORMAT]\nNumColumns=9\nFontSize=0\n"
                "TopMargin=101\n[HTML]\nHTMLFontSize=145\nPageColor=16777216\n",
         "NumColumns", "1"},
        {"a gated section is not read", head + "[STANDINGS]\nIncScores=FALSE\n", "IncScores", "false"},
        {"TemplateFile wins wherever it stands", head + "[HTML]\nTemplateFile=b.htm\nTemplate=a.htm\n", "Template",
         "b.htm"},
        {"TemplateFile of a repeated section ignored", head + "[HTML]\nTemplate=a.htm\n[HTML]\nTemplateFile=b.htm\n",
         "Template", "a.htm"},
        {"quotes: a matching pair only", head + "[FORMAT]\nFontType=\"  x  \"\n", "FontType", "  x  "},
        {"quotes: mismatched and single kept", head + "[FORMAT]\nFontType='x\"\n[HTML]\nHTMLFontName=\"\n", "FontType",
         "'x\""},
        {"two CRs before LF keep one", "[REPORT]\nReportID=2\nType=5\r\r\n", "Type", "3"},
        {"a lone CR is no line end", "[REPORT]\nType=5\rReportID=9\n", "Type", "3"},
        {"CR at the end without LF", "[REPORT]\nType=5\r", "Type", "5"},
        {"NUL inside a line", "[REPORT]\nType=5\n[FORMAT]\nFontType=a\0b\n"s, "FontType", "a b"},
        {"Windows-1252 text", head + "[REPORT]\nDescription=\xE9t\xE9 \x80\n", "Description", nullptr},
        {"UTF-8 with its mark, invalid bytes", "\xEF\xBB\xBF" + head + "[FORMAT]\nFontType=\xC5\x81\xFF\xC3\n",
         "FontType", nullptr},
        {"a key longer than every key", head + "[FORMAT]\n" + std::string(300, 'F') + "=1\nFontSize=11\n", "FontSize",
         "11"},
        {"page measures and colours",
         head + "[FORMAT]\nTopMargin=0,5\nLeftMargin=1e400\n[HTML]\nPageColor=clCream\n"
                "AltColor=$1000000\nBorderColor=clBtnFace\n",
         "TopMargin", "0.5000"},
        {"empty text", "", "Type", "3"},
        {"a file without an id empties the entry", "[REPORT]\nReportID=0\nType=5\n", "Type", "0"},
    };
    for (const Case& c : cases) {
        const Readings r = readBoth(c.text, DefaultReportOptions(3, 1));
        // EXPECT lets the remaining cases run after a failure, and the case's name tells which
        // rule broke.
        EXPECT_EQ(firstDifference(r.onePass, r.byLookups), "") << c.name;
        if (c.expected != nullptr) {
            // The field name is dereferenced without a check, so a new case has to use a name that
            // the descriptor table knows.
            EXPECT_EQ(reportFieldText(r.onePass, *findReportField(c.field)), c.expected) << c.name;
        }
    }
}

// The members of one archive, of several types and some with few keys, read with each type's defaults made
// once: every entry as its file alone reads.
TEST_F(ReportIniReader, readsAnArchivesMembersAsEachAlone)
{
    std::vector<std::string> texts;
    for (const auto& [name, text] : sampleCommishDefinitionMembers()) {
        texts.push_back(text);
    }
    // Types 3, 14 and 3 again: if reading one member changed the shared defaults of its type, the
    // later member of that type would show it. The last one sets just NumColumns, so nearly all of
    // its fields come from those defaults.
    texts.push_back("[REPORT]\r\nReportID=31\r\nType=3\r\n");
    texts.push_back("[REPORT]\r\nReportID=32\r\nType=14\r\n[HTML]\r\nAltRows=5\r\n");
    texts.push_back("[REPORT]\r\nReportID=33\r\nType=3\r\n[FORMAT]\r\nNumColumns=4\r\n");
    // Each text needs its own slot in the list, so more texts than kMaxReports could not be
    // compared one to one.
    ASSERT_LE(texts.size(), static_cast<std::size_t>(kMaxReports));
    ZipWriter writer;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Member names count from 1, as the slots of the list do: texts[0] becomes REP1.ini and is
        // looked for in list[1].
        writer.add("REP" + std::to_string(i + 1) + ".ini", toBytes(texts[i]));
    }
    ZipReader zip;
    zip.open(writer.finish());
    AllReportOptions list;
    // A fatal check, since the loop below takes for granted that every member filled its slot.
    ASSERT_EQ(ReadDefinitionMembers(zip, list).count, static_cast<int>(texts.size()));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // The single reading starts from a blank entry; the defaults it ends with come from the
        // Type in the text, just as they must for the member in the archive.
        ReportOptions alone;
        ReadReportDefinition(decodeIniBytes(toBytes(texts[i])), alone);
        EXPECT_EQ(firstDifference(list[static_cast<int>(i) + 1], alone), "") << "member " << i + 1;
    }
}

// Every length of a file's last lines and of its first block: a line, a key or a value cut anywhere, at
// and around the ends of the blocks in which the reader looks for line ends.
TEST_F(ReportIniReader, agreesWithLookupsOnEveryCutOfAFile)
{
    // The cuts need a long file with many keys. It must have at least 200 bytes, because
    // file.size() - n is unsigned and would wrap below zero.
    const std::string file = WriteReportDefinition(largestReportDefinition(5));
    std::vector<std::size_t> lengths;
    for (std::size_t n = 0; n <= 200; ++n) {
        lengths.push_back(n);
        // For each n one prefix of n bytes and one that lacks the last n bytes, 402 readings in
        // all. With n = 0 these are the empty text and the whole file.
        lengths.push_back(file.size() - n);
    }
    for (std::size_t n : lengths) {
        // The cut string is a temporary behind a string_view, which is fine here because it lives
        // until readBoth has returned and the result owns its own entries.
        const Readings r = readBoth(file.substr(0, n), DefaultReportOptions(14, 2));
        // Neighbouring cuts tend to fail together, so the first difference ends the test and its
        // length is the one to look at.
        ASSERT_EQ(firstDifference(r.onePass, r.byLookups), "") << "cut at " << n;
    }
}

// Edits that reach the rules' corners: lines repeated, moved and dropped, sections doubled, letters' case,
// blanks, quotes, line ends and values out of every range.
std::string mutate(std::string text, std::mt19937& random)
{
    // Single characters that carry meaning for the reader, whole lines that open a section or set
    // a key, and values beyond a limit, such as 70000 for a Quantity that ends at 65535 or
    // Cat0-01=99 where ids end at 73. The NUL piece needs the s suffix; as a plain literal it
    // would be an empty string.
    static const std::vector<std::string> pieces = {"[",
                                                    "]",
                                                    "=",
                                                    "\r",
                                                    "\n",
                                                    "\r\n",
                                                    "\t",
                                                    " ",
                                                    "\"",
                                                    "'",
                                                    ";",
                                                    "$",
                                                    "0x",
                                                    "-",
                                                    "+",
                                                    ",",
                                                    ".",
                                                    "\xE9",
                                                    "\0"s,
                                                    "[REPORT]\r\n",
                                                    "[STATS]\r\n",
                                                    "[POSITIONS]\r\n",
                                                    "[HTML]\r\n",
                                                    "Type=14\r\n",
                                                    "Type=4\r\n",
                                                    "NumCat0=3\r\n",
                                                    "Cat0-01=99\r\n",
                                                    "TRUE",
                                                    "false",
                                                    "70000",
                                                    "256",
                                                    "21",
                                                    "clAqua",
                                                    "1e3",
                                                    "0,25",
                                                    "TemplateFile=x\r\n"};
    // Gives an index from 0 to n - 1. n must not be 0, because n - 1 would wrap to the largest
    // size_t and the index would fall outside the text.
    const auto pick = [&random](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    const int edits = 1 + static_cast<int>(pick(4));
    // One to four edits. Dropping a line or a byte can leave nothing, and the check for empty text
    // comes before each edit because pick(text.size()) needs at least one byte.
    for (int e = 0; e < edits && !text.empty(); ++e) {
        const std::size_t at = pick(text.size());
        // The line around at, its line feed included. In "ab\ncd" with at = 4, lineStart is 3, and
        // the missing line feed makes lineEnd 5, which gives "cd". With at = 2, on the line feed
        // itself, both are 3 and the line is empty, so that copying or dropping it leaves the
        // text's lines as they are.
        const std::size_t lineStart = text.rfind('\n', at) == std::string::npos ? 0 : text.rfind('\n', at) + 1;
        const std::size_t lineEnd = std::min(text.find('\n', at), text.size() - 1) + 1;
        const std::string line = text.substr(lineStart, lineEnd - lineStart);
        switch (pick(7)) {
        case 0: // a line again somewhere else
            // The target is any byte, not a line start, so the copy often splits another line in
            // two.
            text.insert(pick(text.size()), line);
            break;
        case 1: // a line dropped
            text.erase(lineStart, lineEnd - lineStart);
            break;
        case 2: // a letter's case
            // Flipping bit 0x20 changes case just for letters; on "=" (0x3D) it would leave the
            // control byte 0x1D. The cast is needed because isalpha is undefined for negative
            // values, which bytes such as 0xE9 have where char is signed.
            if (std::isalpha(static_cast<unsigned char>(text[at])) != 0) {
                text[at] = static_cast<char>(text[at] ^ 0x20);
            }
            break;
        case 3: // a piece inserted
            text.insert(at, pieces[pick(pieces.size())]);
            break;
        case 4: { // a value replaced
            // The search runs forward from at and may end in a later line. The value reaches to
            // the next CR or LF, or to the end of the text: in "A=12\r\n" eq is 1 and end is 4, so
            // two bytes are replaced. A piece with its own line end adds a line as well.
            const std::size_t eq = text.find('=', at);
            if (eq != std::string::npos) {
                const std::size_t end = text.find_first_of("\r\n", eq);
                text.replace(eq + 1, (end == std::string::npos ? text.size() : end) - eq - 1,
                             pieces[pick(pieces.size())]);
            }
            break;
        }
        case 5: { // a line moved to a later copy of its section, in another case
            // The nearest "[" at or before the line's start. If the line is itself a header, this
            // finds that header, and it is then moved behind a copy of itself.
            const std::size_t header = text.rfind('[', lineStart);
            // Without a header, close becomes npos too, and the edit is left out.
            const std::size_t close = header == std::string::npos ? header : text.find(']', header);
            if (close != std::string::npos) {
                std::string name = text.substr(header, close - header + 1);
                // The name still has its brackets, so the pick can hit one of them; the copy then
                // keeps the case of the original.
                char& letter = name[pick(name.size())];
                if (std::isalpha(static_cast<unsigned char>(letter)) != 0) {
                    letter = static_cast<char>(letter ^ 0x20);
                }
                text.erase(lineStart, lineEnd - lineStart);
                // The line and the name were copied before the erase, so they are still whole
                // here. The leading CR LF closes a last line that has no line end, since the
                // header would otherwise become part of that line.
                text += "\r\n" + name + "\r\n" + line;
            }
            break;
        }
        default: // a byte dropped
            text.erase(at, 1);
            break;
        }
    }
    return text;
}

TEST_F(ReportIniReader, agreesWithLookupsOnMutatedDefinitions)
{
    // Three sources of text: the sample members, one definition with as much as possible in it,
    // and the plain defaults of every type, so that the edits meet both full and sparse files.
    std::vector<std::string> bases;
    for (const auto& [name, text] : sampleCommishDefinitionMembers()) {
        bases.push_back(text);
    }
    bases.push_back(WriteReportDefinition(largestReportDefinition(3)));
    for (int type = 1; type <= kReportTypeCount; ++type) {
        bases.push_back(WriteReportDefinition(DefaultReportOptions(type, static_cast<std::uint16_t>(type))));
    }
    // A fixed seed repeats the same rounds from run to run with one standard library. The standard
    // fixes the numbers of mt19937 but not how uniform_int_distribution uses them, so another
    // library may produce other texts.
    std::mt19937 random(20261217);
    for (int round = 0; round < 1200; ++round) {
        const std::string& base = bases[static_cast<std::size_t>(round) % bases.size()];
        const std::string text = mutate(base, random);
        // The starting types run from 0 to 21, one past each end of the types a file may name, and
        // the starting ids from 0 to 2. An edit that drops the Type line makes the reader depend
        // on this entry.
        const Readings r = readBoth(text, DefaultReportOptions(round % 22, static_cast<std::uint16_t>(round % 3)));
        // The message carries the whole mutated text, so a failure can be turned into a fixed case
        // without replaying the rounds before it.
        ASSERT_EQ(firstDifference(r.onePass, r.byLookups), "") << "round " << round << "\n" << text;
    }
}

} // namespace
} // namespace quil::test
