// SPDX-License-Identifier: MIT
#include "tools/dump/RosterDump.h"

#include "league/LeagueData.h"
#include "league/PackedName.h"
#include "league/PlayerTables.h"
#include "league/RosterState.h"
#include "league/Transactions.h"
#include "tools/JsonWriter.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

namespace quil::tools {

// Writes rosters, rejection counts, the player index, position counts, and the ownership and
// status of players as keys of an open JSON object. It runs straight through in one method,
// reading roster, player, league and transaction state through accessors and joining roster slots
// to the player table for names. The two player arrays near the end leave players out, so each of
// their records carries the player number. Ownership totals are counted while the owner array is
// written, which is why they follow it.
void dumpRosterTables(JsonWriter& json)
{
    const RosterState& R = rosterState();
    const PlayerUnitState& P = players();
    const int teams = league().CurrentFanSeason.teamsInUse();
    json.key("Rosters");
    json.records(1, teams, [&](int t) {
        const TRosterRec& r = R.Rosters[t];
        json.field("team", t);
        json.field("count", static_cast<int>(r.count));
        json.field("injuredReserveCount", static_cast<int>(r.injuredCount));
        json.field("protectedCount", static_cast<int>(r.protectedCount));
        json.key("slots");
        // Slots count from 0, unlike teams, so the last one is count - 1. A roster of 3 runs from
        // 0 to 2, and an empty one gives the range 0 to -1.
        json.records(0, r.count - 1, [&](int k) {
            const TRosterSlot& s = r.slots[static_cast<std::size_t>(k)];
            json.field("player", static_cast<int>(s.player));
            std::array<char, kNameChars> name;
            // UnpackName fills the local buffer, and its result is the length of the view. The
            // view points into that buffer, so it has to be written while name is still in scope.
            json.field("name", std::string_view(name.data(), UnpackName(P.PlayerData[s.player].packedName(), name)));
            json.field("status", static_cast<int>(s.status));
            json.field("injuredReserve", static_cast<int>(s.injuredReserve));
            json.field("protected", static_cast<int>(s.protectedFlag));
            json.field("draftRound", static_cast<int>(s.draftRound));
            json.field("draftPick", static_cast<int>(s.draftPick));
            json.field("salary", s.salary);
            json.field("contract", static_cast<int>(s.contract));
        });
    });

    const TransactionTables& T = transactions();
    int rejectedTransactions = 0;
    // Rows count from 1, and the row count is fetched once, before the loop. Any non-zero rejected
    // value adds exactly one.
    for (int i = 1, count = transactionCount(); i <= count; ++i) {
        rejectedTransactions += T.Transactions[i].rejected() != 0 ? 1 : 0;
    }
    int rejectedTrades = 0;
    // The unit counted here is a row of the trade table, as the key's name says.
    for (int i = 1, count = tradeCount(); i <= count; ++i) {
        rejectedTrades += T.Trades[i].rejected() != 0 ? 1 : 0;
    }
    json.field("RejectedTransactions", rejectedTransactions);
    json.field("RejectedTradeRows", rejectedTrades);

    json.field("PlayerIndexCount", R.PlayerIndexCount);
    json.field("PlayerIndexSort", R.PlayerIndexSort);
    json.field("PlayerIndexAscending", R.PlayerIndexAscending);
    json.key("PlayerIndex");
    // The count is clamped before it is used as a length: a negative one would turn into a huge
    // size_t, and first() must not be given more than the span holds. PlayerIndexCount above is
    // written unclamped.
    json.integers(std::span(R.PlayerIndex.begin(), R.PlayerIndex.end())
                      .first(static_cast<std::size_t>(std::clamp<int>(R.PlayerIndexCount, 0, kPlayerIndexCapacity))));
    json.field("FilteredPlayerCount", R.FilteredPlayerCount);
    json.field("RankingKind", static_cast<int>(R.RankingKind));

    json.key("PositionCounts");
    json.integers(R.PositionCounts);

    // Owner counters summary: every player with a non-zero counter, with his cells.
    int owned = 0;
    int flagged = 0;
    json.key("OwnerCounts");
    json.beginArray();
    for (int p = kFirstTeamUnit; p <= kMaxPlayer; ++p) {
        const TPlayerFantasyRec& f = P.PlayerFantasy[p];
        // Counted before the owner test, so a player with the limit flag but no owners adds to
        // AtOwnerLimitCount although he gets no record in OwnerCounts.
        flagged += f.atOwnerLimit != 0 ? 1 : 0;
        if (!f.hasOwners()) {
            continue;
        }
        ++owned;
        json.record([&] {
            json.field("player", p);
            json.key("cells");
            json.beginArray();
            for (int c = 1; c <= TPlayerFantasyRec::kMaxConference; ++c) {
                for (int d = 1; d <= TPlayerFantasyRec::kMaxDivision; ++d) {
                    // Empty cells are left out, so each cell names its conference and division. A
                    // player owned twice in conference 1, division 2 gets one cell with owners 2.
                    if (f.owners(c, d) != 0) {
                        json.beginObject();
                        json.field("conference", c);
                        json.field("division", d);
                        json.field("owners", static_cast<int>(f.owners(c, d)));
                        json.endObject();
                    }
                }
            }
            json.endArray();
            json.field("atOwnerLimit", static_cast<int>(f.atOwnerLimit));
        });
    }
    json.endArray();
    json.field("OwnedPlayerCount", owned);
    json.field("AtOwnerLimitCount", flagged);

    json.key("PlayerStatus");
    json.beginArray();
    for (int p = kFirstTeamUnit; p <= kMaxPlayer; ++p) {
        const TPlayerFantasyRec& f = P.PlayerFantasy[p];
        // A player is left out only when all three values are 0. The two position fields below do
        // not count, so a player with nothing but positionChanged set gets no record.
        if (f.proTeam == 0 && f.health == 0 && f.bodyPart == 0) {
            continue;
        }
        json.record([&] {
            json.field("player", p);
            json.field("proTeam", static_cast<int>(f.proTeam));
            json.field("health", static_cast<int>(f.health));
            json.field("bodyPart", static_cast<int>(f.bodyPart));
            json.field("countedPosition", static_cast<int>(f.position));
            json.field("positionChanged", static_cast<int>(f.positionChanged));
        });
    }
    json.endArray();
}

} // namespace quil::tools
