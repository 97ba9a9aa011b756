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
#include "tests/support/SampleLeague.h"
#include "workspace/AppData.h"
#include "workspace/LeagueDateField.h"
#include "workspace/TwMain.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <fstream>

namespace quil {
namespace {

std::string str(const QString& s)
{
    return s.toStdString();
}

class TwMainLeagueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetProgramState();
        test::writeSampleLeague(dir.path() / "sample");
        program().ProgramDir = (dir.path() / "sample").string() + "/";
        InitializeProgramUnits();
        Clock::setFixedToday(dayNumber(1999, 10, 5));
    }
    void TearDown() override
    {
        Clock::useSystemTime();
        ResetProgramState();
    }

    // The window after its start-up on `league` (the sample league by default).
    std::unique_ptr<TwMain> started(std::string leagueFile = {})
    {
        if (leagueFile.empty()) {
            leagueFile = program().ProgramDir + "SAMPLE.ZZ9";
        }
        auto w = std::make_unique<TwMain>(std::vector<std::string>{leagueFile});
        w->show();
        w->FormActivate();
        return w;
    }

    static std::string label(const TwMain& w, const char* name)
    {
        return str(w.findChild<QLabel*>(QString::fromUtf8(name))->text());
    }
    static QAction* action(const TwMain& w, const char* name)
    {
        return w.findChild<QAction*>(QString::fromUtf8(name));
    }

    test::TempDir dir;
    test::ScopedEnv env{"QUIL_REGISTRY_DIR", (dir.path() / "registry").string()};
    ScopedRecordingUi ui;
};

TEST_F(TwMainLeagueTest, startupShowsTheLeagueItsWeekAndTheInformationText)
{
    const auto w = started();
    EXPECT_EQ(ui->texts(), std::vector<std::string>{});
    EXPECT_EQ(label(*w, "slLeague"), "Riverbend Fantasy League (Commissioner Harriet Vole)");
    EXPECT_EQ(label(*w, "slSeason"), "1999");
    EXPECT_EQ(label(*w, "slWeek"), "Week #9");
    EXPECT_EQ(label(*w, "slLeagueDate"), "11/02/1999");
    EXPECT_EQ(label(*w, "slTodaysDate"), "10/05/1999");
    EXPECT_EQ(label(*w, "slVersion"), "ZELK 1999 Rosterkeep - Version A");
    EXPECT_FALSE(w->findChild<QLabel*>(QStringLiteral("slUseCommish"))->isVisible());
    EXPECT_EQ(w->findChild<LeagueDateField*>(QStringLiteral("sfLeagueDate"))->date(), QDate(1999, 11, 2));
    for (const char* on : {"mSetup", "mSeason", "mTransBtn", "mPlayerTransactions", "mView", "mReports", "mFileOpen"}) {
        EXPECT_TRUE(action(*w, on)->isEnabled()) << on;
    }
    EXPECT_TRUE(w->findChild<QFrame*>(QStringLiteral("sfDatePanel"))->isEnabled());

    const auto* text = w->findChild<QTextEdit*>(QStringLiteral("sfText"));
    EXPECT_TRUE(str(text->toPlainText()).starts_with("ZELK Rosterkeep 1999\n"));
    EXPECT_EQ(text->textCursor().position(), 0);
    EXPECT_TRUE(text->isReadOnly());
}

TEST_F(TwMainLeagueTest, weekButtonsTodayAndTheCalendarMoveTheLeague)
{
    const auto w = started();
    QTest::mouseClick(w->findChild<QToolButton*>(QStringLiteral("mNextBtn")), Qt::LeftButton);
    EXPECT_EQ(label(*w, "slWeek"), "Week #10");
    EXPECT_EQ(program().CurrentWeek, 10);
    EXPECT_EQ(label(*w, "slLeagueDate"), formatDate(calendar().SeasonWeekDates[1999][10]));

    QTest::mouseClick(w->findChild<QLabel*>(QStringLiteral("slTodaysDate")), Qt::LeftButton);
    EXPECT_EQ(label(*w, "slLeagueDate"), "10/05/1999");
    EXPECT_EQ(program().LeagueDate, dayNumber(1999, 10, 5));
    EXPECT_EQ(program().CurrentWeek, DateToSeasonWeek(dayNumber(1999, 10, 5)).week);

    // A pick in another season: the season label turns dark and framed by blanks.
    auto* calendarWidget = w->findChild<LeagueDateField*>(QStringLiteral("sfLeagueDate"))->calendar();
    ASSERT_NE(calendarWidget, nullptr);
    EXPECT_EQ(calendarWidget->firstDayOfWeek(), Qt::Sunday);
    emit calendarWidget->clicked(QDate(1998, 10, 21));
    EXPECT_EQ(program().CurrentSeason, 1998);
    EXPECT_EQ(label(*w, "slSeason"), " 1998 ");
    EXPECT_EQ(label(*w, "slLeagueDate"), "10/21/1998");
    const auto* season = w->findChild<QLabel*>(QStringLiteral("slSeason"));
    const QPalette panel = w->findChild<QFrame*>(QStringLiteral("sfDatePanel"))->palette();
    EXPECT_EQ(season->palette().color(QPalette::WindowText), panel.color(QPalette::Base));
    EXPECT_EQ(season->palette().color(QPalette::Window), panel.color(QPalette::WindowText));

    action(*w, "NextSeason1")->trigger();
    EXPECT_EQ(label(*w, "slSeason"), "1999");
    EXPECT_EQ(season->palette().color(QPalette::Window), panel.color(QPalette::Button));

    // With a real clock the clamp takes today to the last day of the 2000 league year.
    Clock::setFixedToday(dayNumber(2026, 12, 17));
    w->findChild<QPushButton*>(QStringLiteral("sfLeagueDateToday"))->click();
    EXPECT_EQ(label(*w, "slLeagueDate"), "03/31/2001");
    EXPECT_EQ(label(*w, "slWeek"), "PostSeason");
    EXPECT_FALSE(action(*w, "mTransBtn")->isEnabled());
}

