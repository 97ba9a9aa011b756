// SPDX-License-Identifier: MIT
// The statistics windows through their widgets: the two editors and the Stats Checker.
#include "owner/ProgramUnits.h"
#include "tests/support/FivePlayerIndex.h"

#include "core/UiPort.h"
#include "league/Calendar.h"
#include "league/ProgramState.h"
#include "scoring/PointsEngine.h"
#include "scoring/ScoringDefinitions.h"
#include "scoring/StatsStore.h"
#include "scoring/WeekPoints.h"
#include "tests/workspace/ScriptedDialogRunner.h"
#include "tests/workspace/WidgetLookup.h"
#include "workspace/StatsFormKit.h"
#include "workspace/TwIndividualStats.h"
#include "workspace/TwStatsChecker.h"
#include "workspace/TwTeamStats.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace quil::test {
namespace {

// The label whose buddy is `field`, with its text and hint.
std::pair<std::string, std::string> labelOf(QWidget& w, const char* field)
{
    // The label is found through its buddy link, so this also checks that the link is set. The
    // text keeps the & of its shortcut key; a pair of empty strings means that no label was found.
    for (QLabel* l : w.findChildren<QLabel*>()) {
        if (l->buddy() == w.findChild<QWidget*>(QString::fromUtf8(field))) {
            return {str(l->text()), str(l->toolTip())};
        }
    }
    return {};
}

// Gives each test week 1 of 1999 with a fresh calendar and player index. The season loaded in the
// store equals the season asked for, so the windows work on the records a test puts there.
class StatsWindowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetProgramState();
        BuildCalendar();
        buildFivePlayerIndex(true);
        program().CurrentSeason = 1999;
        program().StatsSeason = 1999;
        program().CurrentWeek = 1;
        statsStore().LoadedStatsSeason = 1999;
    }
    // Records message texts and help topics in place of showing them, so the tests can check them
    // afterwards.
    ScopedRecordingUi ui;
};

TEST_F(StatsWindowsTest, teamEditorShowsTheRecordAndOkKeepsATypedCell)
{
    // A reference into the store, by week and then team, so the checks after the dialog read what
    // the editor wrote.
    TTeamWeekStats& rec = statsStore().TeamStats[1][kBuffalo];
    // 40 is beyond the team rows 0 to 31. The editor has to show it as "(40)" and OK has to write
    // it back unchanged, not swap it for a listed team.
    rec.setU8(TTeamWeekStats::Opponent, 40);
    rec.setU8(TTeamWeekStats::PointsScored, 17);
    rec.setI16(TTeamWeekStats::RushingYards, -12);
    // Plays count from 1 in the record and from 0 in the grid, so this one appears in row 0. The
    // 40 is its length, shown in column 2.
    rec.setPlay(1, {FieldGoal, NoPointsAfter, 40, 3, 5});
    rec.setU8(TTeamWeekStats::PlayCount, 1);

    // The script returns an int, so its checks must be EXPECTs; an ASSERT would not compile here.
    ScriptedDialogRunner runner([](QDialog& d) {
        d.show();
        EXPECT_EQ(str(d.windowTitle()), "Edit Team Stats");
        EXPECT_EQ(str(child<QLabel>(d, "slTeamName")->text()), "Buffalo Bills vs.");
        EXPECT_EQ(str(child<QLabel>(d, "slWeekNum")->text()), "1999 Wk#1:");
        EXPECT_TRUE(child<QLabel>(d, "slBye")->isHidden());
        auto* opponent = child<QComboBox>(d, "sfOpponent");
        EXPECT_EQ(opponent->count(), 33);
        EXPECT_EQ(str(opponent->currentText()), "(40)");
        EXPECT_EQ(child<QSpinBox>(d, "sfPointsFor")->value(), 17);
        // The limits follow the width of the stored field: an unsigned byte ends at 255, and a
        // signed 16-bit number starts at -32768.
        EXPECT_EQ(child<QSpinBox>(d, "sfPointsFor")->maximum(), 255);
        EXPECT_EQ(child<QSpinBox>(d, "sfRushYards")->value(), -12);
        EXPECT_EQ(child<QSpinBox>(d, "sfRushYards")->minimum(), -32768);
        EXPECT_EQ(labelOf(d, "sfFirstDowns"),
                  std::make_pair(std::string("&First Downs:"),
                                 std::string("First Downs - By Rushing - By Passing - By Penalty")));
        EXPECT_EQ(labelOf(d, "sfPuntReturns"),
                  std::make_pair(std::string("&Punt Returns:"), std::string("Punt Returns - Punt Return Yards")));

        auto* table = child<PlayGridView>(d, "sfTable");
        QAbstractItemModelTester tester(table->model(), QAbstractItemModelTester::FailureReportingMode::Warning);
        EXPECT_EQ(table->model()->rowCount(), 15);
        EXPECT_EQ(str(table->model()->headerData(5, Qt::Horizontal).toString()), "Points After");
        EXPECT_EQ(str(table->model()->index(0, 1).data().toString()), "Field Goal");
        // A cell typed into and left open is committed by OK.
        const QModelIndex yards = table->model()->index(0, 2);
        table->setCurrentIndex(yards);
        table->edit(yards);
        // The open cell editor is a child of the table's viewport, not of the table's model or the
        // dialog's form.
        auto* editor = table->viewport()->findChild<QSpinBox*>();
        EXPECT_NE(editor, nullptr);
        if (editor != nullptr) {
            // Selecting the old 40 first makes the typed 33 replace it instead of joining its
            // digits.
            editor->selectAll();
            QTest::keyClicks(editor, QStringLiteral("33"));
        }
        child<QSpinBox>(d, "sfPointsFor")->setValue(21);
        // The cell has had neither Enter nor a move to another cell, so its 33 reaches the record
        // only if OK commits the open editor first.
        child<QPushButton>(d, "OKBtn")->click();
        return d.result();
    });
    EditTeamStats(501);
    EXPECT_EQ(rec.u8(TTeamWeekStats::Opponent), 40);
    EXPECT_EQ(rec.u8(TTeamWeekStats::PointsScored), 21);
    EXPECT_EQ(rec.play(1).length, 33);
    EXPECT_TRUE(statsStore().StatsChanged);
}

