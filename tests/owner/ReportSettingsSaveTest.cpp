// SPDX-License-Identifier: MIT
// When the owner's personal report definitions are written: at shut-down, before Open League's dialog
// and before the weekly import opens its league; always beside the league in memory, never another.
#include "owner/ProgramUnits.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

#include "core/UiPort.h"
#include "league/Calendar.h"
#include "league/ProgramState.h"
#include "owner/LeagueOpen.h"
#include "owner/MainWindowModel.h"
#include "owner/OwnerImport.h"
#include "owner/Startup.h"
#include "platform/FileSystem.h"
#include "platform/SettingsStore.h"
#include "platform/ZipArchive.h"
#include "reports/ReportState.h"
#include "tests/support/LeagueFixtures.h"
#include "tests/support/MemberBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace quil {
namespace {

namespace fs = std::filesystem;

// These tests run the program's start, league opening, import and shut-down against real files in
// a temporary folder and check when the report archive is written and under which name. Each test
// writes a small league, opens it, changes a description in memory only, and then triggers one of
// the saving points. The outcome is read from the folder's file names and from the archive itself.
// Program and report state are global, so they are reset around every test, and a test that
// imitates a new start has to reset them and set the program folder again.
class ReportSettingsSave : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetProgramState();
        BuildCalendar();
        fs::create_directories(dir.path() / "prog" / "WebPage");
        fs::create_directories(leagues);
        program().ProgramDir = (dir.path() / "prog").string() + "/";
        program().Settings.LeagueDir = leagues.string() + "/";
        program().Settings.OwnerFileDir = dir.path().string();
    }
    void TearDown() override
    {
        ResetProgramState();
    }

    // Builds the smallest league these tests need, a header and one season of two teams. It has no
    // report definitions, so the descriptions checked later come from what a test set.
    Bytes leagueBytes() const
    {
        test::FanSeasonDesc season;
        season.teams = 2;
        season.positions = {{2, 1, 3, 1, 1}};
        return test::LeagueArchiveBuilder()
            .member("ZELKDATA.LEG", test::leagueHeaderMember(test::LeagueHeaderDesc{}))
            .member("ZELKDATA.FAS", test::fanSeasonsMember({season}))
            .bytes();
    }
    std::string league(const std::string& name) const
    {
        const fs::path path = leagues / name;
        writeFileAtomic(path, leagueBytes());
        return path.string();
    }

    // The names of the files in the league folder.
    std::set<std::string> files() const
    {
        // A directory is read in no fixed order, and the set makes the comparison independent of
        // it.
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(leagues)) {
            names.insert(e.path().filename().string());
        }
        return names;
    }

    // The description of the first definition in an owner report archive.
    std::string firstDescription(const std::string& name) const
    {
        // Takes the text of the archive's first member and cuts out what stands between the first
        // "Description=", which is 12 characters long, and the end of that line. For
        // "Description=Mine" the length is 16 - 12 = 4.
        ZipReader zip;
        zip.open(readFile(leagues / name, 1u << 22));
        const std::string text = toString(zip.extractAt(0, 1u << 20));
        const std::size_t at = text.find("Description=");
        return text.substr(at + 12, text.find("\r\n", at) - at - 12);
    }

    test::TempDir dir;
    fs::path leagues = dir.path() / "leagues";
    // The order of these members matters. The folder must exist before the paths built from it,
    // and the variable must be set before the next member asks for the default settings file, so
    // that the tests work on settings in the temporary folder.
    test::ScopedEnv env{"QUIL_REGISTRY_DIR", dir.path().string()};
    SettingsStore store{SettingsStore::defaultFile()};
    ScopedRecordingUi ui;
};

TEST_F(ReportSettingsSave, shutDownWritesTheArchiveOfALoadedLeagueOnly)
{
    {
        // A start without a league argument loads nothing, so shut-down has no league to put an
        // archive beside and the folder stays empty.
        Startup s(store, {});
        s.runOnce();
        ASSERT_FALSE(program().LeagueLoaded);
        s.shutdown();
        EXPECT_TRUE(files().empty());
    }
    const std::string a = league("A.ZZ9");
    Startup s(store, {a});
    s.runOnce();
    ASSERT_TRUE(program().LeagueLoaded);
    reportState().ReportList[1].Description = "Mine";
    s.shutdown();
    // The archive takes the league's base name with the extension RK9 and lies in the same folder.
    EXPECT_EQ(files(), (std::set<std::string>{"A.RK9", "A.ZZ9"}));
    EXPECT_EQ(firstDescription("A.RK9"), "Mine");

    // The next start reads it back.
    ResetProgramState();
    BuildCalendar();
    program().ProgramDir = (dir.path() / "prog").string() + "/";
    ASSERT_TRUE(OpenLeaguePath(a));
    EXPECT_EQ(reportState().ReportList[1].Description, "Mine");
    EXPECT_EQ(reportState().PersonalReports[1].Description, "Mine");
}