TEST_F(TwMainLeagueTest, failedOpenKeepsThePreviousLeagueOnScreen)
{
    const auto w = started();
    const std::string before = program().LeagueFileName;
    const std::string caption = ui->caption;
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
    w->close();
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(bogus.parent_path()), {}), 1);
}

TEST_F(TwMainLeagueTest, noLeagueShowsNoneAndMissingInformationText)
{
    std::filesystem::remove(program().ProgramDir + "OwnerInf.RTF");
    const auto w = started(program().ProgramDir + "MISSING.ZZ9");
    EXPECT_EQ(label(*w, "slLeague"), "(none)");
    EXPECT_EQ(str(w->windowTitle()), "ZELK Rosterkeep 1999");
    EXPECT_EQ(label(*w, "slWeek"), "Week #1");
    EXPECT_EQ(label(*w, "slLeagueDate"), "09/11/1999");
    EXPECT_EQ(str(w->findChild<QTextEdit*>(QStringLiteral("sfText"))->toPlainText()),
              "File Not Found: " + program().ProgramDir + "OwnerInf.RTF");
    for (const char* off : {"mSeason", "mTransBtn", "mReports", "mView", "mSetup"}) {
        EXPECT_FALSE(action(*w, off)->isEnabled()) << off;
    }
    // Today's date does nothing while the date panel is off.
    const DayNumber date = program().LeagueDate;
    QTest::mouseClick(w->findChild<QLabel*>(QStringLiteral("slTodaysDate")), Qt::LeftButton);
    EXPECT_EQ(program().LeagueDate, date);
}

TEST_F(TwMainLeagueTest, textViewLoadsPlainWindows1252AndSaysWhenAFileCannotBeRead)
{
    const auto w = started();
    const auto plain = dir.path() / "report.txt";
    std::ofstream(plain, std::ios::binary) << "Caf\xE9 \x80"
                                           << "5";
    ASSERT_TRUE(w->loadTextFile(plain.string()));
    EXPECT_EQ(str(w->findChild<QTextEdit*>(QStringLiteral("sfText"))->toPlainText()), "Caf\xC3\xA9 \xE2\x82\xAC"
                                                                                      "5");
    ui->clear();
    EXPECT_FALSE(w->loadTextFile((dir.path() / "gone.txt").string()));
    EXPECT_EQ(ui->messages.size(), 1u);
}

TEST_F(TwMainLeagueTest, commandsWithoutTheirWindowsSaySoOrAreOff)
{
    const auto w = started();
    ui->clear();
    for (const char* name : {"mCopyCommish", "Internet1", "mBrowsePlayers", "mBrowsePlayersBtn", "mStatsChecker",
                             "mStatsCheckerBtn", "mViewStats", "About1", "mPlayerTransactions", "mTransBtn"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(action(*w, name)->isEnabled());
        action(*w, name)->trigger();
        EXPECT_EQ(ui->texts(), std::vector<std::string>{"This command is not available yet."});
        ui->clear();
    }
    // The import asks for the weekly archive; cancelling it changes nothing.
    action(*w, "mFileOpenZip")->trigger();
    ASSERT_FALSE(ui->fileRequests.empty());
    EXPECT_EQ(ui->fileRequests.back().title, "Open Rosterkeep File");
    EXPECT_TRUE(ui->texts().empty());
    EXPECT_TRUE(program().LeagueLoaded);
    for (const char* name : {"mNewReport", "mUseCommish"}) {
        EXPECT_FALSE(action(*w, name)->isEnabled()) << name;
    }
    // The report lists hold one inactive line each.
    for (const char* name : {"mReports", "mView", "mSetupReports", "mDeleteReport"}) {
        const auto* menu = action(*w, name)->menu<QMenu*>();
        ASSERT_NE(menu, nullptr) << name;
        ASSERT_EQ(menu->actions().size(), 1) << name;
        EXPECT_FALSE(menu->actions().front()->isEnabled()) << name;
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
    EXPECT_EQ(open->parent(), w.get());
    EXPECT_EQ(open->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(appData.OpenDialog(), open);
    EXPECT_EQ(w->findChildren<QFileDialog*>().size(), 1);
    EXPECT_FALSE(appData.SaveDialog()->testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(w->findChildren<QFileDialog*>().size(), 2);

    // The first press on the date field makes the calendar and opens it on the league date.
    auto* field = w->findChild<LeagueDateField*>(QStringLiteral("sfLeagueDate"));
    QDate shown;
    QTimer::singleShot(0, [&] {
        auto* calendarWidget = w->findChild<QCalendarWidget*>(QStringLiteral("sfLeagueDateCalendar"));
        ASSERT_NE(calendarWidget, nullptr);
        shown = calendarWidget->selectedDate();
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
        }
    });
    QTest::mouseClick(field, Qt::LeftButton);
    EXPECT_EQ(shown, QDate(1999, 11, 2));
    EXPECT_EQ(w->findChildren<QCalendarWidget*>().size(), 1);
}

} // namespace
} // namespace quil
