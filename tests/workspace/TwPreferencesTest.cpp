// SPDX-License-Identifier: MIT
// "Setup Preferences" through its widgets: what it shows, what OK stores and recomputes, what Cancel puts
// back, the folder and league-file buttons, and the hidden password gesture.
#include "tests/support/ReportFixtureLeague.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

#include "core/UiPort.h"
#include "league/LeagueData.h"
#include "league/PlayerIndex.h"
#include "league/ProgramState.h"
#include "league/RosterState.h"
#include "owner/ProgramUnits.h"
#include "scoring/WeekPoints.h"
#include "tests/workspace/ScriptedDialogRunner.h"
#include "tests/workspace/WidgetLookup.h"
#include "workspace/TwPreferences.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace quil {
namespace {

using test::child;
using test::str;

namespace fs = std::filesystem;

// Opens the preferences dialog through ShowPreferences and hands it to a script while it is open;
// the script works the widgets and its return value stands for OK or Cancel. Folder and file
// choices reach the global settings at once, the other controls at OK, so tests look at the
// settings both inside the script and after it. The buttons ask through the recording UI port,
// whose replies are queued beforehand and used up in order. SetUp provides a season of ten teams
// and folders that really exist, since a missing folder is replaced when the dialog opens.
class TwPreferencesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetProgramState();
        ProgramState& p = program();
        p.ProgramDir = (dir.path() / "program").string() + "/";
        // Has to exist, because it is the folder that stands in for a missing one.
        fs::create_directories(p.ProgramDir);
        p.Settings.LeagueDir = (dir.path() / "leagues").string() + "/";
        p.Settings.OwnerFileDir = p.ProgramDir;
        p.Settings.ReportDir = p.ProgramDir;
        fs::create_directories(p.Settings.LeagueDir);
        LeagueData& L = league();
        // The team list follows this count: ten teams plus "(none)" give the 11 items expected
        // later.
        L.CurrentFanSeason.setI32(TFanSeason::kTeamCount, 10);
        // Team slots count from 1, which leaves 0 free to mean no team.
        for (int slot = 1; slot <= 10; ++slot) {
            TFantasyTeam& t = L.FantasyTeams[slot];
            t.setI16(TFantasyTeam::kId, static_cast<std::int16_t>(slot));
            // Number and slot differ on purpose of the checks: slot 3 has number 12, so a list
            // that shows the slot instead of the number fails.
            t.setI16(TFantasyTeam::kNumber, static_cast<std::int16_t>(slot + 9));
            t.setText(TFantasyTeam::kName, 30, "Team " + std::to_string(slot));
            t.setText(TFantasyTeam::ownerFieldOffset(1, OwnerField::Name), 30, "Owner " + std::to_string(slot));
        }
        // Slot 3 gets names of its own, so the selected entry can be told from the generated ones.
        L.FantasyTeams[3].setText(TFantasyTeam::kName, 30, "Bears");
        L.FantasyTeams[3].setText(TFantasyTeam::ownerFieldOffset(1, OwnerField::Name), 30, "Pat Ortiz");
        // Seven entries, so the valid positions are 0 to 6 and a stored format of 9 lies outside.
        L.TeamNameFormats = {"Team Number Only", "Team Name",        "Team Owner Name", "Team Code",
                             "Number and Name",  "Number and Owner", "Number and Code"};
    }
    void TearDown() override
    {
        ResetProgramState();
    }

    // Opens the dialog; `script` drives it and gives the result. The dialog's answer.
    bool show(const std::function<int(TwPreferences&)>& script)
    {
        // The cast to a reference throws if some other dialog comes up, so a script never works on
        // the wrong one. The runner has to live until ShowPreferences returns.
        test::ScriptedDialogRunner runner([&script](QDialog& d) { return script(dynamic_cast<TwPreferences&>(d)); });
        return ShowPreferences();
    }

    test::TempDir dir;
    ScopedRecordingUi ui;
};

