// SPDX-License-Identifier: MIT
// Writes a complete sample league into a folder: the league archive and the pro data files.
#include "tests/support/SampleLeague.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sample_league FOLDER\n");
        return 2;
    }
    try {
        quil::test::writeSampleLeague(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_sample_league: %s\n", e.what());
        return 1;
    }
    return 0;
}
