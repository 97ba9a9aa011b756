// SPDX-License-Identifier: MIT
// The kitty ledger (ZELKDATA.KIT) and the teams' balances.
#include "league/Kitty.h"

#include "core/Error.h"
#include "core/Revision.h"
#include "league/Calendar.h"
#include "league/HeaderCounts.h"
#include "league/ProgramState.h"

#include <algorithm>
#include <limits>

namespace quil {
namespace {

// Keeps the money ledger as a packed table of entries 1..count, with the count in the league
// header, and derives each team's balance from it. Loading and deleting change the entries but
// leave the balances as they were, so CalcKittyBalances has to run afterwards, with the season,
// calendar and teams in use already set.
constexpr std::int32_t kKittyVersion = 1;

} // namespace

int kittyCount()
{
    return headerCountClamped(TLeagueHeader::kKittyCount, kKittyCapacity);
}

void ClearKitty()
{
    kitty().Revision = newRevision();
    kitty().Kitty.reset();
    kitty().KittyBalance.fill(0.0);
    league().LeagueHead.setCount(TLeagueHeader::kKittyCount, 0);
}

void LoadKitty(const ZipReader& zip, std::string_view member)
{
    kitty().Revision = newRevision();
    KittyTables& K = kitty();
    K.Kitty.reset();
    MemberRule rule;
    rule.member = member;
    rule.tableRecordSize = TKittyRec::kSize;
    rule.capacity = kKittyCapacity;
    rule.highestVersion = kKittyVersion;
    rule.sizeError = "Corrupt File: Incorrect Kitty File Size";
    rule.versionKind = "Kitty";
    rule.outOfSynch = "Number of Kitty Transactions is Out of Synch.!\nZELK will attempt to fix it...";
    rule.quietOverflow = true;
    std::int32_t highest = 0;
    readMemberRecords(
        zip, rule,
        [&](std::size_t index, ByteView record) {
            TKittyRec& rec = K.Kitty[static_cast<long long>(index) + 1];
            rec.overlay(record);
            clampTextLength(rec, TKittyRec::kDescription, kMoneyDescriptionLength);
            highest = std::max(highest, rec.id());
        },
        headerCountAt(TLeagueHeader::kKittyCount));
    // The header may lag behind the entries, so its next identifier is lifted to at least the
    // largest id read.
    raiseNextId(TLeagueHeader::kNextKitty, highest);
}

void DeleteKittyEntry(int index)
{
    kitty().Revision = newRevision();
    const int count = kittyCount();
    if (index < 1 || index > count) {
        throw RangeError("kitty entry " + std::to_string(index) + " outside 1.." + std::to_string(count));
    }
    auto& table = kitty().Kitty;
    // Entry n sits at begin() + n - 1. Deleting 2 of 5 moves entries 3..5 to 2..4, clears 5 and
    // leaves a count of 4; deleting the last entry moves nothing.
    std::move(table.begin() + index, table.begin() + count, table.begin() + (index - 1));
    table[count].clear();
    league().LeagueHead.setCount(TLeagueHeader::kKittyCount, count - 1);
}

void CalcKittyBalances(DayNumber asOf)
{
    KittyTables& K = kitty();
    K.KittyBalance.fill(0.0);
    // Clamped because the season indexes the calendar tables below.
    const int season = std::clamp<int>(program().CurrentSeason, kFirstSeason, kLastSeason);
    if (asOf == 0) {
        // The league year's last day; the last season of the calendar has no next one to end it.
        asOf = season < kLastSeason ? calendar().SeasonWeekDates[season + 1][0] - 1
                                    : std::numeric_limits<DayNumber>::max();
    }
    const DayNumber from = calendar().LeagueYearStart[season];
    const int teams = league().CurrentFanSeason.teamsInUse();
    for (int i = 1; i <= kittyCount(); ++i) {
        const TKittyRec& rec = K.Kitty[i];
        // Both end dates are included; entries of teams not in use are left out.
        if (rec.team() < 1 || rec.team() > teams || rec.date() < from || rec.date() > asOf) {
            continue;
        }
        // "Is Due" and "Paid" add, "Owes" and "Rec'd" subtract.
        K.KittyBalance[rec.team()] += rec.direction() != rec.settled() ? rec.amount() : -rec.amount();
    }
}

} // namespace quil
