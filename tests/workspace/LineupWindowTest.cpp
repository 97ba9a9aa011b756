// SPDX-License-Identifier: MIT
// The line-up window through its widgets: controls, grids, commands by buttons, double clicks and
// drops, reminders, and what OK and Cancel leave behind.
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

#include "tests/support/LineupFixture.h"

#include "core/UiPort.h"
#include "league/ProTeams.h"
#include "platform/SettingsStore.h"
#include "tests/workspace/ScriptedDialogRunner.h"
#include "tests/workspace/WidgetLookup.h"
#include "workspace/LineupGrid.h"
#include "workspace/TwTrans.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <gmock/gmock.h>

namespace quil::test {
namespace {

// Runs the line-up window on a throwaway settings store and works it through its real widgets.
// Each test hands show() a script; ShowTransactions opens the window, the runner passes it to the
// script, and the script's return value becomes the dialog's result. Checks inside the script read
// widgets found by object name, while checks after show() read the league tables and program state
// that the result left behind. Player statuses in these checks are 0 for the bench, 1 for a
// starter and 2 for a backup.
class LineupWindowTest : public LineupTest
{
protected:
    void SetUp() override
    {
        LineupTest::SetUp();
        // The starting counts the tests expect, two starters, two bench players and one backup,
        // are those after this call, so changing it shifts captions and row numbers throughout.
        assign(1999, 3, 1003, 0, 0);
    }

