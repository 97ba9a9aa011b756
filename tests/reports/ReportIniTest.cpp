// SPDX-License-Identifier: MIT
#include "reports/ReportIni.h"
#include "core/IniDocument.h"
#include "core/Utf8Text.h"
#include "platform/FileSystem.h"
#include "reports/ReportCatalog.h"
#include "reports/ReportFields.h"
#include "tests/reports/ReportTestSupport.h"

#include <gmock/gmock.h>

#include <fstream>
#include <map>
#include <random>
#include <set>

namespace quil::test {
namespace {

using ReportIni = ReportTest;
namespace fs = std::filesystem;

// Reads in binary mode so that CR LF stays two bytes on every platform, which the byte-for-byte
// comparison needs. A file that cannot be opened gives an empty string, so the comparison fails
// instead of the read.
std::string readText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The arguments are appended to the command line as they stand, so a caller has to put quotes
// around paths itself.
std::string runDefinitionsTool(const std::string& args)
{
    return commandOutput(std::string("/usr/bin/python3 ") + QUIL_TESTDATA_DIR + "/reports/definitions.py " + args);
}

// The lines of one section of an INI text, its header and the empty line after it included.
std::vector<std::string> sectionLines(const std::string& text, const std::string& section)
{
    std::vector<std::string> lines;
    bool inside = false;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        // Without a further CR LF, end is npos and the count end - at is larger than what is left;
        // substr then stops at the end of the text.
        const std::string line = text.substr(at, end - at);
        // The last line needs its own branch: npos + 2 wraps to 1, and the loop would start again
        // near the beginning of the text.
        at = end == std::string::npos ? text.size() : end + 2;
        if (!line.empty() && line.front() == '[') {
            // Every header line decides anew, so the section ends at the next header and a second
            // section of the same name would be collected too. The comparison is exact, in case as
            // well.
            inside = line == "[" + section + "]";
        }
        if (inside) {
            lines.push_back(line);
        }
    }
    return lines;
}

// The 23-character scientific form: blank or "-", a digit, ".", 14 digits, "E", a sign, 4 digits.
bool isScientific23(std::string_view text)
{
    // Reads text[i] without looking at the length; the size check stands first in the && chain
    // below and keeps these reads inside the text.
    const auto digits = [&text](std::size_t from, std::size_t count) {
        for (std::size_t i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9') {
                return false;
            }
        }
        return true;
    };
    // The parts add up to 1 + 1 + 1 + 14 + 1 + 1 + 4 = 23. In " 7.50000000000000E-0001" the digits
    // after the point fill places 3 to 16, "E" is at 17, the sign at 18 and the exponent at 19 to
    // 22.
    return text.size() == 23 && (text[0] == ' ' || text[0] == '-') && digits(1, 1) && text[2] == '.' && digits(3, 14) &&
           text[17] == 'E' && (text[18] == '+' || text[18] == '-') && digits(19, 4);
}

ReportOptions readBack(const std::string& text, ReportOptions entry = {})
{
    // The text goes to bytes and back first, so every test that uses this also covers the encoding
    // of a file. The entry is a copy: the caller's own is not changed, and by default reading
    // starts from a blank one.
    ReadReportDefinition(decodeIniBytes(encodeIniText(text)), entry);
    return entry;
}

