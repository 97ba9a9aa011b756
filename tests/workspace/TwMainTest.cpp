// SPDX-License-Identifier: MIT
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

#include "core/UiPort.h"
#include "league/Calendar.h"
#include "league/ProgramState.h"
#include "owner/LeagueOpen.h"
#include "owner/MainWindowView.h"
#include "owner/ProgramUnits.h"
#include "owner/RegistryKeys.h"
#include "owner/WindowPlacement.h"
#include "platform/SettingsStore.h"
#include "tests/workspace/ScriptedDialogRunner.h"
#include "workspace/TwMain.h"
#include "workspace/TwPreferences.h"

// After the league's headers: Qt's keywords would stand for their "slots" member.
#include "core/ui/QtUi.h"
#include "tests/workspace/WidgetLookup.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

namespace quil {
namespace {

using test::str;

// Builds the main window with no league open and checks its layout, fonts, captions, pictures,
// enabled commands and stored settings. Each test makes its TwMain on the stack after the state is
// prepared, because the constructor already takes up the font and the saved placement;
// FormActivate then does the start-up work. Settings go to a registry folder inside the test's
// temporary one, which lets a test write them before a window exists or read them after it is
// gone. Messages land in the recording UI port.
class TwMainTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetProgramState();
        // The tests create nothing under this path, and the check of the missing information text
        // relies on that.
        program().ProgramDir = "/prog/";
    }
    void TearDown() override
    {
        ResetProgramState();
    }

    // Every named command of the window: menu items, menus and toolbar buttons.
    static std::map<std::string, QAction*> commands(const TwMain& w)
    {
        std::map<std::string, QAction*> out;
        // The search is recursive, so actions inside menus and toolbars are found too.
        for (QAction* a : w.findChildren<QAction*>()) {
            // Actions without a name cannot be looked up and are left out. Names are expected to
            // be unique, since a later action would replace an earlier one under the same key.
            if (!a->objectName().isEmpty()) {
                out[str(a->objectName())] = a;
            }
        }
        return out;
    }

    test::TempDir dir;
    test::ScopedEnv env{"QUIL_REGISTRY_DIR", dir.path().string()};
    ScopedRecordingUi ui;
};

// Going from week 9 to week 10, or to the postseason, neither widens the week label nor moves the right arrow.
TEST_F(TwMainTest, theWeekArrowsStayInPlaceWhateverTheWeek)
{
    // No league supplies a season here, so the calendar and the season are set before the window
    // is built.
    BuildCalendar();
    program().CurrentSeason = 1999;
    TwMain w;
    w.show();
    auto* week = w.findChild<QLabel*>(QStringLiteral("slWeek"));
    auto* next = w.findChild<QToolButton*>(QStringLiteral("mNextBtn"));
    ASSERT_NE(week, nullptr);
    ASSERT_NE(next, nullptr);
    // Sets keep equal values once, so a single element at the end means that the value was the
    // same for every week tried.
    std::set<int> widths;
    std::set<int> arrows;
    // One-digit and two-digit weeks alternate with 0, the preseason, so the text changes its
    // length in both directions.
    for (const int n : {1, 9, 10, 22, 0, 21}) {
        program().CurrentWeek = static_cast<std::uint8_t>(n);
        w.refresh();
        // Layout changes are delivered as events. Without this and the activate() below, the
        // widths read could still belong to the week before.
        QApplication::processEvents();
        w.layout()->activate();
        widths.insert(week->width());
        // Mapped to the window, so a shift of any container around the button counts as well.
        arrows.insert(next->mapTo(&w, QPoint(0, 0)).x());
        // A constant width alone would also hold for a label that cuts its text off.
        EXPECT_GE(week->width(), week->fontMetrics().horizontalAdvance(week->text())) << str(week->text());
    }
    EXPECT_EQ(widths.size(), 1u);
    EXPECT_EQ(arrows.size(), 1u);
}

