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
