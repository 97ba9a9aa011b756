// SPDX-License-Identifier: MIT
// The Select Player dialog through its widgets: controls, typing, keys, double click and OK.
#include "owner/ProgramUnits.h"
#include "tests/support/FivePlayerIndex.h"

#include "league/ProgramState.h"
#include "tests/workspace/ScriptedDialogRunner.h"
#include "workspace/TwSelectPlayer.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace quil::test {
namespace {

// Finds a widget of type T by its object name, at any depth below `w`. The check is an EXPECT
// because an ASSERT cannot be used in a function that returns a value; it prints the name that was
// not found.
template <typename T> T* child(QWidget& w, const char* name)
{
    T* c = w.findChild<T*>(QString::fromUtf8(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

class SelectPlayerWindowTest : public ::testing::Test
{
protected:
    // Program state lives outside the fixture, so it is cleared before each test, and the index is
    // built on the cleared state.
    void SetUp() override
    {
        ResetProgramState();
        buildFivePlayerIndex();
    }

    // The dialog shown and active, so that focus moves as it does at the screen.
    static void showActive(QDialog& d)
    {
        d.show();
        d.activateWindow();
        // Activation comes from the window system later on, hence the wait. A failure here ends
        // this helper only, not the test that called it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    }
    // Gives -1 when the list has no current row.
    static int selectedRow(QWidget& d)
    {
        const QModelIndex current = child<QTreeView>(d, "sfPlayer")->currentIndex();
        return current.isValid() ? current.row() : -1;
    }
};

TEST_F(SelectPlayerWindowTest, controlsInTabOrderWithTheirRowsAndTeams)
{
    TwSelectPlayer d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Select Player"));
    std::vector<std::string> order;
    QWidget* w = child<QWidget>(d, "OKBtn");
    // The focus chain is a ring that also holds widgets Tab does not stop at, so those are
    // filtered out. The walk ends after six hits, and the limit of 20 steps stops it from circling
    // when fewer are found.
    for (int i = 0; i < 20 && order.size() < 6; ++i, w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) != 0) {
            order.push_back(w->objectName().toStdString());
        }
    }
    EXPECT_EQ(order,
              (std::vector<std::string>{"OKBtn", "CancelBtn", "sfPlayer", "sfProTeam", "sfFind", "sfFindClear"}));
    EXPECT_TRUE(child<QPushButton>(d, "OKBtn")->isDefault());

    auto* list = child<QTreeView>(d, "sfPlayer");
    // Stays attached while the team filter changes the rows below, and logs a warning if the model
    // breaks Qt's rules for models.
    QAbstractItemModelTester tester(list->model(), QAbstractItemModelTester::FailureReportingMode::Warning);
    EXPECT_FALSE(list->rootIsDecorated());
    ASSERT_EQ(list->model()->rowCount(), 5);
    // The name is shown with its trailing blanks.
    EXPECT_EQ(list->model()->index(0, 0).data().toString(), QStringLiteral("ADAMS,AL                "));
    EXPECT_EQ(list->model()->index(0, 1).data().toString(), QStringLiteral("QB"));
    EXPECT_EQ(list->model()->index(0, 2).data().toString(), QStringLiteral("Bills"));
    EXPECT_EQ(selectedRow(d), 0);

    auto* teams = child<QComboBox>(d, "sfProTeam");
    ASSERT_EQ(teams->count(), 32);
    EXPECT_EQ(teams->itemText(0), QStringLiteral("(All Teams)"));
    EXPECT_EQ(teams->itemText(31), QString::fromStdString(proTeams().ProTeamTable[31].fullName));
    // Row 0 stands for all teams and the rows after it follow the team table, so a team number
    // serves directly as the row. Filtering cuts the list from five players to two and selects the
    // first again.
    teams->setCurrentIndex(kIndianapolis);
    EXPECT_EQ(list->model()->rowCount(), 2);
    EXPECT_EQ(selectedRow(d), 0);
}

TEST_F(SelectPlayerWindowTest, typingSearchesInCapitalsAndKeysMoveBetweenListAndField)
{
    TwSelectPlayer d;
    showActive(d);
    auto* find = child<QLineEdit>(d, "sfFind");
    auto* list = child<QTreeView>(d, "sfPlayer");
    EXPECT_TRUE(find->hasFocus());
    EXPECT_TRUE(find->text().isEmpty());

    // The letters are typed in small and must arrive as capitals; the search selects row 1, and
    // the text is also kept in the program state.
    QTest::keyClicks(find, QStringLiteral("ba"));
    EXPECT_EQ(find->text(), QStringLiteral("BA"));
    EXPECT_EQ(selectedRow(d), 1);
    EXPECT_EQ(program().LastFindText, "BA");

    QTest::keyClick(find, Qt::Key_Down);
    EXPECT_TRUE(list->hasFocus());
    // A letter typed in the list goes to the field and replaces "BA" instead of extending it. The
    // cursor then stands behind the "C" with nothing selected, so a further letter would be added
    // and not overwrite it.
    QTest::keyClick(list, Qt::Key_C);
    EXPECT_EQ(find->text(), QStringLiteral("C"));
    EXPECT_TRUE(find->hasFocus());
    EXPECT_EQ(find->cursorPosition(), 1);
    EXPECT_FALSE(find->hasSelectedText());
    EXPECT_EQ(selectedRow(d), 3);

    // Escape in the field clears it and never closes the dialog.
    QTest::keyClick(find, Qt::Key_Escape);
    EXPECT_TRUE(find->text().isEmpty());
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.result(), 0);
    // Clearing the text does not search again: the row found for "C" stays selected.
    EXPECT_EQ(selectedRow(d), 3);
    EXPECT_EQ(program().LastFindText, "");
}

TEST_F(SelectPlayerWindowTest, doubleClickAndOkGiveThePlayerAndAnEmptyListGivesNone)
{
    {
        // The script takes the place of the dialog's event loop: it shows the window, acts on it
        // directly and returns the result. Each runner has its own block, so it is gone before the
        // next is installed.
        ScriptedDialogRunner runner([](QDialog& d) {
            d.show();
            auto* list = child<QTreeView>(d, "sfPlayer");
            const QRect cell = list->visualRect(list->model()->index(2, 0));
            // A real double click begins with a plain click on the same cell, so both are sent.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
            return d.result();
        });
        EXPECT_EQ(RunSelectPlayer(), kBrown);
    }
    {
        ScriptedDialogRunner runner([](QDialog& d) {
            // The filter for this team leaves the list empty, so OK has no player to give.
            child<QComboBox>(d, "sfProTeam")->setCurrentIndex(31);
            child<QPushButton>(d, "OKBtn")->click();
            return d.result();
        });
        EXPECT_EQ(RunSelectPlayer(), std::nullopt);
    }
    {
        ScriptedDialogRunner runner([](QDialog& d) {
            // With all teams shown there is a player to choose, so the missing result comes from
            // Cancel alone.
            child<QComboBox>(d, "sfProTeam")->setCurrentIndex(0);
            child<QPushButton>(d, "CancelBtn")->click();
            return d.result();
        });
        EXPECT_EQ(RunSelectPlayer(), std::nullopt);
    }
}

} // namespace
} // namespace quil::test
