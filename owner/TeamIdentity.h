// SPDX-License-Identifier: MIT
#pragma once

#include "league/ProgramState.h"
#include "owner/SettingsTable.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quil {

class SettingsStore;

// The key of the team password scramble when the registry names none ("ScrambleKey" in QuillanMain).
inline constexpr std::string_view kDefaultScrambleKey = settings::ScrambleKey.fallback;

// The keyed scramble of the remembered team password, on the text's Windows-1252 bytes: character i
// is paired with the key read from its last character backwards (wrapping), and replaced by their
// exclusive-or unless the two are equal. Its own inverse for text without NUL. UTF-8 in and out.
std::string scramble(std::string_view text, std::string_view key);

// The scramble key in use: the registry's "ScrambleKey" when it is set, else kDefaultScrambleKey.
std::string scrambleKey(const SettingsStore& store);

// The name of a per-league value: the league file's name without folder, its extension replaced by
// `extension` (".TID", ".CID"). With no league file the name is the extension alone.
std::string leagueValueName(std::string_view leagueFileName, std::string_view extension);

// A ".TID" text as a team number; anything but a decimal integer in -32768..32767 is 0.
std::int16_t parseTeamId(std::string_view text);

// TeamID and TeamPassword from the league's ".TID" and ".CID" values (after every successful open).
void readTeamIdentity(const SettingsStore& store, std::string_view leagueFileName, SystemSettings& settings);
// Writes them back (the Preferences command).
void writeTeamIdentity(SettingsStore& store, std::string_view leagueFileName, const SystemSettings& settings);

} // namespace quil
