// SPDX-License-Identifier: MIT
// An in-memory league for the roster, status and index replays: typed setters over the tables.
#pragma once

#include "tests/league/LeagueLoading.h"

#include "core/DayNumber.h"
#include "league/DraftHistory.h"
#include "league/ManualPlayers.h"
#include "league/PackedName.h"
#include "league/PlayerTables.h"
#include "league/Positions.h"
#include "league/RosterState.h"
#include "league/Rosters.h"
#include "league/Salaries.h"
#include "league/Transactions.h"

#include <string>
#include <vector>

namespace quil::test {

inline DayNumber day(int year, int month, int d)
{
    return dayNumber(year, month, d);
}

// The setters write straight into the global league tables and are static and public, so free
// functions such as baseHistory and randomHistory can call them without a fixture object. A test
// fills the tables, calls a rebuild, then reads the result through roster, playersOf or slotOf.
class RosterReplayTest : public LeagueTest
{
protected:
    void SetUp() override
    {
        // Tests that loop over cases or seeds call SetUp again at the top of the loop, so what is
        // set here returns to these values, including the team count of 4.
        LeagueTest::SetUp();
        BuildPositions();
        // Must come before setSeason, which compares its season with this one: 1999 is also copied
        // to CurrentFanSeason, 1998 is stored in FanSeasons alone.
        program().CurrentSeason = 1999;
        // 1999: roster start Wed 1 Sep, draft Sat 4 Sep; 1998: both Sat 29 Aug.
        setSeason(1999, 4, 1, 2, day(1999, 9, 1), day(1999, 9, 4));
        setSeason(1998, 4, 1, 2, day(1998, 8, 29), day(1998, 8, 29));
        player(1001, "ADAMS,AL", 2);
        player(1002, "BAKER,BO", 3);
        for (int p = 1003; p <= 1009; ++p) {
            player(p, "PLAYER" + std::to_string(p), 4);
        }
        player(1020, "OLD,ONE", 4);
        player(1021, "OLD,TWO", 4);
    }

public:
    static void setSeason(int season, int teams, int conferences, int divisions, DayNumber start, DayNumber draftDay)
    {
        TFanSeason& fs = league().FanSeasons[season];
        fs.setI16(TFanSeason::kSeason, static_cast<std::int16_t>(season));
        fs.setI32(TFanSeason::kTeamCount, teams);
        fs.setU8(TFanSeason::kConferenceCount, static_cast<std::uint8_t>(conferences));
        fs.setU8(TFanSeason::kDivisionCount, static_cast<std::uint8_t>(divisions));
        fs.setI32(TFanSeason::kRosterStartDate, start);
        fs.setI32(TFanSeason::kDraftDate, draftDay);
        // The current season lives twice, as a table entry and as a working copy. This copies the
        // entry once; a later change through current() does not reach FanSeasons.
        if (season == program().CurrentSeason) {
            league().CurrentFanSeason = fs;
        }
    }
    static TFanSeason& current()
    {
        return league().CurrentFanSeason;
    }
    static void team(int t, int conference, int division)
    {
        league().FantasyTeams[t].setU8(TFantasyTeam::kConference, static_cast<std::uint8_t>(conference));
        league().FantasyTeams[t].setU8(TFantasyTeam::kDivision, static_cast<std::uint8_t>(division));
    }
    static void player(int number, const std::string& name, int position)
    {
        TPlayerRec& rec = players().PlayerData[number];
        rec.setNumber(static_cast<std::int16_t>(number));
        PackName(name, kPackedNameBytes, rec.packedName());
        rec.setPosition(static_cast<std::uint8_t>(position));
        rec.setDeliveredPosition(static_cast<std::uint8_t>(position));
    }
    // Round 0 with pick 0 stands for an assignment without a pick, which counts from roster start;
    // a nonzero round counts from the draft date. Round, pick and contract are cut to 8 bits, so
    // keep them below 256.
    static void assign(int season, int t, int player, int round, int pick, double salary = 0, int contract = 0)
    {
        TDraftRec rec;
        rec.season = static_cast<std::uint16_t>(season);
        rec.team = static_cast<std::uint16_t>(t);
        rec.player = static_cast<std::uint16_t>(player);
        rec.round = static_cast<std::uint8_t>(round);
        rec.pick = static_cast<std::uint8_t>(pick);
        rec.salary = salary;
        rec.contract = static_cast<std::uint8_t>(contract);
        appendDraftRecord(rec);
    }
    // Appends a transaction and gives its row.
    static int move(DayNumber date, int t, TransactionType type, int playerOrTrade)
    {
        // Rows count from 1 and the id equals the row. Rows stay in the order of the calls,
        // whatever their dates, and that order decides between moves of one day.
        const int n = transactionCount() + 1;
        TTransactionRec& rec = transactions().Transactions[n];
        rec.clear();
        rec.setI32(TTransactionRec::kId, n);
        rec.setI32(TTransactionRec::kDate, date);
        rec.setU16(TTransactionRec::kTeam, static_cast<std::uint16_t>(t));
        rec.setU8(TTransactionRec::kType, static_cast<std::uint8_t>(type));
        rec.setU16(TTransactionRec::kPlayer, static_cast<std::uint16_t>(playerOrTrade));
        // The count is raised after the row is filled; the next call takes its row number from it.
        league().LeagueHead.setCount(TLeagueHeader::kTransactionCount, n);
        return n;
    }
    // A trade row does nothing alone: a move of type Trade must name its number. Several rows may
    // share a number, as in tradeRow(7, 1, 2, 1002) and tradeRow(7, 1, 2, 0) followed by one move
    // with 7; player 0 marks a row that moves no player.
    static int tradeRow(int number, int from, int to, int player)
    {
        const int n = tradeCount() + 1;
        TTradeRec& rec = transactions().Trades[n];
        rec.clear();
        rec.setU16(TTradeRec::kTradeNumber, static_cast<std::uint16_t>(number));
        rec.setU16(TTradeRec::kFromTeam, static_cast<std::uint16_t>(from));
        rec.setU16(TTradeRec::kToTeam, static_cast<std::uint16_t>(to));
        rec.setU16(TTradeRec::kPlayer, static_cast<std::uint16_t>(player));
        league().LeagueHead.setCount(TLeagueHeader::kTradeCount, n);
        return n;
    }
    // The replay adds the amount to the slot's salary but replaces its contract, so a negative
    // amount is a valid entry.
    static void salaryEntry(DayNumber date, int t, int player, double amount, int contract)
    {
        const int n = salaryCount() + 1;
        TSalaryRec& rec = salaries().Salaries[n];
        rec.clear();
        rec.setI32(TSalaryRec::kId, n);
        rec.setI32(TSalaryRec::kDate, date);
        rec.setU16(TSalaryRec::kTeam, static_cast<std::uint16_t>(t));
        rec.setU16(TSalaryRec::kPlayer, static_cast<std::uint16_t>(player));
        rec.setF64(TSalaryRec::kAmount, amount);
        rec.setU8(TSalaryRec::kContract, static_cast<std::uint8_t>(contract));
        league().LeagueHead.setCount(TLeagueHeader::kSalaryCount, n);
    }
    static void starterChange(DayNumber date, int t, int player, int status)
    {
        const int n = starterCount() + 1;
        TStarterRec& rec = transactions().Starters[n];
        rec.clear();
        rec.setI32(TStarterRec::kId, n);
        rec.setI32(TStarterRec::kDate, date);
        rec.setU16(TStarterRec::kTeam, static_cast<std::uint16_t>(t));
        rec.setU8(TStarterRec::kStatus, static_cast<std::uint8_t>(status));
        rec.setU16(TStarterRec::kPlayer, static_cast<std::uint16_t>(player));
        league().LeagueHead.setCount(TLeagueHeader::kStarterCount, n);
    }

    static const TRosterRec& roster(int t)
    {
        return rosterState().Rosters[t];
    }
    // Keeps slot order, so ElementsAre on the result also checks the sorting.
    static std::vector<int> playersOf(int t)
    {
        std::vector<int> out;
        for (int k = 0; k < roster(t).count; ++k) {
            out.push_back(roster(t).slots[static_cast<std::size_t>(k)].player);
        }
        return out;
    }
    static const TRosterSlot* slotOf(int t, int player)
    {
        // FindRosterSlot counts from 1 and gives 0 for an absent player, hence the k - 1. The
        // pointer leads into the global roster table, so a later rebuild changes what it shows.
        const int k = FindRosterSlot(player, t);
        return k == 0 ? nullptr : &roster(t).slots[static_cast<std::size_t>(k - 1)];
    }
};

} // namespace quil::test
