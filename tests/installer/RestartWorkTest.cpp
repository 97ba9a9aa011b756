// SPDX-License-Identifier: MIT
#include "tests/installer/RecordsFixture.h"

#include "installer/Registry.h"
#include "installer/ReplacementBatch.h"
#include "installer/RestartWork.h"
#include "platform/PendingReplacements.h"

namespace fs = std::filesystem;

namespace quil::test {
namespace {

std::string textOf(const fs::path& file)
{
    const Bytes bytes = readBytes(file);
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

class RestartWorkTest : public RecordsTest
{
protected:
    // The contents "old" and "new" show later which file lies at the target. Both get mode 0740,
    // so a replacement that fell back to default permissions would be noticed.
    RestartWorkTest()
    {
        writeText(target, "old");
        fs::permissions(target, fs::perms::owner_all | fs::perms::group_read);
        writeText(newFile, "new");
        fs::permissions(newFile, fs::perms::owner_all | fs::perms::group_read);
    }

    // What the work did, as "source subject outcome" lines.
    static std::vector<std::string> work()
    {
        std::vector<std::string> out;
        // This call performs the work and does not merely list it, so a second work() sees just
        // what the first one left.
        for (const RestartWorkStep& s : RunRestartWork()) {
            out.push_back(s.source + " " + s.subject + " " + s.outcome);
        }
        return out;
    }

    fs::path target = native("Q/Quil99.exe");
    fs::path newFile = native("Q/Quil99.1");
    // The programs started, through the installer's application port.
    static const std::vector<std::vector<std::string>>& programs()
    {
        return installer().application->programs;
    }
};

TEST_F(RestartWorkTest, pendingReplacementsWaitWhileTheTargetIsHeld)
{
    schedulePendingReplacement(newFile, target);
    // Neither of these files exists. With no new file to put in place the order can never succeed,
    // so it is dropped instead of being kept for another start.
    schedulePendingReplacement(native("Q/gone.1"), native("Q/gone.exe"));
    // While the lock is held the order stays recorded and the target untouched; the same order
    // succeeds after release().
    LockedFile lock(target);
    EXPECT_EQ(work(), (std::vector<std::string>{"pending " + target.string() + " kept",
                                                "pending " + native("Q/gone.1").string() + " dropped"}));
    EXPECT_EQ(textOf(target), "old");
    lock.release();
    EXPECT_EQ(work(), (std::vector<std::string>{"pending " + target.string() + " replaced"}));
    EXPECT_EQ(textOf(target), "new");
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_all | fs::perms::group_read);
    EXPECT_FALSE(fs::exists(newFile));
    // A replaced file's order is gone, so repeating the work is harmless and reports nothing.
    EXPECT_TRUE(work().empty());
    EXPECT_TRUE(programs().empty());
}

TEST_F(RestartWorkTest, wininitRenamesWithinOneFolderThenBecomesTheBackup)
{
    // The section name is matched without regard to case, and the entry under [Other] yields no
    // step. An entry reads target=new file. The first stays within C:\Q and is done, the second
    // would move a file from C:\Q to C:\keep and is skipped, and the NUL entry asks for a deletion
    // outside the temporary folder.
    writeText(native("keep/x"), "x");
    writeText(native("Q/y.1"), "y");
    writeText(native("WINDOWS/WININIT.INI"),
              "[Other]\r\nC:\\Q\\y.1=C:\\Q\\y.2\r\n"
              "[rename]\r\nC:\\Q\\Quil99.exe=C:\\Q\\Quil99.1\r\nC:\\keep\\x=C:\\Q\\y.1\r\nNUL=C:\\Q\\missing\r\n");
    EXPECT_EQ(work(), (std::vector<std::string>{"wininit C:\\Q\\Quil99.exe=C:\\Q\\Quil99.1 replaced",
                                                "wininit C:\\keep\\x=C:\\Q\\y.1 skipped",
                                                "wininit NUL=C:\\Q\\missing skipped"}));
    EXPECT_EQ(textOf(target), "new");
    EXPECT_EQ(textOf(native("keep/x")), "x");
    EXPECT_TRUE(fs::exists(native("Q/y.1")));
    // The file is renamed even though two of its entries were skipped, so a skipped entry is not
    // tried again at the next start.
    EXPECT_FALSE(fs::exists(native("WINDOWS/WININIT.INI")));
    EXPECT_TRUE(fs::exists(native("WINDOWS/WININIT.BAK")));

    // A deletion touches only the installer's own temporary files.
    writeText(tempFolder() / "old.1", "old");
    // A WININIT.BAK from the first round already exists here, and it must not stop the second
    // round.
    writeText(native("WINDOWS/WININIT.INI"), "[Rename]\r\nNUL=C:\\Q\\y.1\r\nNUL=C:\\WINDOWS\\TEMP\\old.1\r\n");
    EXPECT_EQ(work(), (std::vector<std::string>{"wininit NUL=C:\\Q\\y.1 skipped",
                                                "wininit NUL=C:\\WINDOWS\\TEMP\\old.1 deleted"}));
    EXPECT_TRUE(fs::exists(native("Q/y.1")));
    EXPECT_FALSE(fs::exists(tempFolder() / "old.1"));
}

TEST_F(RestartWorkTest, onlyTheInstallersOwnBatchIsPerformedAndNothingIsRun)
{
    const fs::path temp = tempFolder();
    // Each batch but good.bat breaks one condition: extra.bat has a third line, outside.bat has
    // the right text but lies outside the temporary folder, and folders.bat moves a file between
    // C:\R and C:\Q.
    const ReplacementPair pair{"C:\\Q\\Quil99.exe", "C:\\Q\\Quil99.1"};
    writeText(temp / "good.bat", replacementBatchText(pair));
    writeText(temp / "extra.bat", replacementBatchText(pair) + "del C:\\x\r\n");
    writeText(native("Q/outside.bat"), replacementBatchText(pair));
    writeText(temp / "folders.bat", replacementBatchText({"C:\\Q\\Quil99.exe", "C:\\R\\Quil99.1"}));
    const struct
    {
        const char* name;
        const char* path;
    } values[] = {{"ZuzivuduBatFile", "C:\\WINDOWS\\TEMP\\extra.bat"},
                  {"ZuzivuduBatFile1", "C:\\Q\\outside.bat"},
                  {"ZuzivuduBatFile2", "C:\\WINDOWS\\TEMP\\folders.bat"},
                  {"ZuzivuduBatFile3", "C:\\WINDOWS\\TEMP\\good.bat"}};
    for (const auto& v : values) {
        ASSERT_TRUE(RegisterRunOnce(v.name, v.path, false));
    }
    // Points at the acceptable batch under a name that is not the installer's. It gives no step
    // and its value must survive, since it belongs to another program.
    ASSERT_TRUE(RegisterRunOnce("Other", "C:\\WINDOWS\\TEMP\\good.bat", false));
    EXPECT_EQ(work(), (std::vector<std::string>{
                          "batch ZuzivuduBatFile=C:\\WINDOWS\\TEMP\\extra.bat skipped",
                          "batch ZuzivuduBatFile1=C:\\Q\\outside.bat skipped",
                          "batch ZuzivuduBatFile2=C:\\WINDOWS\\TEMP\\folders.bat skipped",
                          "batch ZuzivuduBatFile3=C:\\WINDOWS\\TEMP\\good.bat replaced",
                      }));
    EXPECT_EQ(textOf(target), "new");
    const auto reg = machine();
    const std::string runOnce = "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce>";
    // The value of a skipped batch is removed as well as that of a performed one.
    EXPECT_EQ(reg.count(runOnce + "ZuzivuduBatFile"), 0u);
    EXPECT_EQ(reg.count(runOnce + "ZuzivuduBatFile3"), 0u);
    EXPECT_EQ(reg.count(runOnce + "Other"), 1u);
    // The replacement is carried out from the parsed text; no batch file is started as a program.
    EXPECT_TRUE(programs().empty());
}

TEST(ReplacementBatch, readsBackOnlyItsOwnTwoLines)
{
    const ReplacementPair pair{"C:\\Program Files\\Q\\Quil99.exe", "C:\\Program Files\\Q\\Quil99.1"};
    const std::string text = replacementBatchText(pair);
    // The old file is erased first so that its name is free for the move.
    EXPECT_EQ(text, "erase \"C:\\Program Files\\Q\\Quil99.exe\"\r\n"
                    "move \"C:\\Program Files\\Q\\Quil99.1\" \"C:\\Program Files\\Q\\Quil99.exe\"\r\n");
    const auto read = parseReplacementBatch(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->target, pair.target);
    EXPECT_EQ(read->newFile, pair.newFile);
    // Blank lines around the two commands, bare line feeds and other letter case are accepted.
    // B.12 shows that the new file's extension may have several digits and that names compare
    // without case.
    EXPECT_TRUE(parseReplacementBatch("\r\nERASE \"C:\\a\\b.exe\"\nMove \"C:\\a\\B.12\" \"C:\\a\\b.exe\"\n\n"));
    // Each differs from a good batch (b.exe replaced by b.1) in one way.
    for (const char* bad : {
             "",
             "erase \"C:\\a\\b.exe\"\r\n",
             "erase \"C:\\a\\b.exe\"\r\nmove \"C:\\a\\b.1\" \"C:\\a\\d.exe\"",
             "erase \"C:\\a\\b.exe\"\r\nmove \"C:\\x\\b.1\" \"C:\\a\\b.exe\"",
             "erase C:\\a\\b.exe\r\nmove C:\\a\\b.1 C:\\a\\b.exe",
             "erase \"C:\\a\\b.exe\" x\r\nmove \"C:\\a\\b.1\" \"C:\\a\\b.exe\"",
             "erase \"C:\\a\\b.exe\"\r\nmove \"C:\\a\\b.exe\" \"C:\\a\\b.exe\"",
             "erase \"C:\\a\\b.exe\"\r\nmove  \"C:\\a\\b.1\" \"C:\\a\\b.exe\"",
             "erase \"C:\\a\\b.exe\"\r\nmove \"C:\\a\\c.1\" \"C:\\a\\b.exe\"",
             "erase \"C:\\a\\b.exe\"\r\nmove \"C:\\a\\b.x1\" \"C:\\a\\b.exe\"",
             "erase \"C:\\a\\b.exe\"\r\nmove \"C:\\a\\b.1\" \"C:\\a\\b.exe\"\r\ndel C:\\x",
         }) {
        EXPECT_FALSE(parseReplacementBatch(bad)) << bad;
    }
}

} // namespace
} // namespace quil::test