TEST_F(TwPreferencesTest, showsTheSettingsOnThreePages)
{
    SystemSettings& s = program().Settings;
    s.TeamID = 3;
    s.TeamPassword = "secret";
    s.AutoOpenFile = true;
    s.AutoOpenLastLeague = true;
    s.AutoOpenFileName = "/leagues/R&D.ZZ9";
    s.ReportType = 2;
    s.FanTeamFormat = 9; // out of the list: the first item
    s.UseLastSeason = true;
    show([](TwPreferences& d) {
        EXPECT_EQ(str(d.windowTitle()), "Setup Preferences");
        EXPECT_GE(d.width(), 585);
        EXPECT_GE(d.height(), 352);
        auto* notebook = child<QTabWidget>(d, "sfNotebook");
        EXPECT_EQ(notebook->count(), 3);
        EXPECT_EQ(str(notebook->tabText(0)), "League");
        EXPECT_EQ(str(notebook->tabText(1)), "Directories (Folders)");
        EXPECT_EQ(str(notebook->tabText(2)), "Other");
        auto* team = child<QComboBox>(d, "sfTeam");
        EXPECT_EQ(team->count(), 11);
        EXPECT_EQ(str(team->itemText(0)), "(none)");
        // TeamID 3 selects position 3, because "(none)" takes position 0. The text is built from
        // the team's number, 3 + 9 = 12, its name and its owner.
        EXPECT_EQ(str(team->currentText()), "12. Bears (Pat Ortiz)");
        auto* password = child<QLineEdit>(d, "sfPassword");
        EXPECT_EQ(str(password->text()), "secret");
        EXPECT_EQ(password->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(child<QRadioButton>(d, "sfLastLeague")->isChecked());
        EXPECT_FALSE(child<QRadioButton>(d, "sfSpecificLeague")->isChecked());
        // A single & on a button marks a shortcut letter, so the path's own & is doubled for
        // display; the setting keeps one.
        EXPECT_EQ(str(child<QPushButton>(d, "sfAutoOpenFileName")->text()), "/leagues/R&&D.ZZ9");
        // The stored type is the position in the list, counted from 0.
        EXPECT_EQ(str(child<QComboBox>(d, "sfReportType")->currentText()), "Plain Text Format");
        EXPECT_EQ(child<QComboBox>(d, "sfFanTeamFormat")->currentIndex(), 0);
        EXPECT_EQ(child<QComboBox>(d, "sfFanTeamFormat")->count(), 7);
        EXPECT_TRUE(child<QCheckBox>(d, "sfUseLastSeason")->isChecked());
        // isVisibleTo() asks whether the box is hidden by itself, so the answer does not depend on
        // the dialog being on screen.
        EXPECT_FALSE(child<QCheckBox>(d, "sfHideNoTeam")->isVisibleTo(&d));
        // Help is reported to the UI port as a context number, checked after the dialog has
        // closed.
        child<QPushButton>(d, "HelpBtn")->click();
        return QDialog::Rejected;
    });
    EXPECT_EQ(ui->helpContexts, std::vector<int>{500});
}

TEST_F(TwPreferencesTest, aTeamOutsideTheSeasonShowsNoneAndOkStoresZero)
{
    // The season has ten teams, so 12 lies past the end of the list.
    program().Settings.TeamID = 12;
    EXPECT_TRUE(show([](TwPreferences& d) {
        EXPECT_EQ(str(child<QComboBox>(d, "sfTeam")->currentText()), "(none)");
        return QDialog::Accepted;
    }));
    // OK writes the position shown, 0, over the old 12 even though the script touched nothing.
    EXPECT_EQ(program().Settings.TeamID, 0);
}

TEST_F(TwPreferencesTest, okStoresTheControlsAndTheStatisticsSeason)
{
    // One case for each outcome: with last year's statistics on, 1999 gives 1998, but 1988 stays
    // 1988; with them off, the season itself is used.
    struct Row
    {
        int season;
        bool lastYear;
        int statsSeason;
    };
    for (const Row row : {Row{1999, true, 1998}, Row{1988, true, 1988}, Row{1999, false, 1999}}) {
        SCOPED_TRACE(row.season);
        program().CurrentSeason = static_cast<std::int16_t>(row.season);
        // Set again on each pass, because the OK of the pass before stored it as off. The box has
        // to start checked for the unchecking below to be a change.
        program().Settings.AutoOpenFile = true;
        show([&row](TwPreferences& d) {
            child<QCheckBox>(d, "sfUseLastSeason")->setChecked(row.lastYear);
            child<QComboBox>(d, "sfTeam")->setCurrentIndex(4);
            child<QLineEdit>(d, "sfPassword")->setText(QStringLiteral("typed"));
            child<QComboBox>(d, "sfReportType")->setCurrentIndex(1);
            child<QComboBox>(d, "sfFanTeamFormat")->setCurrentIndex(5);
            // Done while the button is still enabled, before the box above it is unchecked.
            child<QRadioButton>(d, "sfLastLeague")->setChecked(true);
            // Unchecking disables the three controls but keeps their values, which OK still stores.
            child<QCheckBox>(d, "sfAutoOpenFile")->setChecked(false);
            EXPECT_FALSE(child<QPushButton>(d, "sfAutoOpenFileName")->isEnabled());
            EXPECT_FALSE(child<QRadioButton>(d, "sfLastLeague")->isEnabled());
            EXPECT_FALSE(child<QRadioButton>(d, "sfSpecificLeague")->isEnabled());
            return QDialog::Accepted;
        });
        const SystemSettings& s = program().Settings;
        // Recomputed by OK from the current season and the box, not typed in by the user.
        EXPECT_EQ(program().StatsSeason, row.statsSeason);
        EXPECT_EQ(s.UseLastSeason, row.lastYear);
        EXPECT_EQ(s.TeamID, 4);
        EXPECT_EQ(s.TeamPassword, "typed");
        EXPECT_EQ(s.ReportType, 1);
        EXPECT_EQ(s.FanTeamFormat, 5);
        EXPECT_FALSE(s.AutoOpenFile);
        // The choice was stored although its button was disabled when OK came.
        EXPECT_TRUE(s.AutoOpenLastLeague);
    }
}

TEST_F(TwPreferencesTest, cancelPutsBackEveryChoiceMadeInTheDialog)
{
    SystemSettings& s = program().Settings;
    s.AutoOpenFile = true;
    s.OwnerFileDir = (dir.path() / "gone").string() + "/"; // missing: the program folder stands in at once
    // A copy, while s is a reference that follows each change made in the dialog.
    const SystemSettings before = s;
    const std::string newLeagues = (dir.path() / "new leagues").string();
    fs::create_directories(newLeagues);
    // Used in the order of the three clicks: a folder, a league file, and an empty answer that
    // counts as cancelled.
    ui->fileAnswers = {newLeagues, std::string("/x/LEAGUE.zz9"), std::nullopt};
    EXPECT_FALSE(show([&](TwPreferences& d) {
        child<QPushButton>(d, "sfLeagueDir")->click();
        // The answer had no trailing slash; the setting gets one, because file names are appended
        // directly.
        EXPECT_EQ(program().Settings.LeagueDir, newLeagues + "/");
        child<QPushButton>(d, "sfAutoOpenFileName")->click();
        EXPECT_EQ(program().Settings.AutoOpenFileName, "/x/LEAGUE.zz9");
        child<QPushButton>(d, "sfOwnerFileDir")->click();
        // The request was cancelled, yet the value is the program folder: the missing folder had
        // already been replaced.
        EXPECT_EQ(program().Settings.OwnerFileDir, program().ProgramDir);
        child<QComboBox>(d, "sfTeam")->setCurrentIndex(2);
        return QDialog::Rejected;
    }));
    // Compares the whole structure, so the replaced owner folder has to return to its missing path
    // as well.
    EXPECT_EQ(program().Settings, before);
    ASSERT_EQ(ui->fileRequests.size(), 3u);
    EXPECT_EQ(ui->fileRequests[0].title, "League Files");
    EXPECT_EQ(ui->fileRequests[0].initialDir, before.LeagueDir);
    EXPECT_EQ(ui->fileRequests[1].title, "Select ZELK League File");
    // Starts in the folder picked one click earlier, so that choice counts before OK.
    EXPECT_EQ(ui->fileRequests[1].initialDir, newLeagues + "/");
    EXPECT_EQ(ui->fileRequests[1].filter, "1999 Fantasy Football Files (*.ZZ9)|*.ZZ9");
    EXPECT_EQ(ui->fileRequests[2].title, "Weekly Owner Files");
    EXPECT_EQ(ui->fileRequests[2].initialDir, program().ProgramDir);
}

TEST_F(TwPreferencesTest, theAutoOpenNameAlwaysEndsInTheLeagueExtension)
{
    struct Row
    {
        const char* chosen;
        const char* stored;
    };
    // The extension is matched without regard to case and keeps its spelling, another one is
    // replaced and a missing one added. In "/l.d/noext" the dot belongs to the folder and must not
    // be taken for the start of an extension.
    for (const Row row : {Row{"/l/LEAGUE.zz9", "/l/LEAGUE.zz9"}, Row{"/l/x.zip", "/l/x.ZZ9"},
                          Row{"/l/noext", "/l/noext.ZZ9"}, Row{"/l.d/noext", "/l.d/noext.ZZ9"}}) {
        EXPECT_EQ(autoOpenLeagueName(row.chosen), row.stored) << row.chosen;
    }
}

TEST_F(TwPreferencesTest, aFolderAnswerIsMadeToExistOrLeavesTheField)
{
    SystemSettings& s = program().Settings;
    const std::string before = s.ReportDir;
    // Neither "made" nor the folder below it exists yet, so saying Yes has to create both levels.
    const std::string wanted = (dir.path() / "made" / "R&D").string();
    fs::create_directories(dir.path() / "file");
    std::ofstream(dir.path() / "plain") << "x";
    // Lies below a plain file, so creating it fails even after a Yes.
    const std::string underFile = (dir.path() / "plain" / "sub").string();

    // No: the field stays; Yes: the folder with its parents, one trailing "/", "&" doubled on the button.
    ui->fileAnswers = {wanted, wanted, underFile, (dir.path() / "file").string() + "//"};
    // Three replies for four clicks: the last folder exists, so nothing is asked.
    ui->buttonAnswers = {Button::No, Button::Yes, Button::Yes};
    show([&](TwPreferences& d) {
        auto* button = child<QPushButton>(d, "sfReportDir");
        button->click();
        // After No, not even the displayed choice may reach the settings.
        EXPECT_EQ(s.ReportDir, before);
        button->click();
        EXPECT_TRUE(fs::is_directory(wanted));
        EXPECT_EQ(s.ReportDir, wanted + "/");
        EXPECT_EQ(str(button->text()), (dir.path() / "made" / "R&&D").string() + "/");
        button->click(); // a parent that is a file: the error, the field unchanged
        EXPECT_EQ(s.ReportDir, wanted + "/");
        button->click(); // an existing folder: no question, one trailing "/"
        EXPECT_EQ(s.ReportDir, (dir.path() / "file").string() + "/");
        return QDialog::Accepted;
    });
    // Three questions, one for each missing folder chosen, and the error that follows the third.
    ASSERT_EQ(ui->messages.size(), 4u);
    EXPECT_EQ(ui->messages[0].text, "The folder\r" + wanted + "\rdoes not exist.  Create it?");
    EXPECT_EQ(ui->messages[3].type, MessageType::Error);
    // Only the beginning is compared; what follows the path is left open.
    EXPECT_TRUE(ui->messages[3].text.starts_with("Unable to Create the Folder:\r" + underFile + "\r"));
}

TEST_F(TwPreferencesTest, rightClickWithCtrlAltOnThePasswordLabelShowsTheStoredPassword)
{
    program().Settings.TeamPassword = "stored";
    show([](TwPreferences& d) {
        // Differs from the stored password, so the message shows which of the two is read.
        child<QLineEdit>(d, "sfPassword")->setText(QStringLiteral("other"));
        auto* label = child<QLabel>(d, "Label6");
        // Two near misses come first, the wrong button and then a missing Alt. The single message
        // expected below means that neither had an effect.
        QTest::mouseClick(label, Qt::LeftButton, Qt::ControlModifier | Qt::AltModifier);
        QTest::mouseClick(label, Qt::RightButton, Qt::ControlModifier);
        QTest::mouseClick(label, Qt::RightButton, Qt::ControlModifier | Qt::AltModifier);
        return QDialog::Rejected;
    });
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].type, MessageType::Information);
    EXPECT_EQ(ui->messages[0].text, "stored");
}

