// SPDX-License-Identifier: MIT
#include "core/CommonTexts.h"
#include "platform/FileSystem.h"
#include "reports/PlayerPerformance.h"
#include "tests/reports/HtmlTestSupport.h"
#include "tests/reports/ReportTestSupport.h"

#include <gmock/gmock.h>

#include <sys/stat.h>

#include <fstream>
#include <streambuf>

namespace quil::test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

std::vector<OutputKind> g_kinds;
// An int rather than an OutputKind, so that -1 can mean that no kind fails.
int g_throwOnKind = -1;

// Writes one section with a two-column layout, a text line and two rows. The texts are picked for
// the formatters: markup characters, a comma inside a cell and a letter of two UTF-8 bytes.
void testBuilder(ReportStreamWriter& w, OutputKind kind)
{
    // Noted before anything can fail, so a call that throws still counts as a call.
    g_kinds.push_back(kind);
    w.BeginReportSection(1, 0, 1);
    w.setColumn(1, 0, 6, 1, 1);
    w.setColumn(2, 1, 6, 2, 1);
    w.WriteColumnLayout(1, 2);
    w.ReportLine = "<b>&";
    w.WriteTextLine(1, 1, 1, 0, true);
    w.ReportLine = "Bud,S|12|";
    w.WriteRow(1, 0);
    if (static_cast<int>(kind) == g_throwOnKind) {
        // Comes after the first row and before the section is closed, so the failed run leaves a
        // half-written stream behind.
        throw RangeError("the builder failed");
    }
    w.ReportLine = "Jos\xC3\xA9|7|";
    w.WriteRow(1, 0);
    w.EndReportSection(kind);
}

class RunTest : public ReportTest
{
protected:
    void SetUp() override
    {
        // The base class prepares the state and folders that the lines below change, so it has to
        // go first.
        ReportTest::SetUp();
        g_kinds.clear();
        g_throwOnKind = -1;
        // Only slot 1 is filled. The other slots stay empty, and the refusal test depends on that.
        builders[1] = testBuilder;
        installShippedTemplates();
        ReportOptions& o = reportState().ReportList[1];
        // Keeps a run from asking for the setup dialog; tests that want the dialog switch it back
        // on.
        o.ShowOptions = false;
    }
    ReportOptions& definition()
    {
        return reportState().ReportList[1];
    }
    // The builders of the runs: the test builder as type 1.
    ReportBuilderTable builders{};
    fs::path reports() const
    {
        return root / "reports";
    }
};

TEST_F(RunTest, timeFramesResolveFromTheCalendar)
{
    // Type 1 counts back from the current week and includes it: week 5 with 3 weeks starts at 5 -
    // 3 + 1 = 3. Week 2 with 3 weeks would start at 0 and is held at 1, as is the count of 65535.
    // Type 2 runs from week 1 to the current week of the stats season, and type 3 covers weeks 1
    // to 17 of the season before it.
    const struct
    {
        int type, week, pastWeeks, statsSeason;
        std::array<int, 4> frame; // from season, from week, to season, to week
    } rows[] = {
        {0, 5, 1, 1999, {1999, 5, 1999, 5}}, {1, 2, 3, 1999, {1999, 1, 1999, 2}},
        {1, 5, 3, 1999, {1999, 3, 1999, 5}}, {1, 5, 65535, 1999, {1999, 1, 1999, 5}},
        {2, 5, 1, 1998, {1998, 1, 1998, 5}}, {3, 5, 1, 1999, {1998, 1, 1998, 17}},
    };
    for (const auto& r : rows) {
        program().CurrentWeek = static_cast<std::uint8_t>(r.week);
        program().StatsSeason = static_cast<std::int16_t>(r.statsSeason);
        definition().TimeFrameType = static_cast<std::uint8_t>(r.type);
        definition().PastWeeks = static_cast<std::uint16_t>(r.pastWeeks);
        ASSERT_EQ(RunReport(1, RunMode::View, 1, builders), RunOutcome::Produced);
        // The resolved frame is read from the running definition, which still holds it after the
        // run has ended.
        const ReportOptions& c = reportState().CurrentReport;
        EXPECT_EQ((std::array<int, 4>{c.FromSeason, c.FromWeek, c.ToSeason, c.ToWeek}), r.frame) << r.type;
    }
}

