// SPDX-License-Identifier: MIT
// The weekly owner archive import, end to end over real files: archives are built by python's zipfile
// (tests/data/league/ownerzip.py), the program and league folders live in one sandbox folder.
#include "league/OwnerArchiveImport.h"
#include "core/UiPort.h"
#include "league/Calendar.h"
#include "league/ProSchedule.h"
#include "league/ProgramState.h"
#include "owner/LeagueOpen.h"
#include "owner/OwnerImport.h"
#include "owner/ProgramLoad.h"
#include "owner/ProgramUnits.h"
#include "platform/FileSystem.h"
#include "platform/SafeExtract.h"
#include "platform/ZipArchive.h"
#include "scoring/StatsStore.h"
#include "tests/support/FullDiskSteps.h"
#include "tests/support/OwnerArchiveFixtures.h"
#include "tests/support/ProScheduleWriter.h"
#include "tests/support/SampleLeague.h"
#include "tests/support/ScoringFixtures.h"
#include "tests/support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace quil::test {
namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// One entry of an archive to build; `extra` is more JSON for ownerzip.py ("kind", "patch", "zeros").
struct Entry
{
    // The path stored in the archive, not a target on disk. It may hold "..", backslashes, drive
    // letters or control bytes, because the hostile cases test exactly such names.
    std::string name;
    std::string text;
    // A source file on disk for the contents. When it is not empty, buildArchive sends this path
    // and leaves text out.
    std::string file;
    std::string extra;
};

Entry textEntry(std::string name, std::string text, std::string extra = {})
{
    return Entry{std::move(name), std::move(text), {}, std::move(extra)};
}

std::string jsonString(const std::string& s)
{
    std::string out = "\"";
    for (char c : s) {
        // Plain char may be signed, and a byte such as 0xC3 would then be negative and pass the
        // test for values below 0x20. The cast keeps it at 195.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u == 0x7F) {
            // Six characters and the terminating zero need seven bytes.
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", u);
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Builds an archive with python's zipfile.
void buildArchive(const fs::path& out, const std::vector<Entry>& entries, int many = 0)
{
    std::string desc =
        "{\"out\": " + jsonString(out.string()) + ", \"many\": " + std::to_string(many) + ", \"entries\": [";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        desc += i ? ", {" : "{";
        desc += "\"name\": " + jsonString(e.name);
        // An entry has one source of bytes: the file if one is named, else the text, unless extra
        // asks for zeros. An empty text is still sent, which is how an empty entry is described.
        if (!e.file.empty()) {
            desc += ", \"file\": " + jsonString(e.file);
        } else if (e.extra.find("\"zeros\"") == std::string::npos) {
            desc += ", \"text\": " + jsonString(e.text);
        }
        // The extra text is pasted in unchanged, so it must be one or more complete JSON members
        // without the surrounding braces, such as "kind": "dir".
        if (!e.extra.empty()) {
            desc += ", " + e.extra;
        }
        desc += "}";
    }
    desc += "]}";
    // The description lands beside the archive. The tests build their archives under work, not
    // under sandbox, so neither file shows up in a sandbox snapshot.
    const fs::path specPath = out.string() + ".json";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before python reads it.
    std::ofstream(specPath) << desc;
    const std::string command =
        std::string("/usr/bin/python3 ") + QUIL_TESTDATA_DIR + "/league/ownerzip.py '" + specPath.string() + "'";
    // A fatal assertion leaves only this helper, not the calling test, and it requires the helper
    // to return void. On failure the description is printed.
    ASSERT_EQ(std::system(command.c_str()), 0) << desc;
}

// Reads in binary mode so that the bytes compare exactly. A path that cannot be opened gives an
// empty string.
std::string slurp(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every file, folder and link under a folder: relative path -> kind and size and hash of the bytes, or link target.
std::map<std::string, std::string> snapshot(const fs::path& root)
{
    std::map<std::string, std::string> out;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string rel = fs::relative(it->path(), root).string();
        // Links are tested first because is_directory follows them. A link to a file would
        // otherwise be recorded with the bytes of its target, and replacing the link by an equal
        // file would go unnoticed.
        if (it->is_symlink()) {
            out[rel] = "L:" + fs::read_symlink(it->path()).string();
        } else if (it->is_directory()) {
            out[rel] = "D";
        } else {
            const std::string bytes = slurp(it->path());
            // std::hash values need only agree within one run of the program, which is enough
            // because both snapshots of a comparison are taken in the same test.
            out[rel] = "F:" + std::to_string(bytes.size()) + ":" + std::to_string(std::hash<std::string>{}(bytes));
        }
    }
    return out;
}

// Works on its own copy of the snapshot and drops the named folders with everything below them.
// The added slash keeps neighbours: "prog" removes "prog" and "prog/INJURY.Z99", but would not
// remove "program".
std::map<std::string, std::string> without(std::map<std::string, std::string> all,
                                           const std::vector<std::string>& folders)
{
    std::erase_if(all, [&](const auto& kv) {
        for (const std::string& f : folders) {
            if (kv.first == f || kv.first.starts_with(f + "/")) {
                return true;
            }
        }
        return false;
    });
    return all;
}

// Staging folders, and the temporary files of earlier versions.
bool hasTempFiles(const fs::path& root)
{
    // Goes by name prefix at every depth and does not tell files from folders, so one leftover of
    // either kind is enough.
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        const std::string name = e.path().filename().string();
        if (name.starts_with(kOldTemporaryPrefix) || name.starts_with(kStagingPrefix)) {
            return true;
        }
    }
    return false;
}

