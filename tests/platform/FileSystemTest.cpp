// SPDX-License-Identifier: MIT
#include "platform/FileSystem.h"

#include "core/Error.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

namespace quil {
namespace {

namespace fs = std::filesystem;

// Checks the file helpers on temporary folders: finding names without regard to case, reading
// under a size cap, and atomic writing. writeFileAtomic prepares most of the files that the other
// functions then find or read. Failures are told apart by the code in QuilError, TooLarge for the
// cap and Io for a file that cannot be read or written, so callers can rely on that difference.
TEST(FileSystem, findsFixedNamesWithoutRegardToCase)
{
    test::TempDir dir;
    writeFileAtomic(dir / "nflsched.z99", toBytes("x"));
    // The answer carries the spelling found in the folder, not the one asked for, so it can be
    // opened as it is.
    EXPECT_EQ(findFileNoCase(dir.path(), "NFLSCHED.Z99"), dir / "nflsched.z99");
    EXPECT_TRUE(fileExistsNoCase(dir.path(), "NFLSCHED.Z99"));
    EXPECT_TRUE(fileExistsNoCase(dir.path(), "nflsched.z99"));
    // No match: the exact name, so that it can be created.
    EXPECT_EQ(findFileNoCase(dir.path(), "PLAYERS.Z99"), dir / "PLAYERS.Z99");
    EXPECT_FALSE(fileExistsNoCase(dir.path(), "PLAYERS.Z99"));
    // A folder that does not exist counts as holding no such file; no exception comes out.
    EXPECT_FALSE(fileExistsNoCase(dir / "missing-folder", "PLAYERS.Z99"));
    // A folder of that name is no file.
    fs::create_directories(dir / "Folder.Z99");
    EXPECT_FALSE(fileExistsNoCase(dir.path(), "FOLDER.Z99"));
}

TEST(FileSystem, oneFolderListingFindsNamesAsTheSingleLookUpsDo)
{
    test::TempDir dir;
    // Three of these differ in case alone, which needs a file system that keeps them as separate
    // files.
    for (const char* name : {"players.z99", "PLAYERS.~99", "players.~99", "Players.~99", "HUDDLE.Z99"}) {
        writeFileAtomic(dir / name, toBytes("x"));
    }
    // Made after the files are written, since it answers from one listing of the folder.
    const FolderNames names(dir.path());
    for (const char* name : {"PLAYERS.Z99", "players.~99", "PLAYERS.~99", "HUDDLE.Z99", "huddle.z99", "NONE.Z99"}) {
        // The single look-ups serve as the reference: exact, differently spelled, ambiguous and
        // missing names must give equal answers both ways.
        EXPECT_EQ(names.find(name), findFileNoCase(dir.path(), name)) << name;
        EXPECT_EQ(names.findAll(name), findAllFilesNoCase(dir.path(), name)) << name;
    }
    EXPECT_EQ(names.find("players.Z99"), dir / "players.z99");
    EXPECT_EQ(names.find("PLAYERS.~99"), dir / "PLAYERS.~99"); // the exact spelling first
    // P sorts before p, and L before l, so PLAYERS comes ahead of Players and players.
    EXPECT_EQ(names.find("pLAYERS.~99"), dir / "PLAYERS.~99"); // else the smallest in byte order
    EXPECT_EQ(names.findAll("players.~99").size(), 3u);
    EXPECT_EQ(FolderNames(dir / "missing").find("A.Z99"), dir / "missing" / "A.Z99");
}

TEST(FileSystem, readsFilesInTurnIntoOneBuffer)
{
    test::TempDir dir;
    // Growing and shrinking sizes, around the buffer's growth: each read gives the file exactly.
    ReadBuffer buffer;
    // One buffer serves all sizes, so a short file after a long one, 3 after 70000, would show
    // whether old bytes are counted as part of it.
    for (const std::size_t size : {std::size_t{0}, std::size_t{5}, std::size_t{70000}, std::size_t{3},
                                   std::size_t{200001}, std::size_t{150000}}) {
        Bytes bytes(size);
        for (std::size_t i = 0; i < size; ++i) {
            // The size shifts the pattern, so bytes left over from the previous file do not match
            // by chance at the same place.
            bytes[i] = static_cast<std::byte>(i * 7 + size);
        }
        writeFileAtomic(dir / "f", bytes);
        // The cap equals the file's size: a file exactly at the cap is still read.
        const ByteView read = readFileInto(dir / "f", size, buffer);
        EXPECT_TRUE(std::equal(read.begin(), read.end(), bytes.begin(), bytes.end())) << size;
        EXPECT_EQ(readFile(dir / "f", size), bytes) << size;
    }
    try {
        // The file still holds the 150000 bytes of the last round, one more than this cap.
        readFileInto(dir / "f", 149999, buffer);
        ADD_FAILURE() << "no error";
    } catch (const QuilError& e) {
        EXPECT_EQ(e.code(), ErrorCode::TooLarge);
    }
    EXPECT_THROW(readFileInto(dir / "none", 10, buffer), QuilError);
    // A file longer than its size said when opened (the system's files say 0): read on, what was read kept.
    const Bytes cmdline = readFile("/proc/self/cmdline", 1u << 20);
    // At least two bytes, so that the comparison below does not pass on an empty result.
    ASSERT_GT(cmdline.size(), 1u);
    ReadBuffer fresh;
    const ByteView read = readFileInto("/proc/self/cmdline", 1u << 20, fresh);
    EXPECT_TRUE(std::equal(read.begin(), read.end(), cmdline.begin(), cmdline.end()));
}

TEST(FileSystem, readsWholeFilesUnderACap)
{
    test::TempDir dir;
    writeFileAtomic(dir / "f", toBytes("12345"));
    EXPECT_EQ(toString(readFile(dir / "f", 5)), "12345");
    try {
        // Five bytes under a cap of four: the read fails as a whole and does not return the first
        // four.
        readFile(dir / "f", 4);
        ADD_FAILURE() << "no error";
    } catch (const QuilError& e) {
        EXPECT_EQ(e.code(), ErrorCode::TooLarge);
    }
    try {
        readFile(dir / "none", 4);
        ADD_FAILURE() << "no error";
    } catch (const QuilError& e) {
        EXPECT_EQ(e.code(), ErrorCode::Io);
    }
}

TEST(FileSystem, refusesToReadWhatIsNoFileWithoutBlocking)
{
    test::TempDir dir;
    fs::create_directories(dir / "folder");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0); // no writer: a blocking open would wait for ever
    for (const char* name : {"folder", "fifo"}) {
        for (const bool prefix : {false, true}) {
            try {
                // Both readers must refuse both names with the same code and message. Ignoring
                // writes and blocking are not at issue here; the test would hang if either opened
                // the fifo and waited.
                prefix ? readFilePrefix(dir / name, 10) : readFile(dir / name, 1u << 28);
                ADD_FAILURE() << name << " was read";
            } catch (const QuilError& e) {
                EXPECT_EQ(e.code(), ErrorCode::Io) << name;
                EXPECT_EQ(std::string(e.what()), (dir / name).string() + " is not a file");
            }
        }
    }
    // The link is followed to the fifo, and the refusal goes by what stands at its end.
    fs::create_symlink(dir / "fifo", dir / "link");
    EXPECT_THROW(readFile(dir / "link", 10), QuilError);
    writeFileAtomic(dir / "f", toBytes("12345"));
    // A prefix read takes the size as a limit and not as a cap: 3 cuts the five bytes short, and
    // 30 returns them whole without an error.
    EXPECT_EQ(toString(readFilePrefix(dir / "f", 3)), "123");
    EXPECT_EQ(toString(readFilePrefix(dir / "f", 30)), "12345");
}

TEST(FileSystem, atomicWriteReplacesTheFileAndLeavesNoTemporary)
{
    test::TempDir dir;
    const fs::path f = dir / "settings";
    writeFileAtomic(f, toBytes("first"));
    // Replaces an existing file and sets its permissions in the same call; they are checked at the
    // end as 0600.
    writeFileAtomic(f, toBytes("second"), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(toString(readFile(f, 100)), "second");
    int files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) {
        ++files;
    }
    // A temporary left behind by either write would be counted as a second entry.
    EXPECT_EQ(files, 1);
    // The word struct is required, because the function stat has the same name and hides the type.
    struct stat st
    {
    };
    ASSERT_EQ(::stat(f.c_str(), &st), 0);
    // The mask removes the file type bits, which st_mode also holds.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(FileSystem, atomicWriteIntoAMissingFolderFailsWithoutAFile)
{
    test::TempDir dir;
    try {
        writeFileAtomic(dir / "no" / "f", toBytes("x"));
        ADD_FAILURE() << "no error";
    } catch (const QuilError& e) {
        EXPECT_EQ(e.code(), ErrorCode::Io);
    }
    // The write must not create the missing folder on its way to failing.
    EXPECT_FALSE(fs::exists(dir / "no"));
}

} // namespace
} // namespace quil
