// SPDX-License-Identifier: MIT
#include "workspace/ProgramEntry.h"

// Passes the command line to runQuil99, whose result becomes the exit status.
int main(int argc, char** argv)
{
    return quil::runQuil99(argc, argv);
}
