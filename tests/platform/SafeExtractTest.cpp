// SPDX-License-Identifier: MIT
#include "platform/SafeExtract.h"
#include "core/AsciiCase.h"
#include "core/Error.h"
#include "platform/FileSystem.h"
#include "platform/OutputFile.h"
#include "platform/ZipArchive.h"
#include "tests/support/FullDiskSteps.h"
#include "tests/support/MemberBuilder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace quil {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

// Drives the extraction of ZIP entries with real archive bytes and a fresh temporary folder for
// each fixture test, and checks both the error thrown and what is left on disk. Ordinary archives
// are built in memory and damaged ones by a Python script run on demand; both arrive as an opened
// ZipReader. A test then extracts an entry in one call, or stages it in a temporary file and
// commits it later. The sorted listing of the target folder is the main witness, since it also
// shows forgotten staging folders and temporary files.
constexpr std::uint64_t kCap = 16u << 20;

// Hostile archives, made with python's zipfile and patched where zipfile refuses to lie.
const char* kHostileArchives = R"PY(
import os, struct, sys, zipfile, zlib
out = sys.argv[1]

def plain(name, entries):
    with zipfile.ZipFile(os.path.join(out, name), "w", zipfile.ZIP_DEFLATED) as z:
        for info, data in entries:
            z.writestr(info, data)

link = zipfile.ZipInfo("PLAYERS.Z99")
link.create_system = 3
link.external_attr = (0o120777 << 16)
plain("symlink.zip", [(link, "/etc/passwd")])
folder = zipfile.ZipInfo("PLAYERS.Z99/")
folder.create_system = 3
folder.external_attr = (0o040755 << 16) | 0x10
plain("folder.zip", [(folder, "")])

def patched(name, data, patch):
    path = os.path.join(out, name)
    info = zipfile.ZipInfo("PLAYERS.Z99")
    info.compress_type = zipfile.ZIP_DEFLATED
    plain(name, [(info, data)])
    raw = bytearray(open(path, "rb").read())
    local = 0
    central = raw.rfind(b"PK\x01\x02")
    patch(raw, local, central)
    open(path, "wb").write(bytes(raw))

def lie_about_size(raw, local, central):
    struct.pack_into("<I", raw, local + 22, 1024)
    struct.pack_into("<I", raw, central + 24, 1024)
def encrypted(raw, local, central):
    raw[local + 6] |= 1
    raw[central + 8] |= 1
def method77(raw, local, central):
    struct.pack_into("<H", raw, local + 8, 77)
    struct.pack_into("<H", raw, central + 10, 77)

patched("bomb.zip", bytes(40 << 20), lie_about_size)
patched("encrypted.zip", os.urandom(1000), encrypted)
patched("method77.zip", b"x" * 1000, method77)
)PY";

class SafeExtract : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id and the test name together keep test processes that run side by side out
        // of each other's folders.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = fs::temp_directory_path() / ("quil_extract_" + std::to_string(::getpid()) + "_" + info->name());
        // A killed run never reaches TearDown, and a later process can get the same id, so old
        // remains are cleared first.
        fs::remove_all(root);
        // The target lies one level below root, which leaves room beside it for files that must
        // not show up in listing(), such as the hostile archives and outside.txt.
        target = root / "program";
        fs::create_directories(target);
    }
    void TearDown() override
    {
        fs::remove_all(root);
    }

    // Entry numbers follow the order of the list: stageEntry(zip, 1, ...) takes the second pair.
    ZipReader archiveOf(std::vector<std::pair<std::string, std::string>> entries)
    {
        test::LeagueArchiveBuilder b;
        for (auto& [name, text] : entries) {
            b.text(name, text);
        }
        ZipReader zip;
        zip.open(b.bytes());
        return zip;
    }

    // The script writes all five archives in one run, so a second request within the same test
    // finds its file ready. As root differs from test to test, each test that asks for one runs
    // the script anew.
    ZipReader hostile(const std::string& name)
    {
        if (!fs::exists(root / "hostile" / name)) {
            fs::create_directories(root / "hostile");
            std::ofstream(root / "hostile" / "make.py") << kHostileArchives;
            const std::string command =
                "/usr/bin/python3 " + (root / "hostile" / "make.py").string() + " " + (root / "hostile").string();
            // This must be an EXPECT: the fatal ASSERT macros return without a value and do not
            // compile in a function that returns a ZipReader.
            EXPECT_EQ(std::system(command.c_str()), 0);
        }
        ZipReader zip;
        zip.open(readFile(root / "hostile" / name, 1u << 24));
        return zip;
    }

    std::vector<std::string> listing()
    {
        std::vector<std::string> names;
        // The iterator skips only the dot and dot-dot entries, so hidden staging folders are
        // listed as well.
        for (const auto& e : fs::directory_iterator(target)) {
            names.push_back(e.path().filename().string());
        }
        // Directory order is unspecified, so the names are sorted by byte value: a leading dot
        // comes first, then capitals, then small letters. That is why STATS.Z99 stands before
        // injury.z99 in the expectations.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string text(const fs::path& path)
    {
        return toString(readFile(path, 1u << 20));
    }

    fs::path root;
    fs::path target;
};

