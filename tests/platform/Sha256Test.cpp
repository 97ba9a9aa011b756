// SPDX-License-Identifier: MIT
#include "platform/Sha256.h"

#include "platform/FileSystem.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace quil {
namespace {

// Checks SHA-256 digests made in one call, piece by piece and from a file, against each other and
// against the well-known digests of the empty input and of abc.
constexpr std::string_view kEmpty = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
constexpr std::string_view kAbc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

TEST(Sha256, givesTheStandardDigestsWholeOrInPieces)
{
    EXPECT_EQ(sha256Hex({}), kEmpty);
    EXPECT_EQ(sha256Hex(toBytes("abc")), kAbc);
    Sha256 hash;
    for (const char* piece : {"a", "", "bc"}) {
        // The empty piece in the middle must leave the digest unchanged.
        hash.update(toBytes(piece));
    }
    EXPECT_EQ(hash.finishHex(), kAbc);
    // Finishing starts afresh.
    EXPECT_EQ(hash.finishHex(), kEmpty);
}

TEST(Sha256, readsAFileInPieces)
{
    test::TempDir dir;
    const Bytes big(200000, std::byte{0x5A});
    writeFileAtomic(dir.path() / "f", big);
    EXPECT_EQ(sha256FileHex(dir.path() / "f"), sha256Hex(big));
    EXPECT_EQ(sha256FileHex(dir.path() / "missing"), std::nullopt);
    // A folder gives no digest, just like a missing file, and neither throws.
    EXPECT_EQ(sha256FileHex(dir.path()), std::nullopt);
}

} // namespace
} // namespace quil
