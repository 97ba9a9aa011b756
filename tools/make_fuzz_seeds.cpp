// SPDX-License-Identifier: MIT
// Writes the fuzz targets' seed corpora from the fixture writers: one sub-folder per target.
#include "platform/FileSystem.h"
#include "tests/support/OwnerArchiveFixtures.h"
#include "tests/support/PlayerFixtures.h"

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
        quil::test::writePlayerFuzzSeeds(folder / "player_files");
        std::filesystem::create_directories(folder / "owner_archive");
        for (const auto& [name, bytes] : quil::test::ownerArchiveSeeds()) {
            quil::writeFileAtomic(folder / "owner_archive" / name, bytes);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_fuzz_seeds: %s\n", e.what());
        return 1;
    }
    return 0;
}
