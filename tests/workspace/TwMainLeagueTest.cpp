// SPDX-License-Identifier: MIT
// The main window over the sample league: start-up, labels, navigation through its widgets, and the
// commands whose windows are not there yet.
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

#include "core/Clock.h"
#include "core/UiPort.h"
#include "league/Calendar.h"
#include "league/LeagueData.h"
#include "league/ProgramState.h"
#include "owner/LeagueOpen.h"
#include "owner/ProgramLoad.h"
#include "owner/ProgramUnits.h"
#include "reports/ReportDelivery.h"
#include "reports/ReportRun.h"
#include "reports/ReportState.h"
#include "reports/ReportStream.h"
#include "tests/support/SampleLeague.h"
#include "tests/workspace/ScriptedDialogRunner.h"
#include "workspace/AppData.h"
#include "workspace/LeagueDateField.h"
#include "workspace/TwMain.h"
// After the program's own headers: Qt's "slots" keyword would rename a member of theirs.
#include "tests/workspace/FixedPitch.h"
#include "tests/workspace/WidgetLookup.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTextFrame>
#include <QTimer>
#include <QToolButton>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

namespace quil {
namespace {

using test::str;

// Opens a real TwMain on a sample league written to a temporary folder, works it through clicks
// and triggered actions found by object name, and reads the outcome from labels, from the global
// program state and from the recording UI port. SetUp has to run before started(), because the
// league path is built from the ProgramDir set there. Replies to file requests and questions are
// queued on the port before the command that asks for them. Windows live in the test bodies, so
// they are gone before TearDown resets the state they work on.
class TwMainLeagueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The state is global to the process, so leftovers of an earlier test go first, before the
        // new folder is filled in.
        ResetProgramState();
        test::writeSampleLeague(dir.path() / "sample");
        // The trailing slash is needed: file names are appended directly, as in ProgramDir +
        // "SAMPLE.ZZ9".
        program().ProgramDir = (dir.path() / "sample").string() + "/";
        InitializeProgramUnits();
        // Exactly four weeks before the sample's league date of 11/02/1999, so a label that shows
        // the wrong one of the two dates is noticed.
        clock.setToday(dayNumber(1999, 10, 5));
    }
    void TearDown() override
    {
        ResetProgramState();
    }

    FixedClock clock; // the system's until SetUp sets the day
    // Declared after the clock it is bound to: members are destroyed in reverse order, so the port
    // lets go of the clock first.
    const ScopedPort<Clock> clockPort{clock};

    // The window after its start-up on `league` (the sample league by default).
    std::unique_ptr<TwMain> started(std::string leagueFile = {})
    {
        // An empty name stands for the sample, whose path depends on the folder chosen in SetUp.
        if (leagueFile.empty()) {
            leagueFile = program().ProgramDir + "SAMPLE.ZZ9";
        }
        // The window has to work on the fixture's own table: tests change entries of builders
        // after this call and expect the next run to use them.
        auto w = std::make_unique<TwMain>(std::vector<std::string>{leagueFile}, nullptr, builders);
        w->show();
        // The start-up work belongs to the first activation. Calling it directly avoids waiting
        // for the platform to activate the window, and a repeated activation does nothing.
        w->FormActivate();
        return w;
    }

    static std::string label(const TwMain& w, const char* name)
    {
        // The name must belong to an existing label, since the result of the lookup is used at
        // once.
        return str(w.findChild<QLabel*>(QString::fromUtf8(name))->text());
    }
    static QAction* action(const TwMain& w, const char* name)
    {
        // The search covers the whole tree below the window, so menu items and toolbar buttons are
        // both found; an unknown name gives null.
        return w.findChild<QAction*>(QString::fromUtf8(name));
    }

    test::TempDir dir;
    // Its initializer reads dir, which therefore has to be declared before it. Settings the window
    // stores stay inside the test's folder.
    test::ScopedEnv env{"QUIL_REGISTRY_DIR", (dir.path() / "registry").string()};
    // Takes the user's place: messages, captions and file requests are recorded, and replies come
    // from fileAnswers and buttonAnswers.
    ScopedRecordingUi ui;
    // The builders the window runs: the program's, and a test puts its own in.
    ReportBuilderTable builders = reportBuilders();
};