TEST_F(ReportSettingsSave, openLeagueSavesBeforeItsDialogAndCancelChangesNothingElse)
{
    const std::string a = league("A.ZZ9");
    ASSERT_TRUE(OpenLeaguePath(a));
    reportState().ReportList[1].Description = "Before the dialog";
    const AllReportOptions active = reportState().ReportList;
    MainWindowModel model{store};
    // An empty answer stands for cancelling the file dialog. The archive is there all the same,
    // because the save comes before the question.
    ui->fileAnswers = {std::nullopt};
    model.openLeague();
    EXPECT_EQ(firstDescription("A.RK9"), "Before the dialog");
    EXPECT_EQ(program().LeagueFileName, a);
    EXPECT_TRUE(program().LeagueLoaded);
    for (int n = 1; n <= 50; ++n) {
        EXPECT_EQ(reportState().ReportList[n], active[n]);
    }
}

TEST_F(ReportSettingsSave, aFailedOpenLeavesTheArchiveWithTheLeagueInMemory)
{
    const std::string a = league("A.ZZ9");
    ASSERT_TRUE(OpenLeaguePath(a));
    writeFileAtomic(leagues / "B.ZZ9", toBytes("not a league"));
    MainWindowModel model{store};
    ui->fileAnswers = {(leagues / "B.ZZ9").string()};
    model.openLeague();
    ASSERT_EQ(program().LeagueFileName, a);
    // Opening already wrote this archive before its dialog. Removing it makes sure that the one
    // found below was written by the shut-down, under the name of the league still in memory and
    // not of B, whose opening failed.
    fs::remove(leagues / "A.RK9");
    Startup(store, {}).shutdown();
    EXPECT_EQ(files(), (std::set<std::string>{"A.RK9", "A.ZZ9", "B.ZZ9"}));
}

TEST_F(ReportSettingsSave, theWeeklyImportSavesBeforeItOpensTheImportedLeague)
{
    const std::string a = league("SAMPLE.ZZ9");
    ASSERT_TRUE(OpenLeaguePath(a));
    reportState().ReportList[1].Description = "Before the import";
    ZipWriter owner;
    // The imported league has the same file name as the open one, so both share one report
    // archive. If the import opened it before saving, it would read definitions without the change
    // just made in memory.
    owner.add("SAMPLE.ZZ9", leagueBytes());
    writeFileAtomic(dir.path() / "OWNER.ZIP", owner.finish());
    ui->fileAnswers = {(dir.path() / "OWNER.ZIP").string()};
    ui->buttonAnswers = {Button::Yes, Button::Yes};
    ASSERT_EQ(ImportOwnerZip(), ImportOutcome::Opened) << ::testing::PrintToString(ui->texts());
    // The imported league's opening read what was saved just before it.
    EXPECT_EQ(reportState().PersonalReports[1].Description, "Before the import");
    EXPECT_EQ(firstDescription("SAMPLE.RK9"), "Before the import");
}

TEST_F(ReportSettingsSave, aBackupLeagueReadsTheArchiveOfItsNameAndWritesNothing)
{
    const std::string a = league("A.ZZ9");
    ASSERT_TRUE(OpenLeaguePath(a));
    reportState().ReportList[1].Description = "Kept";
    Startup(store, {}).shutdown();
    // The whole file is kept for a byte comparison at the end, which would also notice a rewrite
    // that changed something other than the description.
    const Bytes saved = readFile(leagues / "A.RK9", 1u << 22);

    ResetProgramState();
    BuildCalendar();
    program().ProgramDir = (dir.path() / "prog").string() + "/";
    fs::copy_file(a, leagues / "A.Z~9");
    ASSERT_TRUE(OpenLeaguePath((leagues / "A.Z~9").string()));
    ASSERT_TRUE(program().MemoryLeagueOpen);
    EXPECT_EQ(reportState().ReportList[1].Description, "Kept");
    reportState().ReportList[1].Description = "Changed in the backup";
    MainWindowModel model{store};
    ui->fileAnswers = {std::nullopt};
    // Runs both saving points, the one before the dialog and the one at shut-down, with the
    // changed backup in memory. Neither may touch A.RK9 or add another archive.
    model.openLeague();
    Startup(store, {}).shutdown();
    EXPECT_EQ(files(), (std::set<std::string>{"A.RK9", "A.ZZ9", "A.Z~9"}));
    EXPECT_EQ(readFile(leagues / "A.RK9", 1u << 22), saved);
}

} // namespace
} // namespace quil
