// SPDX-License-Identifier: MIT
#pragma once

// Fixture writers for the pro data files: PLAYERS, INJURY, TRANSACT, GAMEPLAY, HUDDLE (and their update
// files and spare copies, under any spelling). Every file is a header record of its own record size,
// then the records, then optional trailing bytes (a partial record).

#include "core/Bytes.h"
#include "core/DayNumber.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quil::test {

struct PlayerSpec
{
    int number = 0;
    std::string name{};      // packed with PackName
    std::string packedHex{}; // when set: the 19-byte packed field as hex (length byte first), instead of name
    int position = 0;
    int deliveredPosition = 0; // the file's own byte 26 (overwritten on load)
    int jersey = 0;
    int finalSeason = 0;
    int height = 0;
    int weightLess100 = 0;
    DayNumber birthDate = 0;
    int college1 = 0;
    int college2 = 0;
    int draftTeam = 0;
    int draftYear = 0;
    int draftRound = 0;
    int draftPick = 0;
    Bytes unused2to5{};   // up to 4 bytes at offset 2
    Bytes unused44to85{}; // up to 42 bytes at offset 44
};

struct InjurySpec
{
    int player = 0;
    DayNumber date = 0;
    int status = 0;
    int bodyPart = 0;
};

struct TransactionSpec
{
    int player = 0;
    int type = 0;
    DayNumber date = 0;
    int team = 0;
    int source = 0;
};

struct GamePlayedSpec
{
    int player = 0;
    int season = 0;
    int week = 0;
    int value = 0;
};

struct RankingSpec
{
    int player = 0;
    std::uint32_t ranking1 = 0;
    std::uint32_t ranking2 = 0;
};

Bytes playerRecord(const PlayerSpec& p);
Bytes injuryRecord(const InjurySpec& r);
Bytes transactionRecord(const TransactionSpec& r);
Bytes gamePlayedRecord(const GamePlayedSpec& r);
Bytes rankingRecord(const RankingSpec& r);

// Whole files. `header` is the PLAYERS header's first 16-bit value; `trailing` zero bytes follow the
// last record.
Bytes playersFile(const std::vector<PlayerSpec>& records, std::int16_t header = 1, std::size_t trailing = 0);
Bytes injuryFile(const std::vector<InjurySpec>& records, std::size_t trailing = 0);
Bytes transactionFile(const std::vector<TransactionSpec>& records, std::size_t trailing = 0);
Bytes gamesPlayedFile(const std::vector<GamePlayedSpec>& records, std::size_t trailing = 0);
Bytes rankingFile(const std::vector<RankingSpec>& records, std::size_t trailing = 0);

// Writes pro data files into one folder (a test's ProgramDir) under the names given.
class ProDataWriter
{
public:
    explicit ProDataWriter(std::filesystem::path folder);

    const std::filesystem::path& folder() const
    {
        return m_folder;
    }
    void write(std::string_view fileName, ByteView bytes) const;

private:
    std::filesystem::path m_folder;
};

// The records of a complete invented pro database.
struct ProData
{
    std::vector<PlayerSpec> players;
    std::vector<PlayerSpec> playerUpdates;
    std::vector<InjurySpec> injuries;
    std::vector<InjurySpec> injuryUpdates;
    std::vector<TransactionSpec> transactions;
    std::vector<TransactionSpec> transactionUpdates;
    std::vector<GamePlayedSpec> gamesPlayed;
    std::vector<GamePlayedSpec> gamesPlayedUpdates;
    std::vector<RankingSpec> rankings;

    // Writes PLAYERS, INJURY, TRANSACT, GAMEPLAY with their update files, and HUDDLE.
    void writeTo(const std::filesystem::path& folder) const;
};

// The sample league's pro database: a dozen players with invented names on each of the 31 pro teams,
// some retired players, injuries and pro transactions of the 1999 season, games played and rankings
// (team defenses ranked too), with small update files.
ProData sampleProData();

// A database at the tables' capacity, for benchmarks: 6000 players and a 1000-record update, 15000 pro
// transactions with the derived ones and a 1000-record update, 5000 injuries and 5000 games played each
// with a 1000-record update, and 6000 rankings.
ProData fullSizeProData();

// Writes the sample pro database into `folder`.
void writeSampleProData(const std::filesystem::path& folder);

} // namespace quil::test

namespace quil::test {

// Seeds for the pro data files' fuzz target (fuzz/player_files_fuzz.cpp): each a series of segments,
// a selector byte, a 32-bit length and a file's bytes.
std::vector<std::pair<std::string, Bytes>> playerFileFuzzSeeds();

} // namespace quil::test