TEST_F(TwMainLeagueTest, startupShowsTheLeagueItsWeekAndTheInformationText)
{
    const auto w = started();
    // Compared with an empty list instead of calling empty(), so a failure prints the messages
    // that start-up raised.
    EXPECT_EQ(ui->texts(), std::vector<std::string>{});
    EXPECT_EQ(label(*w, "slLeague"), "Riverbend Fantasy League (Commissioner Harriet Vole)");
    EXPECT_EQ(label(*w, "slSeason"), "1999");
    EXPECT_EQ(label(*w, "slWeek"), "Week #9");
    EXPECT_EQ(label(*w, "slLeagueDate"), "11/02/1999");
    EXPECT_EQ(label(*w, "slTodaysDate"), "10/05/1999");
    EXPECT_EQ(label(*w, "slVersion"), "ZELK 1999 Rosterkeep - Version A");
    // Children of an unshown window also report false here; started() has shown the window, so
    // false means that the label itself is hidden.
    EXPECT_FALSE(w->findChild<QLabel*>(QStringLiteral("slUseCommish"))->isVisible());
    EXPECT_EQ(w->findChild<LeagueDateField*>(QStringLiteral("sfLeagueDate"))->date(), QDate(1999, 11, 2));
    for (const char* on : {"mSetup", "mSeason", "mTransBtn", "mPlayerTransactions", "mView", "mReports", "mFileOpen"}) {
        EXPECT_TRUE(action(*w, on)->isEnabled()) << on;
    }
    EXPECT_TRUE(w->findChild<QFrame*>(QStringLiteral("sfDatePanel"))->isEnabled());

    const auto* text = w->findChild<QTextEdit*>(QStringLiteral("sfText"));
    // The newline in the prefix pins the end of the first line, while the rest of the text is left
    // open.
    EXPECT_TRUE(str(text->toPlainText()).starts_with("ZELK Rosterkeep 1999\n"));
    // Position 0 means that the text is presented from its top and not from the end of what was
    // loaded.
    EXPECT_EQ(text->textCursor().position(), 0);
    EXPECT_TRUE(text->isReadOnly());
}

