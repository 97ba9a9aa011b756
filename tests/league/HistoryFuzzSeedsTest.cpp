// SPDX-License-Identifier: MIT
// The history member fuzz target's seed corpus stays what the fixture writers produce. Set
// QUIL_WRITE_FUZZ_SEEDS=1 to rewrite it after changing a writer.
#include "tests/support/HistoryFixtures.h"

#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace quil::test {
namespace {

TEST(HistoryFuzzSeeds, MatchTheFixtureWriters)
{
    const std::filesystem::path dir =
        std::filesystem::path(QUIL_TESTDATA_DIR).parent_path().parent_path() / "fuzz" / "corpus" / "history_members";
    const bool rewrite = std::getenv("QUIL_WRITE_FUZZ_SEEDS") != nullptr;
    for (const auto& [name, bytes] : historyMemberSeeds()) {
        if (rewrite) {
            std::filesystem::create_directories(dir);
            writeFileAtomic(dir / name, bytes);
        }
        ASSERT_TRUE(std::filesystem::exists(dir / name)) << name;
        EXPECT_EQ(readFile(dir / name, 1u << 24), bytes) << name;
    }
}

} // namespace
} // namespace quil::test
