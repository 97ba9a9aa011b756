// SPDX-License-Identifier: MIT
#pragma once

#include "core/Bytes.h"

#include <cstdint>
#include <span>
#include <string>

namespace quil {

class ZipReader;
struct ResetStep;
struct ReadStep;

// The two program-wide ZIP readers: the league archive's and the weekly owner archive's.
ZipReader& LeagueZip();
ZipReader& ImportZip();

// The whole league archive is read into memory; nothing larger is opened.
inline constexpr std::uint64_t kLeagueArchiveCap = 64ull << 20;

// Opens `LeagueFileName`; true when a league is now in memory. A failure before the reset keeps the
// previous league, its flags and its file name; a failure after it leaves no league open.
bool OpenLeague();
// The same for a path: `LeagueFileName` changes only once the reset has begun.
bool OpenLeaguePath(const std::string& path);
// The opening over archive bytes already in memory (the fuzz target); `path` is the league's name.
bool OpenLeagueBytes(const std::string& path, Bytes archive);
// Opens a path (the weekly archive import); "League Not Found: " + path when it fails. True when a
// league is now in memory.
bool OpenLeagueFile(const std::string& path);
// The Open League command: the open dialog, then the opening.
bool OpenLeagueDialog();
// Resets every league table of every unit.
void NewLeague();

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

// Tests put their own reset and read steps in place of LoadSteps.cpp's for one scope.
class ScopedLoadSteps
{
public:
    ScopedLoadSteps(std::span<const ResetStep> resets, std::span<const ReadStep> reads);
    ~ScopedLoadSteps();
    ScopedLoadSteps(const ScopedLoadSteps&) = delete;
    ScopedLoadSteps& operator=(const ScopedLoadSteps&) = delete;
};

} // namespace quil