// The steps build on each other: week 9 to 10, back to today, over to 1998, forward to 1999, then
// past the end of the calendar. Reordering them changes the expected values.
TEST_F(TwMainLeagueTest, weekButtonsTodayAndTheCalendarMoveTheLeague)
{
    const auto w = started();
    QTest::mouseClick(w->findChild<QToolButton*>(QStringLiteral("mNextBtn")), Qt::LeftButton);
    EXPECT_EQ(label(*w, "slWeek"), "Week #10");
    EXPECT_EQ(program().CurrentWeek, 10);
    // The expected date comes from the calendar table, indexed by season and then week, because a
    // week button has to land on that week's own date.
    EXPECT_EQ(label(*w, "slLeagueDate"), formatDate(calendar().SeasonWeekDates[1999][10]));

    // A QLabel has no clicked signal, so a real mouse event is sent to it.
    QTest::mouseClick(w->findChild<QLabel*>(QStringLiteral("slTodaysDate")), Qt::LeftButton);
    EXPECT_EQ(label(*w, "slLeagueDate"), "10/05/1999");
    EXPECT_EQ(program().LeagueDate, dayNumber(1999, 10, 5));
    // The week has to follow from the date. This compares the window with the shared conversion
    // and does not test the conversion itself.
    EXPECT_EQ(program().CurrentWeek, DateToSeasonWeek(dayNumber(1999, 10, 5)).week);

    // A pick in another season: the season label turns dark and framed by blanks.
    auto* calendarWidget = w->findChild<LeagueDateField*>(QStringLiteral("sfLeagueDate"))->calendar();
    ASSERT_NE(calendarWidget, nullptr);
    EXPECT_EQ(calendarWidget->firstDayOfWeek(), Qt::Sunday);
    // Emitting the signal replaces a click on a day cell, so no popup has to be opened.
    emit calendarWidget->clicked(QDate(1998, 10, 21));
    EXPECT_EQ(program().CurrentSeason, 1998);
    EXPECT_EQ(label(*w, "slSeason"), " 1998 ");
    EXPECT_EQ(label(*w, "slLeagueDate"), "10/21/1998");
    const auto* season = w->findChild<QLabel*>(QStringLiteral("slSeason"));
    // Colours are compared with the panel's palette, so the check does not depend on the desktop
    // theme. Away from the league's season, Base is the text colour and WindowText the background.
    const QPalette panel = w->findChild<QFrame*>(QStringLiteral("sfDatePanel"))->palette();
    EXPECT_EQ(season->palette().color(QPalette::WindowText), panel.color(QPalette::Base));
    EXPECT_EQ(season->palette().color(QPalette::Window), panel.color(QPalette::WindowText));

    // From 1998 this leads back to 1999, so the label loses its blanks and its dark background.
    action(*w, "NextSeason1")->trigger();
    EXPECT_EQ(label(*w, "slSeason"), "1999");
    EXPECT_EQ(season->palette().color(QPalette::Window), panel.color(QPalette::Button));

    // With a real clock the clamp takes today to the last day of the 2000 league year.
    clock.setToday(dayNumber(2026, 12, 17));
    // The clock was changed while the window was open, so this also shows that the day is read at
    // the click and not kept from start-up.
    w->findChild<QPushButton*>(QStringLiteral("sfLeagueDateToday"))->click();
    EXPECT_EQ(label(*w, "slLeagueDate"), "03/31/2001");
    EXPECT_EQ(label(*w, "slWeek"), "PostSeason");
    // Starters was on in week 9; moving past the last week has to update the commands as well as
    // the labels.
    EXPECT_FALSE(action(*w, "mTransBtn")->isEnabled());
}

TEST_F(TwMainLeagueTest, failedOpenKeepsThePreviousLeagueOnScreen)
{
    const auto w = started();
    // Name and caption are taken after start-up, so they hold the opened sample's values.
    const std::string before = program().LeagueFileName;
    const std::string caption = ui->caption;
    // The file gets a folder of its own, so the count at the end sees nothing but this file and
    // whatever might be written beside it.
    const auto bogus = dir.path() / "other" / "BOGUS.ZZ9";
    std::filesystem::create_directories(bogus.parent_path());
    std::ofstream(bogus) << "not a league";
    ui->fileAnswers = {bogus.string()};
    action(*w, "mFileOpen")->trigger();

    EXPECT_EQ(ui->texts(), std::vector<std::string>{kNotALeagueText});
    EXPECT_EQ(program().LeagueFileName, before);
    EXPECT_EQ(ui->caption, caption);
    EXPECT_EQ(label(*w, "slLeague"), "Riverbend Fantasy League (Commissioner Harriet Vole)");
    EXPECT_TRUE(action(*w, "mSeason")->isEnabled());
    // Closing runs the shutdown, the last chance for something to be written next to the refused
    // file.
    w->close();
    // The {} is the end iterator, so the distance is the number of entries; 1 is BOGUS.ZZ9 itself.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(bogus.parent_path()), {}), 1);
}

