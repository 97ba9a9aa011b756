// SPDX-License-Identifier: MIT
#pragma once

#include "core/Bytes.h"

#include <string>
#include <utility>
#include <vector>

namespace quil::test {

// A small weekly owner archive: pro data files (NFLSCHED, PLAYERS, INJURY, the 1999 statistics) and an
// inner league archive of the sample league's members, built with the program's ZIP writer.
Bytes sampleOwnerArchive();

// Seeds of the owner archive fuzz target: file name -> archive bytes (the sample archive, hostile entry
// names, a damaged entry, an empty archive).
std::vector<std::pair<std::string, Bytes>> ownerArchiveSeeds();

} // namespace quil::test
