// SPDX-License-Identifier: MIT
#include "owner/ProgramUnits.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

#include "core/Revision.h"
#include "core/UiPort.h"
#include "league/Calendar.h"
#include "league/ProgramState.h"
#include "league/RosterState.h"
#include "league/Rosters.h"
#include "league/Transactions.h"
#include "owner/LeagueOpen.h"
#include "owner/MainWindowView.h"
#include "owner/RegistryKeys.h"
#include "owner/SeasonSwitch.h"
#include "owner/Startup.h"
#include "owner/TeamIdentity.h"
#include "platform/FileSystem.h"
#include "platform/SettingsStore.h"
#include "tests/support/SampleLeague.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace quil {
namespace {

using Calls = std::vector<std::string>;

// Runs the program's start-up and shut-down against settings and league files in a temporary
// folder. A test stores settings, creates a Startup with command-line parameters, calls runOnce
// and in some cases shutdown, then compares the program state, the stored values, the messages and
// the calls made to the main window. The program state is shared by the whole process, so the
// fixture resets it around each test, and tests with several rows renew what they depend on
// themselves. The closing tests cover the team number and the scrambled password stored for each
// league.
const DayNumber kWeekOne1999 = dayNumber(1999, 9, 11);
const DayNumber kSampleDate = dayNumber(1999, 11, 2); // the sample league header's date

// A main-window view that records what the start-up asks of it.
class RecordingView : public MainWindowView
{
public:
    explicit RecordingView(Calls& calls) : m_calls(calls)
    {
    }
    void refresh() override
    {
        // The three requests go into one list, so tests can check their order as well as their
        // number.
        m_calls.push_back("refresh");
    }
    void createReportMenu() override
    {
        m_calls.push_back("reportMenu");
    }
    void showOwnerInfo() override
    {
        m_calls.push_back("ownerInfo");
    }
    double logicalDpi() const override
    {
        return dpi;
    }
    // Exactly 96 is the highest value that brings no large-fonts warning, so tests that leave it
    // alone start without that message.
    double dpi = 96.0;

private:
    // Refers to the fixture's list, which is declared ahead of the view and therefore outlives it.
    Calls& m_calls;
};

class StartupTest : public ::testing::Test
{
protected:
    // Some tests call this again between rows to get a fresh program state. The stored settings,
    // the messages and the recorded calls survive it and have to be cleared separately.
    void SetUp() override
    {
        ResetProgramState();
        BuildCalendar();
        // The default folders are built from this path, for example "/prog/Template/" for the
        // templates. It is set after the reset so that it stays in place.
        program().ProgramDir = "/prog/";
    }
    void TearDown() override
    {
        ResetProgramState();
    }

    // The arguments are the command-line parameters alone, without the program's own path. Every
    // Startup made here uses the fixture's store, so it reads what the test has set.
    Startup make(std::vector<std::string> args = {})
    {
        return Startup(store, std::move(args));
    }

    // The sample league under `name` in the test's league folder.
    std::string leagueFile(const std::string& name)
    {
        const std::filesystem::path folder = dir.path() / "leagues";
        // The sample is written once per test, and further names are copies of it.
        if (!std::filesystem::exists(folder / "SAMPLE.ZZ9")) {
            test::writeSampleLeague(folder);
        }
        const std::filesystem::path path = folder / name;
        // Overwriting lets a test ask for the same name more than once; without the option the
        // copy would fail on an existing file.
        std::filesystem::copy_file(folder / "SAMPLE.ZZ9", path, std::filesystem::copy_options::overwrite_existing);
        return path.string();
    }

    void set(std::string_view name, std::string_view value)
    {
        store.writeString(registrySection(kMainSection), name, value);
    }
    std::string get(std::string_view name) const
    {
        return store.readString(registrySection(kMainSection), name);
    }

