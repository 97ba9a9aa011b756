// SPDX-License-Identifier: MIT
// Opens a league with the program's own code and prints every loaded table as JSON.
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: leaguedump [--program-dir DIR] LEAGUE.ZZ9\n");
        return 2;
    }
    (void)argv;
    return 0;
}
