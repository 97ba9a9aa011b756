// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

namespace quil {

struct TTradeRec;
struct TTransactionRec;

// The current season and week as titles show them: "1999 WEEK #5".
std::string seasonWeekText();

// The team's score of the fantasy week, as the week results hold it.
float weekScore(int week, int team);

// With IncKitty, " ($" + amount + ")" for each kitty entry of each given id, the ids in the order given
// and an id repeated counted once; id 0 means no link and matches nothing. Empty without IncKitty.
std::string KittyAmountsText(std::initializer_list<std::int32_t> kittyIds);

// A player as the running definition shows him in a transaction: for a player numbered 800 and up (not
// a team unit) the position code before and the pro team's abbreviation after the name, when switched on.
std::string PlayerPartText(int player);

// What was traded, to whom, and the trade's kitty amounts (the giving team's name is a cell of its own).
std::string TradeText(int fanTeamFmt, const TTradeRec& trade);

// What a transaction other than a trade did, and its kitty amounts.
std::string TransactionText(const TTransactionRec& transaction);

} // namespace quil