TEST_F(RunTest, eachRequestedOutputRunsTheBuilderAgain)
{
    definition().Standard = true;
    definition().HTMLFile = true;
    EXPECT_EQ(RunReport(1, RunMode::Run, 1, builders), RunOutcome::Produced);
    // The builder is called once per output, text before page; it is not run once and its stream
    // reused.
    EXPECT_THAT(g_kinds, ElementsAre(OutputKind::PlainText, OutputKind::Html));
    EXPECT_THAT(ui->texts(), IsEmpty());
    EXPECT_THAT(delivery.viewed, ElementsAre(workFile("TEMPTEXT.$$$")));
    // Only the file output gets a note. The screen text is handed to the viewer instead.
    EXPECT_THAT(delivery.notes, ElementsAre(reports() / "Standings.htm"));

    // View: the text alone, no dialog, no delivery.
    g_kinds.clear();
    ui->clear();
    delivery.viewed.clear();
    // Switched on to show that View ignores it: the list of edits stays empty.
    definition().ShowOptions = true;
    EXPECT_EQ(RunReport(1, RunMode::View, 1, builders), RunOutcome::Produced);
    EXPECT_THAT(g_kinds, ElementsAre(OutputKind::PlainText));
    EXPECT_THAT(delivery.edits, IsEmpty());
    EXPECT_THAT(delivery.viewed, IsEmpty());
    EXPECT_THAT(readTestFile(workFile("TEMPTEXT.$$$")), HasSubstr("Jos\xC3\xA9"));

    // No output asked for: nothing runs.
    g_kinds.clear();
    definition() = DefaultReportOptions(1, 1);
    // Set to false after the reset so that no output is left. The run still counts as Produced,
    // though the builder is never called.
    definition().Standard = false;
    definition().ShowOptions = false;
    EXPECT_EQ(RunReport(1, RunMode::Run, 1, builders), RunOutcome::Produced);
    EXPECT_THAT(g_kinds, IsEmpty());
}

TEST_F(RunTest, cancelledSetupTouchesNothing)
{
    definition().ShowOptions = true;
    definition().StandardFile = true;
    // The answer the recorded dialog gives. Cancelling must end the run before the builder, the
    // work file or the report folder is touched.
    delivery.editAnswer = SetupResult::Cancelled;
    EXPECT_EQ(RunReport(1, RunMode::Run, 1, builders), RunOutcome::Cancelled);
    EXPECT_THAT(delivery.edits, ElementsAre(std::pair(1, false)));
    EXPECT_THAT(g_kinds, IsEmpty());
    EXPECT_FALSE(fs::exists(workFile("TEMPTEXT.$$$")));
    EXPECT_TRUE(fs::is_empty(reports()));
}

TEST_F(RunTest, aFailingBuilderIsOneErrorAndEarlierOutputsStay)
{
    definition().StandardFile = true;
    definition().Standard = false;
    definition().CSVFile = true;
    // The text output comes before the CSV output, so it is finished and on disk when the builder
    // throws on its second call.
    g_throwOnKind = static_cast<int>(OutputKind::Csv);
    EXPECT_EQ(RunReport(1, RunMode::Run, 1, builders), RunOutcome::Failed);
    EXPECT_EQ(ui->texts(), std::vector<std::string>{"the builder failed"});
    EXPECT_EQ(ui->messages[0].type, MessageType::Error);
    EXPECT_TRUE(fs::exists(reports() / "Standings.txt"));
    // The CSV target must not appear even half-filled, because the builder failed before its
    // output was complete.
    EXPECT_FALSE(fs::exists(reports() / "Standings.csv"));

    // The next run starts with a fresh stream.
    g_throwOnKind = -1;
    ui->clear();
    EXPECT_EQ(RunReport(1, RunMode::Run, 1, builders), RunOutcome::Produced);
    EXPECT_THAT(ui->texts(), IsEmpty());
    // Rows left over from the failed run would show up here. The cell with the comma is quoted,
    // the others are not, and the lines end in CR LF.
    EXPECT_EQ(readTestFile(reports() / "Standings.csv"), "<b>&\r\n\"Bud,S\",12\r\nJos\xC3\xA9,7\r\n");
}

