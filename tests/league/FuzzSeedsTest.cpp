// SPDX-License-Identifier: MIT
// The member fuzz targets' seed corpora stay what the fixture writers produce. Set
// QUIL_WRITE_FUZZ_SEEDS=1 to rewrite them after changing a writer.
#include "tests/support/HistoryFixtures.h"
#include "tests/support/LeagueFixtures.h"
#include "tests/support/ScoringFixtures.h"

#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace quil::test {
namespace {

using Seeds = std::vector<std::pair<std::string, Bytes>>;

TEST(FuzzSeeds, matchTheFixtureWriters)
{
    const struct
    {
        const char* corpus;
        Seeds (*seeds)();
    } corpora[] = {
        {"league_members", leagueMemberSeeds}, {"history_members", historyMemberSeeds}, {"points", pointsFuzzSeeds}};
    const bool rewrite = std::getenv("QUIL_WRITE_FUZZ_SEEDS") != nullptr;
    for (const auto& c : corpora) {
        const std::filesystem::path dir =
            std::filesystem::path(QUIL_TESTDATA_DIR).parent_path().parent_path() / "fuzz" / "corpus" / c.corpus;
        for (const auto& [name, bytes] : c.seeds()) {
            if (rewrite) {
                std::filesystem::create_directories(dir);
                writeFileAtomic(dir / name, bytes);
            }
            ASSERT_TRUE(std::filesystem::exists(dir / name)) << c.corpus << "/" << name;
            EXPECT_EQ(readFile(dir / name, 1u << 24), bytes) << c.corpus << "/" << name;
        }
    }
}

} // namespace
} // namespace quil::test
