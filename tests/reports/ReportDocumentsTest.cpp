// SPDX-License-Identifier: MIT
// The report viewer's files without widgets: the RTF we write (byte for byte), reading it back, the
// formats of a save by extension, loading saved reports, appending, and the recent-file list.
#include "reports/ReportDocuments.h"
#include "platform/FileSystem.h"
#include "platform/OutputFile.h"
#include "reports/RtfWriter.h"
#include "tests/reports/ReportTestSupport.h"

#include <gmock/gmock.h>

#include <sys/stat.h>

#include <fstream>

namespace quil::test {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kHeader = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fmodern\\fcharset0 ";

std::string rtfOfLines(const std::vector<std::string>& lines, const RtfPageSetup& setup = {})
{
    return WriteRtf(rtfParagraphsOfLines(lines), setup);
}

TEST(RtfWriter, writesLinesWithTheDefaultPage)
{
    // The page is in twips, 1440 to the inch, and the font size in half points: 1080 is 0.75 inch
    // and \fs18 is 9 points. No paper size is set by default, so no paper line appears.
    EXPECT_EQ(rtfOfLines({"one", "  two", ""}), std::string(kHeader) + "Courier New;}}\n"
                                                                       "\\margl1080\\margr1080\\margt1080\\margb1080\n"
                                                                       "\\pard\\plain\\f0\\fs18\n"
                                                                       "one\\par\n"
                                                                       "  two\\par\n"
                                                                       "\\par\n"
                                                                       "}\n");
}

TEST(RtfWriter, takesTheDefinitionsPageAndFont)
{
    // Inches times 1440 give twips: 8.5 becomes 12240 and 1.5 becomes 2160. Points double into
    // half points, 11 to \fs22.
    ReportOptions o;
    o.TopMargin = 0.5;
    o.BottomMargin = 0.75;
    o.LeftMargin = 1.5;
    o.RightMargin = 0.00034722; // 0.5 twip: half to even
    o.PageWidth = 8.5;
    o.PageHeight = 11;
    // In a font table a semicolon ends the entry and braces are group marks, so each of them turns
    // into a blank.
    o.FontType = "Arial;{x}";
    o.FontSize = 11;
    EXPECT_EQ(rtfOfLines({"a"}, PageSetupOf(o)), std::string(kHeader) + "Arial  x ;}}\n"
                                                                        "\\paperw12240\\paperh15840\n"
                                                                        "\\margl2160\\margr0\\margt720\\margb1080\n"
                                                                        "\\pard\\plain\\f0\\fs22\n"
                                                                        "a\\par\n"
                                                                        "}\n");
    // One paper side missing: no paper line; a name of control characters only: the default font.
    o.PageHeight = 0;
    o.FontType = "\x01\x02";
    const std::string rtf = rtfOfLines({}, PageSetupOf(o));
    EXPECT_THAT(rtf, ::testing::Not(::testing::HasSubstr("\\paperw")));
    EXPECT_THAT(rtf, ::testing::HasSubstr("\\fcharset0 Courier New;}}"));
}

TEST(RtfWriter, escapesEveryCharacterIntoAscii)
{
    const struct
    {
        const char* text;
        const char* rtf;
    } rows[] = {
        {"\\", "\\\\"},
        {"{}", "\\{\\}"},
        {"\t", "\\tab "},
        {"\x07", " "},
        {"\x7f", " "},
        {"\xC2\x85", " "},                           // U+0085
        {"\xC3\xA9", "\\'e9"},                       // é
        {"\xE2\x82\xAC", "\\'80"},                   // €
        {"\xCE\xA9", "\\u937?"},                     // Ω
        {"\xE2\x86\x92", "\\u8594?"},                // →
        {"\xEF\xBF\xBD", "\\u-3?"},                  // U+FFFD
        {"\xF0\x9F\x98\x80", "\\u-10179?\\u-8704?"}, // 😀
    };
    for (const auto& r : rows) {
        const std::string rtf = rtfOfLines({r.text});
        const std::size_t start = rtf.find("\\fs18\n") + 6;
        // The 6 skips \fs18 and its line break; the 7 dropped at the end are \par, a line break,
        // the closing brace and another line break.
        EXPECT_EQ(rtf.substr(start, rtf.size() - start - 7), r.rtf) << r.text;
    }
}

TEST(RtfWriter, writesParagraphFormatsAndReadsThemBack)
{
    RtfDocument doc;
    doc.runs = {RtfRun{"plain "}, RtfRun{"bold", true}, RtfRun{" italic\n", false, true},
                RtfRun{"centred\n", false, false, false, RtfAlignment::Centre}, RtfRun{"left"}};
    const std::string rtf = WriteRtf(rtfParagraphsOf(doc), {});
    // Only changes of format are written. The first blank after \i ends the control word and the
    // second is text. \pard resets the paragraph but not the characters, so the centred run still
    // needs \i0.
    EXPECT_THAT(rtf, ::testing::HasSubstr("\\fs18\n"
                                          "plain \\b bold\\b0 \\i  italic\\par\n"
                                          "\\pard\\qc \\i0 centred\\par\n"
                                          "\\pard left\\par\n"
                                          "}\n"));
    const RtfDocument back = readRtf(rtf);
    EXPECT_EQ(back.plainText(), "plain bold italic\ncentred\nleft\n");
    ASSERT_GE(back.runs.size(), 3u);
    EXPECT_EQ(back.runs[1], (RtfRun{"bold", true}));
    EXPECT_EQ(back.runs[3].alignment, RtfAlignment::Centre);
}

TEST(RtfWriter, readingBackGivesTheTextWithControlsAsBlanks)
{
    const std::string hostile = "  two blanks,  runs   and trailing  \n\n\xC3\xA9\xE2\x82\xAC{}\\\t\xCE\xA9\xE2\x86\x92"
                                "\xF0\x9F\x98\x80\x01x\n" +
                                std::string(200, 'w');
    std::string expected = hostile;
    expected[expected.find('\x01')] = ' ';
    // Each line is closed with \par, so the last one, which had no line break, gains one.
    EXPECT_EQ(readRtf(rtfOfLines(reportTextLines(hostile))).plainText(), expected + "\n");
    // A high half on its own, or a low half on its own, reads as U+FFFD.
    EXPECT_EQ(readRtf("{\\rtf1 a\\u-10179?b\\u-8704?c}").plainText(), "a\xEF\xBF\xBD"
                                                                      "b\xEF\xBF\xBD"
                                                                      "c");
    // The group closes while the reader still holds the high half, so it must be given out there
    // too.
    EXPECT_EQ(readRtf("{\\rtf1 \\u-10179?}").plainText(), "\xEF\xBF\xBD");
}

TEST(ReportDocuments, linesAndFormatsByExtension)
{
    EXPECT_EQ(reportTextLines("a\nb\n"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(reportTextLines("a\n\nb"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_TRUE(reportTextLines("").empty());
    // Case is ignored and only the last extension counts, so a.rtf.bak goes by .bak and becomes
    // plain text.
    EXPECT_EQ(FormatForPath("x/A.RTF"), ReportSaveFormat::Rtf);
    EXPECT_EQ(FormatForPath("a.Htm"), ReportSaveFormat::PreHtml);
    EXPECT_EQ(FormatForPath("a.html"), ReportSaveFormat::PreHtml);
    EXPECT_EQ(FormatForPath("a.txt"), ReportSaveFormat::PlainText);
    EXPECT_EQ(FormatForPath("a.rtf.bak"), ReportSaveFormat::PlainText);
}

class ReportDocumentsTest : public ReportTest
{
protected:
    fs::path file(std::string_view name) const
    {
        return root / "reports" / name;
    }
    RtfDocument plain(std::string text) const
    {
        RtfDocument d;
        d.runs.push_back(RtfRun{std::move(text)});
        return d;
    }
};

TEST_F(ReportDocumentsTest, savedDocumentsLoadBackAsTheirText)
{
    // The ampersand of the ready-made entity must be escaped again in HTML, or it would load back
    // as a bare ampersand.
    const std::string text = "Scores <b>&amp; \"x\" 'y'\n  \xC3\xA9\n";
    for (const char* name : {"a.rtf", "a.htm", "a.txt"}) {
        SaveReportDocument(file(name), FormatForPath(name), plain(text), {});
        EXPECT_EQ(LoadReportFile(file(name)).plainText(), text) << name;
    }
    EXPECT_TRUE(readTextFile(file("a.htm")).starts_with("<HTML>"));
    EXPECT_EQ(readTextFile(file("a.txt")), text);

    // A bold run stays bold.
    RtfDocument bold;
    bold.runs = {RtfRun{"a "}, RtfRun{"b", true}};
    SaveReportDocument(file("b.rtf"), ReportSaveFormat::Rtf, bold, {});
    // The closing \par comes back as a line break inside the bold run.
    EXPECT_EQ(LoadReportFile(file("b.rtf")).runs[1], (RtfRun{"b\n", true}));
}

TEST_F(ReportDocumentsTest, loadsOutsideFilesByTheirExtension)
{
    // Without a pre tag the whole page is the text, entities untouched. With one, only its inside
    // counts, to the end of the file if it is never closed; the line break right after the tag is
    // dropped, &#65; and &#x42; give A and B, and an unknown entity stays. The lone byte E9 is not
    // valid UTF-8, so that file is read as single-byte text. A byte order mark is dropped and CR
    // LF becomes LF.
    const struct
    {
        const char* name;
        std::string bytes;
        std::string text;
    } rows[] = {
        {"nopre.htm", "<html><body>x &amp; y</body></html>", "<html><body>x &amp; y</body></html>"},
        {"pre.HTML", "<p>a</p><Pre>\nl1 &lt;&#65;&#x42;&quot;&#39;&bogus;\r\nl2</PRE>tail", "l1 <AB\"'&bogus;\nl2"},
        {"unclosed.htm", "<pre>x", "x"},
        {"cp.txt", "Jos\xe9", "Jos\xC3\xA9"},
        {"bom.txt", "\xEF\xBB\xBFJos\xC3\xA9", "Jos\xC3\xA9"},
        {"utf8.txt", "Jos\xC3\xA9\r\n", "Jos\xC3\xA9\n"},
        {"notrtf.rtf", "plain", "plain"},
    };
    for (const auto& r : rows) {
        std::ofstream(file(r.name), std::ios::binary) << r.bytes;
        EXPECT_EQ(LoadReportFile(file(r.name)).plainText(), r.text) << r.name;
    }
}

TEST_F(ReportDocumentsTest, loadRefusesWhatIsNoSmallRegularFile)
{
    const fs::path big = file("big.txt");
    {
        std::ofstream out(big, std::ios::binary);
        // One byte written at the limit makes the file one byte too large.
        out.seekp(static_cast<std::streamoff>(kMaxReportFileSize));
        out.put('x');
    }
    // Opening a FIFO for reading normally waits for a writer, and there is none here: a loader
    // that did so would hang.
    const fs::path fifo = file("fifo.txt");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const fs::path& bad : {big, fifo, file("folder.txt"), file("missing.txt")}) {
        fs::create_directories(file("folder.txt"));
        try {
            LoadReportFile(bad);
            ADD_FAILURE() << bad;
        } catch (const QuilError& e) {
            EXPECT_EQ(e.code(), ErrorCode::Io) << bad;
            EXPECT_THAT(e.what(), ::testing::HasSubstr("Unable to Open Report File:\r" + bad.string() + "\r"));
        }
    }
}

TEST_F(ReportDocumentsTest, saveReportAsWritesTheRunTextAsRtfWithTheDefinitionsPage)
{
    reportState().CurrentReport.LeftMargin = 1.5;
    reportState().CurrentReport.FontSize = 10;
    // SaveReportAs gets only the target; the text comes from this file and the page from
    // CurrentReport, so both must be in place first.
    writeFileAtomic(workFile(kReportTextFileName), toBytes("line 1\nline {2}\n"));
    SaveReportAs(file("r.rtf"));
    const std::string rtf = readTextFile(file("r.rtf"));
    EXPECT_THAT(rtf, ::testing::HasSubstr("\\margl2160"));
    EXPECT_THAT(rtf, ::testing::HasSubstr("\\fs20\nline 1\\par\nline \\{2\\}\\par\n}\n"));

    // A target in a folder that is a file: the create error; nothing else written.
    std::ofstream(file("plain")) << "x";
    try {
        SaveReportAs(file("plain") / "r.rtf");
        ADD_FAILURE();
    } catch (const QuilError& e) {
        EXPECT_THAT(e.what(), ::testing::StartsWith("Unable to Create Report File:\r" +
                                                    (file("plain") / "r.rtf").string() + "\r"));
    }
}

TEST_F(ReportDocumentsTest, aFailedSaveKeepsTheFileThatWasThere)
{
    std::ofstream(file("keep.txt")) << "old";
    // The quota of 2 bytes stops a save of 100 partway. Written straight into keep.txt, it would
    // already have destroyed the old content.
    ScopedWriteQuota full(root / "reports", 2);
    EXPECT_THROW(SaveReportDocument(file("keep.txt"), ReportSaveFormat::PlainText, plain(std::string(100, 'x')), {}),
                 QuilError);
    EXPECT_EQ(readTextFile(file("keep.txt")), "old");
}

TEST_F(ReportDocumentsTest, appendAddsTheLinesAfterALineBreakOrNothingAtAll)
{
    const std::vector<std::string> lines{"r1", "r2 \xC3\xA9"};
    // A line break is added only to the file that lacks one at its end. The empty file gets none,
    // or it would begin with an empty line.
    for (const std::string old : {"old\n", "old", ""}) {
        std::ofstream(file("a.txt"), std::ios::binary | std::ios::trunc) << old;
        AppendReportLines(file("a.txt"), lines);
        EXPECT_EQ(readTextFile(file("a.txt")), (old.empty() ? "" : "old\n") + std::string("r1\nr2 \xC3\xA9\n"));
    }

    const auto refused = [&](const fs::path& path) {
        try {
            AppendReportLines(path, lines);
            ADD_FAILURE() << path;
        } catch (const QuilError& e) {
            EXPECT_THAT(e.what(), ::testing::StartsWith("Unable to Append to Report File:\r" + path.string() + "\r"));
        }
    };
    refused(file("missing.txt"));
    EXPECT_FALSE(fs::exists(file("missing.txt")));
    // The link leads to a.txt, which accepts lines when named directly, so the refusal concerns
    // the link itself.
    fs::create_symlink(file("a.txt"), file("link.txt"));
    refused(file("link.txt"));

    // A disk that is full after 100 bytes: the file is back to its old bytes.
    const std::string before = readTextFile(file("a.txt"));
    {
        ScopedWriteQuota quota(root / "reports", 100);
        try {
            // Five lines of 60 letters plus a break are 305 bytes, so part of them may reach the
            // file before the write fails and must be removed again.
            AppendReportLines(file("a.txt"), std::vector<std::string>(5, std::string(60, 'z')));
            ADD_FAILURE();
        } catch (const QuilError& e) {
            EXPECT_THAT(e.what(), ::testing::StartsWith("Unable to Append to Report File:\r"));
        }
    }
    EXPECT_EQ(readTextFile(file("a.txt")), before);
}

TEST(ReportDocuments, recentListKeepsNineNewestFirst)
{
    std::vector<std::string> recent;
    for (int i = 1; i <= 10; ++i) {
        addRecentReport(recent, "/r/" + std::to_string(i));
    }
    ASSERT_EQ(recent.size(), 9u);
    EXPECT_EQ(recent.front(), "/r/10");
    EXPECT_EQ(recent.back(), "/r/2");
    // A path already listed moves to the front instead of appearing twice, so no other entry drops
    // off.
    addRecentReport(recent, "/r/5");
    EXPECT_EQ(recent.size(), 9u);
    EXPECT_EQ(recent[0], "/r/5");
    EXPECT_EQ(recent[1], "/r/10");
    // In a menu text an ampersand marks the shortcut key, so each one in the path is doubled to
    // show as itself. The index counts from 0 and the label from 1: index 8 gets the key 9.
    EXPECT_EQ(recentReportItemText(0, "/R&D/a&&b.rtf"), "&1 /R&&D/a&&&&b.rtf");
    EXPECT_EQ(recentReportItemText(8, "x"), "&9 x");
}

} // namespace
} // namespace quil::test
