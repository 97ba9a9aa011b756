// SPDX-License-Identifier: MIT
#pragma once

#include "core/Bytes.h"
#include "core/DayNumber.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quil::test {

class LeagueArchiveBuilder;

// Fixture writers for the history members: transactions, trade rows, starter changes, kitty, salaries,
// predefined salaries, manual and changed players, manual scores. Each record is written field by field
// at its file offsets into a zero-filled record; dates are calendar dates.

// How a member is written: its header's version and record size, and bytes after the last record.
struct MemberShape
{
    std::int32_t version = 1;
    std::optional<std::int32_t> recordSize; // default: the layout's size
    std::optional<std::int32_t> headerAt8;  // PSL: the record count (default: the number of records)
    std::size_t trailingBytes = 0;          // zero bytes after the records
};
MemberShape shapeOf(std::int32_t version, std::optional<std::int32_t> recordSize = std::nullopt,
                    std::optional<std::int32_t> headerAt8 = std::nullopt, std::size_t trailingBytes = 0);

struct TransactionDesc
{
    std::int32_t id = 0;
    CivilDate date{1999, 9, 1};
    int team = 1;
    int type = 1;
    int player = 0; // the trade number for a trade
    std::int32_t kittyLink = 0;
    std::int32_t salaryLink = 0;
    std::uint16_t unused8 = 0;
    std::uint8_t rejected = 0;
};
Bytes transactionRecord(const TransactionDesc& d);
Bytes transactionsMember(const std::vector<TransactionDesc>& records, const MemberShape& shape = shapeOf(2));

struct TradeDesc
{
    int tradeNumber = 1;
    int fromTeam = 1;
    int toTeam = 2;
    std::int32_t kittyLink1 = 0;
    std::int32_t kittyLink2 = 0;
    int player = 0;
    int pickYear = 0;
    int pickRound = 0;
    int pickNumber = 0;
};
Bytes tradeRecord(const TradeDesc& d);
Bytes tradesMember(const std::vector<TradeDesc>& records, const MemberShape& shape = shapeOf(2));

struct StarterDesc
{
    std::int32_t id = 0;
    CivilDate date{1999, 9, 11};
    int team = 1;
    int status = 1;
    int player = 0;
    std::uint32_t unused13 = 0;
};
Bytes starterRecord(const StarterDesc& d);
Bytes startersMember(const std::vector<StarterDesc>& records, const MemberShape& shape = shapeOf(2));

struct KittyDesc
{
    std::int32_t id = 0;
    int kind = 0;
    int team = 1;
    int direction = 0; // 0 the team pays, 1 the team is paid
    int settled = 0;   // 0 owed, 1 paid
    CivilDate date{1999, 9, 1};
    double amount = 0;
    std::string description;
};
Bytes kittyRecord(const KittyDesc& d);
Bytes kittyMember(const std::vector<KittyDesc>& records, const MemberShape& shape = {});

struct SalaryDesc
{
    std::int32_t id = 0;
    int player = 0;
    int team = 1;
    CivilDate date{1999, 9, 1};
    double amount = 0;
    int contract = 1;
    std::string description;
};
Bytes salaryRecord(const SalaryDesc& d);
Bytes salariesMember(const std::vector<SalaryDesc>& records, const MemberShape& shape = {});

struct PredefinedSalaryDesc
{
    int player = 0;
    double salary = 0;
};
Bytes predefinedSalaryRecord(const PredefinedSalaryDesc& d);
Bytes predefinedSalariesMember(const std::vector<PredefinedSalaryDesc>& records, const MemberShape& shape = {});

struct ManualPlayerDesc
{
    int number = 800;
    std::string name;
    int proTeam = 0;
    int position = 0;
};
Bytes manualPlayerRecord(const ManualPlayerDesc& d);
Bytes manualPlayersMember(const std::vector<ManualPlayerDesc>& records, const MemberShape& shape = {});

struct ChangedPlayerDesc
{
    int number = 0;
    int position = 0;
    std::uint8_t unusedFill = 0; // the 20 bytes at offset 2
};
Bytes changedPlayerRecord(const ChangedPlayerDesc& d);
Bytes changedPlayersMember(const std::vector<ChangedPlayerDesc>& records, const MemberShape& shape = {});

struct ManualScoreDesc
{
    int season = 1999;
    int week = 1;
    int player = 0; // -t: fantasy team t
    std::string description;
    float points = 0;
};
Bytes manualScoreRecord(const ManualScoreDesc& d);
Bytes manualScoresMember(const std::vector<ManualScoreDesc>& records, const MemberShape& shape = {});

// A results history record (ZELKDATA.RES, 37 bytes): line-up, bench, reserve, best line-up, adjustment,
// offense, defense and week score.
struct WeekResultDesc
{
    int season = 1999;
    int team = 1;
    int week = 1;
    std::array<float, 8> values{};
};
Bytes weekResultRecord(const WeekResultDesc& d);
Bytes resultsMember(const std::vector<WeekResultDesc>& records, const MemberShape& shape = {});

// A manual standing (ZELKDATA.MST, 23 bytes): W, L, T, division W, L, T, conference W, L, T to add.
struct ManualStandingDesc
{
    int season = 1999;
    int week = 1;
    int team = 1;
    std::array<int, 9> counts{};
};
Bytes manualStandingRecord(const ManualStandingDesc& d);
Bytes manualStandingsMember(const std::vector<ManualStandingDesc>& records, const MemberShape& shape = {});

// The sample league's draft: 16 rounds in snake order. Every team takes the same position in a round, the
// eight of a line-up first (RB, WR, QB, RB, WR, TE, K, team defense), then the depth, and each pick is the
// best player left at that position: the pro teams' regulars, whom the sample's statistics credit.
struct SampleDraft
{
    std::array<std::array<int, 17>, 13> picks{}; // [team 1..12][round 1..16]
    int secondKicker = 0;                        // given to team 3 without a pick
    int thirdQuarterback = 0;                    // given to team 8 without a pick
};
SampleDraft sampleDraft();
// Team t's pick in a round of the sample draft.
int draftedPlayer(int team, int round);

// The sample league's history, consistent with its draft (12 teams, week 9 of 1999).
struct SampleHistory
{
    std::vector<TransactionDesc> transactions;
    std::vector<TradeDesc> trades;
    std::vector<StarterDesc> starters;
    std::vector<KittyDesc> kitty;
    std::vector<SalaryDesc> salaries;
    std::vector<PredefinedSalaryDesc> predefinedSalaries;
    std::vector<ManualPlayerDesc> manualPlayers;
    std::vector<ChangedPlayerDesc> changedPlayers;
    std::vector<ManualScoreDesc> manualScores;
    std::vector<ManualStandingDesc> manualStandings;
};
SampleHistory sampleHistory();
// The header counts and next ids (offset -> value) that agree with a history.
std::vector<std::pair<std::size_t, std::int32_t>> historyHeaderCounts(const SampleHistory& h);
// Adds every history member (ZELKDATA.TRA, TRD, STA, KIT, SAL, PSL, PLM, PLC, MSC, MST).
void addHistoryMembers(LeagueArchiveBuilder& archive, const SampleHistory& h);

// Seeds of the history member fuzz target: file name -> a selector byte (0 TRA, 1 TRD, 2 STA, 3 KIT,
// 4 SAL, 5 PSL, 6 PLM, 7 PLC, 8 MSC, 9 RES, 10 MST) followed by the member's bytes.
std::vector<std::pair<std::string, Bytes>> historyMemberSeeds();

} // namespace quil::test
