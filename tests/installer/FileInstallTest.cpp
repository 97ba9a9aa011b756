// SPDX-License-Identifier: MIT
// Installing files from a real archive (made by instarchive.py): overwrite rules, files in use, failures,
// modes and the archive component's events.
#include "tests/installer/FileInstallFixture.h"

#include "core/SerialDate.h"
#include "installer/DizaCompress.h"
#include "installer/Exceptions.h"
#include "installer/HeadlessApplication.h"
#include "installer/RestartWork.h"
#include "platform/FileInUse.h"
#include "platform/OutputFile.h"

#include <gmock/gmock.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <zlib.h>

#include <algorithm>

// Installs files from archives built on the spot and compares the results on disk, in the
// uninstall record and in the event log. A test first adds components, then makes an archive whose
// members carry the same IDs, and then runs either the directory alone or the whole driver. The
// directory route lets exceptions reach the test, while the driver route turns the outcome into
// message boxes and an exit code. The tests share the fixture's folder layout, so those that
// install more than once must restore the targets in between.
extern char** environ;

namespace fs = std::filesystem;

namespace quil::test {
namespace {

using ::testing::ElementsAre;

Bytes textBytes(std::string_view text)
{
    return toBytes(std::string(text));
}

// Reads the entry itself instead of following a link, and drops the file type so that the result
// compares directly with an octal mode.
fs::perms modeOf(const fs::path& file)
{
    return fs::symlink_status(file).permissions() & fs::perms::all;
}

int countOf(const std::vector<int>& codes, int code)
{
    return static_cast<int>(std::count(codes.begin(), codes.end(), code));
}

class FileInstall : public FileInstallTest
{
protected:
    // Every disk after the first goes to C:\disk2, so that the archive asks for it.
    void moveLaterDisks()
    {
        fs::create_directories(native("disk2"));
        // Starts at 2 to leave files.1 in the source folder, and stops at the first missing
        // number, since the parts are numbered without gaps.
        for (int n = 2; fs::exists(native("dist/files." + std::to_string(n))); ++n) {
            const std::string part = "files." + std::to_string(n);
            fs::rename(native("dist") / part, native("disk2") / part);
        }
    }
    // The whole driver, as QuilInst runs it: start-up, then the main form's first activation.
    void runDriver()
    {
        // The command line must be set before startUp().
        installer().commandLine = {"-sC:\\dist"};
        install.startUp();
        // The cast to a reference throws if the application is of another kind, instead of
        // yielding a null pointer.
        dynamic_cast<HeadlessApplication&>(*installer().application).activate();
    }
    double date = toSerialDate(1'500'000'000);
};

TEST_F(FileInstall, aTreeOfFilesEndsByteEqualDatedRecordedAndRunnable)
{
    // A real executable is needed here, because the test ends by running the installed copy.
    const Bytes probe = readBytes(QUIL_ARGV_PROBE);
    const Bytes big = randomBytes(200'000, 3);
    const Bytes rtf = randomBytes(70'000, 4);
    TInstallDirectory& templates = makeDirectory("Directory1", &install);
    // The folder is taken relative to the install folder, so Plain.htm ends up in
    // MyApplication\Template.
    templates.SetDestDir("\\Template");
    auto& tmpl = TInstallFile::CreateInContainer(&form(), &templates, "D:\\ZELK99\\Template\\Plain.htm");
    tmpl.setName("InstallFile5");
    tmpl.SetUniqueID(4);
    addFile("Quil99.exe", 0);
    addFile("run.sh", 1);
    addFile("OwnerInf.RTF", 2);
    addFile("Empty.dat", 3);
    addFile("Big.dat", 5);
    makeArchive({member("Quil99.exe", probe, 0, "", date), member("run.sh", textBytes("#!/bin/sh\n"), 1, "", date),
                 member("OwnerInf.RTF", rtf, 2, "", date), member("Empty.dat", {}, 3, "", date),
                 PyMember("D:\\ZELK99\\Template\\Plain.htm", textBytes("<html>"), 9, date, "", 4),
                 member("Big.dat", big, 5, "", date)});
    runDriver();

    // An empty match means that no message box appeared.
    EXPECT_THAT(recording->texts(), ElementsAre());
    const auto& application = dynamic_cast<HeadlessApplication&>(*installer().application);
    EXPECT_EQ(application.exitCode, std::optional<int>(0));
    EXPECT_EQ(readBytes(target("Quil99.exe")), probe);
    EXPECT_EQ(readBytes(target("Big.dat")), big);
    EXPECT_EQ(readBytes(target("OwnerInf.RTF")), rtf);
    EXPECT_TRUE(readBytes(target("Empty.dat")).empty());
    EXPECT_EQ(textOf(target("Template/Plain.htm")), "<html>");
    for (const char* name : {"Quil99.exe", "run.sh", "OwnerInf.RTF", "Empty.dat", "Template/Plain.htm"}) {
        EXPECT_EQ(fileTime(target(name)), 1'500'000'000) << name;
    }
    // The members are given no mode, so it follows from the content: the executable and the "#!"
    // script get 0755, and the document gets 0644.
    EXPECT_EQ(modeOf(target("Quil99.exe")), fs::perms(0755));
    EXPECT_EQ(modeOf(target("run.sh")), fs::perms(0755));
    EXPECT_EQ(modeOf(target("OwnerInf.RTF")), fs::perms(0644));
    EXPECT_EQ(filesIn(native("Program Files")).size(), 6u) << "no temporary file stays";

    // Recorded in the walk's order: the directories newest first, each one's files newest first.
    const std::string at = folder + "\\";
    // The map is sorted by text, which agrees with the numeric order up to File9; with ten files
    // "File10" would come before "File2".
    EXPECT_THAT(uninstallFiles(),
                ElementsAre(std::pair<const std::string, std::string>("File1", at + "Template\\Plain.htm"),
                            std::pair<const std::string, std::string>("File2", at + "Big.dat"),
                            std::pair<const std::string, std::string>("File3", at + "Empty.dat"),
                            std::pair<const std::string, std::string>("File4", at + "OwnerInf.RTF"),
                            std::pair<const std::string, std::string>("File5", at + "run.sh"),
                            std::pair<const std::string, std::string>("File6", at + "Quil99.exe")));
    EXPECT_EQ(machine().count("SOFTWARE\\Zuzivudu\\Install>"), 0u) << "the run record is gone";

    // The installed program runs.
    int rc = -1;
    // The quotes are needed because the path contains "Program Files" with its space.
    runCommand("ARGV_PROBE_OUT=" + quoted(dir.path() / "probe.json") + " " + quoted(target("Quil99.exe")), &rc);
    EXPECT_EQ(rc, 0);
}

TEST_F(FileInstall, overwriteModesDecideAndEveryFileIsRecorded)
{
    RecordingReceiver& receiver = makeReceiver("Receiver", &directory);
    const fs::path pe = fs::path(QUIL_PE_DIR) / "full64.dll"; // file version 1.10.3.42
    const struct
    {
        const char* name;
        TOverwriteType mode;
        const char* existing; // "" none, "pe" the version fixture, else the old text
        const char* version;  // the archive's
        bool replaced;
    } rows[] = {
        {"A.dat", TOverwriteType::owAlways, "old", "", true},
        {"B.dat", TOverwriteType::owAlways, "", "", true},
        {"C.dat", TOverwriteType::owNever, "old", "", false},
        {"D.dll", TOverwriteType::owVersion, "pe", "1.0.0.0", false},
        {"E.dll", TOverwriteType::owVersion, "pe", "2.0.0.0", true},
        {"F.dat", TOverwriteType::owDate, "", "", true},
    };
    std::vector<PyMember> members;
    std::vector<std::string> replacing;
    int id = 0;
    for (const auto& row : rows) {
        TInstallFile& file = addFile(row.name, id);
        file.OverwriteMode = row.mode;
        // Collects names in call order. The vector is captured by reference and must outlive the
        // install, which happens later in this function.
        file.OnReplacing = [&replacing](TCustomInstallFile& f) { replacing.push_back(f.DestName()); };
        // Comparing with a std::string compares the text; two bare char pointers would be compared
        // by address.
        if (row.existing == std::string("pe")) {
            // target("") ends in a slash, so its parent is the install folder itself, which has to
            // exist before copy_file.
            fs::create_directories(target("").parent_path());
            fs::copy_file(pe, target(row.name));
        } else if (*row.existing != '\0') {
            writeText(target(row.name), row.existing);
        }
        // The ID ties the member to its component, so both calls must use the same value before it
        // is incremented.
        members.push_back(member(row.name, textBytes(std::string("new ") + row.name), id, row.version));
        ++id;
    }
    makeArchive(members);
    installDirectory();

    for (const auto& row : rows) {
        const std::string now = textOf(target(row.name));
        EXPECT_EQ(now == std::string("new ") + row.name, row.replaced) << row.name;
    }
    // The order is the reverse of the table, as the walk takes the newest file first. B.dat and
    // F.dat appear although nothing was there to replace, and the two kept files do not appear.
    EXPECT_THAT(replacing, ElementsAre("F.dat", "E.dll", "B.dat", "A.dat"));
    // The counts follow the table: four files are written and two are kept, while 1001 arrives for
    // all six.
    EXPECT_EQ(countOf(events, 1003), 4);
    EXPECT_EQ(countOf(events, 1016), 2);
    EXPECT_EQ(countOf(events, 1001), 6);
    EXPECT_EQ(countOf(receiver.codes(), -997), 4);
    // A kept file is recorded for the uninstall as well, so the number is six and not four.
    EXPECT_EQ(uninstallFiles().size(), 6u);
}

// While the target is held, the new content waits beside it under a numbered name, and the restart
// work swaps it in once the lock is gone.
TEST_F(FileInstall, aTargetHeldByAnotherProgramIsReplacedAtTheNextStart)
{
    writeText(target("Quil99.exe"), "old program");
    // This mode differs from the 0755 that a new script would get, so finding 0750 later shows
    // that it was taken from the old file.
    fs::permissions(target("Quil99.exe"), fs::perms(0750));
    // Occupies the first waiting name, which forces the new content to Quil99.2 and must itself
    // stay untouched.
    writeText(target("Quil99.1"), "an older leftover");
    TInstallFile& file = addFile("Quil99.exe", 0);
    makeArchive({member("Quil99.exe", textBytes("#!/bin/sh\nnew\n"), 0)});
    {
        LockedFile lock(target("Quil99.exe"));
        installDirectory();

        EXPECT_EQ(textOf(target("Quil99.exe")), "old program");
        EXPECT_EQ(textOf(target("Quil99.2")), "#!/bin/sh\nnew\n");
        EXPECT_EQ(modeOf(target("Quil99.2")), fs::perms(0750));
        EXPECT_EQ(textOf(target("Quil99.1")), "an older leftover");
        // The component keeps its real name, although its content now lies in Quil99.2.
        EXPECT_EQ(file.DestName(), "Quil99.exe");
        EXPECT_TRUE(file.ReplacedAtRestart);
        EXPECT_TRUE(install.Reboot);
        EXPECT_EQ(install.UnfinishedCount, 1);
        const auto reg = machine();
        EXPECT_EQ(reg.at("SOFTWARE\\Zuzivudu\\Install\\Install0\\Unfinished>InstallFile1"), "string:0");
        EXPECT_EQ(reg.count("SYSTEM\\Quil\\PendingReplacements\\00000002>"), 0u) << "one entry only";
        EXPECT_EQ(reg.at("SYSTEM\\Quil\\PendingReplacements\\00000001>Target"),
                  "string:" + target("Quil99.exe").string());
        EXPECT_EQ(uninstallFiles().at("File1"), folder + "\\Quil99.exe");

        // An attempt made while the file is still held must keep the entry queued, or the next
        // call would have nothing to finish.
        RunRestartWork();
        EXPECT_EQ(textOf(target("Quil99.exe")), "old program") << "still held";
    }
    RunRestartWork();
    EXPECT_EQ(textOf(target("Quil99.exe")), "#!/bin/sh\nnew\n");
    EXPECT_EQ(modeOf(target("Quil99.exe")), fs::perms(0750));
    // The waiting file is moved and not copied, so nothing stays behind under the numbered name.
    EXPECT_FALSE(fs::exists(target("Quil99.2")));
}

TEST_F(FileInstall, aRunningProgramIsInUse)
{
    fs::create_directories(target("").parent_path());
    // The target is itself the program being run, so what holds the file is its execution and not
    // a lock.
    fs::copy_file("/bin/sleep", target("Quil99.exe"));
    const std::string path = target("Quil99.exe").string();
    // posix_spawn wants pointers to non-const characters, hence the casts; the path string must
    // stay alive while they are used.
    char* const argv[] = {const_cast<char*>(path.c_str()), const_cast<char*>("5"), nullptr};
    pid_t child = 0;
    ASSERT_EQ(::posix_spawn(&child, path.c_str(), nullptr, nullptr, argv, environ), 0);
    // The file may not count as in use as soon as the spawn returns, so this waits for up to 200
    // times 5 ms, about one second.
    for (int i = 0; i < 200 && !fileInUse(target("Quil99.exe")); ++i) {
        ::usleep(5'000);
    }
    // Asked once more because the loop can end in two ways, and stored because the child is killed
    // before the answer is used for the last time.
    const bool held = fileInUse(target("Quil99.exe"));
    if (held) {
        addFile("Quil99.exe", 0);
        makeArchive({member("Quil99.exe", textBytes("new"), 0)});
        installDirectory();
        // Nothing occupies the first waiting name here, so the new content goes to Quil99.1.
        EXPECT_EQ(textOf(target("Quil99.1")), "new");
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // The skip leaves the function at once, so it has to come after the child has been killed and
    // reaped.
    if (!held) {
        GTEST_SKIP() << "this kernel lets a running program's file be opened for writing";
    }
}

// Breaks an install in three ways, one per round, and expects the old target with no other file
// beside it each time.
TEST_F(FileInstall, noFailureOrCancelLeavesATraceOrChangesTheTarget)
{
    const Bytes data = randomBytes(300'000, 9);
    // compressBound gives the worst-case size. compress2 then writes the real length back, and the
    // buffer is cut to it so that its last byte is the end of the stream.
    Bytes stream(compressBound(data.size()));
    uLongf length = stream.size();
    compress2(reinterpret_cast<Bytef*>(stream.data()), &length, reinterpret_cast<const Bytef*>(data.data()),
              data.size(), 9);
    stream.resize(length);
    // A zlib stream ends with its checksum, so flipping a bit there leaves the data itself intact
    // and the mismatch appears at the very end.
    stream.back() ^= std::byte{1}; // the Adler-32 check no longer agrees

    enum class Fault { Quota, Checksum, Cancel };
    for (const Fault fault : {Fault::Quota, Fault::Checksum, Fault::Cancel}) {
        SCOPED_TRACE(static_cast<int>(fault));
        writeText(target("Quil99.exe"), "old program");
        TInstallFile& file = addFile("Quil99.exe", 0);
        PyMember m = member("Quil99.exe", data, 0);
        if (fault == Fault::Checksum) {
            m.stream = stream;
        }
        makeArchive({m});
        // Declared outside the condition so that the quota is still in force during the install;
        // it is destroyed at the end of the round.
        std::optional<ScopedWriteQuota> quota;
        if (fault == Fault::Quota) {
            // The 300,000 bytes do not fit into 100,000, so writing fails partway.
            quota.emplace(target("").parent_path(), 100'000);
        }
        if (fault == Fault::Cancel) {
            file.OnStatus = [](TCustomInstallFile&, int filePercent, int) {
                // Waits until more than 10 percent is done, so that the cancel comes in the middle
                // of the file and not before any work.
                if (filePercent > 10) {
                    installer().archive->Abort = true;
                }
            };
        }
        std::string raised;
        try {
            installDirectory();
        } catch (const EAIUserAbort& e) {
            // The prefix tells a cancel from a compression failure. The two classes are unrelated,
            // so the order of the handlers does not matter, and an exception of another kind would
            // escape and fail the test.
            raised = std::string("abort: ") + e.what();
        } catch (const EDizaCompress& e) {
            raised = e.what();
        }
        if (fault == Fault::Cancel) {
            EXPECT_EQ(raised, "abort: Installation aborted by the user");
        } else {
            EXPECT_FALSE(raised.empty());
        }
        EXPECT_EQ(textOf(target("Quil99.exe")), "old program");
        EXPECT_THAT(filesIn(target("").parent_path()), ElementsAre("Quil99.exe"));
        // The next round adds a component with the same name and ID and uses the same directory,
        // so the component, the abort flag and the processed flag must not carry over.
        destroyComponent(&file);
        installer().archive->Abort = false;
        directory.Processed = false;
    }
}

TEST_F(FileInstall, aLinkAtTheTargetIsReplacedNeverFollowed)
{
    writeText(native("outside/secret"), "keep me");
    fs::create_directories(target("").parent_path());
    // The first argument is what the link points to, so the link itself stands where the program
    // will be installed.
    fs::create_symlink(native("outside/secret"), target("Quil99.exe"));
    addFile("Quil99.exe", 0);
    makeArchive({member("Quil99.exe", textBytes("new"), 0)});
    installDirectory();
    EXPECT_FALSE(fs::is_symlink(target("Quil99.exe")));
    EXPECT_EQ(textOf(target("Quil99.exe")), "new");
    // Writing through the link would have changed this file, so its old text shows that the link
    // was replaced.
    EXPECT_EQ(textOf(native("outside/secret")), "keep me");
}

// Without an old file the content decides the mode. With one, the old mode stays, and an
// executable gains the execute bit wherever reading is allowed: 0640 becomes 0750, and others
// still get nothing.
TEST_F(FileInstall, modesFollowTheContentAndTheReplacedFile)
{
    const Bytes elf = readBytes(QUIL_ARGV_PROBE);
    const struct
    {
        const char* name;
        Bytes data;
        std::optional<fs::perms> existing;
        fs::perms expected;
    } rows[] = {
        {"Prog", elf, std::nullopt, fs::perms(0755)},
        {"script", textBytes("#!/bin/sh\n"), std::nullopt, fs::perms(0755)},
        {"Info.RTF", textBytes("{\\rtf1}"), std::nullopt, fs::perms(0644)},
        {"Private.dat", textBytes("data"), fs::perms(0700), fs::perms(0700)},
        {"Tool", elf, fs::perms(0640), fs::perms(0750)},
    };
    // The components name their sources on D:, which CopyFiles reads from further down.
    installer().drives.mount('D', native("D"));
    std::vector<PyMember> members;
    int id = 0;
    for (const auto& row : rows) {
        addFile(row.name, id);
        // The increment takes effect after the call, so the member gets the same ID as the
        // component added just before.
        members.push_back(member(row.name, row.data, id++));
        writeBytes(native("D/ZELK99/") / row.name, row.data);
        if (row.existing) {
            writeText(target(row.name), "old");
            fs::permissions(target(row.name), *row.existing);
        }
    }
    makeArchive(members);
    installDirectory();
    for (const auto& row : rows) {
        EXPECT_EQ(modeOf(target(row.name)), row.expected) << row.name;
    }

    // Copying from the source folder gives the same modes.
    for (const auto& row : rows) {
        // Puts the starting state back, as the first install has already changed it: Tool would
        // otherwise begin at 0750 and prove nothing about the copy.
        fs::remove(target(row.name));
        if (row.existing) {
            writeText(target(row.name), "old");
            fs::permissions(target(row.name), *row.existing);
        }
    }
    directory.CopyFiles();
    for (const auto& row : rows) {
        // Comparing the content as well shows that the copy really replaced the "old" text.
        EXPECT_EQ(readBytes(target(row.name)), row.data) << row.name;
        EXPECT_EQ(modeOf(target(row.name)), row.expected) << row.name;
    }
}

TEST_F(FileInstall, aFileSkippedByItsHandlerCountsAsDoneAndIsRecorded)
{
    TInstallFile& file = addFile("Skip.dat", 0);
    // This exception is absorbed by the install: installDirectory() returns normally and the file
    // is just left out.
    file.OnBeforeInstall = [](TCustomInstallFile&) { throw SilentAbort(); };
    makeArchive({member("Skip.dat", textBytes("x"), 0)});
    installDirectory();
    EXPECT_FALSE(fs::exists(target("Skip.dat")));
    EXPECT_EQ(countOf(events, 1015), 1);
    // The code that arrives for written and kept files alike does not come for a file skipped this
    // way.
    EXPECT_EQ(countOf(events, 1001), 0);
    EXPECT_EQ(uninstallFiles().at("File1"), folder + "\\Skip.dat");
}

// The member has the component's ID 7 but another folder in its path, and its details are still
// found.
TEST_F(FileInstall, membersAreFoundByUniqueIdAndAMissingOneFailsAtExtraction)
{
    TInstallFile& moved = addFile("X.dat", 7);
    makeArchive({PyMember("D:\\OLD\\X.dat", textBytes("12345"), 9, date, "3.1", 7)});
    moved.ReadInfoFromArchive();
    EXPECT_TRUE(moved.ArchiveInfoRead);
    // The size is that of the five characters "12345", taken from the archive before anything is
    // extracted.
    EXPECT_EQ(moved.UncompressedSize, 5);
    EXPECT_EQ(moved.Version, "3.1");
    EXPECT_EQ(moved.FileDate, date);

    // Reading the details succeeded through the ID, yet installing fails, and the message names
    // the component's own path instead of D:\OLD\X.dat.
    EXPECT_EQ(messageOf([&] { installDirectory(); }),
              "The file <D:\\ZELK99\\X.dat> was not found in the archive <C:\\dist\\files.1>");
}

TEST_F(FileInstall, aCancelledDiskChangeEndsTheInstallQuietly)
{
    fs::create_directories(native("dist"));
    PyMember m = member("Big.dat", randomBytes(50'000, 5), 0);
    // With 20,000 bytes to a disk, 50,000 random bytes, which hardly compress, are spread over
    // three disks.
    makePyArchives(dir.path(), {{native("dist/files.1"), describeArchive({m}, 0, std::nullopt, 20'000)}});
    moveLaterDisks();
    addFile("Big.dat", 0);
    // Prepares the answer in advance, so the request for the second disk is cancelled as soon as
    // it appears.
    recording->buttonAnswers = {Button::Cancel};
    runDriver();
    EXPECT_THAT(recording->texts(), ElementsAre("Please insert disk #2"));
    // A cancelled install ends with exit code 2, whereas the complete one above ends with 0.
    EXPECT_EQ(dynamic_cast<HeadlessApplication&>(*installer().application).exitCode, std::optional<int>(2));
    // Part of the data was already available on the first disk, but no partial file may remain at
    // the target.
    EXPECT_FALSE(fs::exists(target("Big.dat")));
}

TEST_F(FileInstall, aContainersDiskHandlerAnswersWithoutABox)
{
    fs::create_directories(native("dist"));
    const Bytes data = randomBytes(50'000, 5);
    makePyArchives(dir.path(),
                   {{native("dist/files.1"), describeArchive({member("Big.dat", data, 0)}, 0, std::nullopt, 20'000)}});
    moveLaterDisks();
    TInstallFile& file = addFile("Big.dat", 0);
    std::vector<int> asked;
    // The path is passed by reference, so the handler answers by assigning the folder, and the
    // install goes on without a message box.
    directory.OnNewDisk = [&](TInstallContainer&, int disk, std::string& path) {
        asked.push_back(disk);
        path = "C:\\disk2";
    };
    installDirectory();
    EXPECT_TRUE(recording->messages.empty());
    // The folder given for disk 2 also holds disk 3, but the handler is still asked again for the
    // next number.
    EXPECT_THAT(asked, ElementsAre(2, 3));
    EXPECT_EQ(file.Tag, 1);
    EXPECT_EQ(readBytes(target("Big.dat")), data);
}

TEST_F(FileInstall, compressingAndCopyingFromTheSources)
{
    installer().drives.mount('D', native("D"));
    writeText(native("D/ZELK99/One.txt"), "one");
    writeText(native("D/ZELK99/Two.txt"), "two two");
    // A date in the past lets the last check tell a copied time from the time of copying.
    setFileTime(native("D/ZELK99/Two.txt"), 1'400'000'000);
    TInstallFile& one = addFile("One.txt", 11);
    TInstallFile& two = addFile("Two.txt", 12);
    // The first call creates the archive and this one has to add to it; the count of 2 below shows
    // that the first member survived.
    two.AddToArchive = TlzhCommand::lzcOnlyAdd;
    one.CompressFile();
    two.CompressFile();
    EXPECT_EQ(one.BuildState, 2);
    EXPECT_EQ(two.BuiltArchive, "C:\\dist\\files.1");
    // The archive is read back by a separate script, so the check does not depend on the code that
    // wrote it. Members are numbered from 0 in the order they were added.
    const auto dump = parseFlat(runCommand(script("instarchive.py") + " flat dump " + quoted(native("dist/files.1"))));
    EXPECT_EQ(dump.at("count"), "2");
    EXPECT_EQ(dump.at("m0.source_path"), "D:\\ZELK99\\One.txt");
    EXPECT_EQ(dump.at("m0.unique_id"), "11");
    EXPECT_EQ(dump.at("m1.source_path"), "D:\\ZELK99\\Two.txt");
    EXPECT_EQ(dump.at("m1.unique_id"), "12");

    // Copies straight from the source file on D:, independently of the archive built above.
    two.CopyInstallFile();
    EXPECT_EQ(textOf(target("Two.txt")), "two two");
    EXPECT_EQ(fileTime(target("Two.txt")), 1'400'000'000);
}

} // namespace
} // namespace quil::test
