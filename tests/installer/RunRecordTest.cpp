// SPDX-License-Identifier: MIT
#include "tests/installer/RecordsFixture.h"

#include "core/SerialDate.h"
#include "installer/Registry.h"
#include "installer/RunRecord.h"
#include "platform/Autostart.h"
#include "platform/SettingsStore.h"
#include "tests/support/RefusingRegistry.h"

#include <cmath>

namespace fs = std::filesystem;

namespace quil::test {
namespace {

// Checks the registry records by which the installer recognises its own program from one run to
// the next. registerRunRecord() looks for a record with the program's modification date and size,
// updates it or, if asked to, creates one under the first free InstallN, and returns its key.
// removeRunRecord() takes such a record away together with the archive copies it names and the
// program's pending continuation. The tests read the results back through machine(), whose keys
// have the form path>value, with path> alone standing for the key and its subkeys.
constexpr int kHKLM = 4;
constexpr std::string_view kRecord0 = "\\SOFTWARE\\Zuzivudu\\Install\\Install0";

class RunRecordTest : public RecordsTest
{
protected:
    RunRecordTest()
    {
        writeText(program, "installer program");
        // A fixed modification time makes the date half of the record's identity the same in each
        // run.
        setFileTime(program, 1'000'000'000);
    }

    // 45000.25 has an exact binary form, so the tests may compare it with EXPECT_EQ after its trip
    // through the registry.
    RunRecordFile run(double lastRunDate = 45000.25) const
    {
        return {program, lastRunDate, {}};
    }

    // The serial date python computes from the file's modification time.
    static double pythonSerialDate(const fs::path& file)
    {
        // Day 25569 is 1 January 1970 in serial dates. The fixture's 1,000,000,000 seconds are
        // about 11574.0741 days, which gives 37143.0741.
        return std::stod(runCommand("/usr/bin/python3 -c 'import os,sys; print(repr(os.stat(sys.argv[1]).st_mtime "
                                    "/ 86400 + 25569))' " +
                                    quoted(file)));
    }

    static double doubleOf(const std::string& typed)
    {
        EXPECT_TRUE(typed.starts_with("double:")) << typed;
        // Skips the seven characters of "double:".
        return std::stod(typed.substr(7));
    }

    fs::path program = native("dist/QuilInst");
};

TEST_F(RunRecordTest, recordsAreFoundByDateAndSize)
{
    // With false a record is just looked for. None exists yet, so the key comes back empty.
    EXPECT_EQ(registerRunRecord(run(), false), "");
    EXPECT_EQ(machine().count("SOFTWARE\\Zuzivudu\\Install>"), 0u) << "a start-up creates nothing";

    EXPECT_EQ(registerRunRecord(run(), true), kRecord0);
    auto reg = machine();
    const std::string key = "SOFTWARE\\Zuzivudu\\Install\\Install0>";
    EXPECT_EQ(reg[key + "Path"], "string:C:\\dist\\QuilInst");
    // The length of "installer program" in bytes.
    EXPECT_EQ(reg[key + "Size"], "dword:17");
    EXPECT_NEAR(doubleOf(reg[key + "CreationDate"]), pythonSerialDate(program), 1e-7);
    EXPECT_EQ(doubleOf(reg[key + "LastRunDate"]), 45000.25);
    EXPECT_EQ(reg.count(key + "SelfExtract"), 0u);

    // The same file, copied with its date elsewhere: the same record, its path updated; at start-up
    // the run date becomes 0.
    const fs::path copy = native("other/QuilInst");
    fs::create_directories(copy.parent_path());
    fs::copy_file(program, copy);
    // Copying a file does not carry its modification time over, and without the same time the copy
    // would count as another build.
    setFileTime(copy, 1'000'000'000);
    EXPECT_EQ(registerRunRecord({copy, 0.0, {}}, false), kRecord0);
    reg = machine();
    EXPECT_EQ(reg[key + "Path"], "string:C:\\other\\QuilInst");
    EXPECT_EQ(doubleOf(reg[key + "LastRunDate"]), 0.0);

    // Rebuilt with another size: a new record beside the old one, with -e its self-extract value.
    writeText(program, "installer program, rebuilt");
    setFileTime(program, 1'000'000'000);
    EXPECT_EQ(registerRunRecord({program, 1.0, "Z:\\dist\\Setup.exe"}, true),
              "\\SOFTWARE\\Zuzivudu\\Install\\Install1");
    EXPECT_EQ(machine()["SOFTWARE\\Zuzivudu\\Install\\Install1>SelfExtract"], "string:Z:\\dist\\Setup.exe");
}

TEST_F(RunRecordTest, newRecordsTakeTheFirstFreeNumberAndPassOverBrokenOnes)
{
    // Install0 holds its size as a text (passed over), Install2 another build.
    WriteRegString(kHKLM, "\\SOFTWARE\\Zuzivudu\\Install\\Install0", "Path", "C:\\dist\\QuilInst");
    // The date written below matches the program, so the Size stored as text is what keeps
    // Install0 from being recognised.
    WriteRegString(kHKLM, "\\SOFTWARE\\Zuzivudu\\Install\\Install0", "Size", "17");
    WriteRegString(kHKLM, "\\SOFTWARE\\Zuzivudu\\Install\\INSTALL2", "Path", "C:\\old");
    TysflRegistry reg;
    reg.setRootKey(RegistryRoot::LocalMachine);
    ASSERT_TRUE(reg.OpenKeyPath(kRecord0, false));
    reg.WriteFloat("CreationDate", toSerialDate(1'000'000'000));
    // Install0 and INSTALL2 exist, so the gap at 1 is filled. The second call finds that record
    // again and does not need to create one.
    EXPECT_EQ(registerRunRecord(run(), true), "\\SOFTWARE\\Zuzivudu\\Install\\Install1");
    EXPECT_EQ(registerRunRecord(run(), false), "\\SOFTWARE\\Zuzivudu\\Install\\Install1");
}

TEST_F(RunRecordTest, aRefusedWriteLeavesNoRunKey)
{
    test::RefusingRegistry fault;
    fault.refuseBelow(SettingsStore::defaultFile(RegistryRoot::LocalMachine), "SOFTWARE\\Zuzivudu");
    // A refused write is reported by an empty key and not by an exception, so the installation can
    // go on without a record.
    EXPECT_EQ(registerRunRecord(run(), true), "");
}

TEST_F(RunRecordTest, removingARecordDeletesOnlyTheInstallersOwnArchiveCopies)
{
    const fs::path temp = tempFolder();
    // Of the four files just this one is a plain file in the temporary folder with a numbered
    // extension, as an archive copy has. The others fail on the folder, on being a link, or on the
    // extension.
    const fs::path ownCopy = temp / "bat1A2B.1";
    const fs::path outside = native("keep/other.1");
    const fs::path linked = temp / "link.1";
    const fs::path wrongKind = temp / "bat1A2C.tmp";
    writeText(ownCopy, "archive");
    writeText(outside, "user's file");
    writeText(wrongKind, "other");
    fs::create_symlink(outside, linked);

    const std::string key = registerRunRecord(run(), true);
    WriteRegString(kHKLM, key + "\\Group1", "LocalFile", "C:\\WINDOWS\\TEMP\\bat1A2B.1");
    WriteRegString(kHKLM, key + "\\Group2", "LocalFile", "C:\\keep\\other.1");
    WriteRegString(kHKLM, key + "\\Group3", "LocalFile", "C:\\WINDOWS\\TEMP\\link.1");
    WriteRegString(kHKLM, key + "\\Group4", "LocalFile", "C:\\WINDOWS\\TEMP\\bat1A2C.tmp");
    // Begins with the temporary folder but climbs out of it again, so comparing the start of the
    // path is not enough.
    WriteRegString(kHKLM, key + "\\Group5", "LocalFile", "C:\\WINDOWS\\TEMP\\..\\..\\keep\\other.1");
    WriteRegString(kHKLM, key + "\\Unfinished", "InstallFile1", "0");

    // Another build's record keeps the parents.
    registerRunRecord({native("dist/Other"), 0.0, {}}, true);
    writeText(native("dist/Other"), "x");
    // Written directly so that Install1 exists whatever the call above recorded.
    WriteRegString(kHKLM, "\\SOFTWARE\\Zuzivudu\\Install\\Install1", "Path", "C:\\dist\\Other");
    removeRunRecord(key, program);
    EXPECT_FALSE(fs::exists(ownCopy));
    EXPECT_TRUE(fs::exists(outside));
    EXPECT_TRUE(fs::is_symlink(linked));
    EXPECT_TRUE(fs::exists(wrongKind));
    auto reg = machine();
    EXPECT_EQ(reg.count("SOFTWARE\\Zuzivudu\\Install\\Install0>"), 0u);
    // The key's entry lists its remaining subkeys, here the other build's record.
    EXPECT_EQ(reg["SOFTWARE\\Zuzivudu\\Install>"], "Install1");

    // The last record takes its parents with it.
    removeRunRecord("\\SOFTWARE\\Zuzivudu\\Install\\Install1", program);
    reg = machine();
    EXPECT_EQ(reg.count("SOFTWARE\\Zuzivudu\\Install>"), 0u);
    EXPECT_EQ(reg.count("SOFTWARE\\Zuzivudu>"), 0u);
}

TEST_F(RunRecordTest, removingARecordEndsThisProgramsContinuationOnly)
{
    const std::string command = "\"C:\\dist\\QuilInst\" -r \"-sC:\\dist\"";
    const std::vector<std::string> argv{program.string(), "-r", "-sC:\\dist"};
    // The first round plants a continuation of this program, the second one of a program with the
    // same file name in another folder. The whole path has to decide whose it is.
    for (const bool mine : {true, false}) {
        SCOPED_TRACE(mine);
        const fs::path owner = mine ? program : native("elsewhere/QuilInst");
        ASSERT_TRUE(RegisterRunOnce("ZuzivuduUnfinished", mine ? command : "\"C:\\elsewhere\\QuilInst\" -r", false));
        writeAutostartEntry("quilinst-continue", "ZELK Rosterkeep setup", {owner.string(), "-r"}, owner);
        // An empty key means that no record was made; the continuation is ended all the same.
        removeRunRecord("", program);
        EXPECT_EQ(machine().count("Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce>ZuzivuduUnfinished"),
                  mine ? 0u : 1u);
        EXPECT_EQ(fs::exists(autostartFile()), !mine);
    }
}

} // namespace
} // namespace quil::test
