// SPDX-License-Identifier: MIT
#include "tools/dump/RosterDump.h"

#include "league/LeagueData.h"
#include "league/PackedName.h"
#include "league/PlayerTables.h"
#include "league/RosterState.h"
#include "league/Transactions.h"
#include "tools/JsonWriter.h"

#include <array>
#include <string_view>

namespace quil::tools {

void dumpRosterTables(JsonWriter& json)
{
    const RosterState& R = rosterState();
    const PlayerUnitState& P = players();
    const int teams = league().CurrentFanSeason.teamsInUse();
    json.key("Rosters");
    json.beginArray();
    for (int t = 1; t <= teams; ++t) {
        const TRosterRec& r = R.Rosters[t];
        json.beginObject();
        if (json.writesFields()) {
            json.field("team", t);
            json.field("count", static_cast<int>(r.count));
            json.field("injuredReserveCount", static_cast<int>(r.injuredCount));
            json.field("protectedCount", static_cast<int>(r.protectedCount));
            json.key("slots");
            json.beginArray();
            for (int k = 0; k < r.count; ++k) {
                const TRosterSlot& s = r.slots[static_cast<std::size_t>(k)];
                json.beginObject();
                json.field("player", static_cast<int>(s.player));
                std::array<char, kNameChars> name;
                json.field("name",
                           std::string_view(name.data(), UnpackName(P.PlayerData[s.player].packedName(), name)));
                json.field("status", static_cast<int>(s.status));
                json.field("injuredReserve", static_cast<int>(s.injuredReserve));
                json.field("protected", static_cast<int>(s.protectedFlag));
                json.field("draftRound", static_cast<int>(s.draftRound));
                json.field("draftPick", static_cast<int>(s.draftPick));
                json.field("salary", s.salary);
                json.field("contract", static_cast<int>(s.contract));
                json.endObject();
            }
            json.endArray();
        }
        json.endObject();
    }
    json.endArray();

    int rejectedTransactions = 0;
    for (int i = 1; i <= transactionCount(); ++i) {
        rejectedTransactions += transactions().Transactions[i].rejected() != 0 ? 1 : 0;
    }
    int rejectedTrades = 0;
    for (int i = 1; i <= tradeCount(); ++i) {
        rejectedTrades += transactions().Trades[i].rejected() != 0 ? 1 : 0;
    }
    json.field("RejectedTransactions", rejectedTransactions);
    json.field("RejectedTradeRows", rejectedTrades);

    json.field("PlayerIndexCount", R.PlayerIndexCount);
    json.field("PlayerIndexSort", R.PlayerIndexSort);
    json.field("PlayerIndexAscending", R.PlayerIndexAscending);
    json.key("PlayerIndex");
    json.beginArray();
    for (int i = 1; i <= R.PlayerIndexCount; ++i) {
        json.value(static_cast<int>(R.PlayerIndex[i]));
    }
    json.endArray();
    json.field("FilteredPlayerCount", R.FilteredPlayerCount);
    json.field("RankingKind", static_cast<int>(R.RankingKind));

    json.key("PositionCounts");
    json.beginArray();
    for (int p = 0; p < kRosterPositions; ++p) {
        json.value(R.PositionCounts[p]);
    }
    json.endArray();

    // Owner counters summary: every player with a non-zero counter, with his cells.
    int owned = 0;
    int flagged = 0;
    json.key("OwnerCounts");
    json.beginArray();
    for (int p = kFirstTeamUnit; p <= kMaxPlayer; ++p) {
        const TPlayerFantasyRec& f = P.PlayerFantasy[p];
        flagged += f.atOwnerLimit != 0 ? 1 : 0;
        bool any = false;
        for (const auto& row : f.ownerCounts) {
            for (std::int16_t n : row) {
                any = any || n != 0;
            }
        }
        if (!any) {
            continue;
        }
        ++owned;
        json.beginObject();
        if (json.writesFields()) {
            json.field("player", p);
            json.key("cells");
            json.beginArray();
            for (int c = 1; c <= TPlayerFantasyRec::kMaxConference; ++c) {
                for (int d = 1; d <= TPlayerFantasyRec::kMaxDivision; ++d) {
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
        }
        json.endObject();
    }
    json.endArray();
    json.field("OwnedPlayerCount", owned);
    json.field("AtOwnerLimitCount", flagged);

    json.key("PlayerStatus");
    json.beginArray();
    for (int p = kFirstTeamUnit; p <= kMaxPlayer; ++p) {
        const TPlayerFantasyRec& f = P.PlayerFantasy[p];
        if (f.proTeam == 0 && f.health == 0 && f.bodyPart == 0) {
            continue;
        }
        json.beginObject();
        if (json.writesFields()) {
            json.field("player", p);
            json.field("proTeam", static_cast<int>(f.proTeam));
            json.field("health", static_cast<int>(f.health));
            json.field("bodyPart", static_cast<int>(f.bodyPart));
            json.field("countedPosition", static_cast<int>(f.position));
            json.field("positionChanged", static_cast<int>(f.positionChanged));
        }
        json.endObject();
    }
    json.endArray();
}

} // namespace quil::tools
