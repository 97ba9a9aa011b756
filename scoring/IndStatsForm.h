// SPDX-License-Identifier: MIT
#pragma once

// The fields of the individual statistics editor and the entries of a week they come from and go to,
// without windows.

#include "scoring/StatsRecords.h"

#include <array>
#include <span>
#include <vector>

namespace quil {

// Rows of the scoring-plays grid at least; a player with more scoring plays gets a row for each.
inline constexpr int kIndFormPlayRows = 15;

struct IndPlayRow
{
    int scoreType = 0;
    int yards = 0;
    int minute = 0;
    int second = 0;

    friend bool operator==(const IndPlayRow&, const IndPlayRow&) = default;
};

struct IndStatsForm
{
    // passing (2)
    int passYards = 0, passAtt = 0, passComp = 0, passInt = 0;
    // rushing (3), receiving (4)
    int rushYards = 0, rushAtt = 0, rushLong = 0;
    int recYards = 0, recAtt = 0, recLong = 0;
    // defense (8): sacks and sack yards in halves
    int tackles = 0, assists = 0;
    double sacks = 0, sackYards = 0;
    // interceptions (9), fumbles (10), fumble recoveries (11)
    int intYards = 0, ints = 0, passesDefensed = 0, intLong = 0;
    int fumbles = 0, fumblesLost = 0;
    int frYards = 0, frs = 0, ffs = 0;
    // punting (12), punt returns (13), kickoff returns (14)
    int puntYards = 0, punts = 0, puntsIn20 = 0, puntLong = 0;
    int puntRetYards = 0, puntRet = 0, fairCatches = 0, puntRetLong = 0;
    int kickRetYards = 0, kickRet = 0, kickRetLong = 0;
    // blocked kicks (15), sacked quarterback (16)
    int blockedFGs = 0, blockedPunts = 0, blockedXPs = 0;
    int qbSackYards = 0, qbSacks = 0;

    std::vector<IndPlayRow> plays = std::vector<IndPlayRow>(kIndFormPlayRows);

    friend bool operator==(const IndStatsForm&, const IndStatsForm&) = default;
};

// How a field is kept in its entry, which gives its range: a count byte, a signed yardage word, a
// signed byte (longest, two's complement in the entry byte).
enum class IndFieldKind { Count, Yards, Longest };

struct IndFormField
{
    const char* control;
    int IndStatsForm::*member;
    IndFieldKind kind;
};

// The whole-number fields and their controls, in the dialog's tab order.
inline constexpr std::array<IndFormField, 37> kIndFormFields = {{
    {"sfPassComp", &IndStatsForm::passComp, IndFieldKind::Count},
    {"sfPassAtt", &IndStatsForm::passAtt, IndFieldKind::Count},
    {"sfPassInt", &IndStatsForm::passInt, IndFieldKind::Count},
    {"sfPassYards", &IndStatsForm::passYards, IndFieldKind::Yards},
    {"sfRushAtt", &IndStatsForm::rushAtt, IndFieldKind::Count},
    {"sfRushYards", &IndStatsForm::rushYards, IndFieldKind::Yards},
    {"sfRushLong", &IndStatsForm::rushLong, IndFieldKind::Longest},
    {"sfRecAtt", &IndStatsForm::recAtt, IndFieldKind::Count},
    {"sfRecYards", &IndStatsForm::recYards, IndFieldKind::Yards},
    {"sfRecLong", &IndStatsForm::recLong, IndFieldKind::Longest},
    {"sfQBSacks", &IndStatsForm::qbSacks, IndFieldKind::Count},
    {"sfQBSackYards", &IndStatsForm::qbSackYards, IndFieldKind::Yards},
    {"sfFumbles", &IndStatsForm::fumbles, IndFieldKind::Count},
    {"sfFumblesLost", &IndStatsForm::fumblesLost, IndFieldKind::Count},
    {"sfPunts", &IndStatsForm::punts, IndFieldKind::Count},
    {"sfPuntYards", &IndStatsForm::puntYards, IndFieldKind::Yards},
    {"sfPuntsIn20", &IndStatsForm::puntsIn20, IndFieldKind::Count},
    {"sfPuntLong", &IndStatsForm::puntLong, IndFieldKind::Longest},
    {"sfTackles", &IndStatsForm::tackles, IndFieldKind::Count},
    {"sfAssists", &IndStatsForm::assists, IndFieldKind::Count},
    {"sfInts", &IndStatsForm::ints, IndFieldKind::Count},
    {"sfIntYards", &IndStatsForm::intYards, IndFieldKind::Yards},
    {"sfIntLong", &IndStatsForm::intLong, IndFieldKind::Longest},
    {"sfPassesDefensed", &IndStatsForm::passesDefensed, IndFieldKind::Count},
    {"sfFRs", &IndStatsForm::frs, IndFieldKind::Count},
    {"sfFRYards", &IndStatsForm::frYards, IndFieldKind::Yards},
    {"sfFFs", &IndStatsForm::ffs, IndFieldKind::Count},
    {"sfPuntRet", &IndStatsForm::puntRet, IndFieldKind::Count},
    {"sfPuntRetYards", &IndStatsForm::puntRetYards, IndFieldKind::Yards},
    {"sfPuntRetLong", &IndStatsForm::puntRetLong, IndFieldKind::Longest},
    {"sfFairCatches", &IndStatsForm::fairCatches, IndFieldKind::Count},
    {"sfKickRet", &IndStatsForm::kickRet, IndFieldKind::Count},
    {"sfKickRetYards", &IndStatsForm::kickRetYards, IndFieldKind::Yards},
    {"sfKickRetLong", &IndStatsForm::kickRetLong, IndFieldKind::Longest},
    {"sfBlockedPunts", &IndStatsForm::blockedPunts, IndFieldKind::Count},
    {"sfBlockedFGs", &IndStatsForm::blockedFGs, IndFieldKind::Count},
    {"sfBlockedXPs", &IndStatsForm::blockedXPs, IndFieldKind::Count},
}};

// The kinds of entry the form shows and rewrites: 1..4 and 8..16.
bool isFormKind(int kind);

// The form of a player from the week's entries in order: each scoring play fills the next grid row
// (more than 15 rows when he has more plays), every other shown kind sets its fields, a later entry of
// a kind overwriting an earlier one.
IndStatsForm formFromEntries(int player, std::span<const TIndStatEntry> week);

// The entries that the form makes, in the order they are appended, each kind only when one of its
// bytes is not 0: the scoring plays, passing, sacked quarterback, rushing, receiving, defense,
// interceptions, fumble recoveries, blocked kicks, fumbles, punting, punt returns, kickoff returns.
std::vector<TIndStatEntry> entriesFromForm(int player, const IndStatsForm& form);

} // namespace quil
