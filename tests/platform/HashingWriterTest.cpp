// SPDX-License-Identifier: MIT
#include "platform/HashingWriter.h"

#include "platform/FileSystem.h"
#include "platform/OutputFile.h"
#include "platform/Sha256.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>

namespace fs = std::filesystem;

namespace quil {
namespace {

// Feeds pseudo-random bytes through a HashingWriter into a temporary OutputFile and compares both
// the digest and the file with the source. The bytes are seeded by their count, so a failing size
// gives the same data again. The order is append, finish, then digest and commit; a writer that
// was refused once stays refused, and a file dropped without commit leaves its folder empty.
Bytes someBytes(std::size_t size)
{
    Bytes bytes(size);
    std::mt19937 random(static_cast<std::uint32_t>(size));
    for (std::byte& b : bytes) {
        b = static_cast<std::byte>(random() & 0xFF);
    }
    return bytes;
}

// Appends the bytes in pieces of the given sizes, round and round.
bool appendInPieces(HashingWriter& writer, ByteView bytes, const std::vector<std::size_t>& pieces)
{
    bool taken = true;
    for (std::size_t at = 0, turn = 0; at < bytes.size(); ++turn) {
        const std::size_t size = std::min(pieces[turn % pieces.size()], bytes.size() - at);
        // The append stands before &&, so later pieces are still offered after a refusal and the
        // result remembers that one failed.
        taken = writer.append(bytes.subspan(at, size)) && taken;
        at += size;
    }
    return taken;
}

TEST(HashingWriter, writesAndHashesEveryByteInOrder)
{
    struct Row
    {
        std::size_t size;
        std::vector<std::size_t> pieces;
    };
    // Nothing, small, around a MiB, and many MiB in uneven pieces.
    const std::vector<Row> rows = {
        {0, {1}},           {100, {100}},
        {1 << 20, {8192}},  {(1 << 20) + 1, {8192}},
        {12 << 20, {8192}}, {(11 << 20) + 13, {1, 777777, 8191, 3 << 20}},
    };
    test::TempDir dir;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.size);
        const Bytes bytes = someBytes(row.size);
        OutputFile output = OutputFile::temporaryBeside(dir / "f");
        HashingWriter writer(output);
        EXPECT_TRUE(appendInPieces(writer, bytes, row.pieces));
        // An ASSERT, since neither digest nor commit makes sense after a failed finish.
        ASSERT_TRUE(writer.finish());
        EXPECT_EQ(writer.digestHex(), sha256Hex(bytes));
        output.commit();
        EXPECT_EQ(readFile(dir / "f", bytes.size()), bytes);
    }
}

TEST(HashingWriter, aFailedWriteStopsTheWriterAndTheDroppedFileGoes)
{
    test::TempDir dir;
    const Bytes bytes = someBytes(6 << 20);
    // The disk fills early, or within the last bytes.
    for (const std::uint64_t room : {std::uint64_t{1} << 20, std::uint64_t{(6 << 20) - 5}}) {
        SCOPED_TRACE(room);
        ScopedWriteQuota quota(dir.path(), room);
        // Optional, so that the file can be dropped by reset before the folder is checked.
        std::optional<OutputFile> output(OutputFile::temporaryBeside(dir / "f"));
        HashingWriter writer(*output);
        bool refused = false;
        for (std::size_t at = 0; at < bytes.size(); at += 8192) {
            const bool taken = writer.append(ByteView(bytes).subspan(at, 8192));
            // Once refused, refused for good.
            EXPECT_FALSE(refused && taken);
            refused = refused || !taken;
        }
        EXPECT_FALSE(writer.finish());
        EXPECT_FALSE(writer.append(ByteView(bytes).first(1)));
        EXPECT_LE(output->size(), room);
        output.reset();
        EXPECT_TRUE(fs::is_empty(dir.path()));
    }
}

TEST(HashingWriter, droppedUnfinishedItsFileGoes)
{
    test::TempDir dir;
    const Bytes bytes = someBytes(4 << 20);
    std::optional<OutputFile> output(OutputFile::temporaryBeside(dir / "f"));
    {
        // The inner block ends the writer before its file is dropped, as it holds on to the output
        // it was given.
        HashingWriter writer(*output);
        EXPECT_TRUE(appendInPieces(writer, bytes, {8192}));
    }
    // Without finish, some of the accepted bytes may not have reached the file yet.
    EXPECT_LE(output->size(), bytes.size());
    output.reset();
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

} // namespace
} // namespace quil
