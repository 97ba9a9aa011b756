// SPDX-License-Identifier: MIT
// Writes the fuzz targets' generated seed corpora: one sub-folder per target (the owner archives with the
// hostile ones, the whole sample league for the league opening, and all of these archives with the report
// archive for the ZIP reader). The committed corpora under fuzz/corpus/ are kept by the seeds tests.
#include "platform/FileSystem.h"
#include "tests/support/OwnerArchiveFixtures.h"
#include "tests/support/SampleLeague.h"

#include <cstdio>
#include <exception>
#include <filesystem>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_seeds FOLDER\n");
        return 2;
    }
    try {
        const std::filesystem::path folder(argv[1]);
        std::filesystem::create_directories(folder / "owner_archive");
        std::filesystem::create_directories(folder / "zip_archive");
        for (const auto& [name, bytes] : quil::test::ownerArchiveSeeds()) {
            quil::writeFileAtomic(folder / "owner_archive" / name, bytes);
            quil::writeFileAtomic(folder / "zip_archive" / name, bytes);
        }
        // The whole generated sample league, and its next week's owner archive.
        const std::filesystem::path sample = folder / "sample-league.tmp";
        quil::test::writeSampleLeague(sample);
        std::filesystem::create_directories(folder / "league_open");
        quil::writeFileAtomic(folder / "league_open" / "full-sample-league",
                              quil::readFile(sample / "SAMPLE.ZZ9", 64u << 20));
        quil::writeFileAtomic(folder / "owner_archive" / "sample-week.zip",
                              quil::readFile(sample / "OWNER.ZIP", 64u << 20));
        for (const char* name : {"SAMPLE.ZZ9", "SAMPLE.RK9", "OWNER.ZIP"}) {
            quil::writeFileAtomic(folder / "zip_archive" / name, quil::readFile(sample / name, 64u << 20));
        }
        std::filesystem::remove_all(sample);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_fuzz_seeds: %s\n", e.what());
        return 1;
    }
    return 0;
}