TEST_F(StatsWindowsTest, teamEditorByeHelpAndEscape)
{
    // Moves to the week in which Buffalo does not play. The check after it ensures a real week,
    // since the number is used as an index into the store.
    program().CurrentWeek = ProTeamByeWeek(kBuffalo, 1999);
    ASSERT_GT(program().CurrentWeek, 0);
    // A copy, not a reference, so that it still holds the old values when it is compared at the
    // end.
    const TTeamWeekStats before = statsStore().TeamStats[program().CurrentWeek][kBuffalo];
    ScriptedDialogRunner runner([](QDialog& d) {
        d.show();
        EXPECT_FALSE(child<QLabel>(d, "slBye")->isHidden());
        EXPECT_EQ(str(child<QLabel>(d, "slBye")->text()), "(BYE)");
        child<QPushButton>(d, "HelpBtn")->click();
        // Help must leave the dialog open, and Escape then closes it. The record and the changed
        // flag both have to stay as they were.
        QTest::keyClick(&d, Qt::Key_Escape);
        return d.result();
    });
    EditTeamStats(551);
    EXPECT_EQ(ui->helpContexts, std::vector<int>{7400});
    EXPECT_FALSE(statsStore().StatsChanged);
    EXPECT_EQ(statsStore().TeamStats[program().CurrentWeek][kBuffalo], before);
}

TEST_F(StatsWindowsTest, individualEditorShowsThePlayerAndWritesOnOk)
{
    // Entries count from 1: a count of 1 means that entries[1] is filled.
    WeekStatEntries& w = statsStore().IndStats[1];
    w.count = 1;
    w.entries[1] = {kAdams, 287, 2, 30, 20, 1};
    // Counts the dialogs opened. The later call for the head coach must leave it at 1, since that
    // call shows only a message.
    int opened = 0;
    ScriptedDialogRunner runner([&opened](QDialog& d) {
        ++opened;
        EXPECT_EQ(str(d.windowTitle()), "Edit Individual Player Stats");
        EXPECT_EQ(str(child<QLabel>(d, "slWeekNum")->text()), "1999 Wk#1:");
        EXPECT_TRUE(str(child<QLabel>(d, "slPlayerName")->text()).ends_with(" (QB)"));
        EXPECT_EQ(str(child<QLabel>(d, "slTeam")->text()), "Buffalo Bills");
        EXPECT_EQ(child<QSpinBox>(d, "sfPassYards")->value(), 287);
        // -128 is the lowest value of a signed byte; 127.5 in the next check equals 255 halves.
        EXPECT_EQ(child<QSpinBox>(d, "sfRushLong")->minimum(), -128);
        EXPECT_EQ(child<QDoubleSpinBox>(d, "sfSacks")->maximum(), 127.5);
        EXPECT_EQ(labelOf(d, "sfInts"),
                  std::make_pair(std::string("&Interceptions:"),
                                 std::string("Number of Ints - Yards - Longest - Passes Defensed")));
        auto* table = child<PlayGridView>(d, "sfTable");
        QAbstractItemModelTester tester(table->model(), QAbstractItemModelTester::FailureReportingMode::Warning);
        EXPECT_EQ(table->model()->columnCount(), 5);
        // The player has one entry so far. Setting the attempts to 4 must add a second with 4 in
        // its fourth place, taking the count from 1 to 2, while the first entry stays as it was.
        child<QSpinBox>(d, "sfRushAtt")->setValue(4);
        child<QPushButton>(d, "HelpBtn")->click();
        child<QPushButton>(d, "OKBtn")->click();
        return d.result();
    });
    EditIndividualStats(kAdams);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(ui->helpContexts, std::vector<int>{7300});
    ASSERT_EQ(w.count, 2);
    EXPECT_EQ(w.entries[1], (TIndStatEntry{kAdams, 287, 2, 30, 20, 1}));
    EXPECT_EQ(w.entries[2], (TIndStatEntry{kAdams, 0, 3, 4, 0, 0}));

    // A head coach: the box only.
    EditIndividualStats(kCoach);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(ui->texts().back(), std::string(kHeadCoachStatsText));
}