// The window uses the desktop's font, never the form's Arial 8; the larger captions keep their ratio to it.
TEST_F(TwMainTest, usesTheDesktopFontAndKeepsTheCaptionsRatios)
{
    // The application font is shared by the whole process, so it is kept here and put back at the
    // end.
    const QFont before = QApplication::font();
    QFont desktop = before;
    desktop.setPointSizeF(11.0);
    QApplication::setFont(desktop);
    {
        // Built after the font is set, because that is when the window takes it up, and destroyed
        // before the old font returns.
        TwMain w;
        EXPECT_EQ(str(w.font().family()), str(desktop.family()));
        EXPECT_DOUBLE_EQ(w.font().pointSizeF(), 11.0);
        auto* season = w.findChild<QLabel*>(QStringLiteral("slSeason"));
        auto* league = w.findChild<QLabel*>(QStringLiteral("slLeague"));
        ASSERT_NE(season, nullptr);
        ASSERT_NE(league, nullptr);
        // The caption is 12 points on a form of 8, a ratio of 1.5, so a desktop font of 11 gives
        // 16.5.
        EXPECT_DOUBLE_EQ(season->font().pointSizeF(), 11.0 * 12 / 8);
        EXPECT_TRUE(season->font().bold());
        // The league's name differs from the window font in weight and not in size.
        EXPECT_DOUBLE_EQ(league->font().pointSizeF(), 11.0);
        EXPECT_TRUE(league->font().bold());
    }
    QApplication::setFont(before);
}