// OK through the real units: the computed weeks cleared and the player index rebuilt for the league in
// memory, or with every position when none is.
TEST_F(TwPreferencesTest, okRecomputesThroughTheUnits)
{
    ASSERT_TRUE(test::openReportFixture(test::reportFixtureLeague(), dir.path() / "fixture"));
    ComputeWeekPoints(1999, 1, true);
    // Makes sure the week really counts as computed; otherwise the check after OK would prove
    // nothing.
    ASSERT_TRUE(IsWeekComputed(1999, 1));
    // Changes no control, so the recomputing is tied to OK itself and not to a changed setting.
    const auto accept = [](TwPreferences&) { return QDialog::Accepted; };
    show(accept);
    EXPECT_FALSE(IsWeekComputed(1999, 1));

    // Both counts are measured first as references. The build with true comes last, so the index
    // holds the larger selection's result and OK has to rebuild it to reach leaguePlayers.
    BuildPlayerIndex(false);
    const int leaguePlayers = rosterState().PlayerIndexCount;
    BuildPlayerIndex(true);
    const int allPlayers = rosterState().PlayerIndexCount;
    // Equal counts could not tell a rebuilt index from an untouched one.
    ASSERT_NE(leaguePlayers, allPlayers);
    show(accept);
    EXPECT_EQ(rosterState().PlayerIndexCount, leaguePlayers);
    // Both flags are cleared, because a league in memory can be marked by either of them.
    program().LeagueLoaded = false;
    program().MemoryLeagueOpen = false;
    show(accept);
    // With no league to limit the index, the rebuild gives the same count as the build with true.
    EXPECT_EQ(rosterState().PlayerIndexCount, allPlayers);
}

} // namespace
} // namespace quil
