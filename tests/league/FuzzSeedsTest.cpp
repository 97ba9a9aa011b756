// SPDX-License-Identifier: MIT
// The league member fuzz target's seed corpus stays what the fixture writers produce. Set
// QUIL_WRITE_FUZZ_SEEDS=1 to rewrite it after changing a writer.
#include "tests/support/LeagueFixtures.h"

#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace quil::test {
namespace {

TEST(FuzzSeeds, MatchTheFixtureWriters)
{
    const std::filesystem::path dir =
        std::filesystem::path(QUIL_TESTDATA_DIR).parent_path().parent_path() / "fuzz" / "corpus" / "league_members";
    const bool rewrite = std::getenv("QUIL_WRITE_FUZZ_SEEDS") != nullptr;
    for (const auto& [name, bytes] : leagueMemberSeeds()) {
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
