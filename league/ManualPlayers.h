// SPDX-License-Identifier: MIT
#pragma once

// Players the player database lacks (manual players, 800..898) and database players the league counts at
// another position (changed players).

#include "core/FixedTable.h"
#include "core/RawRecord.h"
#include "league/PackedName.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace quil {

class ZipReader;

inline constexpr int kManualPlayerCapacity = 99;
inline constexpr int kChangedPlayerCapacity = 199;

// One manual player (ZELKDATA.PLM, 23 bytes).
struct TManualPlayerRec : RawRecord<23>
{
    // clang-format off
    static constexpr std::size_t kNumber = 0;    // u16, 800..898
    static constexpr std::size_t kName = 2;      // 19-byte packed name
    static constexpr std::size_t kProTeam = 21;  // u8, 0..31
    static constexpr std::size_t kPosition = 22; // u8, 0..23
    // clang-format on

    std::uint16_t number() const
    {
        return u16(kNumber);
    }
    ByteView packedName() const
    {
        return bytes().subspan(kName, kPackedNameField);
    }
    std::uint8_t proTeam() const
    {
        return u8(kProTeam);
    }
    std::uint8_t position() const
    {
        return u8(kPosition);
    }
    std::string name() const
    {
        return UnpackName(packedName());
    }
};

// One changed player (ZELKDATA.PLC, 23 bytes).
struct TChangedPlayerRec : RawRecord<23>
{
    // clang-format off
    static constexpr std::size_t kNumber = 0;    // u16
    static constexpr std::size_t kUnused2 = 2;   // 20 bytes, kept as read; 0 in records made here
    static constexpr std::size_t kPosition = 22; // u8, the position the league assigns
    // clang-format on

    std::uint16_t number() const
    {
        return u16(kNumber);
    }
    std::uint8_t position() const
    {
        return u8(kPosition);
    }
};

struct ManualPlayerTables
{
    FixedTable<TManualPlayerRec, 1, kManualPlayerCapacity> ManualPlayers;
    FixedTable<TChangedPlayerRec, 1, kChangedPlayerCapacity> ChangedPlayers;
    // Raised by every writer of the two tables or their counts (see core/Revision.h).
    std::uint64_t Revision = 0;
};

ManualPlayerTables& manualPlayers();
int manualPlayerCount();  // the header's count, clamped to the table
int changedPlayerCount(); // the header's count, clamped to the table

// Empties both tables and their counts.
void ClearManualPlayers();
void LoadManualPlayers(const ZipReader& zip, std::string_view member);
void LoadChangedPlayers(const ZipReader& zip, std::string_view member);

// Puts the manual players into the player database (slots 800..898 cleared first) and hands each
// number to `appendToIndex` once. Records numbered outside 800..898 are skipped; a pro team above 31
// or a position above 23 becomes 0.
void CopyManualPlayers(const std::function<void(int player)>& appendToIndex);

// The player editor's position change: updates the player's record in place, else appends one. At 199
// records the warning "You are at the Limit for Player Changes" and false.
bool SetChangedPlayerPosition(int player, std::uint8_t position);

// Removes manual player record 1..count (RangeError outside), keeping the order of the rest.
void DeleteManualPlayer(int index);

// Removes the changed-player record of `player`, if any; later records move down. True when one went.
bool RemoveChangedPlayer(int player);
// The index 1..count of the manual record of `player`, or 0.
int FindManualPlayer(int player);

} // namespace quil