TEST_F(ReportIni, standardDefinitionsWriteTheFormatAndHtmlSectionsAsDocumented)
{
    // The template of the first report stands for all twenty, so the test also requires the
    // standard reports to share one template.
    const std::string tmpl = reportState().ReportList[1].Template;
    // The last element is the empty line that closes a section, which sectionLines returns with
    // it. The margins are 0.75 in the 23-character form, whose leading blank stands where a minus
    // sign would.
    const std::vector<std::string> format = {"[FORMAT]",
                                             "NumColumns=1",
                                             "ColumnSpace=2",
                                             "PageHeight= 0.00000000000000E+0000",
                                             "PageWidth= 0.00000000000000E+0000",
                                             "TopMargin= 7.50000000000000E-0001",
                                             "BottomMargin= 7.50000000000000E-0001",
                                             "LeftMargin= 7.50000000000000E-0001",
                                             "RightMargin= 7.50000000000000E-0001",
                                             "FontType=",
                                             "FontSize=9",
                                             ""};
    // The template is written twice, under both of its keys, and colours without a standard name
    // appear as "$" and eight hexadecimal digits.
    const std::vector<std::string> html = {"[HTML]",
                                           "Template=" + tmpl,
                                           "TemplateFile=" + tmpl,
                                           "PrimaryColor=$0085C2C2",
                                           "PrimaryRows=2",
                                           "AltColor=$00C7E2E2",
                                           "AltRows=2",
                                           "HeaderColor=clSilver",
                                           "PageColor=clWhite",
                                           "BorderWidth=1",
                                           "CellPadding=1",
                                           "CellSpacing=1",
                                           "BorderColor=clWhite",
                                           "HTMLFontName=Arial",
                                           "HTMLFontSize=10",
                                           "HTMLFontStyle=0",
                                           "HTMLFontColor=clBlack",
                                           "HeaderFontName=Arial",
                                           "HeaderFontSize=12",
                                           "HeaderFontStyle=1",
                                           "HeaderFontColor=clBlack",
                                           ""};
    for (int n = 1; n <= 20; ++n) {
        const std::string text = WriteReportDefinition(reportState().ReportList[n]);
        EXPECT_EQ(sectionLines(text, "FORMAT"), format) << n;
        EXPECT_EQ(sectionLines(text, "HTML"), html) << n;
        // The first line feed must directly follow a CR. If the text had no line end at all, the
        // left side would be npos and the right side 0, so the check would fail then too.
        EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1);
        for (const std::string& line : sectionLines(text, "FORMAT")) {
            if (line.find("Height=") != std::string::npos || line.find("Width=") != std::string::npos ||
                line.find("Margin=") != std::string::npos) {
                // The lists above already fix the values of the standard reports; this checks the
                // shape of each measure by itself and names the line that breaks it.
                EXPECT_TRUE(isScientific23(line.substr(line.find('=') + 1))) << line;
            }
        }
    }
}

// Hand-written definition files: the writer gives each byte for byte, and the independent reader finds
// exactly the documented sections and keys in order.
TEST_F(ReportIni, writesTheGoldenFilesByteForByte)
{
    // The golden files are fixed text, so the template directory gets a fixed value, and it does
    // so before any of the entries is made.
    program().Settings.TemplateDir = "C:\\ZELK\\Template\\";
    ReportOptions standings = DefaultReportOptions(1, 1);
    standings.IncStreak = standings.IncWinPct = standings.HTMLFile = standings.ExcludeTies = true;
    // Contains an apostrophe and a pair of double quotes inside the text, neither of them around
    // the whole value, so the reader must leave them in place.
    standings.Description = "Bud's \"Weekly\" Standings";

    ReportOptions stats = DefaultReportOptions(14, 14);
    ReportStatColumns& qb = stats.StatColumns[2];
    // Count has to match the ids listed below it: ten here and twelve for the second position. The
    // ids are deliberately not in rising order, so a writer or reader that sorted them would fail.
    qb.Count = 10;
    qb.Columns = {7, 8, 5, 4, 10, 14, 12, 11, 1, 2};
    qb.SortCount = 1;
    // SortCount is 1, so just the 5 is a sort key and the zeros fill the places that are not used.
    qb.SortKeys = {5, 0, 0};
    ReportStatColumns& kicker = stats.StatColumns[6];
    kicker.Count = 12;
    kicker.Columns = {26, 27, 28, 29, 30, 31, 1, 32, 33, 34, 35, 36};
    stats.PositionOptions[2].Quantity = 32;
    // The last two values are the ones bounded by 23 and 65535, so 5 goes to Combine and 12 to
    // Quantity.
    stats.PositionOptions[6] = {true, true, 5, 12};

    const ReportOptions breakdown = DefaultReportOptions(2, 2);

    const std::pair<const char*, const ReportOptions*> cases[] = {
        {"standings", &standings}, {"player_stats", &stats}, {"breakdown", &breakdown}};
    for (const auto& [name, entry] : cases) {
        const fs::path golden = fs::path(QUIL_TESTDATA_DIR) / "reports" / "ini" / (std::string(name) + ".ini");
        const std::string written = WriteReportDefinition(*entry);
        EXPECT_EQ(written, readText(golden)) << name;
        // The tool reads the golden file and not the text just written, so it judges the golden
        // file independently of the writer; the line above ties the two together.
        EXPECT_EQ(runDefinitionsTool("order '" + golden.string() + "' " + std::to_string(entry->Type)), "ok\n") << name;
        // Reading starts from a blank entry, so every field must come from the file or from the
        // defaults of its type, and nothing can be left over from the source.
        EXPECT_EQ(readBack(written), *entry) << name;
    }
}