TEST_F(StatsWindowsTest, statsCheckerClicksFillTheBreakdown)
{
    // The order matters: the week's points are computed, six events are added by hand, and the
    // outline is built before the window opens on it.
    ComputeWeekPoints(1999, 1, true);
    for (int i = 0; i < 6; ++i) {
        pointsEngine().ScoringEvents.push_back({kAdams, 12, 10.0F, 1.0});
    }
    StatsCheckerModel model;
    model.BuildStatsOutline();
    ScriptedDialogRunner runner([](QDialog& d) {
        d.show();
        EXPECT_EQ(str(d.windowTitle()), "Stats Checker");
        EXPECT_EQ(str(child<QLabel>(d, "slSeason")->text()), "1999 Week #1");
        auto* outline = child<QTreeView>(d, "sfOutline");
        auto* list = child<QListView>(d, "sfStats");
        EXPECT_EQ(outline->size(), QSize(281, 417));
        EXPECT_EQ(list->size(), QSize(305, 379));
        QAbstractItemModelTester tester(list->model(), QAbstractItemModelTester::FailureReportingMode::Warning);
        const QModelIndex buffalo = outline->model()->index(0, 0);
        EXPECT_EQ(str(buffalo.data().toString()), "Buffalo Bills");
        // The search begins at the Buffalo node and goes down into its children. It compares
        // beginnings because the name in the outline may be followed by more text.
        const QModelIndexList found = outline->model()->match(buffalo, Qt::DisplayRole, QStringLiteral("ADAMS,AL"), 1,
                                                              Qt::MatchStartsWith | Qt::MatchRecursive);
        EXPECT_EQ(found.size(), 1);
        // value(0) gives an invalid index when nothing was found, where at(0) would be out of
        // range; the EXPECT above does not stop the script.
        const QModelIndex adams = found.value(0);
        // A row inside a closed branch has no rectangle on the screen, so the tree is opened
        // before the click position is worked out.
        outline->expandAll();
        QTest::mouseClick(outline->viewport(), Qt::LeftButton, {}, outline->visualRect(adams).center());
        // Six events make seven rows: the row at the top has a background colour, the one after it
        // has none.
        EXPECT_EQ(list->model()->rowCount(), 7);
        EXPECT_EQ(list->currentIndex().row(), 0);
        EXPECT_TRUE(list->model()->index(0, 0).data(Qt::BackgroundRole).isValid());
        EXPECT_FALSE(list->model()->index(1, 0).data(Qt::BackgroundRole).isValid());
        // A team node toggles.
        QTest::mouseClick(outline->viewport(), Qt::LeftButton, {}, outline->visualRect(buffalo).center());
        EXPECT_FALSE(outline->isExpanded(buffalo));
        QTest::mouseClick(outline->viewport(), Qt::LeftButton, {}, outline->visualRect(buffalo).center());
        EXPECT_TRUE(outline->isExpanded(buffalo));
        // Closing and opening the team must not disturb the breakdown of the player chosen before.
        EXPECT_EQ(list->model()->rowCount(), 7);
        child<QPushButton>(d, "HelpBtn")->click();
        child<QPushButton>(d, "OKBtn")->click();
        return d.result();
    });
    RunStatsChecker(model);
    EXPECT_EQ(ui->helpContexts, std::vector<int>{7200});
}

} // namespace
} // namespace quil::test