    test::TempDir dir;
    // Has to come after the folder it points to and before the store, whose default file is looked
    // up while the members are being built. In another order the tests could reach the user's real
    // settings.
    test::ScopedEnv env{"QUIL_REGISTRY_DIR", dir.path().string()};
    SettingsStore store{SettingsStore::defaultFile()};
    ScopedRecordingUi ui;
    Calls calls;
    RecordingView view{calls};
    // Makes the recording view the main window for the length of the test. Declared after the
    // view, it is destroyed first, so the installed view is still alive whenever it can be
    // reached.
    ScopedPort<MainWindowView> installed{view};
    double& dpi = view.dpi;
};

TEST_F(StartupTest, emptyRegistryGivesTheDefaultsAndNoLeague)
{
    // Values other than 0 show that the start-up really clears these two fields: 5 and 2 must both
    // end as 0.
    program().Settings.TeamID = 5; // zero-filled before the registry is read
    program().Settings.ReportType = 2;
    Startup s = make();
    ASSERT_TRUE(s.runOnce());

    const SystemSettings& st = program().Settings;
    EXPECT_EQ(st.SMTPhost, "");
    EXPECT_EQ(st.Email, "");
    EXPECT_EQ(st.LeagueDir, "/prog/");
    EXPECT_EQ(st.ReportDir, "/prog/");
    EXPECT_EQ(st.TemplateDir, "/prog/Template/");
    EXPECT_EQ(st.OwnerFileDir, "/prog/");
    EXPECT_FALSE(st.AutoOpenFile || st.AutoOpenLastLeague || st.UseLastSeason || st.ShowSpaces);
    EXPECT_EQ(st.TeamID, 0);
    EXPECT_EQ(st.ReportType, 0);
    EXPECT_EQ(program().StatsSeason, 1999);
    EXPECT_EQ(program().LeagueFileName, "");
    // With no league open the date still gets a defined value, the first week of 1999.
    EXPECT_EQ(program().LeagueDate, kWeekOne1999);
    // The window is filled even without a league, and the refresh comes after the menu and the
    // owner's details.
    EXPECT_EQ(calls, (Calls{"reportMenu", "ownerInfo", "refresh"}));
    EXPECT_TRUE(ui->messages.empty());
    EXPECT_FALSE(program().LargeFonts);
}

TEST_F(StartupTest, storedFoldersWinOverTheDefaultsButEmptyOnesDoNot)
{
    set("SMTPhost", "mail.example.com");
    set("Email", "owner@example.com");
    set("LeagueDir", "/leagues/");
    set("ReportDir", "");
    set("TemplateDir", "/templates/");
    Startup s = make();
    s.runOnce();
    const SystemSettings& st = program().Settings;
    EXPECT_EQ(st.SMTPhost, "mail.example.com");
    EXPECT_EQ(st.Email, "owner@example.com");
    EXPECT_EQ(st.LeagueDir, "/leagues/");
    // A value stored as empty counts like one that is absent, so this folder falls back to the
    // program's folder just as OwnerFileDir does, which was not stored at all.
    EXPECT_EQ(st.ReportDir, "/prog/");
    EXPECT_EQ(st.TemplateDir, "/templates/");
    EXPECT_EQ(st.OwnerFileDir, "/prog/");
}

TEST_F(StartupTest, onlyOneTurnsAFlagOn)
{
    // The text must equal "1" exactly: blanks, a leading zero, other numbers and words all leave
    // the flag off.
    for (const char* text : {"1", "0", "", "true", "TRUE", " 1", "1 ", "01", "2", "yes"}) {
        SCOPED_TRACE(text);
        const bool on = std::string_view(text) == "1";
        set("UseLastSeason", text);
        set("AutoOpenFile", text);
        set("AutoOpenLastLeague", text);
        // A new state for each text, or a flag turned on by an earlier row could hide one that was
        // not read.
        program() = ProgramState{};
        readStartupSettings(store, program());
        EXPECT_EQ(program().Settings.UseLastSeason, on);
        // The flag moves the statistics back by one season, from 1999 to 1998.
        EXPECT_EQ(program().StatsSeason, on ? 1998 : 1999);
        EXPECT_EQ(program().Settings.AutoOpenFile, on);
        EXPECT_EQ(program().Settings.AutoOpenLastLeague, on);
    }
}

TEST_F(StartupTest, commandLineBeatsAutoOpen)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> args;
        const char* autoOpen;
        const char* autoLast;
        const char* expected;
    };
    // Keeps the closing slash because the file names are joined to it as plain text below.
    const std::string folder = std::filesystem::path(leagueFile("A.ZZ9")).parent_path().string() + "/";
    leagueFile("My Fine League.ZZ9");
    leagueFile("LAST.ZZ9");
    leagueFile("AUTO.ZZ9");
    // The first row passes one path as three parameters, which have to be joined again with single
    // blanks. Both of its auto-open flags are on, yet the command line decides. The last row shows
    // that AutoOpenLastLeague has no effect while AutoOpenFile is off.
    const Case cases[] = {
        {"unquoted path with two blanks", {folder + "My", "Fine", "League.ZZ9"}, "1", "1", "My Fine League.ZZ9"},
        {"one parameter", {folder + "A.ZZ9"}, "1", "0", "A.ZZ9"},
        {"auto-open the last league", {}, "1", "1", "LAST.ZZ9"},
        {"auto-open the named league", {}, "1", "0", "AUTO.ZZ9"},
        {"auto-open off", {}, "0", "1", ""},
    };
    set("AutoOpenFileName", folder + "AUTO.ZZ9");
    set("LastLeagueFileName", folder + "LAST.ZZ9");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set("AutoOpenFile", c.autoOpen);
        set("AutoOpenLastLeague", c.autoLast);
        // Drops the league opened by the previous row; otherwise the last row would still find one
        // loaded.
        program() = ProgramState{};
        Startup s = make(c.args);
        s.runOnce();
        // The league opened is the one named.
        EXPECT_EQ(program().LeagueFileName, *c.expected == '\0' ? "" : folder + c.expected);
        EXPECT_EQ(program().LeagueLoaded, *c.expected != '\0');
    }
}