TEST_F(TwMainLeagueTest, noLeagueShowsNoneAndMissingInformationText)
{
    // Has to go before started(), because the text is loaded during the first activation.
    std::filesystem::remove(program().ProgramDir + "OwnerInf.RTF");
    const auto w = started(program().ProgramDir + "MISSING.ZZ9");
    EXPECT_EQ(label(*w, "slLeague"), "(none)");
    EXPECT_EQ(str(w->windowTitle()), "ZELK Rosterkeep 1999");
    EXPECT_EQ(label(*w, "slWeek"), "Week #1");
    // This is a default and not today's date: the clock stands at 10/05/1999.
    EXPECT_EQ(label(*w, "slLeagueDate"), "09/11/1999");
    EXPECT_EQ(str(w->findChild<QTextEdit*>(QStringLiteral("sfText"))->toPlainText()),
              "File Not Found: " + program().ProgramDir + "OwnerInf.RTF");
    for (const char* off : {"mSeason", "mTransBtn", "mReports", "mView", "mSetup"}) {
        EXPECT_FALSE(action(*w, off)->isEnabled()) << off;
    }
    // Today's date does nothing while the date panel is off.
    const DayNumber date = program().LeagueDate;
    // With the panel on, this click would set 10/05/1999. The date held now is 09/11/1999, so an
    // unwanted move would show.
    QTest::mouseClick(w->findChild<QLabel*>(QStringLiteral("slTodaysDate")), Qt::LeftButton);
    EXPECT_EQ(program().LeagueDate, date);
}

TEST_F(TwMainLeagueTest, textViewLoadsPlainWindows1252AndSaysWhenAFileCannotBeRead)
{
    const auto w = started();
    const auto plain = dir.path() / "report.txt";
    // In Windows-1252, E9 is an accented e and 80 the euro sign. The "5" is a separate literal
    // because a hex escape swallows every hex digit after it. The temporary stream closes at the
    // end of the statement, so the file is complete when it is loaded.
    std::ofstream(plain, std::ios::binary) << "Caf\xE9 \x80"
                                           << "5";
    ASSERT_TRUE(w->loadTextFile(plain.string()));
    EXPECT_EQ(str(w->findChild<QTextEdit*>(QStringLiteral("sfText"))->toPlainText()), "Caf\xC3\xA9 \xE2\x82\xAC"
                                                                                      "5");
    ui->clear();
    // The caller learns of the failure from the return value and the user from a single message.
    EXPECT_FALSE(w->loadTextFile((dir.path() / "gone.txt").string()));
    EXPECT_EQ(ui->messages.size(), 1u);
}

TEST_F(TwMainLeagueTest, commandsWithoutTheirWindowsSaySoOrAreOff)
{
    const auto w = started();
    ui->clear();
    // The import asks for the weekly archive; cancelling it changes nothing.
    action(*w, "mFileOpenZip")->trigger();
    // An ASSERT, because back() on an empty list is undefined. No reply was queued, which is what
    // makes the request come back cancelled.
    ASSERT_FALSE(ui->fileRequests.empty());
    EXPECT_EQ(ui->fileRequests.back().title, "Open Rosterkeep File");
    EXPECT_TRUE(ui->texts().empty());
    EXPECT_TRUE(program().LeagueLoaded);
    EXPECT_FALSE(action(*w, "mNewReport")->isEnabled());
}

TEST_F(TwMainLeagueTest, playersInternetAndAboutOpenTheirWindows)
{
    const auto w = started();
    ui->clear();
    std::vector<std::string> opened;
    // Answers each dialog in the user's place, so trigger() returns without waiting for input. It
    // has to stay alive until the last command has run.
    const test::ScriptedDialogRunner runner([&](QDialog& d) {
        opened.push_back(d.objectName().toStdString());
        return QDialog::Rejected;
    });
    for (const char* name : {"mBrowsePlayersBtn", "Internet1", "About1"}) {
        action(*w, name)->trigger();
    }
    // Comparing the whole list shows that each command opened one window, and in the order of the
    // triggers.
    EXPECT_EQ(opened, (std::vector<std::string>{"TwPlayers", "TwSetupInternet", "TwAboutBox"}));
    EXPECT_TRUE(ui->texts().empty());
}

