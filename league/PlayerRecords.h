// SPDX-License-Identifier: MIT
#pragma once

// The player database's records. File records are kept as their raw little-endian bytes behind typed
// accessors, so bytes this program does not interpret stay exactly as read.

#include "core/Bytes.h"
#include "core/DayNumber.h"
#include "core/Error.h"
#include "core/RawRecord.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace quil {

// One 86-byte player record (PLAYERS.Z99 and `PlayerData`).
struct TPlayerRec : RawRecord<86>
{
    // clang-format off
    static constexpr std::size_t kNumber = 0;             // i16; 0 = empty record
    static constexpr std::size_t kName = 6;               // 19-byte packed name
    static constexpr std::size_t kPosition = 25;          // u8, position as currently used
    static constexpr std::size_t kDeliveredPosition = 26; // u8, copy of 25 made on load
    static constexpr std::size_t kJersey = 27;            // u8
    static constexpr std::size_t kFinalSeason = 28;       // u16; 0 active, 9999 special
    static constexpr std::size_t kHeight = 30;            // u8, inches
    static constexpr std::size_t kWeight = 31;            // u8, pounds - 100
    static constexpr std::size_t kBirthDate = 32;         // i32 day number; <= 0 not given
    static constexpr std::size_t kCollege1 = 36;          // u8
    static constexpr std::size_t kCollege2 = 37;          // u8
    static constexpr std::size_t kDraftTeam = 38;         // u8
    static constexpr std::size_t kDraftYear = 39;         // u16; 0 never drafted
    static constexpr std::size_t kDraftRound = 41;        // u8
    static constexpr std::size_t kDraftPick = 42;         // u16
    static constexpr std::size_t kTeamUnitFill = 58;      // 28 bytes, 16 in team units
    // clang-format on

    ByteView bytes() const noexcept
    {
        return raw;
    }
    std::span<std::byte> bytes() noexcept
    {
        return raw;
    }
    ByteView packedName() const noexcept
    {
        return ByteView(raw).subspan(kName, 19);
    }
    std::span<std::byte> packedName() noexcept
    {
        return std::span<std::byte>(raw).subspan(kName, 19);
    }

    std::int16_t number() const
    {
        return i16(kNumber);
    }
    std::uint8_t position() const
    {
        return u8(kPosition);
    }
    std::uint8_t deliveredPosition() const
    {
        return u8(kDeliveredPosition);
    }
    std::uint8_t jersey() const
    {
        return u8(kJersey);
    }
    std::uint16_t finalSeason() const
    {
        return u16(kFinalSeason);
    }
    std::uint8_t height() const
    {
        return u8(kHeight);
    }
    std::uint8_t weightLess100() const
    {
        return u8(kWeight);
    }
    DayNumber birthDate() const
    {
        return i32(kBirthDate);
    }
    std::uint8_t college1() const
    {
        return u8(kCollege1);
    }
    std::uint8_t college2() const
    {
        return u8(kCollege2);
    }
    std::uint8_t draftTeam() const
    {
        return u8(kDraftTeam);
    }
    std::uint16_t draftYear() const
    {
        return u16(kDraftYear);
    }
    std::uint8_t draftRound() const
    {
        return u8(kDraftRound);
    }
    std::uint16_t draftPick() const
    {
        return u16(kDraftPick);
    }

    void setNumber(std::int16_t v)
    {
        setI16(kNumber, v);
    }
    void setPosition(std::uint8_t v)
    {
        setU8(kPosition, v);
    }
    void setDeliveredPosition(std::uint8_t v)
    {
        setU8(kDeliveredPosition, v);
    }
    void setJersey(std::uint8_t v)
    {
        setU8(kJersey, v);
    }
    void setFinalSeason(std::uint16_t v)
    {
        setU16(kFinalSeason, v);
    }
    void setDraftTeam(std::uint8_t v)
    {
        setU8(kDraftTeam, v);
    }
    void setDraftYear(std::uint16_t v)
    {
        setU16(kDraftYear, v);
    }
    void setDraftRound(std::uint8_t v)
    {
        setU8(kDraftRound, v);
    }
    void setDraftPick(std::uint16_t v)
    {
        setU16(kDraftPick, v);
    }
};

// One pro transaction (TRANSACT.Z99, 9 bytes). `derived` is memory only: the record was made from the
// player database at load, not read from a file.
struct TProTransactionRec : RawRecord<9>
{
    // clang-format off
    static constexpr std::size_t kPlayer = 0; // i16
    static constexpr std::size_t kType = 2;   // u8
    static constexpr std::size_t kDate = 3;   // i32 day number
    static constexpr std::size_t kTeam = 7;   // u8 (files allow 0..127)
    static constexpr std::size_t kSource = 8; // u8; 5 and 6 in derived records
    // clang-format on