TEST_F(StartupTest, successfulOpenSelectsTheSeasonAndReadsTheTeamIdentity)
{
    set("LEAGUE.TID", "7");
    set("LEAGUE.CID", scramble("Secret pw", kDefaultScrambleKey));
    set("OTHER.TID", "3");
    set("UseLastSeason", "1");
    // The file's base name selects the stored values, so LEAGUE.TID and LEAGUE.CID apply here.
    // OTHER.TID is present to show that another league's number is not picked up.
    const std::string path = leagueFile("LEAGUE.ZZ9");
    Startup s = make({path});
    s.runOnce();

    EXPECT_EQ(calls, (Calls{"reportMenu", "ownerInfo", "refresh"}));
    EXPECT_EQ(program().LeagueFileName, path);
    EXPECT_EQ(program().LeagueDate, kSampleDate);
    // Player status as of the league's date; the season selected replayed the rosters as of its week.
    EXPECT_EQ(rosterState().StatusAsOf, calendar().SeasonWeekDates[1999][program().CurrentWeek]);
    // Only the statistics go back a year; the rosters remain dated by a week of the 1999 season.
    EXPECT_EQ(program().StatsSeason, 1998);
    EXPECT_EQ(program().Settings.TeamID, 7);
    // Stored in scrambled form and readable again in memory, so opening the league has undone the
    // scrambling.
    EXPECT_EQ(program().Settings.TeamPassword, "Secret pw");
}