class OwnerImport : public ::testing::Test
{
protected:
    // The sample league is written once per suite and only read by the tests. HostileArchive
    // inherits these two functions, so its suite makes and deletes a sample of its own; the null
    // left behind by the teardown is then overwritten.
    static void SetUpTestSuite()
    {
        s_sample = new TempDir;
        writeSampleLeague(s_sample->path());
    }
    static void TearDownTestSuite()
    {
        delete s_sample;
        s_sample = nullptr;
    }

    void SetUp() override
    {
        // The program state is global and outlives a test, so it is reset before the folders below
        // are set. The units are initialized last, when the folders and files they may need are in
        // place.
        ResetProgramState();
        prog = sandbox / "prog";
        leagueDir = sandbox / "league";
        fs::create_directories(prog);
        fs::create_directories(leagueDir);
        fs::create_directories(sandbox / "outside");
        // A file beyond both target folders. The linkedTarget case points a link at it and then
        // checks that these bytes are still there.
        std::ofstream(sandbox / "outside" / "secret") << "keep me";
        // The previous week's pro data files.
        for (const auto& e : fs::directory_iterator(sample())) {
            // Only the pro data files are copied. SAMPLE.ZZ9 stays behind, so the league folder
            // starts empty and a first import has no replace question to ask.
            if (e.path().extension() == ".Z99") {
                fs::copy_file(e.path(), prog / e.path().filename());
            }
        }
        // This folder is set with a trailing slash and the league folder without one. The first
        // test later adds the slash to the league folder too.
        program().ProgramDir = prog.string() + "/";
        program().Settings.LeagueDir = leagueDir.string();
        program().Settings.OwnerFileDir = work.path().string();
        InitializeProgramUnits();
        // Drops whatever the setup recorded. The test that cancels the dialog calls the import
        // directly, without the clearing in run, and depends on this.
        ui->clear();
    }

    static const fs::path& sample()
    {
        return s_sample->path();
    }
    Entry sampleEntry(std::string name, const std::string& file, std::string extra = {}) const
    {
        return Entry{std::move(name), {}, (sample() / file).string(), std::move(extra)};
    }

    // Runs one import with scripted answers: the archive for the file dialog and the buttons for
    // the questions. Recorded messages start afresh with each call, but the program state stays,
    // so a second run in the same test sees the league and files left by the first.
    ImportOutcome run(const fs::path& archive, std::vector<Button> answers = {})
    {
        ui->clear();
        ui->fileAnswers = {archive.string()};
        ui->buttonAnswers = std::move(answers);
        return ImportOwnerZip();
    }

    // Flattens the recorded messages into strings with a one-letter tag, so a test checks type,
    // text and order in one comparison. Types other than error, warning and confirmation get "I:".
    std::vector<std::string> shown()
    {
        std::vector<std::string> out;
        for (const auto& m : ui->messages) {
            const char* tag = m.type == MessageType::Error          ? "E:"
                              : m.type == MessageType::Warning      ? "W:"
                              : m.type == MessageType::Confirmation ? "C:"
                                                                    : "I:";
            out.push_back(tag + m.text);
        }
        return out;
    }

    static TempDir* s_sample;
    // Holds archives and their source files. It is separate from root so that building them cannot
    // disturb a comparison of sandbox snapshots.
    TempDir work;
    TempDir root;
    // Initialized from root, so root must stay declared above it: members are constructed in the
    // order of declaration.
    fs::path sandbox = root.path();
    fs::path prog, leagueDir;
    ScopedRecordingUi ui;
};

TempDir* OwnerImport::s_sample = nullptr;

// ---- the weekly road

