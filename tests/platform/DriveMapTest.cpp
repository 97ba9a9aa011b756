// SPDX-License-Identifier: MIT
#include "platform/DriveMap.h"
#include "platform/OutputFile.h"

#include "core/Error.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

namespace quil {
namespace {

// Maps Windows paths to native ones and back over two drives mounted in a temporary folder, then
// writes files there through OutputFile. The look-ups rely on a file system that tells upper and
// lower case apart, since a name asked for in one case must find an entry spelled in another. The
// same look-ups run with and without a cached listing. The later tests cover write quotas and
// temporary files, which replace their target on commit and vanish otherwise.
class DriveMapTest : public ::testing::Test
{
protected:
    DriveMapTest()
    {
        fs::create_directories(c);
        fs::create_directories(d);
        map.mount('C', c);
        // A small letter on purpose: the paths below reach this drive as D: and as d: alike.
        map.mount('d', d);
    }
    // Declared first because c and d are initialised from it, and members are initialised in the
    // order of declaration.
    test::TempDir dir;
    fs::path c = dir.path() / "C";
    fs::path d = dir.path() / "D";
    DriveMap map;
};

TEST_F(DriveMapTest, windowsPathsBecomeNativeOnesInsideTheirDrive)
{
    // The one folder that exists, so A finds a; the other names in the table match nothing and
    // keep their spelling.
    fs::create_directories(c / "a");
    const struct
    {
        const char* windows;
        // Empty where the path is refused: a drive that is not mounted, a colon, < or a control
        // character within a name, or a network path with either kind of slash. Going up beyond
        // the root stays at the root, so C:\a\..\..\b is b on C.
        std::optional<fs::path> native;
    } rows[] = {
        {"C:\\a\\..\\..\\b", c / "b"},
        {"\\x\\y", c / "x" / "y"},
        {"c:/A/b", c / "a" / "b"},
        {"x", c / "x"},
        {"D:\\x", d / "x"},
        {"d:", d},
        {"C:\\.\\a\\.\\z", c / "a" / "z"},
        {"E:\\x", std::nullopt},
        {"C:\\a:b", std::nullopt},
        {"C:\\a\\x<y", std::nullopt},
        {"C:\\a\\x\ty", std::nullopt},
        {"\\\\srv\\s\\f", std::nullopt},
        {"//srv/s/f", std::nullopt},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(map.toNative(r.windows), r.native) << r.windows;
    }
    map.setCurrentFolder("D:\\work");
    EXPECT_EQ(map.currentFolder(), "D:\\work");
    EXPECT_EQ(map.toNative("x"), d / "work" / "x");
    EXPECT_EQ(map.toNative("\\x"), d / "x");
    EXPECT_EQ(map.absolute("..\\..\\y"), "D:\\y");
}

TEST_F(DriveMapTest, namesInAnotherCaseAreFoundWithOrWithoutAListing)
{
    std::ofstream(c / "b.txt") << "b";
    std::ofstream(c / "B.txt") << "B";
    // A link to nothing still counts as a name in its folder, so the look-up must not depend on
    // following it.
    fs::create_symlink(c / "nowhere", c / "dangling");
    const auto lookups = [&] {
        // Neither file is spelled B.TXT, so the smaller in byte order wins: B (0x42) comes before
        // b (0x62).
        EXPECT_EQ(map.toNative("C:\\B.TXT"), c / "B.txt"); // the smallest spelling
        EXPECT_EQ(map.toNative("C:\\b.txt"), c / "b.txt"); // the exact one
        EXPECT_EQ(map.toNative("C:\\DANGLING\\x"), c / "dangling" / "x");
        EXPECT_EQ(map.toNative("C:\\New\\X.TXT"), c / "New" / "X.TXT");
    };
    lookups();
    {
        const DriveMap::ListingScope listing(map);
        lookups();
        // The scope's owner reports what it creates; the listing then finds it in any case.
        fs::create_directory(c / "new");
        // The listing was read by the look-ups just above, before this folder existed.
        map.noteCreated(c / "new");
        EXPECT_EQ(map.toNative("C:\\NEW\\Z.TXT"), c / "new" / "Z.TXT"); // lists the empty folder
        std::ofstream(c / "new" / "x.txt") << "x";
        map.noteCreated(c / "new" / "x.txt");
        EXPECT_EQ(map.toNative("C:\\NEW\\X.TXT"), c / "new" / "x.txt");
        // What another program adds changes the folder's stamp, and the listing is read again.
        std::ofstream(c / "new" / "w.txt") << "w";
        EXPECT_EQ(map.toNative("C:\\NEW\\W.TXT"), c / "new" / "w.txt");
        fs::remove(c / "new" / "w.txt");
        // With the file gone the name comes back as asked for, in capitals, ready to be created.
        EXPECT_EQ(map.toNative("C:\\NEW\\W.TXT"), c / "new" / "W.TXT");
        const DriveMap::ListingScope inner(map);
        // Created without a note to the map while two scopes are open; both end at the brace,
        // before the look-up.
        std::ofstream(c / "new" / "y.txt") << "y";
    }
    EXPECT_EQ(map.toNative("C:\\NEW\\Y.TXT"), c / "new" / "y.txt"); // no listing: read afresh
}

TEST_F(DriveMapTest, nativePathsHaveTheirWindowsForm)
{
    // Z covers the whole file system and so the other drives' folders too; the more specific mount
    // must win, which is why d / "x" is still on D.
    map.mount('Z', "/");
    EXPECT_EQ(map.toWindows(d / "x"), "D:\\x");
    EXPECT_EQ(map.toWindows(c), "C:\\");
    EXPECT_EQ(map.toWindows("/etc/passwd"), "Z:\\etc\\passwd");
    map.unmount('Z');
    EXPECT_EQ(map.toWindows("/etc/passwd"), std::nullopt);
}

TEST_F(DriveMapTest, theEnvironmentMountsDrives)
{
    const char* old = std::getenv("QUILINST_DRIVE_D_DIR");
    // Copied into a string because the pointer from getenv may not survive the setenv that
    // follows.
    const std::optional<std::string> saved = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
    ::setenv("QUILINST_DRIVE_D_DIR", d.c_str(), 1);
    const DriveMap fromEnv = DriveMap::fromEnvironment();
    EXPECT_EQ(fromEnv.mountPoint('D'), d);
    EXPECT_EQ(fromEnv.mountPoint('Z'), fs::path("/"));
    EXPECT_EQ(fromEnv.mountPoint('C'), DriveMap::defaultCFolder());
    EXPECT_EQ(fromEnv.mountPoint('E'), std::nullopt);
    // Put back for the other tests in this process. The checks above are EXPECTs, which do not
    // return early, so this is reached when one of them fails.
    if (saved) {
        ::setenv("QUILINST_DRIVE_D_DIR", saved->c_str(), 1);
    } else {
        ::unsetenv("QUILINST_DRIVE_D_DIR");
    }
}

TEST_F(DriveMapTest, aWriteQuotaMakesWritesShort)
{
    ScopedWriteQuota quota(d, 3000);
    OutputFile out = OutputFile::createNew(d / "f");
    const Bytes bytes(3001, std::byte{7});
    // A write returns how many bytes it took. These 3000 use up the quota, and the next byte is
    // answered with 0 and not with an exception.
    EXPECT_EQ(out.write(ByteView(bytes).first(3000)), 3000u);
    EXPECT_EQ(out.write(ByteView(bytes).first(1)), 0u);
    out.seek(0);
    EXPECT_EQ(out.write(ByteView(bytes).first(10)), 10u); // overwriting takes no room
    quota.reset();
    out.seek(3000);
    EXPECT_EQ(out.write(ByteView(bytes).first(3000)), 3000u);
    // The first 3000 and the 3000 after them; the ten bytes written at the start lay within the
    // file.
    EXPECT_EQ(out.size(), 6000u);
    OutputFile elsewhere = OutputFile::createNew(c / "f");
    EXPECT_EQ(elsewhere.write(bytes), bytes.size());
}

TEST_F(DriveMapTest, temporaryFilesReplaceTheirTargetOrVanish)
{
    std::ofstream(d / "target") << "old";
    fs::create_symlink(d / "target", d / "link");
    {
        // The temporary takes the place of the link itself on commit, so link ends as a plain file
        // and target stays a file of its own.
        OutputFile temp = OutputFile::temporaryBeside(d / "link");
        temp.write(toBytes("new"));
        EXPECT_TRUE(temp.setLastWriteTime(946728000));
        temp.commit();
    }
    EXPECT_FALSE(fs::is_symlink(d / "link"));
    EXPECT_EQ(fs::file_size(d / "link"), 3u);
    EXPECT_EQ(fs::file_size(d / "target"), 3u);
    {
        // Goes out of scope without a commit, so its bytes vanish with it and the folder keeps its
        // two entries, target and link.
        OutputFile dropped = OutputFile::temporaryBeside(d / "target");
        dropped.write(toBytes("lost"));
    }
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(d)) {
        ++entries;
    }
    EXPECT_EQ(entries, 2u);
    EXPECT_THROW(OutputFile::createNew(d / "target"), QuilError);
    EXPECT_THROW(OutputFile::openForUpdate(d), QuilError);
    EXPECT_EQ(permissionsOrDefault(d / "missing"), OutputFile::kDefaultPerms);
}

} // namespace
} // namespace quil
