// SPDX-License-Identifier: MIT
#include "reports/builders/ReportTexts.h"

#include "league/Kitty.h"
#include "league/PlayerNameFormat.h"
#include "league/PlayerTables.h"
#include "league/Positions.h"
#include "league/ProTeams.h"
#include "league/ProgramState.h"
#include "league/TeamNames.h"
#include "league/Transactions.h"
#include "reports/ReportState.h"
#include "reports/ReportWidths.h"
#include "reports/builders/ReportFormatContext.h"
#include "scoring/WeekResults.h"

#include <algorithm>
#include <vector>

namespace quil {

// Builds the phrases that reports place in titles and in lists of trades and transactions.
// TradeText and TransactionText assemble a whole phrase, naming the player through PlayerPartText
// and adding money through KittyAmountsText. Those two helpers read their switches from
// CurrentReport, so the report's definition must be installed before any of this is called. The
// trade and transaction phrases and the kitty amounts begin with a space where they have text of
// their own, so they can be joined directly to what stands before them.
std::string seasonWeekText()
{
    return std::to_string(program().CurrentSeason) + " WEEK #" + std::to_string(program().CurrentWeek);
}

float weekScore(int week, int team)
{
    return weekResults().WeekResults[week][team].weekScore();
}

std::string KittyAmountsText(std::initializer_list<std::int32_t> kittyIds)
{
    std::string text;
    if (!reportState().CurrentReport.IncKitty) {
        return text;
    }
    // Ids already handled. For {7, 7} the first pass adds every entry with id 7 and the second is
    // skipped.
    std::vector<std::int32_t> done;
    for (const std::int32_t id : kittyIds) {
        if (id == 0 || std::find(done.begin(), done.end(), id) != done.end()) {
            continue;
        }
        done.push_back(id);
        const KittyTables& k = kitty();
        // Runs on after a match, because several kitty entries may carry the same id and each gets
        // its own bracket.
        for (int n = 1; n <= kittyCount(); ++n) {
            if (k.Kitty[n].id() == id) {
                text += " ($" + FloatToStrW(4, 2, k.Kitty[n].amount()) + ")";
            }
        }
    }
    return text;
}

std::string PlayerPartText(int player)
{
    const ReportOptions& o = reportState().CurrentReport;
    // Individual players (manual ones and the database's) carry their position and pro team; team
    // units do not.
    const bool individual = player >= kFirstManualPlayer && player <= kMaxPlayer;
    std::string text;
    if (o.IncPos && individual) {
        const int position = players().PlayerData[player].position();
        // Guards the lookup by id: a position above kTotalsPosition loses its code, but the name
        // still follows.
        if (position <= kTotalsPosition) {
            text += positionById(position).code + " ";
        }
    }
    text += FormatPlayerName(player, o.NameFmt, false);
    if (o.IncProTeam && individual) {
        text += " (" + ProTeamName(players().PlayerFantasy[player].proTeam, kAbbreviation, false) + ")";
    }
    // Drops a space in front of a closing bracket, so "(GB )" reads "(GB)". The scan covers the
    // whole text, the name included.
    for (std::size_t at = text.find(" )"); at != std::string::npos; at = text.find(" )", at)) {
        text.erase(at, 1);
    }
    return text;
}

// The giving team is checked although the text does not name it, so a trade with a bad team on
// either side throws before any text is made. The team name form comes from the caller, the
// player's form from the current report.
std::string TradeText(int fanTeamFmt, const TTradeRec& trade)
{
    requireFantasyTeam(trade.fromTeam(), "a trade");
    requireFantasyTeam(trade.toTeam(), "a trade");
    std::string text;
    // Player 0 marks a trade of a future draft pick, which is described from the trade record
    // itself.
    if (trade.player() != 0) {
        text += " Traded " + PlayerPartText(trade.player());
    } else {
        text += " Traded Future Pick " + DraftPickText(trade);
    }
    text += " to " + FormatTeamName(trade.toTeam(), fanTeamFmt, false);
    text += KittyAmountsText({trade.kittyLink1(), trade.kittyLink2()});
    return text;
}

std::string TransactionText(const TTransactionRec& transaction)
{
    const int type = transaction.type();
    const char* verb = "";
    const char* suffix = "";
    // The player stands between verb and suffix, as in " Put " + player + " on Injured Reserve".
    // Trade and any value without a case leave both empty, so only the player and the kitty
    // amounts remain.
    switch (static_cast<TransactionType>(type)) {
    case TransactionType::Pickup:
        verb = " Picked Up ";
        break;
    case TransactionType::Drop:
        verb = " Dropped ";
        break;
    case TransactionType::InjuredReserveOn:
        verb = " Put ";
        suffix = " on Injured Reserve";
        break;
    case TransactionType::InjuredReserveOff:
        verb = " Removed ";
        suffix = " from IR";
        break;
    case TransactionType::Protect:
        verb = " Put ";
        suffix = " in Protected Pool";
        break;
    case TransactionType::Unprotect:
        verb = " Removed ";
        suffix = " from Protected Pool";
        break;
    case TransactionType::Trade:
        break;
    }
    return verb + PlayerPartText(transaction.player()) + suffix + KittyAmountsText({transaction.kittyLink()});
}

} // namespace quil
