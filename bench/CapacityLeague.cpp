// SPDX-License-Identifier: MIT
#include "bench/CapacityLeague.h"

#include "league/Calendar.h"
#include "league/DraftHistory.h"
#include "league/LeagueData.h"
#include "league/ManualPlayers.h"
#include "league/PackedName.h"
#include "league/PlayerIndex.h"
#include "league/PlayerTables.h"
#include "league/Positions.h"
#include "league/ProgramState.h"
#include "league/Rosters.h"
#include "league/Salaries.h"
#include "league/Transactions.h"

namespace quil::bench {

// 64 teams in 8 conferences of 8 divisions; 7000 draft records (40 a team in 1999, the rest in 1998),
// 5000 transactions (pickups and drops keeping the rosters near 60), 250 trades of two rows, 3000
// salary entries, 12000 starter changes; players 1000..6000, 15000 pro transactions, 5000 injuries,
// 99 manual and 199 changed players.
void buildCapacityLeague()
{
    // Nothing is reset on a later call: a benchmark that changes these tables leaves its changes
    // to the next one that uses them.
    static bool built = false;
    if (built) {
        return;
    }
    built = true;
    // Comes first because the league date and the dates of several tables below are read from
    // SeasonWeekDates.
    BuildCalendar();
    BuildPositions();
    ProgramState& p = program();
    p.CurrentSeason = 1999;
    LeagueData& L = league();
    const DayNumber start = dayNumber(1999, 9, 1);
    const DayNumber draftDay = dayNumber(1999, 9, 4);
    const DayNumber week1 = calendar().SeasonWeekDates[1999][1];
    // Week 12, while starter changes and injuries are spread over weeks 1 to 16, so some of them
    // lie after the league date.
    p.LeagueDate = calendar().SeasonWeekDates[1999][12];
    for (int season : {1998, 1999}) {
        TFanSeason& fs = L.FanSeasons[season];
        fs.setI32(TFanSeason::kTeamCount, 64);
        fs.setU8(TFanSeason::kConferenceCount, 8);
        fs.setU8(TFanSeason::kDivisionCount, 8);
        fs.setI32(TFanSeason::kRosterStartDate, season == 1999 ? start : dayNumber(1998, 8, 29));
        fs.setI32(TFanSeason::kDraftDate, season == 1999 ? draftDay : dayNumber(1998, 8, 29));
        fs.setU8(TFanSeason::kOwnersPerPlayer, 1);
        for (int pos = 1; pos <= 22; ++pos) {
            fs.setPositionSetting(pos, PositionSetting::InUse, 1);
        }
    }
    // Taken after the loop, when the 1999 entry has all its settings.
    L.CurrentFanSeason = L.FanSeasons[1999];
    for (int t = 1; t <= 64; ++t) {
        L.FantasyTeams[t].setI16(TFantasyTeam::kId, static_cast<std::int16_t>(t));
        // Quotient and remainder give each team its own pair of conference and division: team 10
        // has 9 / 8 + 1 = 2 and 9 % 8 + 1 = 2, team 64 has 8 and 8.
        L.FantasyTeams[t].setU8(TFantasyTeam::kConference, static_cast<std::uint8_t>((t - 1) / 8 + 1));
        L.FantasyTeams[t].setU8(TFantasyTeam::kDivision, static_cast<std::uint8_t>((t - 1) % 8 + 1));
    }
    PlayerUnitState& P = players();
    for (int n = 1000; n <= 6000; ++n) {
        TPlayerRec& rec = P.PlayerData[n];
        rec.setNumber(static_cast<std::int16_t>(n));
        // 7919 and 5001 share no factor, so the 5001 players get 5001 different names, in an order
        // unrelated to their numbers: 1000 becomes PLAYER2417 and 1001 becomes PLAYER334.
        PackName("PLAYER" + std::to_string((n * 7919) % 5001), kPackedNameBytes, rec.packedName());
        rec.setDeliveredPosition(static_cast<std::uint8_t>(2 + n % 20));
        rec.setPosition(rec.deliveredPosition());
        P.PlayerFantasy[n].ranking1 = static_cast<std::uint8_t>(n % 256);
    }
    int d = 0;
    for (int t = 1; t <= 64; ++t) {
        for (int k = 0; k < 40; ++k) {
            TDraftRec rec;
            rec.season = 1999;
            rec.team = static_cast<std::uint16_t>(t);
            // Each team owns a block of 40 numbers: team 1 has 1000 to 1039, team 64 has 3520 to
            // 3559. The trades, starters and salaries below use the same formula to name players
            // of the right team, so a change here must be made there too.
            rec.player = static_cast<std::uint16_t>(1000 + (t - 1) * 40 + k);
            // The first of a team's 40 records has round 0 and pick 0; the others have rounds 1 to
            // 39 with the team number as pick.
            rec.round = static_cast<std::uint8_t>(k == 0 ? 0 : k);
            rec.pick = static_cast<std::uint8_t>(k == 0 ? 0 : t);
            rec.salary = 1.5;
            // The increment comes before the store, so records start at index 1 and d is also the
            // number stored.
            draft().DraftHistory[++d] = rec;
        }
    }
    // Fills what the 2560 records of 1999 leave free. The formulas use d before its increment, so
    // the first record here is team 1, player 3560, round 41, pick 1.
    while (d < kDraftCapacity) {
        TDraftRec rec;
        rec.season = 1998;
        rec.team = static_cast<std::uint16_t>(d % 64 + 1);
        rec.player = static_cast<std::uint16_t>(1000 + d % 5000);
        rec.round = static_cast<std::uint8_t>(d % 60 + 1);
        rec.pick = static_cast<std::uint8_t>(d % 64 + 1);
        draft().DraftHistory[++d] = rec;
    }
    L.LeagueHead.setCount(TLeagueHeader::kDraftCount, d);

    TransactionTables& T = transactions();
    int n = 0;
    // 4750 records here and one for each of the 250 trades below make 5000. A round is one record
    // for each of the 64 teams, all on one date, and the next round is two days later.
    for (int i = 0; i < 4750; ++i) {
        const int t = i % 64 + 1;
        const int round = i / 64;
        TTransactionRec& rec = T.Transactions[++n];
        rec.setI32(TTransactionRec::kId, n);
        rec.setI32(TTransactionRec::kDate, week1 + round * 2);
        rec.setU16(TTransactionRec::kTeam, static_cast<std::uint16_t>(t));
        // Pick up a free player, then drop him on the next round: rosters stay near 40 + 20.
        const bool pickup = round % 4 != 3;
        rec.setU8(TTransactionRec::kType, pickup ? 1 : 2);
        // Each team draws from its own 25 numbers, 30 apart from the next team's: team 1 uses 3630
        // to 3654, team 64 uses 5520 to 5544. They all lie above the blocks drafted in 1999, which
        // end at 3559.
        rec.setU16(TTransactionRec::kPlayer, static_cast<std::uint16_t>(3600 + t * 30 + round % 25));
    }
    for (int k = 1; k <= 250; ++k) {
        // The two teams are five apart modulo 64, so a team is never paired with itself: trade 64
        // is between teams 1 and 6.
        const int from = k % 64 + 1;
        const int to = (k + 5) % 64 + 1;
        for (int r = 0; r < 2; ++r) {
            // Trade k fills rows 2k - 1 and 2k, the second with the teams swapped. Each row moves
            // a player from the block of its own giving team: trade 1 sends 1046 from team 2 to
            // team 7 and 1246 back.
            TTradeRec& row = T.Trades[(k - 1) * 2 + r + 1];
            row.setU16(TTradeRec::kTradeNumber, static_cast<std::uint16_t>(k));
            row.setU16(TTradeRec::kFromTeam, static_cast<std::uint16_t>(r == 0 ? from : to));
            row.setU16(TTradeRec::kToTeam, static_cast<std::uint16_t>(r == 0 ? to : from));
            row.setU16(TTradeRec::kPlayer,
                       static_cast<std::uint16_t>(1000 + ((r == 0 ? from : to) - 1) * 40 + 5 + k % 30));
        }
        TTransactionRec& rec = T.Transactions[++n];
        rec.setI32(TTransactionRec::kId, n);
        rec.setI32(TTransactionRec::kDate, week1 + k % 100);
        rec.setU16(TTransactionRec::kTeam, static_cast<std::uint16_t>(from));
        rec.setU8(TTransactionRec::kType, 7);
        // In a record of type 7 the player field holds the trade number, which leads to the two
        // rows with the same kTradeNumber.
        rec.setU16(TTransactionRec::kPlayer, static_cast<std::uint16_t>(k));
    }
    L.LeagueHead.setCount(TLeagueHeader::kTransactionCount, n);
    // Counts rows, not trades: two for each of the 250.
    L.LeagueHead.setCount(TLeagueHeader::kTradeCount, 500);
    for (int i = 1; i <= kStarterCapacity; ++i) {
        TStarterRec& rec = T.Starters[i];
        const int t = i % 64 + 1;
        // Since 16 divides 64, a team's entries all fall in one week: i = 1, 65 and 129 give team
        // 2 in week 2, with players 1041, 1065 and 1049.
        rec.setI32(TStarterRec::kDate, calendar().SeasonWeekDates[1999][1 + i % 16]);
        rec.setU16(TStarterRec::kTeam, static_cast<std::uint16_t>(t));
        rec.setU8(TStarterRec::kStatus, static_cast<std::uint8_t>(i % 3));
        rec.setU16(TStarterRec::kPlayer, static_cast<std::uint16_t>(1000 + (t - 1) * 40 + i % 40));
    }
    L.LeagueHead.setCount(TLeagueHeader::kStarterCount, kStarterCapacity);
    for (int i = 1; i <= kSalaryCapacity; ++i) {
        TSalaryRec& rec = salaries().Salaries[i];
        const int t = i % 64 + 1;
        // The dates run through 90 days and start again, so the table is not in date order.
        rec.setI32(TSalaryRec::kDate, week1 + i % 90);
        rec.setU16(TSalaryRec::kTeam, static_cast<std::uint16_t>(t));
        rec.setU16(TSalaryRec::kPlayer, static_cast<std::uint16_t>(1000 + (t - 1) * 40 + i % 40));
        rec.setF64(TSalaryRec::kAmount, 0.5);
        rec.setU8(TSalaryRec::kContract, 2);
    }
    L.LeagueHead.setCount(TLeagueHeader::kSalaryCount, kSalaryCapacity);

    for (int i = 1; i <= kMaxProTransactions; ++i) {
        TProTransactionRec& rec = P.ProTransactions[i];
        le::putI16(rec.raw, TProTransactionRec::kPlayer, static_cast<std::int16_t>(1000 + i % 5001));
        le::putU8(rec.raw, TProTransactionRec::kType, static_cast<std::uint8_t>(1 + i % 9));
        // Dates never go back as i grows, and 25 neighbouring records share a day: i = 25 to 49
        // are all 2 January 1998.
        le::putI32(rec.raw, TProTransactionRec::kDate, dayNumber(1998, 1, 1) + i / 25);
        le::putU8(rec.raw, TProTransactionRec::kTeam, static_cast<std::uint8_t>(1 + i % 31));
    }
    P.ProTransactionCount = kMaxProTransactions;
    for (int i = 1; i <= kMaxInjuries; ++i) {
        TInjuryRec& rec = P.Injuries[i];
        // No player has two injuries; the numbers start at 1001.
        le::putI16(rec.raw, TInjuryRec::kPlayer, static_cast<std::int16_t>(1000 + i));
        le::putI32(rec.raw, TInjuryRec::kDate, calendar().SeasonWeekDates[1999][1 + i % 16]);
        le::putU8(rec.raw, TInjuryRec::kStatus, static_cast<std::uint8_t>(1 + i % 5));
        le::putU8(rec.raw, TInjuryRec::kBodyPart, static_cast<std::uint8_t>(i % 50));
    }
    P.InjuryCount = kMaxInjuries;
    ManualPlayerTables& M = manualPlayers();
    for (int k = 1; k <= kManualPlayerCapacity; ++k) {
        TManualPlayerRec& rec = M.ManualPlayers[k];
        // Numbers from 800 up stay below 1000, where the delivered players begin.
        rec.setU16(TManualPlayerRec::kNumber, static_cast<std::uint16_t>(799 + k));
        // The name is packed straight into the record's own bytes, through a view of its name
        // field.
        PackName("MANUAL" + std::to_string(k), kPackedNameBytes,
                 rec.bytes().subspan(TManualPlayerRec::kName, kPackedNameField));
        rec.setU8(TManualPlayerRec::kPosition, 2);
    }
    for (int k = 1; k <= kChangedPlayerCapacity; ++k) {
        TChangedPlayerRec& rec = M.ChangedPlayers[k];
        // Every twentieth player, from 1020. Such numbers were given position 2 above (n % 20 is
        // 0), so the 3 set below is a real change.
        rec.setU16(TChangedPlayerRec::kNumber, static_cast<std::uint16_t>(1000 + k * 20));
        rec.setU8(TChangedPlayerRec::kPosition, 3);
    }
    L.LeagueHead.setCount(TLeagueHeader::kManualPlayerCount, kManualPlayerCapacity);
    L.LeagueHead.setCount(TLeagueHeader::kChangedPlayerCount, kChangedPlayerCapacity);
    // Runs last, when the player, manual and changed tables and their counts are all in place.
    BuildPlayerIndex(false);
}

} // namespace quil::bench
