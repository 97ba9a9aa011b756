// SPDX-License-Identifier: MIT
#pragma once

// The pro data files of the program folder: players, injuries, pro transactions, games played and
// rankings, each a main file with an optional update file ("!" ending the base name) and spare copies
// (".~99"). Files are looked up without regard to case; only these fixed names are ever renamed or
// deleted. Every failure is a message box, and loading goes on with the data the tables hold.

#include "core/Bytes.h"

#include <cstddef>
#include <string_view>

namespace quil {

// No file is read past this many records (a size cap before reading).
inline constexpr std::size_t kMaxProFileRecords = 65536;

// Reads every pro data file from the program folder: PLAYERS (main, update, then the team units),
// INJURY, TRANSACT (then the derived records and the date sort), GAMEPLAY, HUDDLE.
void LoadPlayerFiles();

// The readers of one file's bytes (a header record, then whole records; a trailing partial record is
// ignored). `fileName` names the file in messages. A main file restarts its counted table; an update
// file adds its records and withdraws stored records equal to them.
// PLAYERS: false when the main file's header marks it invalid (nothing read).
bool ReadPlayersBytes(ByteView bytes, bool update, std::string_view fileName);
void ReadInjuryBytes(ByteView bytes, bool update, std::string_view fileName);
void ReadTransactionBytes(ByteView bytes, bool update, std::string_view fileName);
void ReadGamesPlayedBytes(ByteView bytes, bool update, std::string_view fileName);
void ReadRankingBytes(ByteView bytes, std::string_view fileName);

// Replaces the previous derivation's records with the draft and retirement records of the player
// database (players 400..6000 without the manual players), then sorts the table by date, stably.
void DeriveProTransactions();

} // namespace quil