TEST_F(OwnerImport, importsTheWeekOpensTheLeagueAndReloadsTheLoadedSeason)
{
    // The new week: other team statistics for 1999 and the whole pro schedule (the old one is short).
    const fs::path week = work / "week";
    fs::create_directories(week);
    // The one team record (1, 5) with 42 points marks the new file. The checks after the import
    // look for that 42 both on disk and in memory.
    writeSeasonStatsFiles(week, 1999, {}, {teamWeek(1, 5, 7, 42)});
    const auto games = sampleSeasonGames(kSampleSeason, kSampleCurrentWeek);
    // Ten games are written and loaded on purpose, so that a game count equal to the full schedule
    // afterwards can come only from a reload.
    writeFileAtomic(prog / "NFLSCHED.Z99", writeProSchedule({games.begin(), games.begin() + 10}, 10));
    LoadProSchedule();
    ASSERT_EQ(proSchedule().gameCount, 10);

    std::vector<Entry> entries;
    std::vector<std::string> proNames;
    for (const auto& e : fs::directory_iterator(sample())) {
        const std::string name = e.path().filename().string();
        // The sample's own 1999 team file is left out of both lists, because the archive gets the
        // week's version under that name and it is compared separately.
        if (e.path().extension() == ".Z99" && !name.starts_with("STATS1999Team")) {
            entries.push_back(sampleEntry(name, name));
            proNames.push_back(name);
        }
    }
    entries.push_back(Entry{"STATS1999Team.Z99", {}, (week / "STATS1999Team.Z99").string(), {}});
    // The folder part of the name must be dropped: the file is expected directly in the league
    // folder, not under week09.
    entries.push_back(sampleEntry("week09/SAMPLE.ZZ9", "SAMPLE.ZZ9"));
    const fs::path archive = work / "OWNER.zip";
    buildArchive(archive, entries);

    // 1999 is loaded and edited: the archive's files must win, and no later save may undo them.
    LoadSeasonStats(1999, true);
    ASSERT_EQ(statsStore().LoadedStatsSeason, 1999);
    statsStore().StatsChanged = true;
    // With the slash added, the league file name checked below must still come out without a
    // doubled separator, because it is compared as text.
    program().Settings.LeagueDir = leagueDir.string() + "/";

    EXPECT_EQ(run(archive), ImportOutcome::Opened);
    EXPECT_THAT(shown(), IsEmpty());
    ASSERT_EQ(ui->fileRequests.size(), 1u);
    EXPECT_EQ(ui->fileRequests[0].title, "Open Rosterkeep File");
    EXPECT_EQ(ui->fileRequests[0].filter, "Rosterkeep Files (*.ZIP)|*.ZIP");
    EXPECT_EQ(ui->fileRequests[0].initialDir, work.path().string());
    EXPECT_EQ(ui->fileRequests[0].fileName, "");
    EXPECT_GT(ui->busyShown, 0);
    // A depth of zero means that each busy display was ended again; the count above shows that
    // there was one at all.
    EXPECT_EQ(ui->busyDepth, 0);

    for (const std::string& name : proNames) {
        EXPECT_EQ(slurp(prog / name), slurp(sample() / name)) << name;
    }
    EXPECT_EQ(slurp(prog / "STATS1999Team.Z99"), slurp(week / "STATS1999Team.Z99"));
    EXPECT_EQ(slurp(leagueDir / "SAMPLE.ZZ9"), slurp(sample() / "SAMPLE.ZZ9"));
    EXPECT_EQ(program().LeagueFileName, (leagueDir / "SAMPLE.ZZ9").string());
    EXPECT_TRUE(program().LeagueLoaded);
    EXPECT_EQ(proSchedule().gameCount, static_cast<int>(games.size()));
    EXPECT_EQ(statsStore().LoadedStatsSeason, 1999);
    // Both halves matter: the file on disk is the archive's, and the changed flag is down, so the
    // edits marked before the import cannot be written over it later.
    EXPECT_FALSE(statsStore().StatsChanged);
    EXPECT_EQ(TeamWeekStats(1, 5).field(TTeamWeekStats::PointsScored), 42);
    // The week's file has only the record (1, 5). Team 0 at (1, 6) shows that the loaded table was
    // replaced, not merged with the old one.
    EXPECT_EQ(TeamWeekStats(1, 6).team(), 0);
    EXPECT_FALSE(hasTempFiles(sandbox));

    // The same archive again: one question, for the league file only.
    const std::string question =
        "C:The League File\r" + (leagueDir / "SAMPLE.ZZ9").string() + "\ralready exists.  Replace it?";
    // Declining the question counts as having no league to open. The pro data files are replaced
    // without a question, and the league opened by the first run stays the current one.
    EXPECT_EQ(run(archive, {Button::No}), ImportOutcome::LeagueMissing);
    EXPECT_THAT(shown(), ElementsAre(question, "E:Error: League File Missing"));
    EXPECT_EQ(program().LeagueFileName, (leagueDir / "SAMPLE.ZZ9").string());
    EXPECT_EQ(run(archive, {Button::Yes}), ImportOutcome::Opened);
    EXPECT_THAT(shown(), ElementsAre(question));
    EXPECT_EQ(ui->busyDepth, 0);
    EXPECT_FALSE(hasTempFiles(sandbox));
}

TEST_F(OwnerImport, cancellingTheDialogChangesNothing)
{
    const auto before = snapshot(sandbox);
    // A null answer stands for a cancelled dialog. The test calls the import itself because run
    // always supplies a path.
    ui->fileAnswers = {std::nullopt};
    EXPECT_EQ(ImportOwnerZip(), ImportOutcome::Cancelled);
    EXPECT_THAT(shown(), IsEmpty());
    EXPECT_EQ(snapshot(sandbox), before);
    EXPECT_EQ(ui->busyShown, 0);
}

TEST_F(OwnerImport, onlyProDataFilesReplacesThemAndReportsTheMissingLeague)
{
    const fs::path archive = work / "PRO.zip";
    buildArchive(archive, {textEntry("INJURY.Z99", "new injuries")});
    // LeagueMissing is not a rollback: the new injuries stay on disk although no league was
    // opened.
    EXPECT_EQ(run(archive), ImportOutcome::LeagueMissing);
    EXPECT_THAT(shown(), ElementsAre("E:Error: League File Missing"));
    EXPECT_EQ(slurp(prog / "INJURY.Z99"), "new injuries");
    EXPECT_FALSE(program().LeagueLoaded);
}

TEST_F(OwnerImport, noProDataFilesWarnsAndStillOpensTheLeague)
{
    const fs::path archive = work / "LEAGUE.zip";
    buildArchive(archive, {sampleEntry("SAMPLE.ZZ9", "SAMPLE.ZZ9")});
    EXPECT_EQ(run(archive), ImportOutcome::Opened);
    EXPECT_THAT(shown(), ElementsAre("W:Warning: Zero Files Found - Nothing Updated"));
    EXPECT_TRUE(program().LeagueLoaded);
}

TEST_F(OwnerImport, takesTheLastLeagueEntry)
{
    const fs::path archive = work / "TWO.zip";
    // The first league entry would not open, so the result Opened proves that the second was used.
    // The lower-case extension is recognised and the file keeps the archive's spelling, because no
    // file of that name exists yet.
    buildArchive(archive, {textEntry("FIRST.ZZ9", "not a league"), sampleEntry("SECOND.zz9", "SAMPLE.ZZ9")});
    EXPECT_EQ(run(archive), ImportOutcome::Opened);
    EXPECT_EQ(program().LeagueFileName, (leagueDir / "SECOND.zz9").string());
    EXPECT_FALSE(fs::exists(leagueDir / "FIRST.ZZ9"));
}