// Every step of opening asks for the rosters or the player status as of the league date: one pass of each
// is replayed, a repeated request at unchanged inputs replays nothing, and a changed input replays again.
TEST_F(StartupTest, openingReplaysTheLeagueDateOnce)
{
    Startup s = make({leagueFile("LEAGUE.ZZ9")});
    s.runOnce();
    ASSERT_TRUE(program().LeagueLoaded);
    // A reference and not a copy, so the counters read further down include the later passes.
    const RosterReplayCache& replay = rosterState().Replay;
    EXPECT_EQ(replay.rosterPasses, 1u);
    EXPECT_EQ(replay.statusPasses, 1u);
    // The index is built for the league once; the program's own build before it read no league.
    const std::uint64_t indexBuilds = rosterState().indexBuilds;
    EXPECT_EQ(indexBuilds, 2u);

    const DayNumber date = rosterState().RostersAsOf;
    // Plain auto makes a copy here, which keeps the first result for comparison after the later
    // replays.
    const auto rosters = rosterState().Rosters;
    // Four different ways to ask for the same date. None may add a pass, because the date and the
    // history are unchanged since the league was opened.
    RebuildRosters(0, date);
    UpdatePlayerStatus(date, kStatusByDate);
    RebuildRostersAndStatus(date);
    SelectSeason(program().CurrentSeason);
    EXPECT_EQ(replay.rosterPasses, 1u);
    EXPECT_EQ(replay.statusPasses, 1u);
    EXPECT_EQ(rosterState().indexBuilds, indexBuilds);
    EXPECT_TRUE(std::equal(rosters.begin(), rosters.end(), rosterState().Rosters.begin()));

    // A writer of the status fields other than the pass: the status is replayed, the rosters are not.
    ClearPlayerStatus();
    // The date and the history revision are as before, so only the cleared status makes this
    // request do any work.
    RebuildRostersAndStatus(date);
    EXPECT_EQ(replay.rosterPasses, 1u);
    EXPECT_EQ(replay.statusPasses, 2u);

    // A changed history table: both again, in one pass over the history.
    transactions().Revision = newRevision();
    RebuildRostersAndStatus(date);
    EXPECT_EQ(replay.rosterPasses, 2u);
    // The status count is one ahead of the roster count because the cleared status has already
    // cost a pass of its own.
    EXPECT_EQ(replay.statusPasses, 3u);
    // Only the revision number changed and not the history itself, so the second replay has to
    // give equal rosters.
    EXPECT_TRUE(std::equal(rosters.begin(), rosters.end(), rosterState().Rosters.begin()));
}

TEST_F(StartupTest, failedOrThrowingOpenLeavesNoLeagueAndWeekOneOf1999)
{
    Startup failing = make({(dir.path() / "MISSING.ZZ9").string()});
    failing.runOnce();
    EXPECT_EQ(program().LeagueFileName, "");
    EXPECT_EQ(program().LeagueDate, kWeekOne1999);
    EXPECT_EQ(program().Settings.TeamID, 0);
    // Comparing the whole list also proves that the user is told just once.
    EXPECT_EQ(ui->texts(), Calls{kNotALeagueText}) << "the league named is no file";
    ui->clear();

    // Starts the second half from a fresh state, so the values checked below cannot be left over
    // from the first failure.
    SetUp();
    calls.clear();
    const std::filesystem::path bad = dir.path() / "BAD.ZZ9";
    // This file does exist, so the failure comes from its content and not from a missing path. It
    // must end in the same message and the same state.
    writeFileAtomic(bad, toBytes("not an archive"));
    Startup corrupt = make({bad.string()});
    corrupt.runOnce();
    EXPECT_EQ(program().LeagueFileName, "");
    EXPECT_EQ(program().LeagueDate, kWeekOne1999);
    EXPECT_EQ(ui->texts(), Calls{kNotALeagueText});
    // The failed open must not stop the start-up: the window still gets its usual three calls.
    EXPECT_EQ(calls, (Calls{"reportMenu", "ownerInfo", "refresh"}));
}