// A small report of two lines for the View test. The first looks like the start of an RTF document
// and the second holds UTF-8, and the test expects both back unchanged as plain text.
void viewBuilder(ReportStreamWriter& w, OutputKind kind)
{
    w.BeginReportSection(1, 0, 1);
    // WriteTextLine takes its text from ReportLine, so the line is filled in before each call.
    w.ReportLine = "{\\rtf1 Scoring History";
    w.WriteTextLine(1, 0, 1, 0, true);
    w.ReportLine = "Jos\xC3\xA9";
    w.WriteTextLine(1, 0, 1, 0, true);
    w.EndReportSection(kind);
}

TEST_F(TwMainLeagueTest, reportMenusHoldTheDefinitionsAndRunThem)
{
    const auto w = started();
    // The rebuilt menus keep their names and follow the window's state.
    std::vector<int> tags;
    for (QAction* a : action(*w, "mReports")->menu<QMenu*>()->actions()) {
        if (!a->isSeparator()) {
            // A submenu's own action reads as 0 here, which gives the leading 0 of the expected
            // list.
            tags.push_back(a->data().toInt());
        }
    }
    // The sample's personal list holds two Scores and Standings definitions: they share a submenu.
    EXPECT_EQ(tags, (std::vector<int>{0, 2, 3, 4, 5, 6, 7, 8, 20, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
    QMenu* standings = action(*w, "mReports")->menu<QMenu*>()->actions()[0]->menu();
    ASSERT_NE(standings, nullptr);
    EXPECT_EQ(str(standings->actions()[0]->text()), "&Scores and Standings...");
    EXPECT_EQ(str(standings->actions()[1]->text()), "&Standings for the Web...");
    QMenu* viewStandings = action(*w, "mView")->menu<QMenu*>()->actions()[0]->menu();
    ASSERT_NE(viewStandings, nullptr);
    // The same definition ends in dots under Reports and has none under View.
    EXPECT_EQ(str(viewStandings->actions()[0]->text()), "&Scores and Standings");
    EXPECT_EQ(str(action(*w, "mSetupReports")->text()), "Modify &Report");
    for (const char* name : {"mReports", "mView", "mSetupReports", "mDeleteReport", "mUseCommish"}) {
        EXPECT_TRUE(action(*w, name)->isEnabled()) << name;
    }

    // View: the report text as plain UTF-8 with the definition's margins and font.
    builders[3] = viewBuilder;
    auto* text = w->findChild<QTextEdit*>(QStringLiteral("sfText"));
    // Position 2 carries number 3, after the submenu and number 2, so this run uses the builder
    // just placed in entry 3.
    action(*w, "mView")->menu<QMenu*>()->actions()[2]->trigger();
    builders[3] = nullptr;
    EXPECT_EQ(ui->texts(), std::vector<std::string>{});
    // The builder writes two lines; the blank ones around them come from the section calls.
    EXPECT_EQ(str(text->toPlainText()), "\n{\\rtf1 Scoring History\nJos\xC3\xA9\n\n\n\n\n\n\n\n\n");
    const QTextFrameFormat frame = text->document()->rootFrame()->frameFormat();
    // Three quarters of an inch: at 96 dots per inch this is 72 pixels. Top and left both use the
    // horizontal resolution.
    EXPECT_DOUBLE_EQ(frame.topMargin(), 0.75 * text->logicalDpiX());
    EXPECT_DOUBLE_EQ(frame.leftMargin(), 0.75 * text->logicalDpiX());
    EXPECT_EQ(text->document()->defaultFont().pointSize(), 9);
    // A single width over all characters means a fixed-pitch font, which keeps the report's
    // columns aligned.
    EXPECT_EQ(test::advanceWidths(text->document()->defaultFont(), text->toPlainText()).size(), 1u);

    // A refused run (a type without a builder) leaves the view as it was.
    builders[2] = nullptr;
    // Position 1 carries number 2, whose builder has just been removed.
    action(*w, "mView")->menu<QMenu*>()->actions()[1]->trigger();
    EXPECT_EQ(ui->texts(), std::vector<std::string>{"This command is not available yet."});
    EXPECT_THAT(str(text->toPlainText()), ::testing::HasSubstr("Scoring History"));

    // The commissioner's list switches in and out, with its label.
    ui->clear();
    action(*w, "mUseCommish")->trigger();
    EXPECT_TRUE(action(*w, "mUseCommish")->isChecked());
    EXPECT_TRUE(w->findChild<QLabel*>(QStringLiteral("slUseCommish"))->isVisible());
    // The commissioner's 22 definitions of the league archive, two types in submenus.
    int definitions = 0;
    for (QAction* a : action(*w, "mReports")->menu<QMenu*>()->actions()) {
        // A submenu counts for its items, a separator for none and a plain item for one.
        definitions += a->menu() != nullptr ? static_cast<int>(a->menu()->actions().size()) : !a->isSeparator();
    }
    EXPECT_EQ(definitions, 22);
    // Back to the personal list, since the deletion below is counted against it.
    action(*w, "mUseCommish")->trigger();
    EXPECT_FALSE(action(*w, "mUseCommish")->isChecked());
    EXPECT_FALSE(w->findChild<QLabel*>(QStringLiteral("slUseCommish"))->isVisible());

    // Delete asks, then the menus lose the item.
    ui->buttonAnswers = {Button::Yes};
    action(*w, "mDeleteReport")->menu<QMenu*>()->actions()[1]->trigger();
    // There were 21 definitions: 19 single items and the two in the submenu.
    EXPECT_EQ(reportCount(), 20);
    // The numbers ran 0, 2, 3 before; with 2 gone, 3 moves up behind the submenu.
    EXPECT_EQ(action(*w, "mReports")->menu<QMenu*>()->actions()[1]->data().toInt(), 3);
}

// The viewer port, reading the text it is given.
class ViewerText : public ReportDelivery
{
public:
    // Reads the file during the call and keeps its contents, so later checks do not need the file
    // to exist. Binary mode leaves the line ends as written.
    void ShowReportViewer(const std::filesystem::path& textFile) override
    {
        std::ifstream in(textFile, std::ios::binary);
        shown.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::vector<std::string> shown;
};

TEST_F(TwMainLeagueTest, scoresAndStandingsRunsFromTheReportsAndViewMenus)
{
    const auto w = started();
    ViewerText viewer;
    const ScopedPort<ReportDelivery> delivery(viewer);
    // No dialog runner is installed in this test, so the run must not stop to ask for options.
    reportState().ReportList[1].ShowOptions = false;
    // The sample's personal list holds two Scores and Standings definitions, so the first item is a submenu.
    QAction* reportsItem = action(*w, "mReports")->menu<QMenu*>()->actions()[0];
    QAction* viewItem = action(*w, "mView")->menu<QMenu*>()->actions()[0];
    // Takes the first item of the submenu, or the item itself if there is no submenu.
    QAction* runReport = reportsItem->menu() != nullptr ? reportsItem->menu()->actions()[0] : reportsItem;
    QAction* runView = viewItem->menu() != nullptr ? viewItem->menu()->actions()[0] : viewItem;
    runReport->trigger();
    EXPECT_EQ(ui->texts(), std::vector<std::string>{});
    ASSERT_EQ(viewer.shown.size(), 1u);
    for (const char* part :
         {"Riverbend Fantasy League Scores for 1999 WEEK #9", "Riverbend Fantasy League Standings after 1999 WEEK #9",
          "Current Week's Transactions", "Next Week's Fantasy Schedule", "Next Week's NFL Schedule"}) {
        EXPECT_THAT(viewer.shown[0], ::testing::HasSubstr(part));
    }
    auto* text = w->findChild<QTextEdit*>(QStringLiteral("sfText"));
    runView->trigger();
    // Both routes have to produce the same text, character for character.
    EXPECT_EQ(str(text->toPlainText()), viewer.shown[0]);

    // In the preseason both refuse.
    program().CurrentWeek = 0;
    // trigger() does nothing on a disabled action, so the two messages expected below also show
    // that the items were still enabled.
    runReport->trigger();
    runView->trigger();
    const std::string preseason =
        "This Report is not Available in the Preseason.\rAdvance to Week #1 or Later to Run this Report.";
    EXPECT_EQ(ui->texts(), (std::vector<std::string>{preseason, preseason}));
    // Still the one report from before: a refused run delivers nothing.
    EXPECT_EQ(viewer.shown.size(), 1u);
}

TEST_F(TwMainLeagueTest, startersOpensTheLineupWindow)
{
    const auto w = started();
    for (const char* name : {"mPlayerTransactions", "mTransBtn"}) {
        SCOPED_TRACE(name);
        ui->clear();
        // A new list on each pass, so the menu item and the toolbar button are each checked alone.
        std::vector<std::string> opened;
        test::ScriptedDialogRunner runner([&opened](QDialog& d) {
            opened.push_back(str(d.objectName()) + ": " + str(d.windowTitle()));
            return int(QDialog::Rejected);
        });
        action(*w, name)->trigger();
        EXPECT_EQ(opened, std::vector<std::string>{"TwTrans: Transactions & Starters"});
    }
}

TEST_F(TwMainLeagueTest, statsCommandsOpenTheirWindows)
{
    const auto w = started();
    for (const auto& [name, window] :
         std::vector<std::pair<const char*, std::string>>{{"mStatsChecker", "TwStatsChecker: Stats Checker"},
                                                          {"mStatsCheckerBtn", "TwStatsChecker: Stats Checker"},
                                                          {"mViewStats", "TwSelectPlayer: Select Player"}}) {
        SCOPED_TRACE(name);
        ui->clear();
        std::vector<std::string> opened;
        test::ScriptedDialogRunner runner([&opened](QDialog& d) {
            opened.push_back(str(d.objectName()) + ": " + str(d.windowTitle()));
            return int(QDialog::Rejected);
        });
        // A disabled action ignores trigger(), and the empty list would then hide the reason.
        ASSERT_TRUE(action(*w, name)->isEnabled());
        action(*w, name)->trigger();
        EXPECT_EQ(opened, std::vector<std::string>{window});
        EXPECT_TRUE(ui->texts().empty());
    }
}

// The start-up makes neither the shared file dialogs nor the league date's calendar: each is made when it is
// first used, once.
TEST_F(TwMainLeagueTest, dialogsAndTheCalendarAreMadeOnFirstUse)
{
    const auto w = started();
    TAppData appData(w.get());
    EXPECT_EQ(w->findChild<QFileDialog*>(), nullptr);
    EXPECT_EQ(w->findChild<QCalendarWidget*>(), nullptr);

    QFileDialog* open = appData.OpenDialog();
    // The window is the Qt parent, so the dialog is destroyed together with it.
    EXPECT_EQ(open->parent(), w.get());
    EXPECT_EQ(open->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(appData.OpenDialog(), open);
    EXPECT_EQ(w->findChildren<QFileDialog*>().size(), 1);
    // With this option off, the dialog asks before it replaces a file. The call also makes the
    // second dialog counted on the next line.
    EXPECT_FALSE(appData.SaveDialog()->testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(w->findChildren<QFileDialog*>().size(), 2);

    // The first press on the date field makes the calendar and opens it on the league date.
    auto* field = w->findChild<LeagueDateField*>(QStringLiteral("sfLeagueDate"));
    QDate shown;
    // The look at the calendar has to happen while the popup is open, before the click below
    // returns, so it is queued ahead of the click.
    QTimer::singleShot(0, [&] {
        auto* calendarWidget = w->findChild<QCalendarWidget*>(QStringLiteral("sfLeagueDateCalendar"));
        ASSERT_NE(calendarWidget, nullptr);
        shown = calendarWidget->selectedDate();
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
        }
    });
    QTest::mouseClick(field, Qt::LeftButton);
    // If the queued step had not run, shown would still be an invalid date and this would fail.
    EXPECT_EQ(shown, QDate(1999, 11, 2));
    EXPECT_EQ(w->findChildren<QCalendarWidget*>().size(), 1);
}

} // namespace
} // namespace quil