TEST(SafeBaseName, takesThePartAfterTheLastSeparator)
{
    // Slash and backslash both separate, whatever the platform. In C:\x\PLAYERS.Z99 the cut falls
    // after the last backslash and takes the drive letter away with the folders.
    const std::pair<const char*, const char*> kept[] = {
        {"../evil.Z99", "evil.Z99"},           {"/abs/path.Z99", "path.Z99"},
        {"C:\\x\\PLAYERS.Z99", "PLAYERS.Z99"}, {"sub/dir/PLAYERS.Z99", "PLAYERS.Z99"},
        {"a\\..\\..\\b.ZZ9", "b.ZZ9"},         {"LEAGUE.ZZ9", "LEAGUE.ZZ9"},
    };
    for (const auto& [name, base] : kept) {
        EXPECT_EQ(safeBaseName(name), std::optional<std::string>(base)) << name;
    }
    // Here the part after the last separator is itself unusable: a colon is still in it, a control
    // character including 0x7f, nothing at all, or only dots. C:PLAYERS.Z99 is refused because it
    // has no separator that would cut the colon off.
    for (const char* name : {"C:PLAYERS.Z99", "x.Z99:ads", "PLAY\nERS.Z99", "dir/", "x/..", "", ".", "a/\x7f.Z99"}) {
        EXPECT_EQ(safeBaseName(name), std::nullopt) << name;
    }
}

TEST_F(SafeExtract, writesTheEntryUnderItsBaseNameOnly)
{
    ZipReader zip = archiveOf({{"../../sub/PLAYERS.Z99", "new players"}});
    const fs::path written = extractEntrySafely(zip, 0, target, kCap);
    EXPECT_EQ(written, target / "PLAYERS.Z99");
    EXPECT_EQ(text(written), "new players");
    // The exact listing also proves that no staging folder outlives a successful extraction.
    EXPECT_THAT(listing(), ElementsAre("PLAYERS.Z99"));
    EXPECT_FALSE(fs::exists(root / "sub"));
}

TEST_F(SafeExtract, replacesAnExistingFileUnderItsOwnName)
{
    // The existing file differs from the entry only in case. On a file system that tells case
    // apart, a plain write would leave two files side by side, so the lookup has to ignore case
    // and the returned path carries the spelling on disk.
    std::ofstream(target / "players.z99") << "old";
    ZipReader zip = archiveOf({{"PLAYERS.Z99", "new"}});
    EXPECT_EQ(extractEntrySafely(zip, 0, target, kCap), target / "players.z99");
    EXPECT_EQ(text(target / "players.z99"), "new");
    EXPECT_THAT(listing(), ElementsAre("players.z99"));
}

TEST_F(SafeExtract, replacesALinkWithoutFollowingIt)
{
    std::ofstream(root / "outside.txt") << "keep me";
    fs::create_symlink(root / "outside.txt", target / "PLAYERS.Z99");
    ZipReader zip = archiveOf({{"PLAYERS.Z99", "new"}});
    extractEntrySafely(zip, 0, target, kCap);
    EXPECT_EQ(text(root / "outside.txt"), "keep me");
    // symlink_status looks at the name itself. Plain status would follow a link that was still
    // there and report a regular file just the same.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target / "PLAYERS.Z99")));
    EXPECT_EQ(text(target / "PLAYERS.Z99"), "new");
}

