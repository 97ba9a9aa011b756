// SPDX-License-Identifier: MIT
#include "tests/installer/InstallerFixture.h"

#include "installer/Exceptions.h"
#include "installer/Registry.h"
#include "platform/SettingsStore.h"
#include "tests/support/RefusingRegistry.h"

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

namespace fs = std::filesystem;

namespace quil::test {
namespace {

// Checks the registry at two levels: TysflRegistry, which keeps an open key, and free functions
// such as WriteRegString, which take a root number and a full path. Both work on the files that
// SettingsStore names for the roots, so tests often write through one interface and read through
// another, or compare the file's bytes. RefusingRegistry provokes refused keys and failed saves.
// Root number 2 is the current user and 4 the local machine.
constexpr int kHKCU = 2;
constexpr int kHKLM = 4;

class RegistryTest : public InstallerTest
{
protected:
    fs::path file(RegistryRoot root) const
    {
        return SettingsStore::defaultFile(root);
    }
};

TEST_F(RegistryTest, rootsAreSixFilesInTheStoresFolder)
{
    std::set<fs::path> files;
    for (int i = 0; i < kRegistryRootCount; ++i) {
        files.insert(file(static_cast<RegistryRoot>(i)));
        EXPECT_EQ(file(static_cast<RegistryRoot>(i)).parent_path(), dir.path() / "registry");
        EXPECT_EQ(RootKeyToIndex(rootFromIndex(i)), i);
    }
    // A set drops duplicates, so six entries prove that no two roots share a file.
    EXPECT_EQ(files.size(), 6u);
    EXPECT_EQ(file(RegistryRoot::CurrentUser), SettingsStore::defaultFile());
    // Valid indexes are 0 to 5. The first one past the end falls back to the current user.
    EXPECT_EQ(rootFromIndex(6), RegistryRoot::CurrentUser);
    TysflRegistry reg;
    reg.setRootIndex(kHKLM);
    // Unlike rootFromIndex, the setter ignores a bad index and keeps the root chosen before.
    reg.setRootIndex(-1);
    EXPECT_EQ(reg.RootKey(), RegistryRoot::LocalMachine);
}

// A leading backslash starts at the root; without it the path continues from the open key.
// CurrentPath reports the result without the leading backslash.
TEST_F(RegistryTest, keyPathsAreAbsoluteOrRelativeToTheOpenKey)
{
    TysflRegistry reg;
    EXPECT_FALSE(reg.OpenKeyPath("\\Software\\Missing", false));
    EXPECT_TRUE(reg.OpenKeyPath("\\Software\\Old", true));
    EXPECT_EQ(reg.CurrentPath(), "Software\\Old");
    // With Software\Old open, New resolves to Software\Old\New.
    EXPECT_TRUE(reg.OpenKeyPath("New", true));
    EXPECT_EQ(reg.CurrentPath(), "Software\\Old\\New");
    reg.WriteString("v", "1");
    EXPECT_TRUE(reg.KeyPathExists("\\Software\\Old\\New"));
    EXPECT_EQ(ReadRegString(kHKCU, "\\Software\\Old\\New", "v", "-"), "1");
    EXPECT_TRUE(reg.OpenKeyPath("\\Software", false));
    EXPECT_EQ(reg.CurrentPath(), "Software");
    // Old is looked up below the open key Software, and the lookup must not move the open key.
    EXPECT_TRUE(reg.KeyPathExists("Old"));
    EXPECT_EQ(reg.CurrentPath(), "Software");
    EXPECT_FALSE(reg.KeyPathExists("Nothing"));
}

TEST_F(RegistryTest, deletingATreeRemovesEveryLevel)
{
    for (const char* key : {"\\A\\B\\C", "\\A\\B\\D", "\\A\\E"}) {
        WriteRegString(kHKCU, key, "x", "1");
    }
    TysflRegistry reg;
    // The open key lies inside the tree about to be deleted. CurrentPath still gives its path
    // afterwards, although the key is gone.
    ASSERT_TRUE(reg.OpenKeyPath("\\A\\E", false));
    EXPECT_TRUE(reg.DeleteKeyPath("\\A"));
    EXPECT_EQ(reg.CurrentPath(), "A\\E");
    EXPECT_FALSE(reg.KeyPathExists("\\A"));
    // The first call left nothing to delete, so the same call now gives false.
    EXPECT_FALSE(reg.DeleteKeyPath("\\A"));

    // The tree is built again because the first half removed it; the free function gets the same
    // three levels.
    for (const char* key : {"\\A\\B\\C", "\\A\\B\\D", "\\A\\E"}) {
        WriteRegString(kHKCU, key, "x", "1");
    }
    DeleteRegKeyTree(kHKCU, "\\A");
    EXPECT_FALSE(TysflRegistry().KeyPathExists("\\A"));
    DeleteRegKeyTree(kHKCU, "\\Missing"); // nothing happens, nothing fails
}

TEST_F(RegistryTest, aRefusedDeleteGivesFalseAndKeepsTheCurrentKey)
{
    WriteRegString(kHKCU, "\\A\\B\\C", "x", "1");
    WriteRegString(kHKCU, "\\A\\D", "x", "1");
    test::RefusingRegistry fault;
    // The refusal covers A\B and what lies below it, but not A\D. Deleting A must therefore fail
    // as a whole, since one of its branches cannot go.
    fault.refuseBelow(file(RegistryRoot::CurrentUser), "A\\B");
    TysflRegistry reg;
    ASSERT_TRUE(reg.OpenKeyPath("\\A\\D", false));
    EXPECT_FALSE(reg.DeleteKeyPath("\\A"));
    EXPECT_EQ(reg.CurrentPath(), "A\\D");
    EXPECT_TRUE(reg.KeyPathExists("\\A\\B\\C"));
    DeleteRegKeyTree(kHKCU, "\\A"); // swallows the refusal
    EXPECT_TRUE(reg.KeyPathExists("\\A\\B\\C"));
}

TEST_F(RegistryTest, typedReadsGiveTheirDefaultsOnAnotherType)
{
    WriteRegInteger(kHKCU, "\\Software\\Brackwater", "Number", 42);
    WriteRegString(kHKCU, "\\Software\\Brackwater", "Abc", "text");
    EXPECT_EQ(ReadRegString(kHKCU, "\\Software\\Brackwater", "Number", "dflt"), "dflt");
    EXPECT_EQ(ReadRegInteger(kHKCU, "\\Software\\Brackwater", "Abc", -5), -5);
    EXPECT_EQ(ReadRegInteger(kHKCU, "\\Software\\Brackwater", "Number", -5), 42);
    // Value names are matched without regard to case, so aBC finds Abc.
    EXPECT_EQ(ReadRegString(kHKCU, "\\Software\\Brackwater", "aBC", "dflt"), "text");
    EXPECT_EQ(ReadRegString(kHKCU, "\\Software\\Missing", "Abc", "dflt"), "dflt");
    EXPECT_EQ(ReadRegString(kHKCU, "\\Software\\Brackwater", "Nothing", "dflt"), "dflt");
    TysflRegistry reg;
    ASSERT_TRUE(reg.OpenKeyPath("\\SOFTWARE\\brackwater", false));
    // Names come back as they were spelled and in the order of writing; sorting would put Abc
    // first. The key itself was opened in another case.
    EXPECT_EQ(reg.GetValueNames(), (std::vector<std::string>{"Number", "Abc"}));
    // The class throws on a value of another type, where the free functions above gave the
    // default.
    EXPECT_THROW(reg.ReadString("Number"), ERegistryException);
    EXPECT_THROW(reg.ReadInteger("Abc"), ERegistryException);
    reg.WriteFloat("Date", 36526.5);
    EXPECT_EQ(reg.ReadFloat("Date"), 36526.5);
    reg.WriteExpandString("Path", "%WINDIR%\\x");
    // The string comes back with %WINDIR% still in it: reading does not expand variables.
    EXPECT_EQ(reg.ReadString("Path"), "%WINDIR%\\x");
    EXPECT_TRUE(reg.DeleteValue("abc"));
    EXPECT_FALSE(reg.ValueExists("Abc"));
}

TEST_F(RegistryTest, refusedWritesRaiseTheirTexts)
{
    test::RefusingRegistry fault;
    fault.refuseBelow(file(RegistryRoot::LocalMachine), "Software\\K");
    try {
        WriteRegString(kHKLM, "\\Software\\K", "I", "V");
        // Reached only when the write did not throw. An exception of another type passes the
        // handler and fails the test too.
        FAIL();
    } catch (const EIRCannotWriteValue& e) {
        EXPECT_STREQ(e.what(), "Cannot install into registry. Key: \\Software\\K Ident: I Value V");
    }
    try {
        WriteRegInteger(kHKLM, "\\Software\\K\\Sub", "I", 1);
        FAIL();
    } catch (const EIRCannotWriteValue& e) {
        // For an integer the text is the key path alone, without the name and value that the
        // string write reports.
        EXPECT_STREQ(e.what(), "\\Software\\K\\Sub");
    }
}

TEST_F(RegistryTest, runOnceValuesAreNumberedOrReplaced)
{
    // The last argument selects numbering. With false the name is used as given and an existing
    // value is overwritten; with true a number is appended, so the two calls below give X1 and X2
    // beside X.
    EXPECT_TRUE(RegisterRunOnce("X", "first", false));
    EXPECT_TRUE(RegisterRunOnce("X", "second", true));
    EXPECT_TRUE(RegisterRunOnce("X", "third", true));
    EXPECT_EQ(ReadRegString(kHKLM, std::string(kRunOnceKey), "X1", ""), "second");
    EXPECT_EQ(ReadRegString(kHKLM, std::string(kRunOnceKey), "X2", ""), "third");
    EXPECT_TRUE(RegisterRunOnce("X", "replaced", false));
    EXPECT_EQ(ReadRegString(kHKLM, std::string(kRunOnceKey), "X", ""), "replaced");
    test::RefusingRegistry fault;
    // Set only now, so that the earlier registrations are saved normally. The failure comes back
    // as false instead of an exception, and the value must not be readable afterwards.
    fault.failNextSave(file(RegistryRoot::LocalMachine));
    EXPECT_FALSE(RegisterRunOnce("Y", "refused", false));
    EXPECT_EQ(ReadRegString(kHKLM, std::string(kRunOnceKey), "Y", "none"), "none");
}

TEST_F(RegistryTest, aSecondProcessReadsItBack)
{
    WriteRegString(kHKLM, "\\Software\\Brackwater", "Name", "Quil \"99\"");
    WriteRegInteger(kHKLM, "\\Software\\Brackwater", "Count", -7);
    // The subkey b is written before A, so the order checked at the end cannot be the order of
    // writing.
    WriteRegString(kHKLM, "\\Software\\Brackwater\\b", "x", "1");
    WriteRegString(kHKLM, "\\Software\\Brackwater\\A", "x", "1");
    // The dump runs as its own process and sees only what reached the file. Its first argument
    // after reg is the root number, 4 for the local machine.
    const std::string out = runCommand(std::string(QUIL_INSTALLDUMP) + " reg 4 'Software\\Brackwater'");
    EXPECT_NE(out.find("\"name\": \"Name\""), std::string::npos) << out;
    // The dump prints JSON, so the quotes inside the value appear as \" in its output.
    EXPECT_NE(out.find("\"value\": \"Quil \\\"99\\\"\""), std::string::npos) << out;
    EXPECT_NE(out.find("\"type\": \"integer\""), std::string::npos) << out;
    EXPECT_NE(out.find("\"value\": -7"), std::string::npos) << out;
    // Subkeys in order without regard to case.
    EXPECT_LT(out.find("\"A\""), out.find("\"b\"")) << out;
}

TEST_F(RegistryTest, aFailingSaveLeavesTheOldFileAndNoTemporary)
{
    WriteRegString(kHKCU, "\\K", "a", "1");
    // The bytes are taken after one good save, so the comparison below shows that the failed one
    // changed nothing.
    const Bytes before = readBytes(file(RegistryRoot::CurrentUser));
    {
        test::RefusingRegistry fault;
        fault.failNextSave(file(RegistryRoot::CurrentUser));
        EXPECT_THROW(WriteRegString(kHKCU, "\\K", "b", "2"), EIRCannotWriteValue);
    }
    EXPECT_EQ(readBytes(file(RegistryRoot::CurrentUser)), before);
    for (const std::string& name : filesIn(dir.path() / "registry")) {
        // Only the registry file and its lock may remain; a leftover temporary would show up under
        // another name.
        EXPECT_TRUE(name == "registry.txt" || name == "registry.txt.lock") << name;
    }
}

// Both children write to the same key of the same file. If one saved a copy read before the
// other's last write, values would be lost and the final count would fall short.
TEST_F(RegistryTest, twoProcessesWritingAtOnceKeepBothSetsOfValues)
{
    constexpr int kValues = 25;
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = ::fork();
        // The child ends with _exit, so neither the fixture's destructors nor the rest of the test
        // run a second time in the copied process.
        if (children[c] == 0) {
            for (int i = 0; i < kValues; ++i) {
                // The names run from p0v0 to p1v24 and never clash, which makes 50 values in all.
                SettingsStore::forRoot(RegistryRoot::LocalMachine)
                    .writeString("Shared", "p" + std::to_string(c) + "v" + std::to_string(i), "x");
            }
            ::_exit(0);
        }
    }
    // Both children must have ended before the values are counted.
    for (pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(SettingsStore::forRoot(RegistryRoot::LocalMachine).valueNames("Shared").size(), 2u * kValues);
}

TEST_F(RegistryTest, theOwnerProgramsStoreIsRootTwo)
{
    SettingsStore owner = SettingsStore::forUser();
    owner.writeString("Software\\Brackwater Software\\Quillan1999\\QuillanMain", "LeagueDir", "/leagues/");
    EXPECT_EQ(ReadRegString(kHKCU, "\\Software\\Brackwater Software\\Quillan1999\\QuillanMain", "leaguedir", ""),
              "/leagues/");
    // The owner's store was opened before this write and must still see the new value without
    // being opened again.
    WriteRegString(kHKCU, "\\Software\\Brackwater Software\\Quillan1999\\QuillanMain", "Email", "a@b.c");
    EXPECT_EQ(owner.readString("Software\\Brackwater Software\\Quillan1999\\QuillanMain", "Email"), "a@b.c");
}

TEST_F(RegistryTest, anOlderFileReadsUnchangedAndRewritesToTheSameBytes)
{
    // A registry.txt as the owner program has always written it: strings only.
    const std::string old = "# Quil registry, format 1\n"
                            "[Software\\Brackwater Software\\Quillan1999\\QuillanMain]\n"
                            "LeagueDir=/home/o/leagues/\n"
                            "Scrambled.CID=%01%1F%7F=%25[x]\n"
                            "Percent=%25dword:00000001\n"
                            "[Software\\Other]\n"
                            "%3Dname=v\n";
    // The test writes the file directly, not through a store, so it creates the folder first.
    fs::create_directories(dir.path() / "registry");
    writeText(file(RegistryRoot::CurrentUser), old);
    SettingsStore store = SettingsStore::forUser();
    EXPECT_EQ(store.readValue("Software\\Brackwater Software\\Quillan1999\\QuillanMain", "Percent"), "%dword:00000001");
    // Each %XX is one byte: %01, %1F and %7F are control characters and %25 is the percent sign.
    // An equals sign in the value stays as it is, because the first one on the line ends the name.
    EXPECT_EQ(store.readValue("Software\\Brackwater Software\\Quillan1999\\QuillanMain", "Scrambled.CID"),
              "\x01\x1f\x7f=%[x]");
    store.writeString("Software\\Other", "=name", "v"); // a write that changes nothing
    // In a name the equals sign has to be written as %3D, so the name =name must appear in the
    // file as %3Dname again.
    EXPECT_EQ(toString(readBytes(file(RegistryRoot::CurrentUser))), old);
}

} // namespace
} // namespace quil::test
