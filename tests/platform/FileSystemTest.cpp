// SPDX-License-Identifier: MIT
#include "platform/FileSystem.h"

#include "core/Error.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

namespace quil {
namespace {

namespace fs = std::filesystem;

TEST(FileSystem, findsFixedNamesWithoutRegardToCase)
{
    test::TempDir dir;
    writeFileAtomic(dir / "nflsched.z99", toBytes("x"));
    EXPECT_EQ(findFileNoCase(dir.path(), "NFLSCHED.Z99"), dir / "nflsched.z99");
    EXPECT_TRUE(fileExistsNoCase(dir.path(), "NFLSCHED.Z99"));
    EXPECT_TRUE(fileExistsNoCase(dir.path(), "nflsched.z99"));
    // No match: the exact name, so that it can be created.
    EXPECT_EQ(findFileNoCase(dir.path(), "PLAYERS.Z99"), dir / "PLAYERS.Z99");
    EXPECT_FALSE(fileExistsNoCase(dir.path(), "PLAYERS.Z99"));
    EXPECT_FALSE(fileExistsNoCase(dir / "missing-folder", "PLAYERS.Z99"));
    // A folder of that name is no file.
    fs::create_directories(dir / "Folder.Z99");
    EXPECT_FALSE(fileExistsNoCase(dir.path(), "FOLDER.Z99"));
}

TEST(FileSystem, readsWholeFilesUnderACap)
{
    test::TempDir dir;
    writeFileAtomic(dir / "f", toBytes("12345"));
    EXPECT_EQ(toString(readFile(dir / "f", 5)), "12345");
    try {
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
                prefix ? readFilePrefix(dir / name, 10) : readFile(dir / name, 1u << 28);
                ADD_FAILURE() << name << " was read";
            } catch (const QuilError& e) {
                EXPECT_EQ(e.code(), ErrorCode::Io) << name;
                EXPECT_EQ(std::string(e.what()), (dir / name).string() + " is not a file");
            }
        }
    }
    fs::create_symlink(dir / "fifo", dir / "link");
    EXPECT_THROW(readFile(dir / "link", 10), QuilError);
    writeFileAtomic(dir / "f", toBytes("12345"));
    EXPECT_EQ(toString(readFilePrefix(dir / "f", 3)), "123");
    EXPECT_EQ(toString(readFilePrefix(dir / "f", 30)), "12345");
}

TEST(FileSystem, atomicWriteReplacesTheFileAndLeavesNoTemporary)
{
    test::TempDir dir;
    const fs::path f = dir / "settings";
    writeFileAtomic(f, toBytes("first"));
    writeFileAtomic(f, toBytes("second"), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(toString(readFile(f, 100)), "second");
    int files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) {
        ++files;
    }
    EXPECT_EQ(files, 1);
    struct stat st
    {
    };
    ASSERT_EQ(::stat(f.c_str(), &st), 0);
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
    EXPECT_FALSE(fs::exists(dir / "no"));
}

} // namespace
} // namespace quil
