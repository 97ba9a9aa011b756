// SPDX-License-Identifier: MIT
#include "tests/installer/RecordsFixture.h"

#include "installer/Exceptions.h"
#include "installer/Registry.h"
#include "installer/UninstallRecord.h"
#include "platform/SettingsStore.h"
#include "tests/support/RefusingRegistry.h"

namespace quil::test {
namespace {

// Tests the functions that append file and ActiveX entries to a program's uninstall key and write
// its display name and uninstall command. Each test writes through those functions and reads the
// result back with machine(), a map from key path, ">" and value name to a type-tagged string.
// Every FileN value sits beside an Entries count, which the next add reads to pick its N. Refused
// keys and unusable counts push an entry on to the next numbered Files key.
constexpr int kHKLM = 4;
const std::string kProductKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ZELK Rosterkeep";

class UninstallRecordTest : public RecordsTest
{
protected:
    const std::string key = uninstallKey("ZELK Rosterkeep");
};

TEST_F(UninstallRecordTest, filesAreCountedOnAcrossInstalls)
{
    // Calls take the key with its leading backslash, while the map from machine() has none, so
    // lookups below use kProductKey.
    EXPECT_EQ(key, "\\" + kProductKey);
    for (int i = 1; i <= 8; ++i) {
        addUninstallFileEntry(key, "C:\\Program Files\\Quil1999\\F" + std::to_string(i));
        // Looks in half way: the fifth add must go on from the stored count of 4 to File5 and not
        // start again at File1.
        if (i == 4) {
            const auto reg = machine();
            EXPECT_EQ(reg.at(kProductKey + "\\Files>Entries"), "string:4");
            EXPECT_EQ(reg.at(kProductKey + "\\Files>File4"), "string:C:\\Program Files\\Quil1999\\F4");
        }
    }
    const auto reg = machine();
    EXPECT_EQ(reg.at(kProductKey + "\\Files>Entries"), "string:8");
    EXPECT_EQ(reg.at(kProductKey + "\\Files>File5"), "string:C:\\Program Files\\Quil1999\\F5");
    EXPECT_EQ(reg.count(kProductKey + "\\ActiveX>"), 0u);
}

TEST_F(UninstallRecordTest, anEntryMovesOnToTheNextFilesKeyAndIsNeverLostQuietly)
{
    const auto file = SettingsStore::defaultFile(RegistryRoot::LocalMachine);
    {
        // The refusal lasts only for this block, so "C:\a" has to go to Files1 while the writes
        // below reach Files again.
        test::RefusingRegistry fault;
        fault.refuseBelow(file, kProductKey + "\\Files");
        addUninstallFileEntry(key, "C:\\a");
    }
    WriteRegString(kHKLM, key + "\\Files2", "Entries", "x");
    // Files is writable again, but its count is no number. "C:\b" therefore passes it by and
    // becomes File2 in Files1, behind "C:\a".
    WriteRegString(kHKLM, key + "\\Files", "Entries", "x");
    addUninstallFileEntry(key, "C:\\b");
    auto reg = machine();
    EXPECT_EQ(reg.at(kProductKey + "\\Files1>File1"), "string:C:\\a");
    EXPECT_EQ(reg.at(kProductKey + "\\Files1>File2"), "string:C:\\b");
    EXPECT_EQ(reg.at(kProductKey + "\\Files1>Entries"), "string:2");

    // Every one of the 16 keys refused: the last failure is raised.
    test::RefusingRegistry faults;
    faults.refuseBelow(file, kProductKey + "\\Files");
    // The first key has no number, so the loop starts at 1 and ends at Files15, the key the
    // message names.
    for (int i = 1; i < kUninstallFileKeys; ++i) {
        faults.refuseBelow(file, kProductKey + "\\Files" + std::to_string(i));
    }
    try {
        addUninstallFileEntry(key, "C:\\c");
        ADD_FAILURE() << "no failure";
    } catch (const EIRCannotWriteValue& e) {
        EXPECT_STREQ(e.what(),
                     ("Cannot install into registry. Key: " + key + "\\Files15 Ident: File1 Value C:\\c").c_str());
    }
}

TEST_F(UninstallRecordTest, activeXServersAndTheUninstallProgram)
{
    addUninstallActiveXEntry(key, "C:\\Q\\Server.EXE", true);
    addUninstallActiveXEntry(key, "C:\\Q\\Lib.ocx", false);
    // The name is written trimmed. The program path is quoted because it holds spaces, and the
    // trimmed name follows it unquoted as the argument.
    writeUninstallProgram(key, "  ZELK Rosterkeep ", "C:\\Program Files\\Quil1999\\uninstall.exe");
    const auto reg = machine();
    EXPECT_EQ(reg.at(kProductKey + "\\ActiveX>File1"), "string:C:\\Q\\Server.EXE;1");
    EXPECT_EQ(reg.at(kProductKey + "\\ActiveX>File2"), "string:C:\\Q\\Lib.ocx;0");
    EXPECT_EQ(reg.at(kProductKey + "\\ActiveX>Entries"), "string:2");
    EXPECT_EQ(reg.count(kProductKey + "\\Files>"), 0u);
    EXPECT_EQ(reg.at(kProductKey + ">DisplayName"), "string:ZELK Rosterkeep");
    EXPECT_EQ(reg.at(kProductKey + ">UninstallString"),
              "string:\"C:\\Program Files\\Quil1999\\uninstall.exe\" ZELK Rosterkeep");
}

} // namespace
} // namespace quil::test