TEST_F(OwnerImport, aLeagueThatDoesNotOpenKeepsThePreviousLeague)
{
    const fs::path good = work / "GOOD.zip";
    buildArchive(good, {sampleEntry("SAMPLE.ZZ9", "SAMPLE.ZZ9")});
    // A fatal check, since the rest of the test needs an open league to fall back on.
    ASSERT_EQ(run(good), ImportOutcome::Opened);

    const fs::path bad = work / "BAD.zip";
    buildArchive(bad, {textEntry("INJURY.Z99", "new injuries"), textEntry("BROKEN.ZZ9", "no zip at all")});
    // BROKEN.ZZ9 is a sound archive entry, so it is extracted and put in place; only opening it as
    // a league fails. By then the pro data files have been replaced, and they stay so, unlike
    // after an Aborted import.
    EXPECT_EQ(run(bad), ImportOutcome::OpenFailed);
    EXPECT_THAT(shown(), ElementsAre(std::string("E:") + kNotALeagueText,
                                     "E:League Not Found: " + (leagueDir / "BROKEN.ZZ9").string()));
    EXPECT_EQ(program().LeagueFileName, (leagueDir / "SAMPLE.ZZ9").string());
    EXPECT_TRUE(program().LeagueLoaded);
    EXPECT_EQ(slurp(prog / "INJURY.Z99"), "new injuries");
}

TEST_F(OwnerImport, aLeagueFileThatCannotBeReplacedChangesNothing)
{
    // The folder's name differs from the entry's in case only, so it blocks the import only if
    // names are matched without regard to case. The blocker inside keeps the folder from being
    // empty, and a rename cannot replace it.
    fs::create_directories(leagueDir / "sample.zz9" / "blocker");
    const fs::path archive = work / "WEEK.zip";
    buildArchive(archive, {textEntry("INJURY.Z99", "new injuries"), sampleEntry("SAMPLE.ZZ9", "SAMPLE.ZZ9")});
    const auto before = snapshot(sandbox);

    // The Yes takes the import past the question, so the failure comes from the folder. The
    // question shows the spelling on disk, while the error names the entry as the archive spells
    // it.
    EXPECT_EQ(run(archive, {Button::Yes}), ImportOutcome::Aborted);
    const std::vector<std::string> messages = shown();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_THAT(messages[0], StartsWith("C:The League File\r" + (leagueDir / "sample.zz9").string()));
    EXPECT_THAT(messages[1], StartsWith("E:Error: Import Failed - Nothing Updated\rSAMPLE.ZZ9: "));
    EXPECT_THAT(messages[1], HasSubstr("a folder is in the way"));
    EXPECT_FALSE(program().LeagueLoaded);
    EXPECT_EQ(snapshot(sandbox), before);
    EXPECT_FALSE(hasTempFiles(sandbox));
    EXPECT_EQ(ui->busyDepth, 0);
}

// ---- all or nothing: a commit that fails part way puts every file back

TEST_F(OwnerImport, aNameLongerThanTheFileSystemTakesChangesNothing)
{
    // 296 letters and the four of the extension make 300 characters, beyond the 255 bytes that
    // common Linux file systems allow for one name.
    const std::string longName = std::string(296, 'L') + ".Z99";
    const fs::path archive = work / "LONG.zip";
    buildArchive(archive, {textEntry("INJURY.Z99", "new injuries"), textEntry(longName, "too long"),
                           sampleEntry("SAMPLE.ZZ9", "SAMPLE.ZZ9")});
    const auto before = snapshot(sandbox);

    EXPECT_EQ(run(archive), ImportOutcome::Aborted);
    EXPECT_THAT(shown(), ElementsAre(StartsWith("E:Error: Import Failed - Nothing Updated\r" + longName + ": ")));
    EXPECT_EQ(snapshot(sandbox), before);
    EXPECT_FALSE(program().LeagueLoaded);
}

TEST_F(OwnerImport, aFolderNamedLikeAProDataFileChangesNothing)
{
    // The blocked entry is the last of three, so writing each file as it comes would already have
    // replaced the other two.
    fs::create_directories(prog / "zweek.z99" / "blocker");
    const fs::path archive = work / "FOLDER.zip";
    buildArchive(archive, {textEntry("INJURY.Z99", "new injuries"), textEntry("PLAYERS.Z99", "new players"),
                           textEntry("ZWEEK.Z99", "blocked")});
    const auto before = snapshot(sandbox);

    EXPECT_EQ(run(archive), ImportOutcome::Aborted);
    EXPECT_THAT(shown(), ElementsAre(AllOf(StartsWith("E:Error: Import Failed - Nothing Updated\rZWEEK.Z99: "),
                                           HasSubstr("a folder is in the way"))));
    EXPECT_EQ(snapshot(sandbox), before);
    EXPECT_FALSE(hasTempFiles(sandbox));
}

