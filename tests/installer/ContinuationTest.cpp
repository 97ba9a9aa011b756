// SPDX-License-Identifier: MIT
// The ways a replacement waits for the next start, and the continuation of an install after it.
#include "tests/installer/FileInstallFixture.h"

#include "installer/RestartCommand.h"
#include "installer/RestartWork.h"
#include "installer/RunRecord.h"
#include "installer/ScheduleReplacement.h"
#include "platform/SettingsStore.h"
#include "tests/support/RefusingRegistry.h"

#include <gmock/gmock.h>

namespace fs = std::filesystem;

namespace quil::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsSupersetOf;

// Queues file replacements and then plays the next start against the fixture's simulated machine.
// The first two tests call ScheduleReplacement, look at where the work was stored and call
// RunRestartWork to carry it out. The last two start the installer with -r and follow the
// continuation of an interrupted install. machine() returns a snapshot that maps "key path>value
// name" to "type:value", which is why this prefix ends in ">", and a snapshot must be taken again
// after the work has run.
const std::string kRunOnce = "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce>";

class Continuation : public FileInstallTest
{
protected:
    // Gives each file its own relative path as text, so that a later read shows which file was
    // moved: once Q/a.exe holds "Q/a.1", the replacement has happened.
    Continuation()
    {
        for (const char* name : {"Q/a.exe", "Q/a.1", "Q/b.exe", "Q/b.1"}) {
            writeText(native(name), name);
        }
    }
};

TEST_F(Continuation, aRefusedQueueFallsBackToRegisteredBatches)
{
    {
        // The refusal is confined to this inner block, around the two queueing calls, because the
        // checks and RunRestartWork below need the registry.
        test::RefusingRegistry fault;
        fault.refuseBelow(SettingsStore::defaultFile(RegistryRoot::LocalMachine), "SYSTEM\\Quil\\PendingReplacements");
        ScheduleReplacement("C:\\Q\\a.exe", "C:\\Q\\a.1", "InstallFile1");
        ScheduleReplacement("C:\\Q\\b.exe", "C:\\Q\\b.1", "InstallFile2");
    }
    EXPECT_TRUE(install.Reboot);
    EXPECT_EQ(install.UnfinishedCount, 2);
    auto reg = machine();
    // at() throws if the value is missing, and substr(7) drops the seven characters of "string:"
    // to leave the batch file's path.
    const std::string first = reg.at(kRunOnce + "ZuzivuduBatFile").substr(7);
    // The second batch gets the same value name with a 1 appended, so it does not overwrite the
    // first.
    const std::string second = reg.at(kRunOnce + "ZuzivuduBatFile1").substr(7);
    EXPECT_THAT(first, ::testing::StartsWith("C:\\WINDOWS\\TEMP\\bat"));
    // The batch erases the target before the move, in that order, since the new file takes the old
    // one's name.
    EXPECT_EQ(textOf(*installer().drives.toNative(first)),
              "erase \"C:\\Q\\a.exe\"\r\nmove \"C:\\Q\\a.1\" \"C:\\Q\\a.exe\"\r\n");
    // Each batch path is also listed as unfinished work with the value 1, whereas a component
    // waiting to be finished is listed with 0.
    EXPECT_EQ(reg.at("SOFTWARE\\Zuzivudu\\Install\\Install0\\Unfinished>" + first), "string:1");
    EXPECT_EQ(reg.at("SOFTWARE\\Zuzivudu\\Install\\Install0\\Unfinished>" + second), "string:1");

    RunRestartWork();
    EXPECT_EQ(textOf(native("Q/a.exe")), "Q/a.1");
    EXPECT_EQ(textOf(native("Q/b.exe")), "Q/b.1");
    reg = machine();
    // Both registrations must be gone after one run, or the batches would run again at a later
    // start.
    EXPECT_EQ(reg.count(kRunOnce + "ZuzivuduBatFile"), 0u);
    EXPECT_EQ(reg.count(kRunOnce + "ZuzivuduBatFile1"), 0u);
}

