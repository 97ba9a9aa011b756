// SPDX-License-Identifier: MIT
// "ZELK Report" through its widgets: what a run shows, saving and loading by format, appending, finding,
// the view options, the recent files, Preferences, and printing to PDF with the definition's page.
#include "tests/support/CommandOutput.h"
#include "tests/support/TempDir.h"

#include "core/UiPort.h"
#include "league/ProgramState.h"
#include "owner/ProgramUnits.h"
#include "platform/FileSystem.h"
#include "platform/ReportWorkDir.h"
#include "platform/SettingsStore.h"
#include "reports/ReportFiles.h"
#include "reports/ReportState.h"
#include "reports/ReportUnit.h"
#include "tests/workspace/ScriptedDialogRunner.h"
#include "tests/workspace/WidgetLookup.h"
#include "workspace/TwPreferences.h"
#include "workspace/TwReport.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextOption>

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace quil {
namespace {

using test::str;

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Drives the report window through its named actions and checks what it shows, writes to disk,
// stores in the settings and prints. SetUp points the shared program and report state at a
// temporary directory and writes kReport as the work file; prepared() then builds a window that
// loads it without running it as a dialog. File, filter and text questions go to the recording ui,
// which takes queued answers and keeps requests and messages for the assertions; a request with no
// queued answer counts as cancelled. Dialogs that do run are caught by a ScriptedDialogRunner.
class TwReportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The state outlives a single test, so it is reset before this test's report directory and
        // options go in; in the other order the reset would drop them.
        ResetProgramState();
        InitializeReportUnit();
        fs::create_directories(reports());
        program().Settings.ReportDir = reports().string() + "/";
        // Installed before reportWorkFile is called below, so that the work file lands under this
        // test's temporary directory.
        useReportWorkDir(std::make_unique<ReportWorkDir>(dir / "runtime"));
        reportState().CurrentReport = DefaultReportOptions(1, 1);
        writeFileAtomic(reportWorkFile(kReportTextFileName), toBytes(kReport));
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown before it destroys the fixture's members, so the work
        // directory is let go while dir still exists.
        useReportWorkDir(nullptr);
        ResetProgramState();
    }

    fs::path reports() const
    {
        return dir / "reports";
    }
    static QAction* action(TwReport& w, const char* name)
    {
        auto* a = w.findChild<QAction*>(QString::fromUtf8(name));
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this
        // function has to return a pointer.
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
    // Applies the view options from the settings, then lets prepare() load the work file. The
    // window is not executed, so a test can trigger its actions directly and look at the result
    // afterwards.
    std::unique_ptr<TwReport> prepared()
    {
        auto w = std::make_unique<TwReport>(store);
        w->ApplyViewOptions();
        w->prepare();
        return w;
    }

    // The find test relies on the offsets in this text: "Scores" starts at 7 and again at 34.
    static constexpr std::string_view kReport = "Week 5 Scores\n  Bears 12  Lions 7\nScores so far\n";
    // Declared ahead of store, whose initializer uses this path; members are built in declaration
    // order and destroyed in reverse.
    test::TempDir dir;
    SettingsStore store{dir / "registry.txt"};
    ScopedRecordingUi ui;
};

TEST_F(TwReportTest, aRunShowsItsTextAndSaveAsksForAName)
{
    // If no dialog ran, the expectations inside the callback would be skipped silently; this flag
    // turns that case into a failure.
    bool shown = false;
    {
        test::ScriptedDialogRunner runner([&](QDialog& d) {
            auto& w = dynamic_cast<TwReport&>(d);
            shown = true;
            EXPECT_EQ(str(w.windowTitle()), "ZELK Report");
            EXPECT_EQ(str(w.text()->toPlainText()), kReport);
            EXPECT_EQ(w.text()->textCursor().position(), 0);
            EXPECT_FALSE(w.text()->acceptRichText());
            EXPECT_EQ(w.text()->lineWrapMode(), QTextEdit::NoWrap);
            EXPECT_EQ(w.text()->document()->defaultFont().pointSize(), 9);
            EXPECT_EQ(w.page().left, 1080);
            EXPECT_TRUE(w.fileName().empty());
            // A fresh run has no file name, so Save must ask for one. With no answer queued the
            // request is recorded and then treated as cancelled.
            action(w, "mFileSave")->trigger();
            return QDialog::Rejected;
        });
        ShowReportViewer(store);
    }
    EXPECT_TRUE(shown);
    ASSERT_EQ(ui->fileRequests.size(), 1u);
    EXPECT_EQ(ui->fileRequests[0].title, "Save ZELK Report");
    // Zero means that as many busy states were ended as were begun, the cancelled save included.
    EXPECT_EQ(ui->busyDepth, 0);

    // Opening a saved report with its dialog cancelled shows no window.
    shown = false;
    test::ScriptedDialogRunner runner([&](QDialog&) {
        shown = true;
        return QDialog::Rejected;
    });
    OpenSavedReport(store);
    EXPECT_FALSE(shown);
    // The recorder still holds the earlier Save request, so the newest one is at the back.
    EXPECT_EQ(ui->fileRequests.back().title, "Open ZELK Report");
    EXPECT_EQ(ui->fileRequests.back().initialDir, reports().string() + "/");
}

TEST_F(TwReportTest, saveAsPicksTheFormatByFilterAndExtension)
{
    // Filter numbers count from 1: RTF, HTML, plain text. Under filters 1 and 3 the extension
    // decides, so "b.txt" becomes plain text although RTF is picked, and "D.RTF" becomes RTF
    // whatever its case. Under filter 2 the result is HTML even for "c.txt".
    const struct
    {
        int filter;
        const char* name;
        ReportSaveFormat format;
    } rows[] = {
        {1, "a.rtf", ReportSaveFormat::Rtf},     {1, "b.txt", ReportSaveFormat::PlainText},
        {2, "c.txt", ReportSaveFormat::PreHtml}, {3, "D.RTF", ReportSaveFormat::Rtf},
        {3, "e.htm", ReportSaveFormat::PreHtml},
    };
    const auto w = prepared();
    for (const auto& r : rows) {
        const fs::path path = reports() / r.name;
        ui->fileAnswers = {path.string()};
        ui->filterAnswers = {r.filter};
        action(*w, "mFileSaveAs")->trigger();
        const std::string bytes = test::readTextFile(path);
        switch (r.format) {
        case ReportSaveFormat::Rtf:
            EXPECT_THAT(bytes, StartsWith("{\\rtf1")) << r.name;
            break;
        case ReportSaveFormat::PreHtml:
            EXPECT_THAT(bytes, StartsWith("<HTML>")) << r.name;
            break;
        case ReportSaveFormat::PlainText:
            EXPECT_EQ(bytes, kReport) << r.name;
            break;
        }
        // "c.txt" holds HTML under a plain text extension, so the way back through LoadReportFile
        // is checked just for rows whose extension agrees with the format written.
        if (FormatForPath(path) == r.format) {
            EXPECT_EQ(LoadReportFile(path).plainText(), kReport) << r.name;
        }
        EXPECT_EQ(w->fileName(), path.string());
        EXPECT_EQ(str(w->windowTitle()), "ZELK Report - [" + path.string() + "]");
    }
    // Save again: the same format without a question; the request of a named file shows its filter.
    ui->clear();
    // The file is removed first, so finding it again proves that Save wrote it.
    fs::remove(reports() / "e.htm");
    action(*w, "mFileSave")->trigger();
    EXPECT_THAT(test::readTextFile(reports() / "e.htm"), StartsWith("<HTML>"));
    EXPECT_TRUE(ui->fileRequests.empty());
    action(*w, "mFileSaveAs")->trigger(); // cancelled
    ASSERT_EQ(ui->fileRequests.size(), 1u);
    // "e.htm" was saved through filter 3, yet the request offers 2: the filter follows the format
    // of the named file and not the last choice made in the dialog.
    EXPECT_EQ(ui->fileRequests[0].filterIndex, 2);
    EXPECT_EQ(ui->fileRequests[0].fileName, (reports() / "e.htm").string());

    // New forgets the name: Save asks again.
    action(*w, "mFileNew")->trigger();
    EXPECT_EQ(str(w->windowTitle()), "ZELK Report");
    EXPECT_TRUE(w->text()->toPlainText().isEmpty());
    // Drops the requests recorded so far, so that the count below covers this Save alone.
    ui->clear();
    action(*w, "mFileSave")->trigger();
    EXPECT_EQ(ui->fileRequests.size(), 1u);
}

TEST_F(TwReportTest, theDefaultFilterFollowsTheDefaultReportFormat)
{
    const auto w = prepared();
    // The last row holds a type outside 0 to 2 and must fall back to the RTF choice.
    const struct
    {
        int type;
        int filter;
        const char* ext;
    } rows[] = {{0, 1, ".RTF"}, {1, 2, ".HTM"}, {2, 3, ".TXT"}, {7, 1, ".RTF"}};
    for (const auto& r : rows) {
        program().Settings.ReportType = static_cast<std::uint8_t>(r.type);
        ui->clear();
        // Cancelled in each round, so the window stays without a file name and the default type
        // keeps deciding the filter. The same window serves all rows, which shows that the setting
        // is read when the request is made.
        action(*w, "mFileSaveAs")->trigger();
        ASSERT_EQ(ui->fileRequests.size(), 1u);
        EXPECT_EQ(ui->fileRequests[0].filterIndex, r.filter) << r.type;
        EXPECT_EQ(ui->fileRequests[0].defaultExt, r.ext) << r.type;
        EXPECT_EQ(ui->fileRequests[0].filter, "Rich Text (RTF)|*.rtf|<PRE>HTML Format|*.htm|Plain Text Format|*.txt");
        EXPECT_TRUE(ui->fileRequests[0].overwritePrompt);
    }
}

TEST_F(TwReportTest, aFailedSaveKeepsTheNameAndTheWindow)
{
    const auto w = prepared();
    // A regular file stands where the path below needs a directory, so the save fails whatever
    // permissions the test runs with.
    std::ofstream(reports() / "file") << "x";
    const fs::path bad = reports() / "file" / "a.txt";
    ui->fileAnswers = {bad.string()};
    action(*w, "mFileSaveAs")->trigger();
    ASSERT_EQ(ui->messages.size(), 1u);
    // Just the start is compared, since the text after the path is free to differ between systems.
    EXPECT_THAT(ui->messages[0].text, StartsWith("Unable to Save Report File:\r" + bad.string() + "\r"));
    EXPECT_TRUE(w->fileName().empty());
    EXPECT_EQ(str(w->windowTitle()), "ZELK Report");
    EXPECT_TRUE(w->recentFiles().empty());
}

TEST_F(TwReportTest, appendAddsTheDocumentToAnExistingFile)
{
    const auto w = prepared();
    std::ofstream(reports() / "log.txt") << "old";
    // Two appends follow, and they use these answers in order: first an existing file, then a
    // missing one.
    ui->fileAnswers = {(reports() / "log.txt").string(), (reports() / "none.txt").string()};
    action(*w, "mFileAppend")->trigger();
    // "old" has no line end, so a newline goes in before the report and its first line does not
    // run on from the old text.
    EXPECT_EQ(test::readTextFile(reports() / "log.txt"), "old\n" + std::string(kReport));
    action(*w, "mFileAppend")->trigger();
    // Appending must not create a missing file; it reports the failure instead.
    EXPECT_FALSE(fs::exists(reports() / "none.txt"));
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_THAT(ui->messages[0].text, StartsWith("Unable to Append to Report File:\r"));
    EXPECT_EQ(ui->fileRequests[0].title, "Append ZELK Report");
    EXPECT_EQ(ui->fileRequests[0].filter, "Plain Text Format|*.txt");
    EXPECT_TRUE(ui->fileRequests[0].fileName.empty());
    EXPECT_FALSE(ui->fileRequests[0].overwritePrompt);
}

TEST_F(TwReportTest, findSearchesForwardWithoutCaseAndWithoutWrapping)
{
    const auto w = prepared();
    // One answer is enough for the whole test, because Find Next reuses the stored text. The
    // lower-case spelling also shows that case is ignored.
    ui->inputAnswers = {std::string("scores")};
    action(*w, "mEditFind")->trigger();
    EXPECT_EQ(str(w->text()->textCursor().selectedText()), "Scores");
    EXPECT_EQ(w->text()->textCursor().selectionStart(), 7);
    action(*w, "mEditFindNext")->trigger();
    // The first line takes positions 0 to 12 and its end 13, the second 14 to 32 and its end 33,
    // so the third line starts at 34.
    EXPECT_EQ(w->text()->textCursor().selectionStart(), 34);
    EXPECT_TRUE(ui->texts().empty());
    action(*w, "mEditFindNext")->trigger();
    EXPECT_EQ(ui->texts(), std::vector<std::string>{"Search text not found."});
    // A search that wrapped would be back at 7; a failed one leaves the selection where it was.
    EXPECT_EQ(w->text()->textCursor().selectionStart(), 34);
    EXPECT_EQ(program().LastFindText, "scores");
}

TEST_F(TwReportTest, viewItemsFollowAndInvertTheSettings)
{
    const auto w = prepared();
    // Reads the options anew at each call, because triggering an action replaces them.
    const auto flags = [&] { return w->text()->document()->defaultTextOption().flags(); };
    for (const char* name : {"mViewSpaces", "mViewTabs", "mViewParagraphs"}) {
        // Every item is switched on and then off again, so at most one of the three settings is on
        // at a time.
        for (const bool on : {true, false}) {
            SCOPED_TRACE(std::string(name) + (on ? " on" : " off"));
            action(*w, name)->trigger();
            EXPECT_EQ(action(*w, name)->isChecked(), on);
            const SystemSettings& s = program().Settings;
            // Qt has one flag for tabs and spaces together, so it must be set when either setting
            // is on.
            EXPECT_EQ(s.ShowSpaces || s.ShowTabs, flags().testFlag(QTextOption::ShowTabsAndSpaces));
            EXPECT_EQ(s.ShowParagraphs, flags().testFlag(QTextOption::ShowLineAndParagraphSeparators));
            EXPECT_EQ(on, std::string(name) == "mViewSpaces" ? s.ShowSpaces
                          : std::string(name) == "mViewTabs" ? s.ShowTabs
                                                             : s.ShowParagraphs);
        }
    }
}

TEST_F(TwReportTest, recentFilesKeepTheNewestNineInTheSettings)
{
    std::vector<std::string> paths;
    for (int i = 1; i <= 10; ++i) {
        paths.push_back((reports() / ("R&D " + std::to_string(i) + ".txt")).string());
        std::ofstream(paths.back()) << "report " << i << "\n";
    }
    {
        const auto w = prepared();
        for (const std::string& p : paths) {
            ASSERT_TRUE(w->openFile(p));
        }
        // Reopening an entry moves it to the front without duplicating it. Ten files leave indexes
        // 9 down to 1 in the list; after this call the order is 4, 9, 8, 7, 6, 5, 3, 2, 1.
        ASSERT_TRUE(w->openFile(paths[4]));
        EXPECT_EQ(w->recentFiles().size(), 9u);
        EXPECT_EQ(w->recentFiles()[0], paths[4]);
        EXPECT_EQ(w->recentFiles()[1], paths[9]);
        // A single ampersand in a menu text marks the shortcut key, so the one in the file name
        // has to be doubled to be shown.
        EXPECT_EQ(str(action(*w, "wReportMRU1")->text()), "&1 " + (reports() / "R&&D 5.txt").string());
    }
    const std::string key = "Software\\Brackwater Software\\Quillan1999\\TwReport";
    EXPECT_EQ(store.readString(key, "File1"), paths[4]);
    // The oldest survivor is index 1; index 0 fell out when the tenth file was opened.
    EXPECT_EQ(store.readString(key, "File9"), paths[1]);

    // A new window reads the list; a recent file gone from the disk: the error, list and document unchanged.
    const auto w = prepared();
    ASSERT_EQ(w->recentFiles().size(), 9u);
    // Index 9 is second in the list, which makes it the target of the second menu item.
    fs::remove(paths[9]);
    action(*w, "wReportMRU2")->trigger();
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_THAT(ui->messages[0].text, StartsWith("Unable to Open Report File:\r" + paths[9]));
    EXPECT_EQ(w->recentFiles()[1], paths[9]);
    EXPECT_EQ(str(w->text()->toPlainText()), kReport);
    // Third in the list is index 8, the file whose text is "report 9"; opening it moves it to the
    // front.
    action(*w, "wReportMRU3")->trigger();
    EXPECT_EQ(str(w->text()->toPlainText()), "report 9\n");
    EXPECT_EQ(w->recentFiles()[0], paths[8]);
}

TEST_F(TwReportTest, aSavedRtfKeepsItsBoldRunsThroughTheWindow)
{
    RtfDocument doc;
    // The centred run begins with the newline that ends the first paragraph. Read back from the
    // window, that newline is a run of its own without centring, and the last paragraph gains a
    // line end.
    doc.runs = {RtfRun{"plain "}, RtfRun{"bold", true}, RtfRun{"\ncentred", false, false, false, RtfAlignment::Centre}};
    SaveReportDocument(reports() / "in.rtf", ReportSaveFormat::Rtf, doc, {});
    const auto w = prepared();
    ASSERT_TRUE(w->openFile((reports() / "in.rtf").string()));
    const QTextBlock first = w->text()->document()->begin();
    QTextCursor at(first);
    // "plain " takes six characters, so position 8 lies inside "bold", clear of the run's edges.
    at.setPosition(first.position() + 8);
    EXPECT_GE(at.charFormat().fontWeight(), QFont::Bold);
    // The mask removes vertical alignment bits, leaving the horizontal part to compare.
    EXPECT_EQ(first.next().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // The document keeps the runs and the paragraph ends the file gave it.
    EXPECT_EQ(reportDocumentContent(*w->text()->document()).runs,
              (std::vector<RtfRun>{RtfRun{"plain "}, RtfRun{"bold", true}, RtfRun{"\n"},
                                   RtfRun{"centred\n", false, false, false, RtfAlignment::Centre}}));
}

TEST_F(TwReportTest, preferencesOpenTheRealDialog)
{
    const auto w = prepared();
    bool opened = false;
    test::ScriptedDialogRunner runner([&](QDialog& d) {
        // The pointer cast gives null for any other dialog, so the test fails instead of throwing.
        opened = dynamic_cast<TwPreferences*>(&d) != nullptr;
        return QDialog::Rejected;
    });
    action(*w, "mFilePreferences")->trigger();
    EXPECT_TRUE(opened);
}

// The PDF's words with their boxes (pdftotext -bbox), and its page count and size (pdfinfo).
struct PdfView
{
    int pages = 0;
    std::string pageSize;
    // Coordinates are in points from the page's top left corner. The page of a word is not kept,
    // so the first entry is the first word of the document.
    std::vector<std::pair<std::string, std::pair<double, double>>> words; // word -> (xMin, yMin)
};

// Runs both tools through the shell, hence the quoting of the path, and picks the values out of
// their text line by line.
PdfView pdfView(const fs::path& pdf)
{
    PdfView view;
    std::istringstream info(test::commandOutput("pdfinfo " + test::shellQuoted(pdf)));
    std::string line;
    while (std::getline(info, line)) {
        if (line.starts_with("Pages:")) {
            // stoi skips the blanks that pad the value after the six characters of the label.
            view.pages = std::stoi(line.substr(6));
        } else if (line.starts_with("Page size:")) {
            view.pageSize = line.substr(line.find_first_not_of(' ', 10));
        }
    }
    // The trailing dash sends the result to standard output instead of a file.
    std::istringstream words(test::commandOutput("pdftotext -bbox " + test::shellQuoted(pdf) + " -"));
    while (std::getline(words, line)) {
        const std::size_t at = line.find("<word xMin=\"");
        if (at == std::string::npos) {
            continue;
        }
        // 12 is the length of the text searched for, so parsing starts at the number and stops at
        // its closing quote.
        const double x = std::stod(line.substr(at + 12));
        const double y = std::stod(line.substr(line.find("yMin=\"") + 6));
        const std::size_t open = line.find('>', at) + 1;
        view.words.emplace_back(line.substr(open, line.find("</word>") - open), std::make_pair(x, y));
    }
    return view;
}

TEST_F(TwReportTest, printingPutsTheTextOnTheDefinitionsPage)
{
    // A reference into the shared state: PrintReport is given no options, so changes made here
    // reach the next print.
    ReportOptions& o = reportState().CurrentReport;
    o.TopMargin = o.LeftMargin = o.RightMargin = o.BottomMargin = 0.75;
    std::string text = "First\n" + std::string(150, 'w') + "\n";
    for (int i = 0; i < 80; ++i) {
        text += "line" + std::to_string(i) + "\n";
    }
    // Replaces the text from SetUp; PrintReport takes its text from this work file.
    writeFileAtomic(reportWorkFile(kReportTextFileName), toBytes(text));
    const auto print = [&](const char* name, int copies) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString((dir / name).string()));
        PrintReport(copies, &printer);
        return pdfView(dir / name);
    };
    // Zero copies still prints the report once, as the comparison with "copy.pdf" below confirms.
    const PdfView one = print("one.pdf", 0);
    ASSERT_FALSE(one.words.empty());
    EXPECT_EQ(one.words[0].first, "First");
    // 0.75 inch at 72 points an inch is 54.
    EXPECT_NEAR(one.words[0].second.first, 54, 0.5);
    // The tolerance is wider downwards because the top of a word's box depends on the font's
    // metrics.
    EXPECT_NEAR(one.words[0].second.second, 54, 4);
    // The long line wraps on paper: no word reaches past the right margin.
    for (const auto& [word, at] : one.words) {
        // 612 points are 8.5 inches, so the limit is 558.
        EXPECT_LT(at.first, 612 - 54) << word;
    }
    EXPECT_GE(one.pages, 2);
    // Copies are written into the PDF as repeated pages, not left as a printer setting.
    EXPECT_EQ(print("three.pdf", 3).pages, 3 * one.pages);
    EXPECT_EQ(print("copy.pdf", 1).pages, one.pages);

    // 1.5 inches give 108 points, and 8.5 by 11 inches give the 612 by 792 points expected below.
    o.LeftMargin = 1.5;
    o.PageWidth = 8.5;
    o.PageHeight = 11;
    const PdfView letter = print("letter.pdf", 1);
    EXPECT_THAT(letter.pageSize, StartsWith("612 x 792 pts"));
    EXPECT_NEAR(letter.words[0].second.first, 108, 0.5);
}

} // namespace
} // namespace quil