// Every step of the commit (a link keeping an old file, a rename putting a new one in place) is made to
// fail in turn: each time every pro data file and the league archive are byte-identical afterwards.
TEST_F(OwnerImport, aCommitThatFailsAtAnyStepPutsEveryFileBack)
{
    // The league file must exist beforehand so that it counts as a replaced file with two steps.
    // With the two replaced pro data files and the new one that makes 2 + 2 + 2 + 1 = 7 steps.
    fs::copy_file(sample() / "SAMPLE.ZZ9", leagueDir / "SAMPLE.ZZ9");
    const fs::path archive = work / "WEEK.zip";
    buildArchive(archive, {textEntry("INJURY.Z99", "new injuries"), textEntry("NEWFILE.Z99", "a new file"),
                           textEntry("PLAYERS.Z99", "new players"), textEntry("SAMPLE.ZZ9", "a new league")});
    const auto before = snapshot(sandbox);

    // Three replaced files take two steps each, the new file one: the eighth step is past the end.
    for (int steps = 0; steps <= 7; ++steps) {
        // Each round reads and stages the archive again, because the round before has used up its
        // staged files. The files on disk are the old ones each time, since the failed commits put
        // them back.
        ZipReader zip;
        openOwnerArchive(zip, readFile(archive, kOwnerArchiveFileCap));
        OwnerStagingError error;
        std::optional<StagedOwnerArchive> staged =
            stageOwnerArchive(zip, planOwnerArchive(zip), prog, leagueDir, error);
        ASSERT_TRUE(staged.has_value()) << error.reason;
        test::FullDiskSteps fullDisk(steps);
        // With steps at 6, six steps succeed and the seventh fails, so the most work has to be
        // undone. With 7 nothing fails and the commit goes through.
        if (steps < 7) {
            EXPECT_THROW(commitOwnerArchive(*staged, true, fullDisk), QuilError) << steps;
            EXPECT_EQ(snapshot(sandbox), before) << steps;
        } else {
            const std::vector<fs::path> written = commitOwnerArchive(*staged, true, fullDisk);
            EXPECT_EQ(written.size(), 4u);
        }
        // The staged archive is released before the folders are searched, so the check covers what
        // is left once its owner is gone.
        staged.reset();
        EXPECT_FALSE(hasTempFiles(sandbox)) << steps;
    }
    // These hold the result of the last round, the only one that commits.
    EXPECT_EQ(slurp(prog / "INJURY.Z99"), "new injuries");
    EXPECT_EQ(slurp(prog / "NEWFILE.Z99"), "a new file");
    EXPECT_EQ(slurp(leagueDir / "SAMPLE.ZZ9"), "a new league");
}

// ---- leftovers of a stopped import, and the refusals' words

TEST_F(OwnerImport, anImportRemovesTheStagingFoldersOfAStoppedOne)
{
    // What a killed import leaves: a staging folder with a staged file, and an earlier version's temporary file.
    fs::create_directories(prog / ".quil-staging-AbC123");
    std::ofstream(prog / ".quil-staging-AbC123" / "entry-XyZ789") << "half an import";
    std::ofstream(leagueDir / ".quil-extract-Q1w2E3") << "older debris";
    const fs::path archive = work / "PRO.zip";
    // The archive has no league entry, yet the debris in the league folder must go as well: the
    // cleaning does not depend on what is imported.
    buildArchive(archive, {textEntry("INJURY.Z99", "new injuries")});
    EXPECT_EQ(run(archive), ImportOutcome::LeagueMissing);
    EXPECT_FALSE(hasTempFiles(sandbox));
}

TEST_F(OwnerImport, theTotalCapSaysWhichLimitWasReached)
{
    const fs::path archive = work / "TOTAL.zip";
    buildArchive(archive, {textEntry("ONE.Z99", std::string(600, 'a')), textEntry("TWO.Z99", std::string(600, 'b'))});
    ZipReader zip;
    openOwnerArchive(zip, readFile(archive, kOwnerArchiveFileCap));
    OwnerStagingError error;
    OwnerArchiveCaps caps;
    // ONE.Z99 brings the sum to 600, which fits. TWO.Z99 would bring it to 1200, so the error
    // names the second entry although neither is too large alone.
    caps.total = 1000;
    EXPECT_FALSE(stageOwnerArchive(zip, planOwnerArchive(zip), prog, leagueDir, error, caps).has_value());
    EXPECT_EQ(error.entry, "TWO.Z99");
    EXPECT_EQ(error.reason, "the entries together are larger than 1000 bytes");
    // An entry over its own cap still says its own limit.
    caps = OwnerArchiveCaps{};
    // The caps were put back to their defaults first, so only this limit is small. Now 600 bytes
    // exceed 500 at the first entry, and the error names ONE.Z99.
    caps.proFile = 500;
    EXPECT_FALSE(stageOwnerArchive(zip, planOwnerArchive(zip), prog, leagueDir, error, caps).has_value());
    EXPECT_EQ(error.entry, "ONE.Z99");
    EXPECT_THAT(error.reason, HasSubstr("is larger than 500 bytes"));
    EXPECT_FALSE(hasTempFiles(sandbox));
}

TEST_F(OwnerImport, anArchivePathThatIsNoFileIsRefusedAtOnce)
{
    const fs::path folder = work / "FOLDER.ZIP";
    fs::create_directories(folder);
    const fs::path fifo = work / "FIFO.ZIP";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const fs::path& path : {folder, fifo}) {
        // A FIFO without a writer would block a plain open for ever.
        EXPECT_EQ(run(path), ImportOutcome::Aborted) << path;
        // The path appears twice because the reason after the colon begins with the path itself.
        EXPECT_THAT(shown(), ElementsAre("E:Error: Cannot Read Owner Zip File\r" + path.string() + ": " +
                                         path.string() + " is not a file"));
    }
}

// ---- edited statistics

TEST_F(OwnerImport, writesEditedStatisticsBeforeReplacingFiles)
{
    // The season is set by hand, without loading, so the data to be saved is exactly the one entry
    // below. Entries count from 1.
    statsStore().LoadedStatsSeason = 1998;
    statsStore().IndStats[1].count = 1;
    statsStore().IndStats[1].entries[1].player = 1234;
    statsStore().StatsChanged = true;
    const fs::path archive = work / "PRO.zip";
    buildArchive(archive, {textEntry("INJURY.Z99", "new injuries")});

    EXPECT_EQ(run(archive), ImportOutcome::LeagueMissing);
    // With one player entry the file is expected to be 18 bytes long. Its existence shows that
    // edits are saved even when the archive brings no league.
    EXPECT_EQ(fs::file_size(prog / "STATS1998Ind.Z99"), 18u);
    EXPECT_FALSE(statsStore().StatsChanged);
}