// A league named on the command line that is missing or no file gets the message of File > Open for a
// file it cannot open, then the empty window; a league opened by the auto-open setting stays silent.
TEST_F(StartupTest, aCommandLineLeagueThatIsNoFileIsTold)
{
    // A folder with a league's extension exists as a path but is not a regular file, so a test for
    // existence alone would accept it.
    std::filesystem::create_directories(dir.path() / "FOLDER.ZZ9");
    struct Case
    {
        const char* what;
        std::vector<std::string> args;
        Calls messages;
    };
    // The first three rows name their league on the command line and expect one message. The last
    // has no parameters, so the league comes from the stored name, and the list of messages must
    // stay empty.
    const Case cases[] = {
        {"missing", {(dir.path() / "MISSING.ZZ9").string()}, {kNotALeagueText}},
        {"a folder", {(dir.path() / "FOLDER.ZZ9").string()}, {kNotALeagueText}},
        {"not a regular file", {"/dev/null"}, {kNotALeagueText}},
        {"auto-open of a league gone", {}, {}},
    };
    set("AutoOpenFile", "1");
    set("AutoOpenLastLeague", "1");
    set("LastLeagueFileName", (dir.path() / "GONE.ZZ9").string());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row needs a new state, and the messages and calls of the row before are cleared
        // with it.
        SetUp();
        ui->clear();
        calls.clear();
        make(c.args).runOnce();
        EXPECT_EQ(ui->texts(), c.messages);
        EXPECT_FALSE(program().LeagueLoaded);
        EXPECT_EQ(calls, (Calls{"reportMenu", "ownerInfo", "refresh"}));
    }
}

TEST_F(StartupTest, runsOnceOnly)
{
    // Above 96, so the first run shows one warning. That gives the message count at the end
    // something to prove: a second full run would make it two.
    dpi = 120.0;
    Startup s = make();
    EXPECT_TRUE(s.runOnce());
    // A copy, since the list itself would also grow if the second run called the window.
    const Calls first = calls;
    set("SMTPhost", "changed.example.com");
    EXPECT_FALSE(s.runOnce());
    EXPECT_EQ(calls, first);
    // The host was stored between the two runs, so an empty value here shows that the settings
    // were not read a second time.
    EXPECT_EQ(program().Settings.SMTPhost, "");
    EXPECT_EQ(ui->messages.size(), 1u);
}

TEST_F(StartupTest, largeFontsWarnAboveNinetySixDotsPerInch)
{
    // 96.5 tests that the limit is exact: anything above 96 counts as large, without rounding.
    for (double d : {96.0, 96.5, 144.0}) {
        SCOPED_TRACE(d);
        ui->clear();
        // The program state is not reset between the rows, so the flag is cleared by hand.
        program().LargeFonts = false;
        dpi = d;
        make().runOnce();
        const bool large = d > 96.0;
        EXPECT_EQ(program().LargeFonts, large);
        if (large) {
            // An ASSERT, because the lines below read the first message.
            ASSERT_EQ(ui->messages.size(), 1u);
            EXPECT_EQ(ui->messages[0].type, MessageType::Warning);
            EXPECT_EQ(ui->messages[0].text,
                      "ZELK may not work properly with your system because it is set for \"Large Fonts\"");
        } else {
            EXPECT_TRUE(ui->messages.empty());
        }
    }
}

