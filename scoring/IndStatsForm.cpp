// SPDX-License-Identifier: MIT
#include "scoring/IndStatsForm.h"

#include <cmath>

namespace quil {
namespace {

// A longest field: the entry byte read as a signed byte.
int signedByte(std::uint8_t b)
{
    // A byte of 127 stays 127, while 253 becomes -3, so a longest play can be a loss.
    return static_cast<std::int8_t>(b);
}

// Keeps the low 8 bits. A longest of -3 is stored as 253, which signedByte turns back into -3.
std::uint8_t byteOf(int v)
{
    return static_cast<std::uint8_t>(v);
}

// Appends an entry of `kind` when one of its bytes is not 0.
void append(std::vector<TIndStatEntry>& out, int player, StatKind kind, int value, int a, int b = 0, int c = 0)
{
    TIndStatEntry e;
    e.player = static_cast<std::int16_t>(player);
    e.kind = static_cast<std::uint8_t>(kind);
    e.value = static_cast<std::int16_t>(value);
    e.a = byteOf(a);
    e.b = byteOf(b);
    e.c = byteOf(c);
    // Looks at the stored fields after narrowing, not at the arguments. Player and kind do not
    // count, so a category left at zeros makes no entry.
    if (e.value != 0 || e.a != 0 || e.b != 0 || e.c != 0) {
        out.push_back(e);
    }
}

} // namespace

bool isFormKind(int kind)
{
    // Kinds 5 to 7 are left out, matching the switch in formFromEntries, which passes over them.
    return (kind >= 1 && kind <= 4) || (kind >= 8 && kind <= 16);
}

IndStatsForm formFromEntries(int player, std::span<const TIndStatEntry> week)
{
    IndStatsForm f;
    // Counts the grid rows filled so far. The size of `plays` cannot serve for this, as the grid
    // starts with 15 blank rows.
    std::size_t plays = 0;
    for (const TIndStatEntry& e : week) {
        if (e.player != player) {
            continue;
        }
        switch (static_cast<StatKind>(e.kind)) {
        case StatKind::ScoringPlay:
            // Grows the grid only when every row is taken: the 16th scoring play adds row 16.
            if (plays == f.plays.size()) {
                f.plays.emplace_back();
            }
            // The order follows IndPlayRow: score type, yards, minute, second. The yards come from
            // the entry's word, the others from its bytes.
            f.plays[plays++] = {e.a, e.value, e.b, e.c};
            break;
        case StatKind::Passing:
            f.passYards = e.value;
            f.passAtt = e.a;
            f.passComp = e.b;
            f.passInt = e.c;
            break;
        case StatKind::Rushing:
            f.rushYards = e.value;
            f.rushAtt = e.a;
            f.rushLong = signedByte(e.b);
            break;
        case StatKind::Receiving:
            f.recYards = e.value;
            f.recAtt = e.a;
            f.recLong = signedByte(e.b);
            break;
        case StatKind::Tackles:
            // Sacks and their yards are stored doubled to keep halves in whole numbers: a stored 5
            // shows as 2.5. entriesFromForm doubles them again.
            f.sackYards = e.value / 2.0;
            f.tackles = e.a;
            f.assists = e.b;
            f.sacks = e.c / 2.0;
            break;
        case StatKind::Interceptions:
            f.intYards = e.value;
            f.ints = e.a;
            f.passesDefensed = e.b;
            f.intLong = signedByte(e.c);
            break;
        case StatKind::Fumbles:
            f.fumbles = e.a;
            f.fumblesLost = e.b;
            break;
        case StatKind::FumbleRecoveries:
            f.frYards = e.value;
            f.frs = e.a;
            f.ffs = e.b;
            break;
        case StatKind::Punting:
            f.puntYards = e.value;
            f.punts = e.a;
            f.puntsIn20 = e.b;
            f.puntLong = signedByte(e.c);
            break;
        case StatKind::PuntReturns:
            f.puntRetYards = e.value;
            f.puntRet = e.a;
            f.fairCatches = e.b;
            f.puntRetLong = signedByte(e.c);
            break;
        case StatKind::KickoffReturns:
            f.kickRetYards = e.value;
            f.kickRet = e.a;
            f.kickRetLong = signedByte(e.b);
            break;
        case StatKind::BlockedKicks:
            f.blockedFGs = e.a;
            f.blockedPunts = e.b;
            f.blockedXPs = e.c;
            break;
        case StatKind::SackedAsQuarterback:
            f.qbSackYards = e.value;
            f.qbSacks = e.a;
            break;
        default:
            break; // kinds the form does not show stay in the week untouched
        }
    }
    return f;
}

// The reverse of formFromEntries; each call must put its values in the same a, b and c places that
// the switch there reads. Entries of kinds the form does not show never reach it, so they are
// absent from the result.
std::vector<TIndStatEntry> entriesFromForm(int player, const IndStatsForm& f)
{
    std::vector<TIndStatEntry> out;
    for (const IndPlayRow& row : f.plays) {
        // A score type of 0 marks a blank row, which is dropped even if it has yards or a time.
        // Blank rows between plays therefore close up, and the plays keep their order.
        if (row.scoreType != 0) {
            TIndStatEntry e;
            e.player = static_cast<std::int16_t>(player);
            e.kind = static_cast<std::uint8_t>(StatKind::ScoringPlay);
            e.value = static_cast<std::int16_t>(row.yards);
            e.a = byteOf(row.scoreType);
            e.b = byteOf(row.minute);
            e.c = byteOf(row.second);
            out.push_back(e);
        }
    }
    append(out, player, StatKind::Passing, f.passYards, f.passAtt, f.passComp, f.passInt);
    // The bytes not passed default to 0, here b and c.
    append(out, player, StatKind::SackedAsQuarterback, f.qbSackYards, f.qbSacks);
    append(out, player, StatKind::Rushing, f.rushYards, f.rushAtt, f.rushLong);
    append(out, player, StatKind::Receiving, f.recYards, f.recAtt, f.recLong);
    // Halves, truncated toward zero.
    append(out, player, StatKind::Tackles, static_cast<int>(std::trunc(f.sackYards * 2)), f.tackles, f.assists,
           static_cast<int>(std::trunc(f.sacks * 2)));
    append(out, player, StatKind::Interceptions, f.intYards, f.ints, f.passesDefensed, f.intLong);
    append(out, player, StatKind::FumbleRecoveries, f.frYards, f.frs, f.ffs);
    // Blocked kicks and fumbles have no yardage in the form, so their word is written as 0.
    append(out, player, StatKind::BlockedKicks, 0, f.blockedFGs, f.blockedPunts, f.blockedXPs);
    append(out, player, StatKind::Fumbles, 0, f.fumbles, f.fumblesLost);
    append(out, player, StatKind::Punting, f.puntYards, f.punts, f.puntsIn20, f.puntLong);
    append(out, player, StatKind::PuntReturns, f.puntRetYards, f.puntRet, f.fairCatches, f.puntRetLong);
    append(out, player, StatKind::KickoffReturns, f.kickRetYards, f.kickRet, f.kickRetLong);
    return out;
}

} // namespace quil