TEST_F(OwnerImport, aMissingLeagueStillShowsTheNewStatistics)
{
    LoadSeasonStats(1999, true);
    // Checked beforehand so that the 42 found after the import can only be the archive's value.
    ASSERT_NE(TeamWeekStats(1, 5).field(TTeamWeekStats::PointsScored), 42);
    const fs::path week = work / "week";
    fs::create_directories(week);
    writeSeasonStatsFiles(week, 1999, {}, {teamWeek(1, 5, 7, 42)});
    const fs::path archive = work / "STATS.zip";
    // The lower-case name must replace the existing STATS1999Team.Z99 under its spelling on disk.
    // On a file system that tells case apart, a second file would otherwise appear beside it,
    // which the test rules out.
    buildArchive(archive, {Entry{"stats1999team.z99", {}, (week / "STATS1999Team.Z99").string(), {}}});

    EXPECT_EQ(run(archive), ImportOutcome::LeagueMissing);
    EXPECT_THAT(shown(), ElementsAre("E:Error: League File Missing"));
    EXPECT_EQ(slurp(prog / "STATS1999Team.Z99"), slurp(week / "STATS1999Team.Z99"));
    EXPECT_FALSE(fs::exists(prog / "stats1999team.z99"));
    EXPECT_EQ(TeamWeekStats(1, 5).field(TTeamWeekStats::PointsScored), 42);
}

TEST_F(OwnerImport, aFailedSaveOfEditedStatisticsChangesNothing)
{
    statsStore().LoadedStatsSeason = 1998;
    statsStore().StatsChanged = true;
    // A folder under the name of the team statistics file makes the save fail after the individual
    // file. The import must then stop before it touches an archive file.
    fs::create_directories(prog / "STATS1998Team.Z99" / "blocker");
    const fs::path archive = work / "PRO.zip";
    buildArchive(archive, {textEntry("INJURY.Z99", "new injuries"), sampleEntry("SAMPLE.ZZ9", "SAMPLE.ZZ9")});
    // The Ind file is written first and may be complete; everything else stays.
    fs::remove(prog / "STATS1998Ind.Z99");
    // The individual file is left out of both snapshots, because the failed save may or may not
    // have left it there.
    const auto before = without(snapshot(sandbox), {"prog/STATS1998Ind.Z99"});

    EXPECT_EQ(run(archive), ImportOutcome::Aborted);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_THAT(shown()[0], StartsWith("E:Error: Import Failed - Nothing Updated\rStatistics: "));
    EXPECT_EQ(without(snapshot(sandbox), {"prog/STATS1998Ind.Z99"}), before);
    // The flag stays up, so the edits still count as unsaved and a later save can write them.
    EXPECT_TRUE(statsStore().StatsChanged);
    EXPECT_FALSE(hasTempFiles(sandbox));
}

// ---- hostile archives

enum class Setup { None, LinkedPlayers };

struct HostileCase
{
    // Becomes part of the test name, so it may hold only letters, digits and underscores.
    const char* label;
    std::vector<Entry> entries;
    // Passed on to the archive builder, for a case that needs a great number of entries without
    // listing them.
    int many = 0;
    Setup setup = Setup::None;
    ImportOutcome outcome = ImportOutcome::LeagueMissing;
    // The messages; "@" stands for the archive's path.
    std::vector<std::string> messages;
    // Files expected under the sandbox (contents; "@SAMPLE" for the sample league) and files that must not exist.
    std::map<std::string, std::string> files;
    // Paths below the sandbox, like the keys of files. A link counts as present even when its
    // target does not exist.
    std::vector<std::string> absent;
    bool nothingChanges = false; // the whole sandbox is byte-identical afterwards
};

// Lets GoogleTest print a case by its label; without it the parameter would be shown as raw bytes.
std::ostream& operator<<(std::ostream& os, const HostileCase& c)
{
    return os << c.label;
}

const std::string kMissing = "E:Error: League File Missing";
const std::string kZero = "W:Warning: Zero Files Found - Nothing Updated";
const std::string kFailed = "E:Error: Import Failed - Nothing Updated\r";