TEST_F(StartupTest, shutdownWritesTheValuesInOrder)
{
    set("ShowSpaces", "1"); // written at shut-down, never read
    set("ShowTabs", "1");
    Startup s = make();
    s.runOnce();
    EXPECT_FALSE(program().Settings.ShowSpaces);
    EXPECT_FALSE(program().Settings.ShowTabs);

    SystemSettings& st = program().Settings;
    st.SMTPhost = "smtp.example.com";
    st.Email = "owner@example.com";
    st.AutoOpenFile = true;
    st.AutoOpenFileName = "/leagues/A.ZZ9";
    st.LastLeagueFileName = "/leagues/B.ZZ9";
    st.ShowParagraphs = true;
    st.UseLastSeason = true;
    st.HideNoTeam = true; // never persisted
    st.FanTeamFormat = 4;
    st.TeamID = 9; // written by the Preferences command only
    // Empties the section after the start-up has read it, so the names listed below are just those
    // that the shut-down writes.
    store.deleteKey(registrySection(kMainSection));
    s.shutdown();

    // The order is compared as well as the names. HideNoTeam, FanTeamFormat and TeamID were all
    // changed above and must not appear.
    EXPECT_EQ(store.valueNames(registrySection(kMainSection)),
              (Calls{"SMTPhost", "Email", "LeagueDir", "ReportDir", "TemplateDir", "OwnerFileDir", "AutoOpenFile",
                     "AutoOpenFileName", "AutoOpenLastLeague", "LastLeagueFileName", "ShowSpaces", "ShowTabs",
                     "ShowParagraphs", "UseLastSeason"}));
    EXPECT_EQ(get("SMTPhost"), "smtp.example.com");
    EXPECT_EQ(get("TemplateDir"), "/prog/Template/");
    EXPECT_EQ(get("AutoOpenFile"), "1");
    // A flag that is off is written as "0" and not left out.
    EXPECT_EQ(get("AutoOpenLastLeague"), "0");
    EXPECT_EQ(get("LastLeagueFileName"), "/leagues/B.ZZ9");
    EXPECT_EQ(get("ShowSpaces"), "0");
    EXPECT_EQ(get("ShowParagraphs"), "1");
    EXPECT_EQ(get("UseLastSeason"), "1");

    // The next start reads back what was written.
    program() = ProgramState{};
    make().runOnce();
    EXPECT_EQ(program().Settings.SMTPhost, "smtp.example.com");
    EXPECT_TRUE(program().Settings.AutoOpenFile);
    // Stored as "1" by the shut-down, but the start-up does not read it back, so it is off again
    // in the new state.
    EXPECT_FALSE(program().Settings.ShowParagraphs);
    EXPECT_EQ(program().Settings.FanTeamFormat, 0);
}

TEST_F(StartupTest, shutdownOfALoadedLeagueRunsOnce)
{
    Startup s = make({leagueFile("LEAGUE.ZZ9")});
    s.runOnce();
    calls.clear();
    s.shutdown();
    EXPECT_EQ(get("LeagueDir"), "/prog/");
    // With the section deleted, anything that the second shut-down wrote would be visible in the
    // check at the end.
    store.deleteKey(registrySection(kMainSection));
    s.shutdown();
    // Shutting down asks nothing of the main window, even with a league loaded.
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(get("LeagueDir"), "");
}

TEST_F(StartupTest, shutdownBeforeTheStartupWorkKeepsTheStoredSettings)
{
    set("SMTPhost", "mail.example.com");
    Startup s = make();
    // Before runOnce the settings in memory have not been read yet. Writing them at this point
    // would replace the stored host with an empty one and add the other values.
    s.shutdown();
    EXPECT_EQ(get("SMTPhost"), "mail.example.com");
    EXPECT_EQ(store.valueNames(registrySection(kMainSection)), Calls{"SMTPhost"});
}

TEST_F(StartupTest, unwritableRegistryIsReportedAtShutdown)
{
    Startup s = make();
    s.runOnce();
    // A folder in the file's place makes the write fail for every user, while removed permissions
    // would not stop an administrator. The swap follows runOnce so that the start-up itself has
    // nothing to report. Removing a file that is not there is no error.
    std::filesystem::remove(store.file());
    std::filesystem::create_directory(store.file());
    s.shutdown();
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].type, MessageType::Error);
    // Only the beginning is compared, because the rest of the text depends on the cause of the
    // failure.
    EXPECT_EQ(ui->messages[0].text.rfind("The settings could not be saved: ", 0), 0u);
}