TEST_F(SafeExtract, stagesWithoutTouchingTheTargetUntilCommitted)
{
    std::ofstream(target / "PLAYERS.Z99") << "old";
    ZipReader zip = archiveOf({{"PLAYERS.Z99", "new"}, {"INJURY.Z99", "hurt"}});
    {
        // The inner block ends the life of both stages: one has been committed by then, the other
        // is destroyed without a commit.
        StagedEntry players = stageEntry(zip, 0, target, kCap);
        StagedEntry injury = stageEntry(zip, 1, target, kCap);
        EXPECT_EQ(players.size(), 3u);
        const std::string temp = players.tempPath().filename().string();
        // The comparison is made in capitals so that no spelling of the extension gets through; a
        // waiting file must not be mistaken for a finished .Z99 file.
        EXPECT_NE(upperAscii(temp).substr(temp.size() - 4), ".Z99");
        EXPECT_EQ(text(target / "PLAYERS.Z99"), "old");
        // Each stage waits in a staging folder of its own.
        EXPECT_EQ(listing().size(), 3u);
        // The temporary file lies two levels down, inside the target. A rename works only within
        // one file system, which a staging folder elsewhere could not promise.
        EXPECT_EQ(players.tempPath().parent_path().parent_path(), target);
        EXPECT_TRUE(players.tempPath().parent_path().filename().string().starts_with(kStagingPrefix));
        injury.commit();
    }
    // The uncommitted stage went away with its temporary file.
    EXPECT_THAT(listing(), ElementsAre("INJURY.Z99", "PLAYERS.Z99"));
    EXPECT_EQ(text(target / "PLAYERS.Z99"), "old");
}

TEST_F(SafeExtract, aFolderInTheWayFailsTheCommitCleanly)
{
    // The subfolder makes the blocking folder non-empty, so neither a rename nor a simple remove
    // can clear it out of the way.
    fs::create_directories(target / "PLAYERS.Z99" / "inside");
    ZipReader zip = archiveOf({{"PLAYERS.Z99", "new"}});
    EXPECT_THROW(extractEntrySafely(zip, 0, target, kCap), QuilError);
    EXPECT_THAT(listing(), ElementsAre("PLAYERS.Z99"));
    EXPECT_TRUE(fs::is_directory(target / "PLAYERS.Z99"));
}

// The message names the reason of the call that failed, never an errno left over from before it.
TEST_F(SafeExtract, aFailureGivesTheReasonOfTheCallThatFailed)
{
    std::ofstream(root / "file") << "not a folder";
    ZipReader zip = archiveOf({{"PLAYERS.Z99", "new"}});
    // The first path is a file where a folder is expected, the second goes through that file. The
    // system answers both with ENOTDIR, though different calls may be the ones that fail.
    for (const fs::path& where : {root / "file", root / "file" / "below"}) {
        // A wrong reason is planted before each attempt: a message built from a stale errno would
        // end with the text for ENOENT.
        errno = ENOENT;
        try {
            extractEntrySafely(zip, 0, where, kCap);
            ADD_FAILURE() << where << " took the entry";
        } catch (const QuilError& e) {
            EXPECT_THAT(e.what(), ::testing::EndsWith(std::strerror(ENOTDIR))) << where;
        }
    }
}