TEST_F(RunTest, typesWithoutABuilderAndUnknownIdsAreRefused)
{
    // The definition exists but its builder slot is empty, so the user is told; ids that name no
    // definition are refused below without a message.
    EXPECT_EQ(RunReport(2, RunMode::Run, 1, builders), RunOutcome::Refused);
    EXPECT_EQ(ui->texts(), std::vector<std::string>{std::string(kNotAvailableText)});
    ui->clear();
    EXPECT_EQ(RunReport(15, RunMode::View, 1, builders), RunOutcome::Refused);
    EXPECT_EQ(ui->texts(), std::vector<std::string>{std::string(kNotAvailableText)});
    ui->clear();
    // Entries beyond the count are no definitions.
    reportState().ReportList[21] = DefaultReportOptions(1, 21);
    EXPECT_EQ(RunReport(21, RunMode::Run, 1, builders), RunOutcome::Refused);
    EXPECT_EQ(RunReport(0, RunMode::Run, 1, builders), RunOutcome::Refused);
    EXPECT_THAT(ui->texts(), IsEmpty());
    EXPECT_THAT(g_kinds, IsEmpty());
}

// A sink that fails once it has taken `room` bytes.
class FailingBuffer : public std::streambuf
{
public:
    explicit FailingBuffer(std::size_t room) : m_room(room)
    {
    }

protected:
    // Takes a block whole or not at all. Returning less than n makes the stream set badbit, which
    // is how the writer can learn of the failure.
    std::streamsize xsputn(const char*, std::streamsize n) override
    {
        // The room is left as it was, so a later, smaller block could still fit; the stream's
        // badbit is what stops further writing.
        if (static_cast<std::size_t>(n) > m_room) {
            return 0;
        }
        m_room -= static_cast<std::size_t>(n);
        return n;
    }

private:
    std::size_t m_room;
};

TEST_F(RunTest, aFailingStreamIsAnErrorNeverAReport)
{
    // Room for part of the builder's output, so the first writes succeed and a later one fails.
    FailingBuffer buffer(206 * 3);
    std::ostream sink(&buffer);
    ReportStreamWriter w(sink, "TEMPxREP.$$$");
    // Caught by hand instead of with EXPECT_THROW, because the error code and the file name in the
    // text are checked as well.
    try {
        testBuilder(w, OutputKind::PlainText);
        ADD_FAILURE() << "the failed write was not raised";
    } catch (const QuilError& e) {
        EXPECT_EQ(e.code(), ErrorCode::Io);
        EXPECT_THAT(e.what(), HasSubstr("TEMPxREP.$$$"));
    }
    // Through a run: the stream cannot be made.
    fs::create_directory(workFile("TEMPxREP.$$$"));
    definition().Standard = true;
    EXPECT_EQ(RunReport(1, RunMode::Run, 1, builders), RunOutcome::Failed);
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].type, MessageType::Error);
    EXPECT_THAT(ui->messages[0].text, HasSubstr("TEMPxREP.$$$"));
    EXPECT_THAT(delivery.viewed, IsEmpty());
}