TEST_F(StartupTest, aDamagedSettingsFileIsKeptAndToldOnceAtStartup)
{
    set("SMTPhost", "mail.example.com");
    {
        // Opened to append, so the setting stored above stays ahead of the damage, and in binary
        // mode, so the bytes arrive unchanged. The surrounding block closes the file before the
        // start-up reads it.
        std::ofstream out(store.file(), std::ios::app | std::ios::binary);
        // The length is given because the text starts with a zero byte, at which a plain
        // conversion would stop and give an empty string. It is 4 raw bytes, 15 characters and the
        // line end, 20 in all.
        out << std::string("\x00\xff\x13\x37 binary garbage\n", 20);
    }
    Startup s = make();
    s.runOnce();
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].type, MessageType::Warning);
    const std::string& text = ui->messages[0].text;
    // A prefix comparison, since the name of the kept copy goes on after "damaged-" with a part
    // that the test does not fix. The count of 1 is the single setting stored above.
    EXPECT_EQ(text.rfind("The settings could not be read, so they were reset.\r"
                         "The 1 settings that could be read were kept.\r"
                         "The damaged settings file was kept as\r" +
                             store.file().string() + ".damaged-",
                         0),
              0u)
        << text;
    EXPECT_EQ(program().Settings.SMTPhost, "mail.example.com");
    // Counts the kept copies in the folder: reading the damaged file must leave one and not a copy
    // for each read.
    int copies = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        copies += e.path().filename().string().starts_with("registry.txt.damaged-") ? 1 : 0;
    }
    EXPECT_EQ(copies, 1);
    s.shutdown();
    // The shut-down neither repeats the warning nor adds an error about saving.
    EXPECT_EQ(ui->messages.size(), 1u);
}

TEST_F(StartupTest, anUnreadableSettingsFileIsToldAtStartup)
{
    // The folder is there before the start-up, unlike in the shut-down test, so it is the reading
    // that fails.
    std::filesystem::create_directory(store.file());
    Startup s = make();
    s.runOnce();
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].type, MessageType::Warning);
    EXPECT_EQ(ui->messages[0].text, "The settings file\r" + store.file().string() +
                                        "\rcannot be read (a folder is in its place), so the program uses its default "
                                        "settings and cannot save them.");
    // The folder in the way is left where it is and not deleted to make room for a file.
    EXPECT_TRUE(std::filesystem::is_directory(store.file()));
}

TEST_F(StartupTest, removesTheStagingFolderOfAStoppedImport)
{
    const std::filesystem::path leagues = dir.path() / "leagues";
    std::filesystem::create_directories(leagues / ".quil-staging-AbC123");
    // Puts a file inside, so the clean-up has to remove a folder that is not empty. The temporary
    // stream closes the file at the end of the statement.
    std::ofstream(leagues / ".quil-staging-AbC123" / "entry-XyZ789") << "half an import";
    set("LeagueDir", leagues.string() + "/");
    Startup s = make();
    s.runOnce();
    // The folder was found through the stored LeagueDir, so the clean-up depends on the settings
    // having been read first.
    EXPECT_FALSE(std::filesystem::exists(leagues / ".quil-staging-AbC123"));
}

TEST(TeamIdentity, valueNamesComeFromTheLeagueBaseName)
{
    // The folder and the last extension are cut off. In "/a.b/x.tar.ZZ9" the dot of the folder
    // does not count and only ".ZZ9" goes, leaving "x.tar". With no file name at all, the value
    // name is just the suffix.
    const std::pair<const char*, const char*> cases[] = {
        {"/leagues/MYLEAGUE.ZZ9", "MYLEAGUE"}, {"/leagues/My League.zz9", "My League"},
        {"/a.b/x.tar.ZZ9", "x.tar"},           {"/leagues/NOEXT", "NOEXT"},
        {"/leagues/TRAILING.", "TRAILING"},    {"", ""}, // a converted or backup league has no file
    };
    for (const auto& [file, base] : cases) {
        SCOPED_TRACE(file);
        EXPECT_EQ(leagueValueName(file, ".TID"), std::string(base) + ".TID");
        EXPECT_EQ(leagueValueName(file, ".CID"), std::string(base) + ".CID");
    }
}

