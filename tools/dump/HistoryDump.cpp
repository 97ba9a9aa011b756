// SPDX-License-Identifier: MIT
#include "tools/dump/HistoryDump.h"

#include "league/Kitty.h"
#include "league/ManualPlayers.h"
#include "league/PlayerTables.h"
#include "league/Salaries.h"
#include "league/Transactions.h"
#include "scoring/ManualScores.h"
#include "tools/JsonWriter.h"

#include <string>

namespace quil::tools {
namespace {

// Writes the league's history tables to JSON as counted arrays whose records carry their own
// index. The table helper does the framing: it writes the count and the array key, then hands each
// index to a callback that adds the record's fields. dumpHistoryTables supplies one callback per
// table, fetching the data from the league and scoring accessors and changing none of it.
// Predefined salaries take a path of their own, since they are picked out of the player table by
// value.
template <typename Each> void table(JsonWriter& json, std::string_view name, int count, Each each)
{
    // The count's key is made from the table's name, so "Kitty" gives "KittyCount" followed by
    // "Kitty".
    json.key(std::string(name) + "Count");
    json.value(count);
    json.key(name);
    // These tables count from 1: with a count of 3 the callback sees 1, 2 and 3, and element 0 is
    // not written.
    json.records(1, count, [&](int i) {
        json.field("index", i);
        // The record is already open and holds "index", so the callback adds only further fields
        // and must not use that name again.
        each(i);
    });
}

} // namespace

void dumpHistoryTables(JsonWriter& json)
{
    const ManualPlayerTables& M = manualPlayers();
    table(json, "ManualPlayers", manualPlayerCount(), [&](int i) {
        const TManualPlayerRec& r = M.ManualPlayers[i];
        json.field("number", static_cast<int>(r.number()));
        json.field("name", r.name());
        json.field("proTeam", static_cast<int>(r.proTeam()));
        json.field("position", static_cast<int>(r.position()));
    });
    table(json, "ChangedPlayers", changedPlayerCount(), [&](int i) {
        const TChangedPlayerRec& r = M.ChangedPlayers[i];
        json.field("number", static_cast<int>(r.number()));
        json.field("position", static_cast<int>(r.position()));
    });
    table(json, "ManualScores", manualScoreCount(), [&](int i) {
        const TManualScore& r = manualScores().ManualScores[i];
        json.field("season", static_cast<int>(r.season()));
        json.field("week", static_cast<int>(r.week()));
        json.field("player", static_cast<int>(r.player()));
        json.field("description", r.description());
        json.field("points", static_cast<double>(r.points()));
    });
    table(json, "Kitty", kittyCount(), [&](int i) {
        const TKittyRec& r = kitty().Kitty[i];
        json.field("id", r.id());
        json.field("kind", static_cast<int>(r.kind()));
        json.field("team", static_cast<int>(r.team()));
        json.field("direction", static_cast<int>(r.direction()));
        // The cast puts a number in the JSON, as for the other coded fields.
        json.field("settled", static_cast<int>(r.settled()));
        json.date("date", r.date());
        json.field("amount", r.amount());
        json.field("description", r.description());
    });
    table(json, "Salaries", salaryCount(), [&](int i) {
        const TSalaryRec& r = salaries().Salaries[i];
        json.field("id", r.id());
        json.field("player", static_cast<int>(r.player()));
        json.field("team", static_cast<int>(r.team()));
        json.date("date", r.date());
        json.field("amount", r.amount());
        json.field("contract", static_cast<int>(r.contract()));
        json.field("description", r.description());
    });
    // Predefined salaries live in the player table: every player that has one.
    json.key("PredefinedSalariesRead");
    // This is the stored counter, not the length of the array below, which is found by scanning;
    // the two are written separately and can be compared.
    json.value(salaries().PredefinedSalaryCount);
    json.key("PredefinedSalaries");
    json.beginArray();
    // The scan begins at kFirstTeamUnit, so lower slots are left out, and kMaxPlayer itself is
    // included.
    for (int p = kFirstTeamUnit; p <= kMaxPlayer; ++p) {
        const double salary = players().PlayerFantasy[p].predefinedSalary;
        // Zero stands for no predefined salary. The player number goes into the record because the
        // array has gaps and position says nothing about the player.
        if (salary != 0) {
            json.record([&] {
                json.field("player", p);
                json.field("salary", salary);
            });
        }
    }
    json.endArray();
    // The last three tables, Transactions, Trades and Starters, are read from this one object.
    const TransactionTables& T = transactions();
    table(json, "Transactions", transactionCount(), [&](int i) {
        const TTransactionRec& r = T.Transactions[i];
        json.field("id", r.id());
        json.date("date", r.date());
        json.field("team", static_cast<int>(r.team()));
        json.field("type", static_cast<int>(r.type()));
        json.field("player", static_cast<int>(r.player()));
        json.field("kittyLink", r.kittyLink());
        json.field("salaryLink", r.salaryLink());
        json.field("rejected", static_cast<int>(r.rejected()));
    });
    table(json, "Trades", tradeCount(), [&](int i) {
        const TTradeRec& r = T.Trades[i];
        json.field("tradeNumber", static_cast<int>(r.tradeNumber()));
        json.field("fromTeam", static_cast<int>(r.fromTeam()));
        json.field("toTeam", static_cast<int>(r.toTeam()));
        json.field("kittyLink1", r.kittyLink1());
        json.field("kittyLink2", r.kittyLink2());
        json.field("player", static_cast<int>(r.player()));
        // Player 0 marks a trade row that carries a draft pick instead of a player, so "draftPick"
        // is present only in those rows and readers must treat it as optional.
        if (r.player() == 0) {
            json.field("draftPick", DraftPickText(r));
        }
        json.field("rejected", static_cast<int>(r.rejected()));
    });
    table(json, "Starters", starterCount(), [&](int i) {
        const TStarterRec& r = T.Starters[i];
        json.field("id", r.id());
        json.date("date", r.date());
        json.field("team", static_cast<int>(r.team()));
        json.field("status", static_cast<int>(r.status()));
        json.field("player", static_cast<int>(r.player()));
    });
}

} // namespace quil::tools