TEST_F(Continuation, windows9xRenamesThroughWininit)
{
    // The platform has to be set before the first ScheduleReplacement, because it decides where
    // the replacement is stored.
    installer().windows.platformId = WindowsFacts::kWindows9x;
    ScheduleReplacement("C:\\Q\\a.exe", "C:\\Q\\a.1", "F");
    ScheduleReplacement("C:\\Q\\b.exe", "C:\\Q\\b.1", "F");
    writeText(native("Q/a.2"), "Q/a.2");
    // A second request for the same target replaces the source and keeps the line's place: a.exe
    // first points at a.1, then at a.2, and still stands before b.exe.
    ScheduleReplacement("C:\\Q\\a.exe", "C:\\Q\\a.2", "F");
    EXPECT_EQ(textOf(native("WINDOWS/WININIT.INI")),
              "[Rename]\r\nC:\\Q\\a.exe=C:\\Q\\a.2\r\nC:\\Q\\b.exe=C:\\Q\\b.1\r\n");
    RunRestartWork();
    EXPECT_EQ(textOf(native("Q/a.exe")), "Q/a.2");
    EXPECT_EQ(textOf(native("Q/b.exe")), "Q/b.1");
    // The processed list is kept under another name, so its renames are not pending any more.
    EXPECT_TRUE(fs::exists(native("WINDOWS/WININIT.BAK")));
}

TEST_F(Continuation, unfinishedWorkRunsAfterTheRestartAndEndsTheInstall)
{
    const fs::path system = native("WINDOWS/SYSTEM32");
    fs::create_directories(system);
    // The copy bears the file name of the component below, and the marker checked at the end is
    // expected beside it.
    fs::copy_file(QUIL_REGISTER_OK, system / "Good.ocx");
    TInstallFile& library = TInstallFile::CreateInContainer(&form(), &directory, "D:\\A\\Good.ocx");
    library.setName("InstallFile1");
    RecordingReceiver& receiver = makeReceiver("Receiver", &install);
    const fs::path batch = tempFolder() / "bat1A2B.bat";
    // The batch does not erase itself, so its disappearance later on is the work of the
    // continuation.
    writeText(batch, "erase \"C:\\x\"\r\n");
    // The record spells the component in lower case while its name is InstallFile1, so finding it
    // requires a comparison that ignores case.
    addUnfinished(installer().RunKey, "installfile1", 0);
    addUnfinished(installer().RunKey, "C:\\WINDOWS\\TEMP\\bat1A2B.bat", 1);
    RestartStart start;
    start.installerProgram = program;
    start.sourceFolder = "C:\\dist";
    registerRestart(start, "My product");
    // Without this check the final expectation that the file is gone could pass for a file that
    // never existed.
    ASSERT_TRUE(fs::exists(autostartFile()));

    installer().commandLine = {"-r", "-sC:\\dist"};
    install.startUp();
    EXPECT_THAT(recording->texts(), ElementsAre());
    EXPECT_TRUE(fs::exists(system / "registered.marker"));
    EXPECT_FALSE(fs::exists(batch));
    // A superset match leaves the order open and allows further codes between these two.
    EXPECT_THAT(receiver.codes(), IsSupersetOf({-995, -979}));
    const auto reg = machine();
    EXPECT_EQ(reg.count("SOFTWARE\\Zuzivudu\\Install>"), 0u);
    EXPECT_EQ(reg.count(kRunOnce + "ZuzivuduUnfinished"), 0u);
    EXPECT_FALSE(fs::exists(autostartFile()));
}

TEST_F(Continuation, withoutARunRecordTheContinuationSaysSo)
{
    // The fixture's constructor has registered a run record, so both the record and the key kept
    // in memory must go before -r can find nothing.
    removeRunRecord(installer().RunKey, program);
    installer().RunKey.clear();
    installer().commandLine = {"-r"};
    install.formLoaded();
    EXPECT_THAT(recording->texts(),
                ElementsAre("The TInstall could not either write or read unfinished business from the registry"));
}

} // namespace
} // namespace quil::test