TEST(TeamIdentity, teamIdIsADecimalSixteenBitIntegerElseZero)
{
    // A number outside the 16-bit range gives 0 and is not wrapped: 32768 would otherwise turn
    // into -32768. One sign is allowed, and the whole text has to be digits after it, so a blank
    // or a trailing letter also gives 0.
    const std::pair<const char*, int> cases[] = {
        {"7", 7},     {"0", 0},      {"-32768", -32768}, {"32767", 32767}, {"+12", 12},
        {"32768", 0}, {"-32769", 0}, {"99999999999", 0}, {"", 0},          {"abc", 0},
        {"7x", 0},    {" 7", 0},     {"+-7", 0},         {"0x10", 0},      {"1.5", 0},
    };
    for (const auto& [text, id] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parseTeamId(text), id);
    }
}

// Each character is combined with its key character by exclusive or: 'e' with 'd' is 0x65 ^ 0x64 =
// 0x01, then 'c' gives 0x06, 'b' 0x07 and 'a' 0x04. The first 'e' meets an equal key character,
// which would give 0, so it stays. The sixth meets 'e' again because the key starts over.
TEST(TeamIdentity, scramblePairsTheTextWithTheKeyBackwards)
{
    // Key read from its last character: e d c b a e ...; equal characters stay.
    EXPECT_EQ(scramble("eeeeee", "abcde"), std::string("e\x01\x06\x07\x04"
                                                       "e"));
    for (const char* password : {"Secret pw", "vqmrz", "zrmqv", "p\xC3\xA4ss \xE2\x82\xAC", "a", ""}) {
        SCOPED_TRACE(password);
        const std::string once = scramble(password, kDefaultScrambleKey);
        // The same call serves both directions: a second exclusive or with the same key restores
        // each character, and one that equals its key character is left alone both times.
        EXPECT_EQ(scramble(once, kDefaultScrambleKey), password);
    }
    // Windows-1252 bytes: the euro sign is one byte (0x80), scrambled with the key's last letter.
    EXPECT_EQ(scramble("\xE2\x82\xAC", "z"), "\xC3\xBA"); // 0x80 ^ 'z' = 0xFA, shown as UTF-8
}

TEST_F(StartupTest, teamIdentityRoundTripsThroughTheRegistry)
{
    // Contains a control character and a letter outside ASCII, so both the scrambling and the
    // storage have to keep unusual bytes.
    const std::string password = std::string("vqmrz\x01pw") + "\xC3\xA9";
    SystemSettings written;
    written.TeamID = -2;
    written.TeamPassword = password;
    writeTeamIdentity(store, "/leagues/LEAGUE.ZZ9", written);
    const std::string stored = get("LEAGUE.CID");
    EXPECT_NE(stored, password);
    // Scrambling produces control characters, so the settings file has to carry them through
    // without loss.
    EXPECT_TRUE(std::any_of(stored.begin(), stored.end(), [](char c) { return c > 0 && c < 0x20; }));

    SystemSettings read;
    // A new store on the same file shows that the values reached the disk. The other folder in the
    // path shows that only the file's base name matters.
    readTeamIdentity(SettingsStore(store.file()), "/other/folder/LEAGUE.ZZ9", read);
    EXPECT_EQ(read.TeamID, -2);
    EXPECT_EQ(read.TeamPassword, password);

    // The key is a setting: a stored one replaces the default for both directions.
    set("ScrambleKey", "abcde");
    EXPECT_EQ(scrambleKey(store), "abcde");
    readTeamIdentity(store, "/leagues/LEAGUE.ZZ9", read);
    // The stored text was made with the former key, so the new one cannot recover it. After a
    // change of key, a password has to be written again before it can be read.
    EXPECT_NE(read.TeamPassword, password);
    writeTeamIdentity(store, "/leagues/LEAGUE.ZZ9", written);
    // Compared with a direct call to scramble, which shows that writing uses the stored key and
    // not the default.
    EXPECT_EQ(get("LEAGUE.CID"), scramble(password, "abcde"));
    readTeamIdentity(store, "/leagues/LEAGUE.ZZ9", read);
    EXPECT_EQ(read.TeamPassword, password);
}

} // namespace
} // namespace quil