TEST_F(ReportIni, everyTypeWritesItsSectionsInTheDocumentedOrder)
{
    for (int type = 1; type <= 20; ++type) {
        const fs::path file = root / ("REP" + std::to_string(type) + ".ini");
        // The bytes are encoded as for a real file because the tool reads them from disk and
        // shares no code with the writer.
        const Bytes bytes = encodeIniText(WriteReportDefinition(DefaultReportOptions(type, 3)));
        writeFileAtomic(file, bytes);
        EXPECT_EQ(runDefinitionsTool("order '" + file.string() + "' " + std::to_string(type)), "ok\n") << type;
    }
}

// The layout and the descriptor table describe the same keys: every field with a key appears once, in
// its section under its key; the fields without one appear nowhere.
TEST(ReportIniLayout, agreesWithTheDescriptorTable)
{
    std::map<std::string_view, int> seen;
    for (const ReportIniRow& row : ReportIniLayout()) {
        // Looked up by field name, while section and key are compared below; a row that names an
        // unknown field ends the test before the pointer is used.
        const ReportField* field = findReportField(row.field);
        ASSERT_NE(field, nullptr) << row.field;
        // Template has two rows in the layout but one key in the table. Without the continue this
        // row would fail the key comparison and bring the count for Template to 2.
        if (row.key == "TemplateFile") {
            EXPECT_EQ(row.field, "Template"); // the second key of the template, read first
            continue;
        }
        EXPECT_EQ(field->section, row.section) << row.field;
        EXPECT_EQ(field->key, row.key) << row.field;
        ++seen[row.field];
    }
    int unkeyed = 0;
    for (const ReportField& field : reportFields()) {
        if (field.section == "-") {
            EXPECT_EQ(seen.count(field.name), 0u) << field.name;
            ++unkeyed;
        } else {
            // For a field that no row mentions, the index operator inserts 0, so a forgotten field
            // shows up here as 0 instead of 1.
            EXPECT_EQ(seen[field.name], 1) << field.name;
        }
    }
    // A fixed number, so a new field without a key has to be acknowledged here and cannot slip in
    // as unstored by mistake.
    EXPECT_EQ(unkeyed, 6); // TypeSeq, Formatted and the resolved time frame
}