TEST_F(RunTest, targetsStayInsideTheReportFolder)
{
    // A home folder inside the test's own root, so the rows for .config never touch the real one.
    const fs::path home = root / "home";
    fs::create_directories(home / ".config");
    fs::create_directories(root / "elsewhere");
    fs::create_symlink("/etc", root / "etclink");
    const std::string reportDir = reports().string();
    // A stored folder is kept only if the owner chose it, UseReportDir is off, and it is neither
    // hidden like .config nor reached through the link to /etc; otherwise just the last part of
    // the path is used, in the report folder. Season and week become a prefix of two digits each:
    // 1999 and week 5 give 9905_, and 2000 gives 00_. A name with an extension wrong for its kind
    // is refused, letter case aside.
    const struct
    {
        std::string stored;
        bool useReportDir, season, week;
        int year, currentWeek;
        OutputKind kind;
        std::string expected; // empty: refused
        bool owner = false;   // the owner chose the folder in this program
    } rows[] = {
        {"Standings.txt", false, false, false, 1999, 5, OutputKind::PlainText, reportDir + "/Standings.txt"},
        {"Standings.txt", false, true, true, 1999, 5, OutputKind::PlainText, reportDir + "/9905_Standings.txt"},
        {"Standings.txt", false, false, true, 1999, 5, OutputKind::PlainText, reportDir + "/05_Standings.txt"},
        {"Standings.txt", false, true, false, 2000, 5, OutputKind::PlainText, reportDir + "/00_Standings.txt"},
        {"C:\\Reports\\x.txt", false, false, false, 1999, 5, OutputKind::PlainText, reportDir + "/x.txt"},
        {(root / "elsewhere" / "x.txt").string(), false, false, false, 1999, 5, OutputKind::PlainText,
         (root / "elsewhere" / "x.txt").string(), true},
        {(root / "elsewhere" / "x.txt").string(), false, false, false, 1999, 5, OutputKind::PlainText,
         reportDir + "/x.txt"},
        {(root / "elsewhere" / "x.txt").string(), true, false, false, 1999, 5, OutputKind::PlainText,
         reportDir + "/x.txt", true},
        {(home / ".config" / "x.txt").string(), false, false, false, 1999, 5, OutputKind::PlainText,
         reportDir + "/x.txt", true},
        {(root / "etclink" / "x.txt").string(), false, false, false, 1999, 5, OutputKind::PlainText,
         reportDir + "/x.txt", true},
        {"../../x.txt", false, false, false, 1999, 5, OutputKind::PlainText, reportDir + "/x.txt"},
        {"sub/x.txt", false, false, false, 1999, 5, OutputKind::PlainText, reportDir + "/x.txt"},
        {"/etc/cron.d/x.txt", false, false, false, 1999, 5, OutputKind::PlainText, reportDir + "/x.txt"},
        {(home / ".config" / "x.txt").string(), false, false, false, 1999, 5, OutputKind::PlainText,
         reportDir + "/x.txt"},
        {(root / "etclink" / "x.txt").string(), false, false, false, 1999, 5, OutputKind::PlainText,
         reportDir + "/x.txt"},
        {"x.sh", false, false, false, 1999, 5, OutputKind::PlainText, ""},
        {"x.htm", false, false, false, 1999, 5, OutputKind::PlainText, ""},
        {"C:x.txt", false, false, false, 1999, 5, OutputKind::PlainText, ""},
        {"..", false, false, false, 1999, 5, OutputKind::PlainText, ""},
        {"X.HTML", false, false, false, 1999, 5, OutputKind::Html, reportDir + "/X.HTML"},
        {"x.txt", false, false, false, 1999, 5, OutputKind::Csv, reportDir + "/x.txt"},
        {"/any/", false, false, false, 1999, 5, OutputKind::Csv, reportDir + "/Standings.csv"},
        {"", false, false, false, 1999, 5, OutputKind::PreHtml, reportDir + "/Standings.htm"},
    };
    for (const auto& r : rows) {
        program().CurrentSeason = static_cast<std::int16_t>(r.year);
        program().CurrentWeek = static_cast<std::uint8_t>(r.currentWeek);
        reportState().CurrentReport = definition();
        reportState().CurrentReport.UseReportDir = r.useReportDir;
        // Set anew for each row after the definition is copied, so a mark from one row cannot
        // carry over to the next.
        reportState().CurrentReport.OwnerFolders = r.owner ? kAllOwnerFolders : 0;
        if (r.expected.empty()) {
            try {
                ResolveReportTarget(r.stored, r.season, r.week, r.kind);
                ADD_FAILURE() << r.stored << " was allowed";
            } catch (const QuilError& e) {
                // The message names only the last part of the path. If there is no separator,
                // find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is kept.
                EXPECT_EQ(std::string(e.what()),
                          "Report File Name not Allowed:\r" + r.stored.substr(r.stored.find_last_of("/\\") + 1));
            }
        } else {
            // Both sides are normalised as text only. The disk is not consulted, so a link in the
            // path is not followed by the comparison.
            EXPECT_EQ(ResolveReportTarget(r.stored, r.season, r.week, r.kind).lexically_normal(),
                      fs::path(r.expected).lexically_normal())
                << r.stored;
        }
    }
    // No report folder: the program folder.
    program().Settings.ReportDir.clear();
    EXPECT_EQ(ResolveReportTarget("a.txt", false, false, OutputKind::PlainText).lexically_normal(),
              (root / "program" / "a.txt").lexically_normal());
}