    bool derived = false;

    std::int16_t player() const
    {
        return i16(kPlayer);
    }
    std::uint8_t type() const
    {
        return u8(kType);
    }
    DayNumber date() const
    {
        return i32(kDate);
    }
    std::uint8_t team() const
    {
        return u8(kTeam);
    }
    std::uint8_t source() const
    {
        return u8(kSource);
    }
};

// One injury report (INJURY.Z99, 8 bytes).
struct TInjuryRec : RawRecord<8>
{
    // clang-format off
    static constexpr std::size_t kPlayer = 0;   // i16
    static constexpr std::size_t kDate = 2;     // i32 day number of the report's week
    static constexpr std::size_t kStatus = 6;   // u8, 0..5
    static constexpr std::size_t kBodyPart = 7; // u8, 0..50
    // clang-format on

    std::int16_t player() const
    {
        return i16(kPlayer);
    }
    DayNumber date() const
    {
        return i32(kDate);
    }
    std::uint8_t status() const
    {
        return u8(kStatus);
    }
    std::uint8_t bodyPart() const
    {
        return u8(kBodyPart);
    }
};

// One games-played entry (GAMEPLAY.Z99, 6 bytes).
struct TGamePlayedRec : RawRecord<6>
{
    // clang-format off
    static constexpr std::size_t kPlayer = 0; // i16
    static constexpr std::size_t kSeason = 2; // u16
    static constexpr std::size_t kWeek = 4;   // u8
    static constexpr std::size_t kValue = 5;  // u8, copied into PlayedFlags
    // clang-format on

    std::int16_t player() const
    {
        return i16(kPlayer);
    }
    std::uint16_t season() const
    {
        return u16(kSeason);
    }
    std::uint8_t week() const
    {
        return u8(kWeek);
    }
    std::uint8_t value() const
    {
        return u8(kValue);
    }
};

// One ranking entry (HUDDLE.Z99, 10 bytes); read, never kept.
struct TRankingRec
{
    static constexpr std::size_t kSize = 10;
    // clang-format off
    static constexpr std::size_t kPlayer = 0;   // i16
    static constexpr std::size_t kRanking1 = 2; // u32, 0..255
    static constexpr std::size_t kRanking2 = 6; // u32, 0..255
    // clang-format on
};

// A player's league view, rebuilt in memory and never stored.
struct TPlayerFantasyRec
{
    static constexpr int kMaxConference = 8;
    static constexpr int kMaxDivision = 8;

    std::uint8_t position = 0;        // the position the league counts the player at
    std::uint8_t proTeam = 0;         // current pro team, 0 none
    std::uint8_t positionChanged = 0; // 1 when a changed-player record applies
    std::uint8_t health = 0;          // 0..5, index into InjuryStatusNames
    std::uint8_t bodyPart = 0;        // 0..50, index into BodyParts
    std::uint8_t ranking1 = 0;        // HUDDLE rankings, 0 unranked
    std::uint8_t ranking2 = 0;
    std::uint8_t workFlag = 0; // scratch flag of the statistics checker
    // Owner counters by conference and division; wide enough that no history can wrap them.
    std::array<std::array<std::int16_t, kMaxDivision>, kMaxConference> ownerCounts{};
    std::uint8_t atOwnerLimit = 0;
    double seasonPoints = 0;
    double predefinedSalary = 0;

    // True when a fantasy team of some conference and division holds the player.
    bool hasOwners() const noexcept
    {
        static constexpr decltype(ownerCounts) kNoOwners{};
        return std::memcmp(ownerCounts.data(), kNoOwners.data(), sizeof ownerCounts) != 0;
    }

    // Fantasy teams of conference c and division d (1..8 each) that hold the player; checked.
    std::int16_t& owners(int conference, int division)
    {
        checkOwnerIndex(conference, division);
        return ownerCounts[static_cast<std::size_t>(conference - 1)][static_cast<std::size_t>(division - 1)];
    }
    std::int16_t owners(int conference, int division) const
    {
        checkOwnerIndex(conference, division);
        return ownerCounts[static_cast<std::size_t>(conference - 1)][static_cast<std::size_t>(division - 1)];
    }

private:
    static void checkOwnerIndex(int conference, int division)
    {
        if (conference < 1 || conference > kMaxConference || division < 1 || division > kMaxDivision) {
            throw RangeError("owner count " + std::to_string(conference) + "/" + std::to_string(division) +
                             " outside 1..8");
        }
    }
};

} // namespace quil
