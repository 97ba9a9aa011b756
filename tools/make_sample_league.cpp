// SPDX-License-Identifier: MIT
// Writes a complete sample league into a folder: the league archive, the pro data files and a Reports
// folder with the Scores and Standings report saved in the viewer's three formats.
// With --largest, the largest league of the benchmarks instead (LARGEST.ZZ9 and its pro data files).
#include "tests/support/LargestLeague.h"
#include "tests/support/SampleLeague.h"

#include <cstdio>
#include <exception>
#include <string_view>

int main(int argc, char** argv)
{
    const bool largest = argc == 3 && std::string_view(argv[1]) == "--largest";
    if (argc != 2 && !largest) {
        std::fprintf(stderr, "usage: make_sample_league [--largest] FOLDER\n");
        return 2;
    }
    try {
        if (largest) {
            quil::test::writeLargestLeague(argv[2]);
        } else {
            quil::test::writeSampleLeague(argv[1]);
            quil::test::writeSampleSavedReports(argv[1]);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_sample_league: %s\n", e.what());
        return 1;
    }
    return 0;
}