// Each stored field at a seeded random value within its bounds survives a write and a read; the fields
// a type's file does not hold come back at the type's defaults.
TEST_F(ReportIni, everyTypeRoundTripsEveryStoredField)
{
    // The fixed seed keeps the values the same from run to run. All twenty types draw from one
    // generator, so each type gets different values.
    std::mt19937 rng(1999);
    // Both ends are included. The bounds are 64 bits wide so that the limits of every integer
    // field fit without narrowing.
    const auto pick = [&rng](std::int64_t low, std::int64_t high) {
        return std::uniform_int_distribution<std::int64_t>(low, high)(rng);
    };
    // Seven texts for the indexes 0 to 6. The reader trims blanks and takes off one matching pair
    // of quotes, so " edge " and "'q'" survive only if the writer protects them. The third one has
    // letters that Windows-1252 lacks, which tries the other encoding.
    const std::vector<std::string> texts = {
        " edge ", "Jos\xC3\xA9 ", "\xC5\x81\xC3\xB3\x64\xC5\xBA", "'q'", "\"Weekly\"", "plain name", "C:\\ZELK\\x.htm"};
    for (int type = 1; type <= 20; ++type) {
        const ReportOptions defaults = DefaultReportOptions(type, 9);
        ReportOptions source = defaults;
        for (const ReportField& field : reportFields()) {
            std::visit(
                [&](auto member) {
                    using M = decltype(member);
                    // The constexpr test is needed for the code to compile: a monostate is no
                    // member pointer, so source.*member would not exist for it. Fields of that
                    // kind are filled by hand after this loop or stay at their defaults.
                    if constexpr (!std::is_same_v<M, std::monostate>) {
                        auto& value = source.*member;
                        using V = std::remove_cvref_t<decltype(value)>;
                        // Leaves the lambda for this one field and not the loop; the field keeps
                        // the value that source took from the defaults.
                        if (field.source == ReportDefaultSource::Kept) {
                            return;
                        }
                        if constexpr (std::is_same_v<V, bool>) {
                            value = pick(0, 1) == 1;
                        } else if constexpr (std::is_same_v<V, double>) {
                            // Multiples of 0.25 from 0 to 100, for example 301 / 4 = 75.25. They
                            // are exact both in binary and in the 15 digits of the file, so the
                            // entries can be compared with == afterwards.
                            value = static_cast<double>(pick(0, 400)) / 4;
                        } else if constexpr (std::is_same_v<V, std::string>) {
                            value = texts[static_cast<std::size_t>(pick(0, 6))];
                        } else if (field.kind == ReportFieldKind::Colour) {
                            // About half of the colours are silver, which is written as a name,
                            // because a random colour would almost never be one of the named ones.
                            // The branch must come before the general integer case.
                            value = pick(0, 1) ? 0x00C0C0C0 : static_cast<V>(pick(0, 0x00FFFFFF));
                        } else {
                            // Values stay inside the field's own bounds, since the reader replaces
                            // anything outside them by the default and the round trip would fail.
                            value = static_cast<V>(pick(field.low, field.high));
                        }
                    }
                },
                field.ref);
        }
        for (auto& option : source.PositionOptions) {
            // Covers the whole valid range of both numbers, including 0 and 65535 for Quantity.
            option = {pick(0, 1) == 1, pick(0, 1) == 1, static_cast<std::uint8_t>(pick(0, 23)),
                      static_cast<std::uint16_t>(pick(0, 65535))};
        }
        for (auto& columns : source.StatColumns) {
            // Cleared first, so that the places past Count and SortCount hold 0 in the expected
            // entry instead of the type's default columns.
            columns = {};
            columns.Count = static_cast<std::uint8_t>(pick(0, 20));
            for (int j = 0; j < columns.Count; ++j) {
                // Ids begin at 1 because 0 stands for an empty place and would not come back as a
                // chosen column.
                columns.Columns[static_cast<std::size_t>(j)] = static_cast<std::uint8_t>(pick(1, 73));
            }
            columns.SortCount = static_cast<std::uint8_t>(pick(0, 3));
            for (int j = 0; j < columns.SortCount; ++j) {
                columns.SortKeys[static_cast<std::size_t>(j)] = static_cast<std::uint8_t>(pick(1, 73));
            }
        }

        // Built in layers: the defaults of the type, then each field whose section this type's
        // file holds. A random value in any other section must therefore be lost on the way.
        ReportOptions expected = defaults;
        for (const ReportField& field : reportFields()) {
            if (field.section != "-" && reportIniSectionWritten(field.section, type)) {
                copyReportField(expected, source, field);
            }
        }
        // Copying the field took all positions at once, so those the file has no room for are set
        // back to the defaults here.
        for (std::size_t p = 24; p < expected.StatColumns.size(); ++p) {
            expected.StatColumns[p] = defaults.StatColumns[p]; // positions 24 and 25 are not stored
        }
        const ReportOptions read = readBack(WriteReportDefinition(source));
        // The loop over the fields comes first because it names the field that differs; the
        // equality after it covers what the texts do not show.
        for (const ReportField& field : reportFields()) {
            EXPECT_EQ(reportFieldText(read, field), reportFieldText(expected, field)) << type << " " << field.name;
        }
        EXPECT_EQ(read, expected) << type;
    }
}

