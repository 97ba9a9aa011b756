// SPDX-License-Identifier: MIT
#pragma once

#include "core/ByteReader.h"
#include "core/Bytes.h"
#include "core/DayNumber.h"
#include "core/FixedTable.h"

#include <cstdint>
#include <string>

namespace quil {

// one pro game, the 14-byte record of NFLSCHED.Z99.
struct TProGameRec
{
    std::uint16_t field0 = 0;      // offset 0, not interpreted
    DayNumber date = 0;            // offset 2
    std::uint8_t attrA = 0;        // offset 6, carried into the matchup
    std::uint8_t attrB = 0;        // offset 7, carried into the matchup
    std::uint8_t home = 0;         // offset 8, pro team id 1..31
    std::uint8_t visitor = 0;      // offset 9
    std::uint8_t homeScore = 0;    // offset 10
    std::uint8_t visitorScore = 0; // offset 11
    std::uint16_t field12 = 0;     // offset 12, not interpreted

    friend bool operator==(const TProGameRec&, const TProGameRec&) = default;
};

inline constexpr std::size_t kProGameRecordSize = 14;
inline constexpr int kProScheduleCapacity = 4000;
inline constexpr const char* kProScheduleFileName = "NFLSCHED.Z99";
inline constexpr const char* kProScheduleSpareName = "NFLSCHED.~99";

using ProScheduleTable = FixedTable<TProGameRec, 1, kProScheduleCapacity>;

struct ProScheduleState
{
    ProScheduleTable ProSchedule; // slot 1 on, in file order; empty slots all zero
    int gameCount = 0;            // games stored

    void reset()
    {
        ProSchedule.reset();
        gameCount = 0;
    }
};

ProScheduleState& proSchedule();

// One record, field by field.
TProGameRec decodeProGame(ByteView record);
void encodeProGame(const TProGameRec& game, ByteWriter& out);

enum class ProScheduleStatus { Ok, BadHeader };

// Decodes the file's bytes into a zeroed table: the header record (a negative first field, or a file
// shorter than one record, is BadHeader and leaves the table empty), then at most 4000 games; a trailing
// partial record is no game. Gives the number of games stored in `count`.
ProScheduleStatus decodeProSchedule(ByteView bytes, ProScheduleTable& table, int& count);

// Reads ProgramDir + NFLSCHED.Z99 (found without regard to case; a spare copy NFLSCHED.~99 is renamed
// to it when the file is missing) into ProSchedule. Failures are shown through the UI port.
void LoadProSchedule();

// The two message texts.
std::string proScheduleMissingText(const std::string& programDir);
std::string proScheduleBadHeaderText(const std::string& programDir);

} // namespace quil