TEST_F(SafeExtract, commitsSeveralEntriesAllOrNothing)
{
    std::ofstream(target / "injury.z99") << "old injuries";
    fs::create_directories(target / "STATS.Z99");
    // The blocked entry comes last, so a commit that renamed as it went would already have moved
    // the first two when it met the folder.
    ZipReader zip = archiveOf({{"INJURY.Z99", "new"}, {"PLAYERS.Z99", "new"}, {"STATS.Z99", "blocked"}});
    auto staging = StagingFolder::create(target);
    std::vector<StagedEntry> staged;
    for (std::size_t i = 0; i < 3; ++i) {
        staged.push_back(stageEntry(zip, i, staging, kCap));
    }
    // Once the test lets go of its handle, only the staged entries keep the folder alive. With the
    // handle still held, the folder would show up in the listings below.
    staging.reset();
    std::vector<StagedEntry*> all;
    // Pointers are collected only after the vector is complete, because push_back may move the
    // elements and leave earlier pointers dangling.
    for (StagedEntry& e : staged) {
        all.push_back(&e);
    }
    try {
        commitStaged(all);
        ADD_FAILURE() << "committed over a folder";
    } catch (const QuilError& e) {
        EXPECT_THAT(e.what(), ::testing::StartsWith("STATS.Z99: cannot replace "));
    }
    // Checked before the first rename: nothing moved, and the staging folder went with its entries.
    EXPECT_THAT(listing(), ElementsAre("STATS.Z99", "injury.z99"));
    EXPECT_EQ(text(target / "injury.z99"), "old injuries");

    // Without the folder in the way: every entry in place, the existing spelling kept.
    fs::remove_all(target / "STATS.Z99");
    // The failed commit has used up the first set of stages, so all three entries are staged again
    // in a new folder.
    staging = StagingFolder::create(target);
    staged.clear();
    for (std::size_t i = 0; i < 3; ++i) {
        staged.push_back(stageEntry(zip, i, staging, kCap));
    }
    staging.reset();
    // The old pointers refer to elements destroyed by staged.clear() and must go before the new
    // ones are added.
    all.clear();
    for (StagedEntry& e : staged) {
        all.push_back(&e);
    }
    // The paths come back in the order of the entries, unlike the sorted listing checked next.
    EXPECT_THAT(commitStaged(all), ElementsAre(target / "injury.z99", target / "PLAYERS.Z99", target / "STATS.Z99"));
    EXPECT_THAT(listing(), ElementsAre("PLAYERS.Z99", "STATS.Z99", "injury.z99"));
    EXPECT_EQ(text(target / "injury.z99"), "new");
}

TEST_F(SafeExtract, aWriteThatFailsHalfWayLeavesNothing)
{
    std::ofstream(target / "PLAYERS.Z99") << "old";
    // Three chunks of 64 KB: the second write finds the disk full.
    ZipReader zip = archiveOf({{"PLAYERS.Z99", std::string(3 * 65536, 'p')}});
    {
        // The quota of 65636 bytes lets the first chunk through and leaves room for 100 bytes of
        // the second, so the failure strikes when part of the file is already on disk.
        ScopedWriteQuota fullDisk(target, 65536 + 100);
        try {
            stageEntry(zip, 0, target, kCap);
            ADD_FAILURE() << "staged on a full disk";
        } catch (const QuilError& e) {
            EXPECT_EQ(e.code(), ErrorCode::Io);
        }
    }
    EXPECT_THAT(listing(), ElementsAre("PLAYERS.Z99"));
    EXPECT_EQ(text(target / "PLAYERS.Z99"), "old");
}

TEST_F(SafeExtract, refusesANameLongerThanTheFileSystemTakes)
{
    // The limit is asked of the target's own file system and exceeded by one: with a limit of 255
    // bytes the name has 256.
    const std::string name(fileNameLimit(target) + 1, 'N');
    ZipReader zip = archiveOf({{name, "x"}});
    try {
        stageEntry(zip, 0, target, kCap);
        ADD_FAILURE() << "staged";
    } catch (const QuilError& e) {
        // BadValue rather than Io: the name is refused as bad input and not reported as a disk
        // failure.
        EXPECT_EQ(e.code(), ErrorCode::BadValue);
    }
    EXPECT_TRUE(listing().empty());
}