// One key with one value in an otherwise minimal file. The key is what the file says and field is
// the name in the descriptor table, whose text is compared with expected.
struct ToleranceCase
{
    int type;
    const char* section;
    const char* key;
    const char* text;
    const char* field;
    const char* expected; // null: the type's default
};

// clang-format off
const ToleranceCase kTolerance[] = {
    {1, "STANDINGS", "IncStreak", "true", "IncStreak", "true"},
    {1, "STANDINGS", "IncStreak", "1", "IncStreak", "true"},
    {1, "STANDINGS", "IncStreak", "7", "IncStreak", "true"},
    {1, "STANDINGS", "IncStreak", "-1", "IncStreak", "true"},
    {1, "STANDINGS", "IncStreak", "$1", "IncStreak", "true"},
    {1, "STANDINGS", "IncRecord", "False", "IncRecord", "false"},
    {1, "STANDINGS", "IncRecord", "0", "IncRecord", "false"},
    {1, "STANDINGS", "IncRecord", "yes", "IncRecord", nullptr},
    {1, "STANDINGS", "IncRecord", "", "IncRecord", nullptr},
    {1, "HTML", "AltColor", "clsilver", "AltColor", "$00C0C0C0"},
    {1, "HTML", "AltColor", "CLWHITE", "AltColor", "$00FFFFFF"},
    {1, "HTML", "AltColor", "clLtGray", "AltColor", "$00C0C0C0"},
    {1, "HTML", "AltColor", "clMoneyGreen", "AltColor", "$00C0DCC0"},
    {1, "HTML", "PrimaryColor", "$00C7E2E2", "PrimaryColor", "$00C7E2E2"},
    {1, "HTML", "AltColor", "$C2C285", "AltColor", "$00C2C285"},
    {1, "HTML", "AltColor", "12632256", "AltColor", "$00C0C0C0"},
    {1, "HTML", "AltColor", "clBtnFace", "AltColor", nullptr},
    {1, "HTML", "AltColor", "$8000000F", "AltColor", nullptr},
    {1, "HTML", "AltColor", "junk", "AltColor", nullptr},
    {1, "HTML", "AltColor", "", "AltColor", nullptr},
    {1, "HTML", "AltColor", "-1", "AltColor", nullptr},
    {1, "PLAYERS", "NumPlayers", "\" 12 \"", "NumPlayers", "12"},
    {1, "PLAYERS", "NumPlayers", "$1F", "NumPlayers", "31"},
    {1, "PLAYERS", "NumPlayers", "0x1F", "NumPlayers", "31"},
    {1, "PLAYERS", "NumPlayers", "+7", "NumPlayers", "7"},
    {1, "PLAYERS", "NumPlayers", "1e3", "NumPlayers", nullptr},
    {1, "PLAYERS", "NumPlayers", "99999999999", "NumPlayers", nullptr},
    {1, "PLAYERS", "NumPlayers", "--1", "NumPlayers", nullptr},
    {1, "REPORT", "HotKeyIndex", "300", "HotKeyIndex", nullptr},
    {1, "FORMAT", "FontSize", "0", "FontSize", nullptr},
    {1, "FORMAT", "FontSize", "145", "FontSize", nullptr},
    {1, "FORMAT", "PageWidth", " 7.50000000000000E-0001", "PageWidth", "0.7500"},
    {1, "FORMAT", "PageWidth", "0.75", "PageWidth", "0.7500"},
    {1, "FORMAT", "PageWidth", "0,75", "PageWidth", "0.7500"},
    {1, "FORMAT", "PageWidth", "nan", "PageWidth", nullptr},
    {1, "FORMAT", "PageWidth", "-1", "PageWidth", nullptr},
    {1, "FORMAT", "PageWidth", "1e308", "PageWidth", nullptr},
    {1, "FORMAT", "PageWidth", "1,5,0", "PageWidth", nullptr},
    {1, "REPORT", "Description", "", "Description", "Scores and Standings"},
    {1, "FORMAT", "FontType", "Courier New Courier New Courier New", "FontType", "Courier New Courier New Courie"},
    {1, "DELIVERY", "HTMLFileName", "a\x01" "b.htm", "HTMLFileName", "a b.htm"},
    {1, "HTML", "HTMLFontName", "Times New Roman", "HTMLFontName", "Times New Roman"},
};
// clang-format on