// The table is built when the tests are registered, before any fixture has made its folders. Paths
// are therefore not known yet, and the "@" and "@SAMPLE" marks are filled in by the test body.
std::vector<HostileCase> hostileCases()
{
    const std::string patchCrc = R"("patch": {"crc": true})";
    // Only the part after the last slash or backslash counts: "../evil.Z99" becomes prog/evil.Z99,
    // and "a\..\..\b.ZZ9" becomes league/b.ZZ9. A link at the target is replaced by a plain file
    // and its target is left alone. Names differing only in case mean one file: of PLAYERS.Z99
    // with P5 and players.z99 with P6 the later contents win, under the spelling on disk.
    std::vector<HostileCase> cases = {
        {"parentFolder",
         {textEntry("../evil.Z99", "E1")},
         0,
         Setup::None,
         ImportOutcome::LeagueMissing,
         {kMissing},
         {{"prog/evil.Z99", "E1"}},
         {"evil.Z99"}},
        {"absolutePath",
         {textEntry("/abs/path.Z99", "A1")},
         0,
         Setup::None,
         ImportOutcome::LeagueMissing,
         {kMissing},
         {{"prog/path.Z99", "A1"}},
         {}},
        {"drivePath",
         {textEntry("C:\\x\\PLAYERS.Z99", "P1")},
         0,
         Setup::None,
         ImportOutcome::LeagueMissing,
         {kMissing},
         {{"prog/PLAYERS.Z99", "P1"}},
         {}},
        {"subFolders",
         {textEntry("sub/dir/PLAYERS.Z99", "P2")},
         0,
         Setup::None,
         ImportOutcome::LeagueMissing,
         {kMissing},
         {{"prog/PLAYERS.Z99", "P2"}},
         {"prog/sub"}},
        {"leagueBackslashes",
         {Entry{"a\\..\\..\\b.ZZ9", {}, "@SAMPLE", {}}},
         0,
         Setup::None,
         ImportOutcome::Opened,
         {kZero},
         {{"league/b.ZZ9", "@SAMPLE"}},
         {}},
        {"linkedTarget",
         {textEntry("PLAYERS.Z99", "P3")},
         0,
         Setup::LinkedPlayers,
         ImportOutcome::LeagueMissing,
         {kMissing},
         {{"prog/PLAYERS.Z99", "P3"}, {"outside/secret", "keep me"}},
         {}},
        {"otherCaseOnDisk",
         {textEntry("players.z99", "P4")},
         0,
         Setup::None,
         ImportOutcome::LeagueMissing,
         {kMissing},
         {{"prog/PLAYERS.Z99", "P4"}},
         {"prog/players.z99"}},
        {"twinsInTheArchive",
         {textEntry("PLAYERS.Z99", "P5"), textEntry("players.z99", "P6")},
         0,
         Setup::None,
         ImportOutcome::LeagueMissing,
         {kMissing},
         {{"prog/PLAYERS.Z99", "P6"}},
         {"prog/players.z99"}},
    };
    // Entries that are passed over: nothing to import.
    const std::vector<Entry> ignored = {
        textEntry("C:PLAYERS.Z99", "x"),
        textEntry("x.Z99:ads", "x"),
        textEntry("PLAY\nERS.Z99", "x"),
        textEntry("PLAY\x01"
                  "ERS.Z99",
                  "x"),
        textEntry("PLAY\x7f"
                  "ERS.Z99",
                  "x"),
        textEntry("dir/", ""),
        textEntry("D.Z99", "", R"("kind": "dir")"),
        textEntry("x/..", "x"),
        textEntry("x/.", "x"),
        textEntry("PLAYERS.Z99", "/etc/passwd", R"("kind": "symlink")"),
        textEntry("LEAGUE.ZZ9", "../league", R"("kind": "symlink")"),
    };
    // Each entry gets a case of its own, so one that is wrongly accepted cannot hide behind the
    // others. Passing an entry over is no failure: the import ends with the warning for no pro
    // files and the error for no league. The names with \x01 and \x7f are split into two literals
    // because the following E would be read as another hex digit.
    for (const Entry& e : ignored) {
        cases.push_back(
            {"ignored", {e}, 0, Setup::None, ImportOutcome::LeagueMissing, {kZero, kMissing}, {}, {}, true});
    }
    // Damaged entries: nothing is replaced.
    const std::vector<std::pair<const char*, std::vector<Entry>>> damaged = {
        {"bombWithLyingSize", {textEntry("BOMB.Z99", "", R"("zeros": 80000000, "patch": {"usize": 1024})")}},
        {"tooLarge", {textEntry("BIG.Z99", "", R"("zeros": 17000000)")}},
        {"claimsHugeSize", {textEntry("BIG.Z99", "small", R"("patch": {"usize": 4000000000})")}},
        {"crc", {textEntry("PLAYERS.Z99", "P7", patchCrc)}},
        {"encrypted", {textEntry("PLAYERS.Z99", "P8", R"("patch": {"flag": 1})")}},
        {"badAfterGood",
         {textEntry("GOOD1.Z99", "G1"), textEntry("INJURY.Z99", "G2"), textEntry("BAD.Z99", "B", patchCrc)}},
        {"badLeague", {textEntry("INJURY.Z99", "G3"), Entry{"SAMPLE.ZZ9", {}, "@SAMPLE", patchCrc}}},
    };
    for (const auto& [label, entries] : damaged) {
        // The damaged entry is the last of its row, so its name is the one the error must give.
        // For badAfterGood that is BAD.Z99, after two sound entries that must not reach the disk
        // either.
        const std::string name = entries.back().name;
        cases.push_back(
            {label, entries, 0, Setup::None, ImportOutcome::Aborted, {kFailed + name + ": "}, {}, {}, true});
    }
    // The ZIP library refuses a directory naming an unknown method: the archive cannot be read at all.
    cases.push_back({"unknownMethod",
                     {textEntry("PLAYERS.Z99", "P9", R"("patch": {"method": 99})")},
                     0,
                     Setup::None,
                     ImportOutcome::Aborted,
                     {"E:Error: Cannot Read Owner Zip File\r@: "},
                     {},
                     {},
                     true});
    // The list is empty and the number alone asks for 10001 entries. The refusal is worded as an
    // unreadable archive, not as a failed import, and names no entry.
    cases.push_back({"tooManyEntries",
                     {},
                     10001,
                     Setup::None,
                     ImportOutcome::Aborted,
                     {"E:Error: Cannot Read Owner Zip File\r@: "},
                     {},
                     {},
                     true});
    return cases;
}

// OwnerImport already derives from the GoogleTest base class, so only the parameter interface is
// added; TestWithParam would bring in that base a second time.
class HostileArchive : public OwnerImport, public ::testing::WithParamInterface<HostileCase>
{
};