TEST_F(SafeExtract, removesLeftoverStagingButNotAFolderInUse)
{
    // The live handle marks this folder as in use; the OLD123 folder below has the same kind of
    // name but no holder.
    auto inUse = StagingFolder::create(target);
    std::ofstream(inUse->path() / "entry-aaaaaa") << "being imported";
    fs::create_directories(target / ".quil-staging-OLD123");
    std::ofstream(target / ".quil-staging-OLD123" / "entry-bbbbbb") << "killed half way";
    std::ofstream(target / ".quil-extract-OLD456") << "an earlier version's temporary file";
    // The prefix alone is not enough to be removed: this name does not end in the six-character
    // form of OLD456.
    std::ofstream(target / ".quil-extract-named.Z99") << "not one of ours";
    std::ofstream(target / "PLAYERS.Z99") << "kept";

    // The count is of top-level items: the OLD123 folder with its content is one, the OLD456 file
    // the other.
    EXPECT_EQ(removeLeftoverStaging(target), 2u);
    EXPECT_THAT(listing(), ElementsAre(".quil-extract-named.Z99", inUse->path().filename().string(), "PLAYERS.Z99"));
    EXPECT_TRUE(fs::exists(inUse->path() / "entry-aaaaaa"));
    inUse.reset();
    EXPECT_THAT(listing(), ElementsAre(".quil-extract-named.Z99", "PLAYERS.Z99"));
    EXPECT_EQ(removeLeftoverStaging(root / "missing"), 0u);
}

TEST_F(SafeExtract, refusesEntriesThatAreNoPlainFiles)
{
    // The Unix mode sits in the upper 16 bits of an entry's external attributes: 0120777 marks a
    // symbolic link, 0040755 a folder. The folder's name also ends in a slash.
    for (const char* name : {"symlink.zip", "folder.zip"}) {
        ZipReader zip = hostile(name);
        EXPECT_FALSE(isPlainFileEntry(zip, 0)) << name;
        try {
            stageEntry(zip, 0, target, kCap);
            ADD_FAILURE() << name << " was staged";
        } catch (const QuilError& e) {
            EXPECT_EQ(e.code(), ErrorCode::BadValue) << name;
        }
        EXPECT_TRUE(listing().empty()) << name;
    }
    ZipReader plain = archiveOf({{"PLAYERS.Z99", "x"}});
    EXPECT_TRUE(isPlainFileEntry(plain, 0));
}

TEST_F(SafeExtract, refusesDamagedEntriesAndLeavesNothingBehind)
{
    std::ofstream(target / "PLAYERS.Z99") << "old";
    struct Row
    {
        const char* what;
        ZipReader zip;
        std::uint64_t cap;
        ErrorCode code;
    };
    ZipReader crc;
    crc.open(test::LeagueArchiveBuilder::corruptCrc(
        test::LeagueArchiveBuilder().text("PLAYERS.Z99", std::string(5000, 'p')).bytes()));
    std::vector<Row> rows;
    // Both headers claim 1024 bytes while the data inflates to 40 MiB. A check of the declared
    // size would let it pass under the 16 MiB cap, so the bytes must be counted as they come out.
    rows.push_back({"bomb", hostile("bomb.zip"), kCap, ErrorCode::TooLarge});
    // Here and in the next row the script patches the local and the central header alike, so the
    // refusal comes from the value and not from a disagreement between the two.
    rows.push_back({"encrypted", hostile("encrypted.zip"), kCap, ErrorCode::Corrupt});
    rows.push_back({"unknown method", hostile("method77.zip"), kCap, ErrorCode::Corrupt});
    rows.push_back({"crc", std::move(crc), kCap, ErrorCode::Corrupt});
    // The boundary case: 5000 honest bytes against a cap of 4999, one too many.
    rows.push_back({"over the cap", archiveOf({{"PLAYERS.Z99", std::string(5000, 'p')}}), 4999, ErrorCode::TooLarge});
    for (Row& row : rows) {
        try {
            stageEntry(row.zip, 0, target, row.cap);
            ADD_FAILURE() << row.what << " was staged";
        } catch (const QuilError& e) {
            EXPECT_EQ(e.code(), row.code) << row.what << ": " << e.what();
        }
        EXPECT_THAT(listing(), ElementsAre("PLAYERS.Z99")) << row.what;
        EXPECT_EQ(text(target / "PLAYERS.Z99"), "old") << row.what;
    }
}

} // namespace
} // namespace quil