TEST_F(RunTest, filesAreDeliveredWithOneNoteEach)
{
    definition().Standard = true;
    definition().StandardFile = true;
    definition().CSVFile = true;
    definition().PREFile = true;
    // The folder part is dropped and the name kept, so the page lands in the report folder as
    // Page.html.
    definition().PREFileName = "C:\\Web\\Page.html";
    EXPECT_EQ(RunReport(1, RunMode::Run, 1, builders), RunOutcome::Produced);
    EXPECT_THAT(ui->texts(), IsEmpty());
    EXPECT_THAT(delivery.notes,
                ElementsAre(reports() / "Standings.txt", reports() / "Standings.csv", reports() / "Page.html"));
    EXPECT_THAT(delivery.viewed, ElementsAre(workFile("TEMPTEXT.$$$")));
    const std::string text = readTestFile(reports() / "Standings.txt");
    // Cells are padded by characters, not bytes: the name ending in a two-byte letter counts as 4
    // wide, so the 7 stands under the 2 of 12. The rule of four dashes is as long as the text line
    // above it.
    EXPECT_EQ(text, "\n<b>&\n----\nBud,S      12\nJos\xC3\xA9        7\n\n\n\n\n\n\n\n\n");
    const std::string page = readTestFile(reports() / "Page.html");
    EXPECT_THAT(page, HasSubstr("&lt;b&gt;&amp;\n"));
    // Reading the page back and undoing its markup must give the same text as the plain file.
    EXPECT_EQ(runStreamTool("pre", reports() / "Page.html"), text);
    EXPECT_EQ(readTestFile(workFile("TEMPTEXT.$$$")), text); // the last formatted output: the page's text
}

TEST_F(RunTest, aFailedWriteIsReportedAndKeepsWhatWasThere)
{
    definition().StandardFile = true;
    definition().Standard = false;
    fs::create_directory(reports() / "Standings.txt"); // a folder by that name: fails even as root
    EXPECT_EQ(RunReport(1, RunMode::Run, 1, builders), RunOutcome::Failed);
    ASSERT_EQ(ui->messages.size(), 1u);
    // Only the start is compared, since what follows the last CR is the reason for the failure,
    // and its wording can differ between systems.
    EXPECT_THAT(ui->messages[0].text, ::testing::StartsWith("Unable to Create Report File:\r" +
                                                            (reports() / "Standings.txt").string() + "\r"));
    EXPECT_THAT(delivery.notes, IsEmpty());
    EXPECT_TRUE(fs::is_directory(reports() / "Standings.txt"));
}