TEST_F(ReportIni, readerKeepsTheDefaultForWhatItCannotRead)
{
    // Some rows by their numbers: any integer but 0 reads as true, so "7" and "-1" do, while "yes"
    // keeps the default. "$1F" and "0x1F" are both 31, and 12632256 is $00C0C0C0. "0,75" has a
    // decimal comma, but "1,5,0" is no number. The font name of 35 characters is cut to 30. The
    // file name with the control byte is split into two literals because "\x01b" would be read as
    // one longer escape.
    for (const ToleranceCase& c : kTolerance) {
        const std::string text = std::string("[REPORT]\r\nReportID=5\r\nType=") + std::to_string(c.type) + "\r\n[" +
                                 c.section + "]\r\n" + c.key + "=" + c.text + "\r\n";
        const ReportOptions read = readBack(text);
        const ReportField* field = findReportField(c.field);
        ASSERT_NE(field, nullptr);
        // The default is taken for the same type and the id 5 that the text above names, so null
        // means exactly what the reader should have left in place.
        const std::string expected = c.expected ? c.expected : reportFieldText(DefaultReportOptions(c.type, 5), *field);
        EXPECT_EQ(reportFieldText(read, *field), expected) << c.key << "=" << c.text;
    }
}

TEST_F(ReportIni, readerBoundsTextsAndCounts)
{
    // 35 times "é" and "x" are 70 characters in 105 bytes. The expected 64 shows that the limit
    // counts characters, not bytes.
    std::string seventy;
    for (int i = 0; i < 35; ++i) {
        seventy += "\xC3\xA9x";
    }
    const ReportOptions named = readBack("[REPORT]\r\nReportID=5\r\nType=1\r\nDescription=" + seventy + "\r\n");
    EXPECT_EQ(characterCount(named.Description), 64u);

    // A path that is too long is dropped for the default and not cut as a description is, since a
    // shortened path would name a different file.
    const std::string longPath(5000, 'p');
    const ReportOptions path = readBack("[REPORT]\r\nReportID=5\r\nType=1\r\n[DELIVERY]\r\nCSVFileName=" + longPath +
                                        "\r\n[HTML]\r\nTemplate=" + longPath + "\r\n");
    EXPECT_EQ(path.CSVFileName, DefaultReportOptions(1, 5).CSVFileName);
    EXPECT_EQ(path.Template, DefaultReportOptions(1, 5).Template);

    const ReportOptions defaults = DefaultReportOptions(14, 5);
    // Position 2 asks for 25 columns where 20 fit and for 4 sort keys where 3 fit, so it stays
    // wholly at the defaults and its Cat2-15 has no effect. In position 3 the id 99 lies past 73,
    // so that one place keeps its default while 7 and 8 around it are taken. Quantity2 and
    // Combine2 exceed 65535 and 23.
    const ReportOptions counts = readBack("[REPORT]\r\nReportID=5\r\nType=14\r\n[STATS]\r\n"
                                          "NumCat2=25\r\nCat2-15=9\r\nNumSortCat2=4\r\n"
                                          "NumCat3=3\r\nCat3-01=7\r\nCat3-02=99\r\nCat3-03=8\r\nNumSortCat3=0\r\n"
                                          "NumCat6=0\r\n"
                                          "[POSITIONS]\r\nQuantity2=70000\r\nCombine2=24\r\nQuantity3=7\r\n");
    EXPECT_EQ(counts.StatColumns[2], defaults.StatColumns[2]);
    EXPECT_EQ(counts.StatColumns[3].Count, 3);
    EXPECT_EQ(counts.StatColumns[3].Columns[0], 7);
    // The places in the keys count from 1 and the array from 0, so Cat3-02 is Columns[1].
    EXPECT_EQ(counts.StatColumns[3].Columns[1], defaults.StatColumns[3].Columns[1]);
    EXPECT_EQ(counts.StatColumns[3].Columns[2], 8);
    // A count of 0 is a valid value: it empties the list and does not bring back the default, here
    // and for position 6.
    EXPECT_EQ(counts.StatColumns[3].SortCount, 0);
    EXPECT_EQ(counts.StatColumns[6].Count, 0);
    EXPECT_EQ(counts.PositionOptions[2], defaults.PositionOptions[2]);
    EXPECT_EQ(counts.PositionOptions[3].Quantity, 7);
}