TEST_F(TwMainTest, frameHasTheCaptionMenusAndToolbar)
{
    TwMain w;
    EXPECT_EQ(str(w.windowTitle()), "ZELK Rosterkeep 1999");

    const auto all = commands(w);
    // The & marks the shortcut letter, and the blank after "E&xit " belongs to the caption. The
    // comparison is exact, so both count.
    const std::map<std::string, std::string> captions = {
        {"mFile", "&File"},
        {"mFileOpen", "&Open League..."},
        {"mFileOpenZip", "&Open Weekly Owner Zip &File..."},
        {"mFileExit", "E&xit "},
        {"mSetup", "S&etup"},
        {"mSetupReports", "&Modify Report"},
        {"mNewReport", "Ne&w Report"},
        {"mDeleteReport", "&Delete Report"},
        {"mUseCommish", "&Use Commish Reports"},
        {"mCopyCommish", "&Copy Commish Settings..."},
        {"Internet1", "&Internet..."},
        {"Preferences1", "P&references..."},
        {"NextSeason1", "&Next Season"},
        {"PreviousSeason1", "&Previous Season"},
        {"mSeason", "&Season Tasks"},
        {"mPlayerTransactions", "&Starters..."},
        {"mBrowsePlayers", "&Browse Players..."},
        {"mStatsChecker", "Stats &Checker..."},
        {"mViewStats", "&View Stats..."},
        {"mNextWeek", "&Next Week"},
        {"mPrevWeek", "&Previous Week"},
        {"mSalary", "Salary Cap Management..."},
        {"mReports", "&Reports"},
        {"mTools", "&Tools"},
        {"mToolsRecalc", "Re&calculate Scores"},
        {"mToolsReset", "Re&set League..."},
        {"mView", "&View"},
        {"mHelp", "&Help"},
        {"About1", "&About"},
        {"mFileOpenBtn", "Open"},
        {"mFileOpenZipBtn", "Open"},
        {"mTransBtn", "Starters"},
        {"mStatsCheckerBtn", "Stats"},
        {"mBrowsePlayersBtn", "Players"},
        {"mSalaryBtn", "Salary"},
        {"mKittyBtn", "Kitty"},
        {"mSetupReportsBtn", "Setup"},
    };
    for (const auto& [name, caption] : captions) {
        SCOPED_TRACE(name);
        // Stops here on an unknown name, because at() in the next line would throw.
        ASSERT_TRUE(all.count(name));
        EXPECT_EQ(str(all.at(name)->text()), caption);
    }
    EXPECT_EQ(all.at("mFileOpen")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(str(all.at("mFileOpenZipBtn")->toolTip()), "Open Weekly Owner ZIP file");
    EXPECT_EQ(str(all.at("mTransBtn")->toolTip()), "Select Starters");
    // For an action, isVisible() reports its own setting, so the window does not have to be shown
    // first.
    for (const char* hidden : {"mSalary", "mToolsReset", "mSalaryBtn", "mKittyBtn", "mSetupReportsBtn"}) {
        EXPECT_FALSE(all.at(hidden)->isVisible()) << hidden;
    }
    const auto* toolbar = w.findChild<QToolBar*>(QStringLiteral("sfToolbar"));
    ASSERT_NE(toolbar, nullptr);
    EXPECT_FALSE(toolbar->isMovable());
    const auto* league = w.findChild<QLabel*>(QStringLiteral("slLeague"));
    ASSERT_NE(league, nullptr);
    EXPECT_EQ(str(league->text()), "(none)");
}

// Every visible toolbar button has a picture of its own (the theme's or one drawn by the program), so the
// two "Open" buttons are told apart at a glance; the caption stays with the picture.
TEST_F(TwMainTest, toolbarButtonsShowPicturesThatDiffer)
{
    TwMain w;
    const auto all = commands(w);
    std::vector<QImage> pictures;
    for (const char* name : {"mFileOpenBtn", "mFileOpenZipBtn", "mTransBtn", "mStatsCheckerBtn", "mBrowsePlayersBtn"}) {
        const QIcon icon = all.at(name)->icon();
        // A null icon would give an empty image, and comparing empty images says nothing about the
        // pictures.
        ASSERT_FALSE(icon.isNull()) << name;
        // Icons cannot be compared directly, so each is drawn at one common size and the pixels
        // are compared.
        pictures.push_back(icon.pixmap(24, 24).toImage());
        EXPECT_FALSE(all.at(name)->text().isEmpty()) << name;
    }
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        // Starting at i + 1 visits each pair once and never compares a picture with itself: five
        // pictures give ten comparisons.
        for (std::size_t k = i + 1; k < pictures.size(); ++k) {
            EXPECT_NE(pictures[i], pictures[k]) << i << " and " << k;
        }
    }
    const auto* toolbar = w.findChild<QToolBar*>(QStringLiteral("sfToolbar"));
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(toolbar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
}

TEST_F(TwMainTest, formCreateDisablesExactlyTheCommandsThatNeedALeague)
{
    TwMain w;
    // Compared as a whole set below, so a command that is wrongly on fails just like one that is
    // wrongly off. The window is not activated here, so this is the state right after
    // construction, with File > Open still off.
    std::set<std::string> disabled;
    for (const auto& [name, action] : commands(w)) {
        if (!action->isEnabled()) {
            disabled.insert(name);
        }
    }
    // The report lists' own items stay off until the report definitions exist.
    EXPECT_EQ(disabled, (std::set<std::string>{"mFileOpen", "mSetup", "mSetupReports", "mSeason", "mSalary", "mReports",
                                               "mView", "mToolsReset", "mFileOpenBtn", "mSetupReportsBtn", "mTransBtn",
                                               "mKittyBtn", "mSalaryBtn", "mNewReport", "mUseCommish"}));
    const auto* panel = w.findChild<QFrame*>(QStringLiteral("sfDatePanel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isEnabled());
}

TEST_F(TwMainTest, preferencesOpensTheRealDialog)
{
    TwMain w;
    bool opened = false;
    test::ScriptedDialogRunner runner([&opened](QDialog& d) {
        // Checks the type and not the object name, so another dialog under the same name would not
        // pass.
        opened = dynamic_cast<TwPreferences*>(&d) != nullptr;
        return QDialog::Rejected;
    });
    w.findChild<QAction*>(QStringLiteral("Preferences1"))->trigger();
    // Stays false if no dialog came up at all, so this covers a command that does nothing.
    EXPECT_TRUE(opened);
    EXPECT_TRUE(ui->texts().empty());
}

TEST_F(TwMainTest, firstActivationRunsOnceAndExitRunsTheShutdown)
{
    {
        TwMain w;
        w.show();
        w.FormActivate();
        // The start-up showed the information text (here: that the file is missing).
        auto* text = w.findChild<QTextEdit*>(QStringLiteral("sfText"));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(str(text->toPlainText()), "File Not Found: /prog/OwnerInf.RTF");
        // Emptied to make a second start-up visible: it would bring the "File Not Found" text
        // back.
        text->clear();
        w.FormActivate(); // a later activation, after a dialog, does nothing
        EXPECT_EQ(str(text->toPlainText()), "");

        // Exit has to close the window, and with that the settings read below are written.
        w.findChild<QAction*>(QStringLiteral("mFileExit"))->trigger();
        EXPECT_FALSE(w.isVisible());
    }
    // The window gone, the headless view is back.
    EXPECT_EQ(dynamic_cast<TwMain*>(&mainWindowView()), nullptr);

    // Opened after the window is gone, so it sees what the shutdown left behind.
    const SettingsStore store(SettingsStore::defaultFile());
    const std::string main = registrySection(kMainSection);
    // The test never set a league folder; the value stored is the program folder from SetUp.
    EXPECT_EQ(store.readValue(main, "LeagueDir"), "/prog/");
    EXPECT_EQ(store.readValue(main, "UseLastSeason"), "0");
    EXPECT_TRUE(readWindowPlacement(store, kMainSection).has_value());
}

// A league named on the command line that is a folder: the message of File > Open, then the empty window.
TEST_F(TwMainTest, aCommandLineLeagueThatIsAFolderIsToldBeforeTheEmptyWindow)
{
    // The folder carries a league's extension, so neither the name nor mere existence is enough to
    // accept it.
    std::filesystem::create_directories(dir.path() / "LEAGUE.ZZ9");
    TwMain w({(dir.path() / "LEAGUE.ZZ9").string()});
    w.show();
    w.FormActivate();
    // One message and no other, the same text that a file with wrong contents gets.
    EXPECT_EQ(ui->texts(), std::vector<std::string>{kNotALeagueText});
    EXPECT_EQ(str(w.findChild<QLabel*>(QStringLiteral("slLeague"))->text()), "(none)");
    EXPECT_FALSE(w.findChild<QAction*>(QStringLiteral("mTransBtn"))->isEnabled());
}

TEST_F(TwMainTest, placementComesBackFromTheMainSection)
{
    SettingsStore store(SettingsStore::defaultFile());
    // Has to be stored before the window is built. The numbers are left, top, width and height, as
    // the geometry checks show.
    writeWindowPlacement(store, kMainSection, {40, 30, 500, 350, WindowPlacement::State::Normal});
    {
        TwMain w;
        EXPECT_EQ(w.geometry().size(), QSize(500, 350));
        EXPECT_EQ(w.geometry().topLeft(), QPoint(40, 30));
    }
    // Damaged values are ignored: the window keeps its own size.
    store.writeString(registrySection(kMainSection), "WindowWidth", "wide");
    // One unreadable field voids the whole placement, although position and height are still
    // intact.
    EXPECT_FALSE(readWindowPlacement(store, kMainSection).has_value());
    // This one parses as a number but is no possible width, so the range is checked as well as the
    // format.
    store.writeString(registrySection(kMainSection), "WindowWidth", "-5");
    EXPECT_FALSE(readWindowPlacement(store, kMainSection).has_value());
    // Built over the stored width of -5, so the constructor has to cope with a placement that
    // cannot be read.
    TwMain w;
    EXPECT_NE(w.geometry().size(), QSize(500, 350));
}

TEST_F(TwMainTest, leagueOpeningSetsTheCaptionThroughTheUiPort)
{
    TwMain w;
    // The fixture's port only records captions, so a QtUi is made here and called directly.
    QtUi qtUi;
    // Comes before the caption, which needs to know the window it applies to.
    qtUi.setMainWindow(&w);
    qtUi.setMainCaption("ZELK99 Rosterkeep - [/leagues/SAMPLE.ZZ9]");
    EXPECT_EQ(str(w.windowTitle()), "ZELK99 Rosterkeep - [/leagues/SAMPLE.ZZ9]");
}

} // namespace
} // namespace quil
