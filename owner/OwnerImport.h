// SPDX-License-Identifier: MIT
#pragma once

#include "league/OwnerArchiveImport.h"

#include <string>

namespace quil {

inline constexpr const char* kOwnerArchiveTitle = "Open Rosterkeep File";
inline constexpr const char* kOwnerArchiveFilter = "Rosterkeep Files (*.ZIP)|*.ZIP";
std::string leagueOverwriteQuestion(const std::string& path);

// The Open Weekly Owner Zip File command: the file dialog, the archive's file work (edited statistics
// written first, the owner asked before an existing league file is replaced), then the player files
// read again, the pro schedule when it was replaced, the league opened and the season's statistics
// read again. Shows its own messages.
ImportOutcome ImportOwnerZip();

} // namespace quil
