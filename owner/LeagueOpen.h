// SPDX-License-Identifier: MIT
#pragma once

#include "core/Bytes.h"
#include "owner/LoadOrder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quil {

class ZipReader;

// The two program-wide ZIP readers: the league archive's and the weekly owner archive's.
ZipReader& LeagueZip();
ZipReader& ImportZip();

// The whole league archive is read into memory; nothing larger is opened.
inline constexpr std::uint64_t kLeagueArchiveCap = 64ull << 20;

// Resets every league table of every unit.
void NewLeague(const LoadOrder& order = programLoadOrder());

// How a load of the members ended.
struct LoadOutcome
{
    bool completed = true; // every member read
    std::string stoppedAt; // the member whose reader ended the loading
    std::string error;     // its message
    std::vector<std::string> read;
};
// The reset, then every member in the load order; the first failure ends the loading.
LoadOutcome LoadLeagueMembers(const ZipReader& zip, const LoadOrder& order = programLoadOrder());

// Opens `LeagueFileName`; true when a league is now in memory. A failure before the reset keeps the
// previous league, its flags and its file name; a failure after it leaves no league open.
bool OpenLeague();
// The same for a path: `LeagueFileName` changes only once the reset has begun.
bool OpenLeaguePath(const std::string& path, const LoadOrder& order = programLoadOrder());
// The opening over archive bytes already in memory (the fuzz target); `path` is the league's name.
bool OpenLeagueBytes(const std::string& path, Bytes archive, const LoadOrder& order = programLoadOrder());
// Opens a path (the weekly archive import) with player status as of LeagueDate; "League Not Found: " +
// path when it fails. True when a league is now in memory.
bool OpenLeagueFile(const std::string& path);
// The Open League command: the open dialog, then the opening.
bool OpenLeagueDialog(const LoadOrder& order = programLoadOrder());

// The start-up's opening of `LeagueFileName` (Quil99, leaguedump): OpenLeague, then on success player
// status as of LeagueDate, the report menus, the league's season selected and the league header's
// date. True when a league is now in memory.
bool OpenLeagueAtStartup();
// That follow-up alone, for a league opened otherwise.
void FollowUpStartupOpen();

// The texts of.
inline constexpr const char* kNotALeagueText =
    "This is not a valid League File\rOr else it is a Corrupt File that can't be opened.";
inline constexpr const char* kLeagueCorruptText = "League file is Corrupt.  Some data may be missing.";
inline constexpr const char* kLeagueNotFoundText = "League Not Found: ";
inline constexpr const char* kOpenLeagueTitle = "Open ZELK League File";
std::string leagueDialogFilter();

// The opening unit's own state.
struct LeagueOpenState
{
    std::string openedFileName; // LeagueFileName as the last successful open left it
    std::string dialogDir;      // the open dialog's starting folder once a file was chosen (this run only)

    void reset()
    {
        *this = LeagueOpenState{};
    }
};
LeagueOpenState& leagueOpenState();

} // namespace quil
