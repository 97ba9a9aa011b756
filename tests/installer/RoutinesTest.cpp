// SPDX-License-Identifier: MIT
// The text routines, the Windows facts, component naming and the exception classes.
#include "tests/installer/InstallerFixture.h"

#include "core/AsciiCase.h"
#include "installer/ApiRoutines.h"
#include "installer/Components.h"
#include "installer/Exceptions.h"
#include "installer/Strings.h"

#include <sys/stat.h>

#include <set>

namespace fs = std::filesystem;

namespace quil::test {
namespace {

TEST(TextRoutines, followTheirTable)
{
    EXPECT_EQ(AddBackslash(""), "");
    EXPECT_EQ(AddBackslash("C:"), "C:\\");
    EXPECT_EQ(AddBackslash("C:\\"), "C:\\");
    EXPECT_EQ(RemoveBackslash("C:\\"), "C:");
    // One backslash goes per call, not the whole run at the end.
    EXPECT_EQ(RemoveBackslash("a\\\\"), "a\\");
    EXPECT_EQ(RemoveBackslash("a"), "a");
    // A semicolon ends a field instead of opening a new one, so "a;b;" has as many fields as
    // "a;b", and ";" alone is one empty field.
    EXPECT_EQ(CountFields("a;b;"), 2);
    EXPECT_EQ(CountFields("a;b"), 2);
    EXPECT_EQ(CountFields(";"), 1);
    EXPECT_EQ(CountFields(""), 0);
    EXPECT_EQ(GetField("a;b;c", 2), "b");
    EXPECT_EQ(GetField("a;b;c", 4), "");
    // Fields count from 1, and 0 is taken as the first. A number past the end gives an empty text,
    // which cannot be told from an empty field.
    EXPECT_EQ(GetField("a;b;c", 0), "a");
    EXPECT_EQ(GetField("a;b;c", 3), "c");
    // An empty field in the middle is kept; the closing semicolon adds none.
    EXPECT_EQ(SplitDelimited("a;;b;"), (std::vector<std::string>{"a", "", "b"}));
    // The slash becomes a hyphen, while the other characters that are not allowed are left out.
    EXPECT_EQ(MakeValidName("1/2"), "1-2");
    EXPECT_EQ(MakeValidName("a\"b*c:d;e<f>g?h\\i|j"), "abcdefghij");
    EXPECT_EQ(TextAfterColon("C:\\x"), "\\x");
    EXPECT_EQ(TextAfterColon("no colon"), "no colon");
    EXPECT_EQ(fileNamePart("C:\\a\\b.txt"), "b.txt");
    // The drive colon ends the folder part just as a slash or backslash does.
    EXPECT_EQ(fileNamePart("C:x"), "x");
    EXPECT_EQ(fileNamePart("a/b"), "b");
    EXPECT_EQ(folderPart("C:\\a\\b.txt"), "C:\\a\\");
    EXPECT_EQ(changeExtension("D:\\x\\files.1", ".2"), "D:\\x\\files.2");
    // The dot belongs to the folder a.b, so the name has no extension and the new one is appended.
    EXPECT_EQ(changeExtension("a.b\\setup", ".1"), "a.b\\setup.1");
}

TEST(Exceptions, followTheKitsHierarchyAndFillTheirTexts)
{
    // EXPECT_THROW accepts a class derived from the named one, so each pair of lines proves two
    // base classes of the same exception.
    EXPECT_THROW(throw EycAborted(), EDizaCompress);
    EXPECT_THROW(throw EycAborted(), EZuzivuduAbnormal);
    EXPECT_THROW(throw EycDiskFull(), EDizaCompress);
    EXPECT_THROW(throw EycDiskFull(), EZuzivuduAbnormal);
    EXPECT_THROW(throw EAPIRoutines("x"), ECustomZuzivuduAbnormal);
    EXPECT_EQ(std::string(EycDiskFull().what()), "The disk is full");
    EXPECT_EQ(std::string(EycAborted().what()), "Operation aborted by user");
    // The base class is caught first on purpose: if EIRCannotWriteValue were derived from it, that
    // handler would take the exception and fail the test.
    try {
        throw EIRCannotWriteValue("k");
    } catch (const ECustomZuzivuduAbnormal&) {
        FAIL() << "outside the kit's hierarchy";
    } catch (const EIRCannotWriteValue&) {
    }
    EXPECT_EQ(formatMessage("Tried to access the %dth file. %s %%", {3, "x"}), "Tried to access the 3th file. x %");
    // Too few arguments, too many, and a text for %d are programming errors, hence
    // std::logic_error and not an installer exception.
    EXPECT_THROW(formatMessage("%s and %s", {"one"}), std::logic_error);
    EXPECT_THROW(formatMessage("%s", {"one", "two"}), std::logic_error);
    EXPECT_THROW(formatMessage("%d", {"text"}), std::logic_error);
}

class WindowsFactsTest : public InstallerTest
{
};

TEST_F(WindowsFactsTest, platformFollowsTheConfiguredFacts)
{
    // Major version 3 matters just for id 2: 3.51 gives 3, while 4.0 and 5.0 both give 2. Id 3
    // gives 4.
    const struct
    {
        int id, major, minor, expected;
    } rows[] = {{2, 4, 0, 2}, {2, 3, 51, 3}, {2, 5, 0, 2}, {1, 4, 10, 1}, {0, 3, 11, 0}, {3, 1, 0, 4}};
    for (const auto& r : rows) {
        installer().windows.platformId = r.id;
        installer().windows.majorVersion = r.major;
        installer().windows.minorVersion = r.minor;
        EXPECT_EQ(GetWindowsPlatform(), r.expected) << r.id << " " << r.major << "." << r.minor;
    }
    installer().windows.platformId = 7;
    try {
        GetWindowsPlatform();
        FAIL();
    } catch (const EAPIRoutines& e) {
        EXPECT_STREQ(e.what(), "Could not get information about the current version of Windows");
    }
    // The system folder's name depends on the platform, so an unknown platform makes this call
    // fail too.
    EXPECT_THROW(GetSystemDir(), EAPIRoutines);
}

TEST_F(WindowsFactsTest, systemAndWindowsFolders)
{
    EXPECT_EQ(GetWindowsDir(), "C:\\WINDOWS");
    EXPECT_EQ(GetSystemDir(), "C:\\WINDOWS\\SYSTEM32");
    installer().windows.platformId = WindowsFacts::kWindows9x;
    EXPECT_EQ(GetSystemDir(), "C:\\WINDOWS\\SYSTEM");
    // With no Windows folder set, both routines fail, each with its own text.
    installer().windows.windowsDir.clear();
    try {
        GetWindowsDir();
        FAIL();
    } catch (const EAPIRoutines& e) {
        EXPECT_STREQ(e.what(), "Could not retrieve the windows directory from windows");
    }
    try {
        GetSystemDir();
        FAIL();
    } catch (const EAPIRoutines& e) {
        EXPECT_STREQ(e.what(), "Could not retrieve the system directroy from windows");
    }
}

TEST_F(WindowsFactsTest, temporaryFilesArePrivateAndTheFolderChecked)
{
    // With true the file is created at once, which reserves the name. With false the caller gets a
    // name at which no file exists.
    const std::string kept = GetTempFile(true);
    EXPECT_EQ(kept.rfind("C:\\WINDOWS\\TEMP\\bat", 0), 0u) << kept;
    EXPECT_EQ(kept.substr(kept.size() - 4), ".tmp");
    const fs::path keptNative = *installer().drives.toNative(kept);
    ASSERT_TRUE(fs::is_regular_file(keptNative));
    // The file has mode 0600 and its folder 0700, so other users can neither read nor swap the
    // files.
    EXPECT_EQ(fs::status(keptNative).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(keptNative.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
    const std::string free = GetTempFile(false);
    EXPECT_FALSE(fs::exists(*installer().drives.toNative(free)));

    const fs::path temp = keptNative.parent_path();
    // A folder open to everyone is refused, and so is a symbolic link in the folder's place, even
    // one to a directory the user owns.
    fs::permissions(temp, fs::perms::all);
    EXPECT_THROW(GetTempFile(true), EAPIRoutines);
    fs::remove_all(temp);
    fs::create_directories(dir.path() / "elsewhere");
    fs::create_directory_symlink(dir.path() / "elsewhere", temp);
    try {
        GetTempFile(true);
        FAIL();
    } catch (const EAPIRoutines& e) {
        EXPECT_STREQ(e.what(), "Cannot create a temporary file");
    }
}

TEST_F(WindowsFactsTest, shortPathNamesAreThePathsThemselves)
{
    writeText(native("Quil1999/Quil99.exe"), "x");
    // The file is found without regard to case, but the answer repeats the caller's spelling.
    EXPECT_EQ(GetShortPathName("C:\\quil1999\\QUIL99.EXE"), "C:\\quil1999\\QUIL99.EXE");
    EXPECT_EQ(GetShortPathName("C:\\missing"), "");
    // 401 characters in all. A path that is too long or absent gives an empty text, not an
    // exception.
    EXPECT_EQ(GetShortPathName("C:\\" + std::string(398, 'a')), "");
    EXPECT_EQ(GetShortPathName(""), "");
}

// An owner holding some names.
class FakeComponent : public ComponentNames
{
public:
    std::set<std::string> taken;
    std::string name;
    bool nameTaken(std::string_view n) const override
    {
        // Names compare without case, so a taken "file1" also blocks "File1".
        for (const std::string& t : taken) {
            if (equalsNoCase(t, n)) {
                return true;
            }
        }
        return false;
    }
    void setName(std::string n) override
    {
        name = std::move(n);
    }
    int ownerComponentCount() const override
    {
        return static_cast<int>(taken.size());
    }
};

TEST(ComponentNaming, triesNumberedNamesAndRefusesInvalidOnes)
{
    FakeComponent c;
    // "File" is taken and "file1" blocks File1, so the search ends at File2. "Group" is free and
    // stays without a number.
    c.taken = {"File", "file1"};
    SetUniqueComponentName(c, "File");
    EXPECT_EQ(c.name, "File2");
    SetUniqueComponentName(c, "Group");
    EXPECT_EQ(c.name, "Group");
    EXPECT_THROW(SetUniqueComponentName(c, "1File"), EComponentError);
    EXPECT_THROW(SetUniqueComponentName(c, "a b"), EComponentError);
    EXPECT_TRUE(isValidComponentName("_x9"));
    EXPECT_FALSE(isValidComponentName(""));
    // Letters outside ASCII are not accepted in a component name.
    EXPECT_FALSE(isValidComponentName("é"));
}

} // namespace
} // namespace quil::test