TEST_F(ReportIni, readerTakesTheFilesIdAndTypeFirst)
{
    // An entry of type 3 whose file says type 5 gets the type-5 defaults before its keys.
    ReportOptions entry = DefaultReportOptions(3, 3);
    // Two values that differ from any fresh default entry of this test; both must be gone after
    // the read, which shows that the entry is rebuilt and not just overwritten key by key.
    entry.IncTeamNum = false;
    entry.Description = "old";
    ReadReportDefinition("[REPORT]\r\nType=5\r\n[INCLUDE]\r\nIncOwner=FALSE\r\n", entry);
    // The id stays 3 because the file names none, while the type and all its defaults come from
    // the file.
    ReportOptions expected = DefaultReportOptions(5, 3);
    expected.IncOwner = false;
    EXPECT_EQ(entry, expected);

    // An id or type out of range leaves a blank entry, with nothing kept of the type 3 it held
    // before. The range must be checked before the value is narrowed: -255 cut to eight bits would
    // be 1, a valid type, and 70000 cut to sixteen bits would be 4464.
    for (const char* text : {"[REPORT]\r\nType=0\r\n", "[REPORT]\r\nType=21\r\n", "[REPORT]\r\nReportID=0\r\n",
                             "[REPORT]\r\nType=-255\r\n", "[REPORT]\r\nReportID=70000\r\nType=99\r\n"}) {
        ReportOptions target = DefaultReportOptions(3, 3);
        ReadReportDefinition(text, target);
        EXPECT_EQ(target, ReportOptions{}) << text;
    }
}

TEST_F(ReportIni, readerTakesTheTemplateFromEitherKey)
{
    // With neither key in the file the standard template remains, which the last case checks.
    // Where both stand, TemplateFile wins although it comes second, so the order of the lines does
    // not decide.
    const std::string standard = DefaultReportOptions(1, 1).Template;
    const std::pair<std::string, std::string> cases[] = {
        {"TemplateFile=a.htm\r\n", "a.htm"},
        {"Template=b.htm\r\n", "b.htm"},
        {"Template=b.htm\r\nTemplateFile=a.htm\r\n", "a.htm"},
        {"", standard},
    };
    for (const auto& [keys, expected] : cases) {
        const ReportOptions read = readBack("[REPORT]\r\nReportID=1\r\nType=1\r\n[HTML]\r\n" + keys);
        EXPECT_EQ(read.Template, expected) << keys;
    }
}

TEST(ReportIniValues, coloursAreWrittenByNameOnlyForTheStandardSixteen)
{
    EXPECT_EQ(iniColourText(0x00C0C0C0), "clSilver");
    EXPECT_EQ(iniColourText(0x00000000), "clBlack");
    // The reader accepts clMoneyGreen for this value, as the table of accepted values shows, but
    // the writer uses the number, so a file read with that name is written back in a different
    // form with the same colour.
    EXPECT_EQ(iniColourText(0x00C0DCC0), "$00C0DCC0"); // an alias is read, never written
    EXPECT_EQ(iniColourText(0x0085C2C2), "$0085C2C2");
}

} // namespace
} // namespace quil::test