    // Searches the whole widget tree by object name and type, so widgets on hidden tab pages are
    // found too. A missing name is only recorded here, and callers use the pointer at once, so the
    // names must match the window's object names exactly.
    template <typename T> static T* child(QWidget& w, const char* name)
    {
        T* c = w.findChild<T*>(QString::fromUtf8(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // Reads one column's display text from the model, top to bottom, so it works without the
    // window being visible. An empty list gives one empty string, because such a grid still has
    // one row.
    static std::vector<std::string> column(QWidget& w, const char* grid, int col)
    {
        auto* view = child<LineupGridView>(w, grid);
        std::vector<std::string> out;
        for (int r = 0; r < view->model()->rowCount(); ++r) {
            out.push_back(str(view->model()->index(r, col).data().toString()));
        }
        return out;
    }
    // QPushButton::click() does nothing on a disabled button, so the enabled check turns a silent
    // no-op into a failure. The ASSERT leaves only this helper; the script that called it goes on.
    static void click(QWidget& w, const char* name)
    {
        QPushButton* b = child<QPushButton>(w, name);
        ASSERT_TRUE(b->isEnabled()) << name;
        b->click();
    }
    // Opens the window through ShowTransactions; `script` drives it and gives the result.
    void show(const std::function<int(TwTrans&)>& script)
    {
        // The cast to a reference throws std::bad_cast for any other dialog, so a script given to
        // show() must not open a second window. A test that needs one installs its own runner.
        ScriptedDialogRunner runner([&script](QDialog& d) { return script(dynamic_cast<TwTrans&>(d)); });
        ShowTransactions(store);
    }

    // These three members depend on their order: the folder exists before the variable names it,
    // and the store asks for its default file while the variable is set. Destruction runs the
    // other way, so the folder goes last.
    TempDir dir;
    ScopedEnv env{"QUIL_REGISTRY_DIR", dir.path().string()};
    SettingsStore store{SettingsStore::defaultFile()};
};

TEST_F(LineupWindowTest, everyControlWithItsCaption)
{
    show([this](TwTrans& w) {
        EXPECT_EQ(str(w.windowTitle()), "Transactions & Starters");
        EXPECT_GE(w.minimumWidth(), 640);
        EXPECT_GE(w.minimumHeight(), 480);
        auto* notebook = child<QTabWidget>(w, "sfNotebook");
        // The commissioner's pages are there, never shown.
        EXPECT_EQ(notebook->count(), 6);
        EXPECT_EQ(str(notebook->tabText(0)), "&Starters");
        EXPECT_TRUE(notebook->isTabVisible(0));
        for (int i = 1; i < notebook->count(); ++i) {
            EXPECT_FALSE(notebook->isTabVisible(i)) << i;
        }
        EXPECT_EQ(notebook->currentIndex(), 0);
        // Maps object names to captions. text() returns the caption with its mnemonic ampersand,
        // which is why Help is listed as "&Help".
        const std::map<std::string, std::string> buttons = {
            {"sfStart", "Start"},
            {"sfBench", "Bench"},
            {"sfBackup", "Backup"},
            {"sfUnBackup", "Bench a Backup"},
            {"sfStartAll", "Start All"},
            {"sfBenchAll", "Bench All"},
            {"sfCopy", "Copy"},
            {"sfBenchAllTeams", "Send Lineup.."},
            {"OKBtn", "OK"},
            {"CancelBtn", "Cancel"},
            {"HelpBtn", "&Help"},
            {"sfReport", "Report..."},
            {"sfPrevStarterTeam", "<"},
            {"sfNextStarterTeam", ">"},
        };
        for (const auto& [name, caption] : buttons) {
            EXPECT_EQ(str(child<QPushButton>(w, name.c_str())->text()), caption);
        }
        EXPECT_EQ(str(child<QLabel>(w, "slSeason")->text()), "1999 Wk 5 (10/07/99)");
        EXPECT_EQ(str(child<QLabel>(w, "slStarterError")->text()), "  Starters (2 Starters)");
        EXPECT_EQ(str(child<QLabel>(w, "slBenchRoster")->text()), " Bench (2 Players)");
        EXPECT_EQ(str(child<QLabel>(w, "slBackupRoster")->text()), " Backup Roster (1 Players)");
        EXPECT_EQ(str(child<QComboBox>(w, "sfStarterTeam")->currentText()), "12. Bears");
        EXPECT_EQ(column(w, "sfStarterGrid", 1), (std::vector<std::string>{"Adams,Al", "McDonald-Smith,John"}));
        EXPECT_EQ(column(w, "sfBackupGrid", 0), (std::vector<std::string>{"1"}));
        for (const char* grid : {"sfBenchGrid", "sfStarterGrid", "sfBackupGrid"}) {
            auto* view = child<LineupGridView>(w, grid);
            // The tester checks the model's contract as soon as it is built. In Warning mode it
            // logs a violation instead of failing the test.
            QAbstractItemModelTester tester(view->model(), QAbstractItemModelTester::FailureReportingMode::Warning);
            EXPECT_TRUE(view->horizontalHeader()->sectionsMovable());
        }
        EXPECT_EQ(str(child<LineupGridView>(w, "sfBackupGrid")->model()->headerData(0, Qt::Horizontal).toString()),
                  "  #");
        // Drops whatever opening the window recorded, so the two exact lists below hold only what
        // the Help and Report clicks bring.
        ui.get().clear();
        click(w, "HelpBtn");
        click(w, "sfReport");
        EXPECT_THAT(ui.get().helpContexts, ::testing::ElementsAre(4100));
        EXPECT_EQ(texts(), std::vector<std::string>{"This command is not available yet."});
        return int(QDialog::Rejected);
    });
}

TEST_F(LineupWindowTest, theHiddenPagesWorkThroughTheirControlsAndStoreOnOk)
{
    // The limits leave room for the pickup below, which takes the roster from 5 players to 6.
    current().setU8(TFanSeason::kOwnersPerPlayer, 1);
    current().setU8(TFanSeason::kRosterLimit, 20);
    current().setPositionSetting(kWR, PositionSetting::RosterMax, 10);
    show([this](TwTrans& w) {
        auto* notebook = child<QTabWidget>(w, "sfNotebook");
        for (const char* name : {"sfStart", "sfBench", "sfStartAll", "sfBenchAll"}) {
            // click() fails on a disabled button, and each command moves players and so changes
            // which buttons are enabled. What counts here is that none of them leaves page 0.
            if (child<QPushButton>(w, name)->isEnabled()) {
                click(w, name);
            }
            EXPECT_EQ(notebook->currentIndex(), 0) << name;
        }

        // The other tabs are hidden and cannot be clicked, so the script calls the page-change
        // handler itself, here from page 0 to 1 and later from 1 to 4.
        w.sfNotebookPageChange(0, 1);
        EXPECT_EQ(str(child<QLabel>(w, "slCurrentRoster")->text()), "Current Roster: (5 Players)");
        EXPECT_EQ(str(child<QComboBox>(w, "sfRosterTeam")->currentText()), "12. Bears");
        EXPECT_TRUE(child<QPushButton>(w, "sfReport")->isEnabled());
        auto* players = child<QTableWidget>(w, "sfPlayerGrid");
        const auto row = w.pages().rosterMoves.findChange("PLAYER1006");
        EXPECT_TRUE(row);
        // The pickup works on the grid's current row, so the row is set before the click.
        // value_or(0) lets the script run on to its end when the lookup above has already failed.
        players->setCurrentCell(row.value_or(0), 0);
        click(w, "sfPickup");
        EXPECT_EQ(str(child<QLabel>(w, "slCurrentRoster")->text()), "Current Roster: (6 Players)");
        EXPECT_EQ(str(child<QLabel>(w, "slPickups")->text()), "1");

        w.sfNotebookPageChange(1, 4);
        EXPECT_FALSE(child<QPushButton>(w, "sfReport")->isEnabled());
        auto* pickupFee = child<QCheckBox>(w, "sfKitty1");
        // setChecked emits the toggle signal like a user's click, and that is what enables the
        // amount field checked next.
        pickupFee->setChecked(true);
        EXPECT_TRUE(child<QLineEdit>(w, "sfKitty1Amt")->isEnabled());
        child<QLineEdit>(w, "sfKitty1Amt")->setText(QStringLiteral("7.5"));
        child<QCheckBox>(w, "sfKitty1Prompt")->setChecked(true);
        return int(QDialog::Accepted);
    });
    // Finds the second charge entry, one entry size past the start of the table. Within it, byte 0
    // is the on flag, bytes 1 to 8 hold the amount as a double, and the prompt flag follows at
    // byte 1 + 8 = 9.
    const std::size_t pickup = TLeagueHeader::kKittyCharges + TLeagueHeader::kKittyChargeSize;
    EXPECT_EQ(league().LeagueHead.u8(pickup), 1);
    EXPECT_EQ(league().LeagueHead.f64(pickup + 1), 7.5);
    EXPECT_EQ(league().LeagueHead.u8(pickup + 9), 1);
    // The count itself is the index of the newest transaction, as entries are numbered from 1.
    EXPECT_EQ(transactions().Transactions[transactionCount()].player(), 1006); // OK keeps the pickup
}

TEST_F(LineupWindowTest, buttonsRunTheCommandsAndSelectTheMovedPlayer)
{
    show([this](TwTrans& w) {
        click(w, "sfStart"); // bench row 0: 1002
        auto* starters = child<LineupGridView>(w, "sfStarterGrid");
        EXPECT_EQ(column(w, "sfStarterGrid", 1),
                  (std::vector<std::string>{"Adams,Al", "Baker,Bo", "McDonald-Smith,John"}));
        // Baker is placed between Adams and McDonald-Smith, not at the end, so the selection has
        // to follow the player to row 1 instead of keeping a row number.
        EXPECT_EQ(starters->currentIndex().row(), 1);
        click(w, "sfBenchAll");
        EXPECT_EQ(column(w, "sfStarterGrid", 1), (std::vector<std::string>{""})) << "an empty list shows one empty row";
        EXPECT_FALSE(child<QPushButton>(w, "sfBench")->isEnabled());
        EXPECT_FALSE(child<QPushButton>(w, "sfUnBackup")->isEnabled());
        // With no starters the line-up is invalid, which changes both the caption and the font of
        // the label.
        EXPECT_EQ(str(child<QLabel>(w, "slStarterError")->text()), "  Starters  ** Invalid LineUp **  (0 Starters)");
        EXPECT_TRUE(child<QLabel>(w, "slStarterError")->font().bold());
        click(w, "sfStartAll");
        // Start and Backup both take a player from the bench, so both go off once Start All has
        // emptied it.
        EXPECT_FALSE(child<QPushButton>(w, "sfStart")->isEnabled());
        EXPECT_FALSE(child<QPushButton>(w, "sfBackup")->isEnabled());
        click(w, "sfPrevStarterTeam");
        EXPECT_EQ(str(child<QComboBox>(w, "sfStarterTeam")->currentText()), " 7. Lions");
        // Sending is open only while the owner's own team, the Bears, is shown; stepping back to
        // it turns the button on again.
        EXPECT_FALSE(child<QPushButton>(w, "sfBenchAllTeams")->isEnabled());
        click(w, "sfNextStarterTeam");
        EXPECT_TRUE(child<QPushButton>(w, "sfBenchAllTeams")->isEnabled());
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(program().LeagueChanged);
    // 1003 was started by Start All; the change survives the visit to another team and is kept by
    // the Accepted result.
    EXPECT_EQ(statusOf(3, 1003), 1);
}

// After Start All the bench is empty, after Bench All the starters are: the one row an empty list shows
// is neither current nor selected, and a click on it selects nothing.
TEST_F(LineupWindowTest, anEmptyListHasNoCurrentRow)
{
    show([this](TwTrans& w) {
        // Rows need a real layout before visualRect and the mouse click can find them, so the
        // window is shown.
        w.show();
        for (const auto& [command, grid] : {std::pair{"sfStartAll", "sfBenchGrid"}, {"sfBenchAll", "sfStarterGrid"}}) {
            SCOPED_TRACE(command);
            click(w, command);
            auto* view = child<LineupGridView>(w, grid);
            EXPECT_EQ(column(w, grid, 1), (std::vector<std::string>{""}));
            EXPECT_FALSE(view->currentIndex().isValid());
            EXPECT_FALSE(view->selectionModel()->hasSelection());
            // Item views take mouse events on their viewport, and visualRect uses the viewport's
            // coordinates, so the click is sent there and not to the view.
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                              view->visualRect(view->model()->index(0, 1)).center());
            EXPECT_FALSE(view->selectionModel()->hasSelection());
        }
        // A list with players has its first row current again.
        click(w, "sfStartAll");
        EXPECT_EQ(child<LineupGridView>(w, "sfStarterGrid")->currentIndex().row(), 0);
        return int(QDialog::Rejected);
    });
}

// The columns are as wide as the longest text they can show (every pro team's full name, every health
// text), whatever the window's width; the player's name takes what is left.
TEST_F(LineupWindowTest, columnsFitTheirLongestTextAndTheNameTakesTheRest)
{
    show([this](TwTrans& w) {
        w.show();
        // proTeam and name are column numbers. The backup grid starts with an extra number column,
        // which moves both one to the right.
        const struct
        {
            const char* grid;
            int proTeam;
            int name;
        } grids[] = {{"sfBenchGrid", 2, 1}, {"sfStarterGrid", 2, 1}, {"sfBackupGrid", 3, 2}};
        for (const int width : {900, 1250}) {
            w.resize(width, 560);
            // Lets the resize reach the grids before their column widths are read.
            QApplication::processEvents();
            for (const auto& g : grids) {
                SCOPED_TRACE(std::string(g.grid) + " at " + std::to_string(width));
                auto* view = child<LineupGridView>(w, g.grid);
                const QFontMetrics fm = view->fontMetrics();
                for (int team = 1; team <= 31; ++team) {
                    const QString name = QString::fromStdString(ProTeamName(team, kFullName, false));
                    // The strict comparison asks for at least one pixel beyond the text itself.
                    EXPECT_LT(fm.horizontalAdvance(name), view->columnWidth(g.proTeam)) << str(name);
                }
                // Column 3 holds the health text only in the bench and starter grids; in the
                // backup grid it is the pro team, already measured above.
                if (g.proTeam == 2) {
                    EXPECT_LT(fm.horizontalAdvance(QStringLiteral("Questionable")), view->columnWidth(3));
                }
                int others = 0;
                for (int c = 0; c < 4; ++c) {
                    others += c == g.name ? 0 : view->columnWidth(c);
                }
                // The four columns together fill the viewport exactly, at both widths, so there is
                // neither a gap nor sideways scrolling.
                EXPECT_EQ(others + view->columnWidth(g.name), view->viewport()->width());
            }
        }
        return int(QDialog::Rejected);
    });
}

TEST_F(LineupWindowTest, doubleClicksAndDropsRunTheCommandsOfTheirGrids)
{
    show([this](TwTrans& w) {
        // Gives the centre of a row's cell in column 1, worked out anew on each call because the
        // commands change the lists in between.
        const auto at = [&w](const char* grid, int row) {
            auto* view = child<LineupGridView>(w, grid);
            return view->visualRect(view->model()->index(row, 1)).center();
        };
        w.show();
        // A plain click comes first, so the row is current by the time the double click runs the
        // grid's command.
        const auto doubleClick = [&](const char* grid) {
            QWidget* viewport = child<LineupGridView>(w, grid)->viewport();
            QTest::mouseClick(viewport, Qt::LeftButton, {}, at(grid, 0));
            QTest::mouseDClick(viewport, Qt::LeftButton, {}, at(grid, 0));
        };
        doubleClick("sfBenchGrid");
        EXPECT_EQ(statusOf(3, 1002), 1) << "double click on the bench: Start";
        doubleClick("sfStarterGrid");
        EXPECT_EQ(statusOf(3, 1001), 0) << "double click on the starters: Bench";
        doubleClick("sfBackupGrid");
        EXPECT_EQ(statusOf(3, 1004), 0) << "double click on the backups: Bench a Backup";

        // A drag enters a grid first (the drop goes to the grid that accepted it), then drops.
        const auto drop = [&](const char* target, const QMimeData* mime) {
            auto* view = child<LineupGridView>(w, target);
            const QPoint pos = at(target, 0);
            QDragEnterEvent enter(pos, Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, {});
            QCoreApplication::sendEvent(view->viewport(), &enter);
            // A refused enter ends the drag here, since a widget that did not accept the drag gets
            // no drop either.
            if (!enter.isAccepted()) {
                return false;
            }
            QDropEvent event(QPointF(pos), Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, {});
            QCoreApplication::sendEvent(view->viewport(), &event);
            EXPECT_TRUE(event.isAccepted());
            return true;
        };
        struct Drop
        {
            LineupGrid source;
            int player;
            const char* target;
            bool accepted;
            int status; // the player's status afterwards
        };
        // The rows run in order and each starts from the tables the last one left. The double
        // clicks above put 1002 among the starters and 1001 and 1004 on the bench. So 1001 goes to
        // the starters and back, 1004 to the backups and back, and the last three drops are
        // refused and leave the statuses alone: starters to backups, bench to itself, and backups
        // to starters.
        const Drop drops[] = {
            {LineupGrid::Bench, 1001, "sfStarterGrid", true, 1},
            {LineupGrid::Starters, 1001, "sfBenchGrid", true, 0},
            {LineupGrid::Bench, 1004, "sfBackupGrid", true, 2},
            {LineupGrid::Backups, 1004, "sfBenchGrid", true, 0},
            {LineupGrid::Starters, 1002, "sfBackupGrid", false, 1},
            {LineupGrid::Bench, 1001, "sfBenchGrid", false, 0},
            {LineupGrid::Backups, 1004, "sfStarterGrid", false, 0},
        };
        for (const Drop& d : drops) {
            SCOPED_TRACE(d.target);
            // The test owns the mime data and the events only point to it, so it has to outlive
            // the call to drop().
            std::unique_ptr<QMimeData> mime(lineupRowMime(d.source, d.player));
            EXPECT_EQ(drop(d.target, mime.get()), d.accepted);
            EXPECT_EQ(statusOf(3, d.player), d.status);
        }
        // Plain text is refused even though it reads like a player number; the grids go by the
        // kind of data, not by its text.
        QMimeData foreign;
        foreign.setText(QStringLiteral("1003"));
        EXPECT_FALSE(drop("sfStarterGrid", &foreign)) << "foreign data is ignored";
        return int(QDialog::Rejected);
    });
}

TEST_F(LineupWindowTest, cancelAndTheCloseBoxPutTheTablesBack)
{
    // Taken once, before both passes. The tables are not set up again in between, so the second
    // pass also relies on the first having put everything back.
    const int count = starterCount();
    for (const bool closeBox : {false, true}) {
        show([&](TwTrans& w) {
            click(w, "sfStart");
            click(w, "sfBackup");
            click(w, "sfCopy");
            if (closeBox) {
                // A QDialog turns close() into a rejection only while it is visible, so the window
                // is shown first.
                w.show();
                w.close();
            } else {
                click(w, "CancelBtn");
            }
            // Returns the result the window itself reached, so the checks below cover what Cancel
            // and the close box really do.
            return w.result();
        });
        EXPECT_EQ(starterCount(), count);
        EXPECT_EQ(statusOf(3, 1002), 0);
        EXPECT_FALSE(program().LeagueChanged);
    }
}

TEST_F(LineupWindowTest, remindersOncePerOpeningAndTheOtherSeasonLook)
{
    // The pickup is dated 10/13/99, after the 10/07/99 at which the window opens, so it counts as
    // a future transaction and brings the reminder.
    move(day(1999, 10, 13), 1, TransactionType::Pickup, 1009);
    show([this](TwTrans& w) {
        w.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(texts(), std::vector<std::string>{std::string(kFutureTransactionsText)});
        // Hiding, showing and activating again give the reminder further chances to appear; the
        // count must stay at one.
        w.hide();
        w.show();
        w.FormActivate();
        QCoreApplication::processEvents();
        EXPECT_EQ(texts().size(), 1u) << "once per opening";
        return int(QDialog::Rejected);
    });
    // Starts the second half from fresh tables, without the future pickup, so the previous-season
    // text is the only message expected.
    SetUp();
    program().CurrentSeason = 1998;
    program().LeagueDate = day(1998, 10, 6);
    program().CurrentWeek = 6;
    show([this](TwTrans& w) {
        const QPalette normal;
        EXPECT_EQ(w.palette().color(QPalette::Window), normal.color(QPalette::Dark));
        auto* season = child<QLabel>(w, "slSeason");
        EXPECT_EQ(season->palette().color(QPalette::Window), normal.color(QPalette::Shadow));
        EXPECT_EQ(str(season->text()), "1998 Wk 6 (10/06/98)");
        // This window is never shown, so the activation that brings the message is called
        // directly.
        w.FormActivate();
        EXPECT_EQ(texts(), std::vector<std::string>{std::string(kPreviousSeasonText)});
        return int(QDialog::Rejected);
    });
}

TEST_F(LineupWindowTest, sendLineupOpensTheMailForTheOwnersTeamOnly)
{
    std::vector<std::string> opened;
    // The script runs for both dialogs. It records the title before clicking, so the line-up
    // window comes first in the list, and the mail window opened by that click comes second, while
    // the first script is still running.
    ScriptedDialogRunner runner([&](QDialog& d) {
        opened.push_back(str(d.windowTitle()));
        if (auto* w = dynamic_cast<TwTrans*>(&d)) {
            click(*w, "sfBenchAllTeams");
        }
        return int(QDialog::Rejected);
    });
    ShowTransactions(store);
    EXPECT_EQ(opened, (std::vector<std::string>{"Transactions & Starters", "Send Lineup to Commissioner"}));

    // Without an owner's team the window falls back to the Hawks and sending is off, so one title
    // is all that gets recorded.
    program().Settings.TeamID = 0;
    opened.clear();
    ScriptedDialogRunner noOwner([&](QDialog& d) {
        opened.push_back(str(d.windowTitle()));
        EXPECT_FALSE(child<QPushButton>(d, "sfBenchAllTeams")->isEnabled());
        EXPECT_EQ(str(child<QComboBox>(d, "sfStarterTeam")->currentText()), " 2. Hawks");
        return int(QDialog::Rejected);
    });
    ShowTransactions(store);
    EXPECT_EQ(opened.size(), 1u);
}

// Pictures for a person, not a test: scripts/screenshots.sh runs it (CTest leaves every screenshot case
// out) and writes the window as the owner sees it (lineup-window.png) to QUIL_SCREENSHOT_DIR.
TEST_F(LineupWindowTest, screenshotForALook)
{
    const QString folder = qEnvironmentVariable("QUIL_SCREENSHOT_DIR");
    // Stops before anything is written, as an empty folder name would put the picture in the file
    // system's root.
    ASSERT_FALSE(folder.isEmpty()) << "scripts/screenshots.sh sets QUIL_SCREENSHOT_DIR";
    // Set before the window opens, so that the grids already show these values when the picture is
    // taken.
    players().PlayerFantasy[1001].proTeam = 21;
    players().PlayerFantasy[1005].health = 2;
    show([&](TwTrans& w) {
        w.show();
        click(w, "sfStart");
        // save() reports failure by returning false, for example when the folder does not exist,
        // so its result is checked.
        EXPECT_TRUE(w.grab().save(folder + QStringLiteral("/lineup-window.png")));
        return int(QDialog::Rejected);
    });
}

} // namespace
} // namespace quil::test