TEST_P(HostileArchive, writesOnlyPlainFilesIntoTheirFoldersOrNothing)
{
    const HostileCase& c = GetParam();
    if (c.setup == Setup::LinkedPlayers) {
        // The copy of the sample file has to go first, because create_symlink fails when the name
        // is taken.
        fs::remove(prog / "PLAYERS.Z99");
        fs::create_symlink(sandbox / "outside" / "secret", prog / "PLAYERS.Z99");
    }
    // The parameter is const and shared, so the marks are filled in on a copy.
    std::vector<Entry> entries = c.entries;
    for (Entry& e : entries) {
        if (e.file == "@SAMPLE") {
            e.file = (sample() / "SAMPLE.ZZ9").string();
        }
    }
    const fs::path archive = work / "HOSTILE.zip";
    buildArchive(archive, entries, c.many);
    // Taken after the link is made, so the link belongs to the state before the import.
    const auto before = snapshot(sandbox);

    EXPECT_EQ(run(archive), c.outcome);
    const std::vector<std::string> messages = shown();
    // Stops here on a different count, because the loop below indexes both lists together. All
    // messages are printed to show which one is extra or absent.
    ASSERT_EQ(messages.size(), c.messages.size()) << ::testing::PrintToString(messages);
    for (std::size_t i = 0; i < messages.size(); ++i) {
        std::string expected = c.messages[i];
        if (const auto at = expected.find('@'); at != std::string::npos) {
            expected.replace(at, 1, archive.string());
        }
        // Only the start is compared: after the entry name or path comes a reason whose wording
        // the table leaves open.
        EXPECT_THAT(messages[i], StartsWith(expected));
    }

    const auto after = snapshot(sandbox);
    // Holds for each case, also those that import something: outside the two target folders
    // nothing may appear, vanish or change.
    EXPECT_EQ(without(after, {"prog", "league"}), without(before, {"prog", "league"}));
    if (c.nothingChanges) {
        EXPECT_EQ(after, before);
    }
    for (const auto& [path, content] : c.files) {
        // symlink_status looks at the name itself. With a status that follows links, a link to a
        // file with the right contents would pass as a plain file.
        ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(sandbox / path))) << path;
        EXPECT_EQ(slurp(sandbox / path), content == "@SAMPLE" ? slurp(sample() / "SAMPLE.ZZ9") : content) << path;
    }
    for (const std::string& path : c.absent) {
        EXPECT_FALSE(fs::exists(fs::symlink_status(sandbox / path))) << path;
    }
    for (const auto& e : fs::recursive_directory_iterator(sandbox)) {
        // A link is accepted only if it was there before the import, so no case may create one.
        EXPECT_FALSE(e.is_symlink() && !before.contains(fs::relative(e.path(), sandbox).string())) << e.path();
    }
    EXPECT_FALSE(hasTempFiles(sandbox));
    EXPECT_EQ(ui->busyDepth, 0);
}

// The parentheses join the underscore and number into a std::string first, since a plain pointer
// and a literal cannot be added. The first row is named parentFolder_0, and the rows labelled
// ignored begin at ignored_8.
INSTANTIATE_TEST_SUITE_P(Table, HostileArchive, ::testing::ValuesIn(hostileCases()),
                         // Some rows share a label: the row number keeps the names apart.
                         [](const auto& row) { return row.param.label + ("_" + std::to_string(row.index)); });

TEST_F(OwnerImport, anUnreadableArchiveChangesNothing)
{
    const fs::path good = work / "GOOD.zip";
    buildArchive(good, {textEntry("PLAYERS.Z99", "new players")});
    // A ZIP file keeps its directory at the end, so the first half of a good archive has lost it.
    const std::string whole = slurp(good);
    const std::vector<std::pair<const char*, std::string>> files = {
        {"truncated", whole.substr(0, whole.size() / 2)},
        {"random", std::string("\x13\x37 no archive here \xff\xfe", 21)},
        {"empty", ""},
    };
    // One snapshot serves all the archives: it is compared once at the end, so a change made by
    // any of the runs would show.
    const auto before = snapshot(sandbox);
    for (const auto& [label, bytes] : files) {
        const fs::path archive = work / (std::string(label) + ".zip");
        std::ofstream(archive, std::ios::binary) << bytes;
        EXPECT_EQ(run(archive), ImportOutcome::Aborted) << label;
        ASSERT_EQ(shown().size(), 1u) << label;
        EXPECT_THAT(shown()[0], StartsWith("E:Error: Cannot Read Owner Zip File\r" + archive.string() + ": ")) << label;
    }
    // A path that does not exist is reported with the same opening words as a damaged archive.
    EXPECT_EQ(run(work / "missing.zip"), ImportOutcome::Aborted);
    EXPECT_THAT(shown(), ElementsAre(StartsWith("E:Error: Cannot Read Owner Zip File\r")));
    EXPECT_EQ(snapshot(sandbox), before);
}

// An archive from the program's own ZIP writer takes the same road.
TEST_F(OwnerImport, importsAnArchiveOfTheProgramsZipWriter)
{
    const fs::path archive = work / "WRITER.ZIP";
    writeFileAtomic(archive, sampleOwnerArchive());
    EXPECT_EQ(run(archive), ImportOutcome::Opened);
    EXPECT_EQ(program().LeagueFileName, (leagueDir / "LEAGUE.ZZ9").string());
    // The 16 games and the 17 points below are the fixture archive's own values, so they show that
    // the schedule and statistics in memory came from it.
    EXPECT_EQ(proSchedule().gameCount, 16);
    EXPECT_EQ(TeamWeekStats(1, 7).field(TTeamWeekStats::PointsScored), 17);
    EXPECT_FALSE(hasTempFiles(sandbox));
}

} // namespace
} // namespace quil::test