namespace quil::test {
namespace {

TEST_F(RestartWorkTest, installdumpShowsTheRecordsAndDoesTheWork)
{
    schedulePendingReplacement(newFile, target);
    ASSERT_TRUE(RegisterRunOnce("ZuzivuduUnfinished", "\"C:\\Q\\QuilInst\" -r", false));
    // The program runs as a separate process, so it must be told where this test's C: drive lies,
    // and it sees just what has reached the disk.
    const std::string installdump =
        std::string(QUIL_INSTALLDUMP) + " --drive " + quil::test::quoted(fs::path("C=" + cDrive.string())) + " ";
    const std::string records = runCommand(installdump + "records");
    EXPECT_NE(records.find("\"target\": \"" + target.string() + "\""), std::string::npos) << records;
    EXPECT_NE(records.find("\"name\": \"ZuzivuduUnfinished\""), std::string::npos) << records;
    EXPECT_NE(records.find("\"present\": false"), std::string::npos) << records;

    // Starts at -1 so that a run which never sets the exit code cannot pass for a success.
    int rc = -1;
    const std::string work = runCommand(installdump + "restart-work", &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_NE(work.find("\"outcome\": \"replaced\""), std::string::npos) << work;
    EXPECT_EQ(textOf(target), "new");
}

} // namespace
} // namespace quil::test