// What a report must never replace: a link, a read-only file, a file of the program, the template folder.
TEST_F(RunTest, targetsThatMustStayAreRefused)
{
    writeFileAtomic(root / "victim", toBytes("precious"));
    fs::create_directories(root / "program" / "Template");
    writeFileAtomic(root / "program" / "OwnerInf.RTF", toBytes("info"));
    writeFileAtomic(root / "program" / "Template" / "template.htm", toBytes("shipped"));
    writeFileAtomic(reports() / "ReadOnly.txt", toBytes("kept"));
    fs::permissions(reports() / "ReadOnly.txt", fs::perms::owner_read | fs::perms::group_read);
    fs::create_symlink(root / "victim", reports() / "Link.txt");
    // Points at nothing. A check that follows links would find no file and go on to write through
    // the link, so the link itself has to be looked at.
    fs::create_symlink(root / "gone", reports() / "Dangling.txt");
    const struct
    {
        fs::path folder;
        std::string name;
        std::string reason;
    } rows[] = {
        {reports(), "Link.txt", "it is not a regular file"},
        {reports(), "Dangling.txt", "it is not a regular file"},
        {reports(), "ReadOnly.txt", "it is read-only"},
        {root / "program", "ownerinf.rtf", "it is a file of the program"},
        {root / "program" / "Template", "template.htm", "it is in the template folder"},
        {root / "program" / "Template", "new.htm", "it is in the template folder"},
    };
    const auto tree = [this] { return treeSnapshot(root.path(), "runtime"); };
    for (const auto& r : rows) {
        reportState().ReportList[1] = DefaultReportOptions(1, 1);
        ReportOptions& d = definition();
        d.ShowOptions = false;
        d.Standard = false;
        // The extension decides which output is switched on, so each row runs exactly one and the
        // name suits its kind.
        const OutputKind kind = r.name.ends_with(".htm")   ? OutputKind::PreHtml
                                : r.name.ends_with(".rtf") ? OutputKind::Rtf
                                                           : OutputKind::PlainText;
        d.StandardFile = kind == OutputKind::PlainText;
        d.PREFile = kind == OutputKind::PreHtml;
        d.RTFFile = kind == OutputKind::Rtf;
        // Records the path as the owner's own choice. Without that the run would move the file to
        // the report folder, and the refusals for the program and template folders would never be
        // reached.
        ChooseReportPath(d, kind, (r.folder / r.name).string());
        // Taken just before the run, so a temporary file left behind by a refused write would show
        // as a difference.
        const auto before = tree();
        ui->clear();
        EXPECT_EQ(RunReport(1, RunMode::Run, 1, builders), RunOutcome::Failed) << r.name;
        EXPECT_EQ(ui->texts(), std::vector<std::string>{"Unable to Create Report File:\r" +
                                                        (r.folder / r.name).string() + "\r" + r.reason});
        EXPECT_EQ(tree(), before) << r.name;
    }
    EXPECT_THAT(delivery.notes, IsEmpty());

    // The same folder without the owner's mark (as a league's definition names it): the report folder.
    definition().OwnerFolders = 0;
    definition().StandardFile = true;
    definition().RTFFile = false;
    definition().StandardFileName = (root / "program" / "Template" / "x.txt").string();
    EXPECT_EQ(RunReport(1, RunMode::Run, 1, builders), RunOutcome::Produced);
    EXPECT_TRUE(fs::exists(reports() / "x.txt"));
}

TEST(ReportWorkDir, isPrivatePerProcessAndGoneAfterUse)
{
    TempDir base;
    // Left over from an earlier run. The number in the name is far above any process number Linux
    // gives out, so no running process can match it.
    fs::create_directories(base / "quil99-reports" / "run-999999999-abcdef");
    fs::path first;
    {
        // Two objects in one process must get different folders, so the process number alone
        // cannot make the name.
        ReportWorkDir a(base.path());
        ReportWorkDir b(base.path());
        first = a.path();
        EXPECT_NE(a.path(), b.path());
        // The word struct is needed because stat is also the name of a function.
        struct stat st
        {
        };
        ASSERT_EQ(::stat(a.path().c_str(), &st), 0);
        // The mask drops the file type bits; what remains must give access to the owner and nobody
        // else.
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        // A file is left inside, so the folder can only vanish if the destructor removes its
        // contents too.
        writeFileAtomic(a.path() / "TEMPTEXT.$$$", toBytes("x"));
        EXPECT_FALSE(fs::exists(base / "quil99-reports" / "run-999999999-abcdef")); // its process is gone
    }
    EXPECT_FALSE(fs::exists(first));
}

TEST(PlainReportText, writesLinesWithTheirRules)
{
    TempDir dir;
    PlainReportText text(dir / "TEMPTEXT.$$$");
    // Four characters in five bytes: the rule below must come out as four dashes.
    text.ReportLine = "Jos\xC3\xA9";
    text.RuleCurrentLine(1);
    text.ReportLine = "ab";
    text.RuleCurrentLine(2);
    text.ReportLine = "c";
    text.RuleCurrentLine(0);
    // Closed before the file is read, since lines may still be buffered until then.
    text.ClosePlainReportText();
    // Rule lines are not counted: five lines are in the file, but only three were written as text.
    EXPECT_EQ(text.PlainLineCount, 3);
    EXPECT_EQ(readTestFile(dir / "TEMPTEXT.$$$"), "Jos\xC3\xA9\n----\nab\n==\nc\n");
}

} // namespace
} // namespace quil::test
