// SPDX-License-Identifier: MIT
#pragma once

// The line-up window's commissioner pages without widgets: Roster Moves, Trades, Review, Kitty Setup and
// Options. The owner program never shows them; the window carries them hidden, and their rules live here.

#include "league/Transactions.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quil {

enum class LineupPage : int { Starters = 0, RosterMoves = 1, Trades = 2, Review = 3, KittySetup = 4, Options = 5 };
inline constexpr int kLineupPageCount = 6;
inline constexpr int kRosterMovesHelpContext = 4200;
inline constexpr int kTradesHelpContext = 4300;
inline constexpr int kKittySetupHelpContext = 4400;
inline constexpr int kReviewHelpContext = 4500;
inline constexpr int kOptionsHelpContext = 4600;
inline constexpr std::string_view kInvalidTransactionsText = "Invalid Transactions are Highlighted...";
inline constexpr std::string_view kFutureDraftPickText = "Future Draft Pick";
inline constexpr int kRosterMovesPositionButtons = 20;
inline constexpr std::size_t kFindTextMax = 30;
inline constexpr int kTradeRowsShown = 20;

// "Report..." on a page: the report type it runs, or nothing when disabled there.
std::optional<int> lineupPageReportType(LineupPage page);

// The first and last day of the current season's league year.
struct LeagueYear
{
    DayNumber first = 0;
    DayNumber last = 0;
};
LeagueYear currentLeagueYear();

struct RosterMoveRow
{
    int player = 0;
    std::string position;
    std::string name; // " (BYE)" appended in his pro team's bye week
    std::string injured;
    std::string protectedText;
    std::string proTeam;
    bool bye = false;    // italics
    bool marked = false; // on IR or protected: the button-face colour

    friend bool operator==(const RosterMoveRow&, const RosterMoveRow&) = default;
};

struct PlayerListRow
{
    int player = 0;
    std::string name;
    std::string position;
    std::string proTeam;
    std::string health;
    bool atOwnerLimit = false; // the button-face colour

    friend bool operator==(const PlayerListRow&, const PlayerListRow&) = default;
};

// "&Roster Moves": one team's roster, the player list under the position filter, and the moves.
class RosterMovesPage
{
public:
    // Entering the page: the switches of the league header.
    bool irButtonsVisible() const;
    bool protectButtonsVisible() const;
    // The sort list's entry for the index's sort.
    int sortIndex() const;

    // CurrentTeam := `teamId`; its roster as of LeagueDate, the counters and the position counts.
    void teamChange(int teamId);
    int totalTransactions() const
    {
        return m_total;
    }
    int pickups() const
    {
        return m_pickups;
    }
    std::string rosterLabel() const;
    bool movesEnabled() const;
    bool pickupEnabled() const;

    std::vector<RosterMoveRow> rosterRows() const;
    std::vector<PlayerListRow> playerRows() const;

    // The player of a row of the player list (0-based).
    static std::optional<int> listedPlayer(int row);
    // Pickup of a listed player: true when the transaction was added.
    bool pickup(int player);
    // Drop, IR and protect moves of a roster player.
    bool move(TransactionType type, int player);

    // Which position buttons show: the positions with their own starters.
    static bool positionButtonVisible(int position);
    static bool positionShown(int position);
    // Toggles the clicked position and every position counted as it, then the filtered list.
    void positionButtonClick(int position);
    // A sort chosen in the list (0-based).
    void sortChange(int index);
    // The find field changed: the text kept for the next search, and the first listed row whose name
    // begins with it.
    std::optional<int> findChange(std::string_view text);

private:
    int m_total = 0;
    int m_pickups = 0;
};

struct TradeGridRow
{
    std::string sourceTeam;
    std::string sourceKitty;
    std::string player;
    std::string destinationTeam;
    std::string destinationKitty;

    friend bool operator==(const TradeGridRow&, const TradeGridRow&) = default;
};

// "Tra&des": two teams' rosters and the trade being composed (nothing here adds to it).
class TradesPage
{
public:
    // Entering: team A is CurrentTeam, team B the second team of the order (the first with one team).
    void enter();
    int teamA() const
    {
        return m_teamA;
    }
    int teamBIndex() const
    {
        return m_teamBIndex;
    }
    // Team B chosen from the team order (0-based): its roster is replayed.
    void teamBChange(int index);
    int teamB() const;
    // The roster as of LeagueDate ("Pos", "Player Name", "Pro Team"), then the future pick row.
    static std::vector<std::array<std::string, 3>> rosterRows(int teamId);
    const std::vector<TradeGridRow>& tradeRows() const
    {
        return m_trade;
    }
    void removeTradeRow(int row);

private:
    int m_teamA = 0;
    int m_teamBIndex = 0;
    std::vector<TradeGridRow> m_trade;
};

struct ReviewRow
{
    int transaction = 0; // row 1..count of Transactions
    std::string date;
    std::string week;
    std::string team;
    std::string player;
    std::string transactionText;
    std::string kitty;
    bool rejected = false;

    friend bool operator==(const ReviewRow&, const ReviewRow&) = default;
};

struct ReviewTradeRow
{
    int tradeRow = 0; // row 1..count of Trades
    TradeGridRow cells;
    bool rejected = false;
};

// "Re&view": this league year's transactions, a trade's rows, and their deletion.
class ReviewPage
{
public:
    // Entering: every roster replayed as of LeagueDate (which marks the rejected rows), the list rebuilt.
    void enter();
    bool highlightVisible() const
    {
        return m_highlight;
    }
    const std::vector<ReviewRow>& rows() const
    {
        return m_rows;
    }
    // The rows of the trade of review row `row` (0-based); empty for another transaction.
    std::vector<ReviewTradeRow> tradeRows(int row) const;
    // For a selected row that is no trade.
    bool deleteTransaction(int row);
    // For a selected trade and one of its rows (0-based in tradeRows).
    bool deleteTrade(int row, int tradeRow);
    // Leaving: the player status and the owner-limit flags of CurrentTeam's scope.
    static void leave();

private:
    void rebuild();

    bool m_highlight = false;
    std::vector<ReviewRow> m_rows;
};

// One automatic kitty charge of the league header.
struct KittyCharge
{
    bool on = false;
    double amount = 0;
    bool prompt = false;

    friend bool operator==(const KittyCharge&, const KittyCharge&) = default;
};

// "&Kitty Setup": the eleven charges, in the page's order, and how trades are charged.
class KittySetupPage
{
public:
    // The charge entries of the header the page's rows edit: starting, benching and backing up a player;
    // pickup, drop, IR on and off, protect and unprotect; a player traded away and received.
    static constexpr std::array<int, 11> kEntries = {19, 20, 18, 1, 2, 3, 4, 5, 6, 7, 8};

    void load();
    void store() const;

    std::array<KittyCharge, kEntries.size()> charges{};
    bool perTeam = false;
};

// "&Options": the IR and protected-pool switches of the header and the season.
class OptionsPage
{
public:
    void load();
    void store() const;

    bool injuredReserve = false;
    bool protectedPool = false;
    bool irCounts = false;
    bool protectedCounts = false;
    bool irSalaryEntry = false;
    bool protectedSalaryEntry = false;
};

// The five pages and the notebook's page changes.
class LineupPages
{
public:
    // Leaving `from` and entering `to`, as the notebook's page change runs them.
    void pageChange(LineupPage from, LineupPage to);
    // OK with `current` showing: a settings page is stored.
    void accept(LineupPage current) const;

    RosterMovesPage rosterMoves;
    TradesPage trades;
    ReviewPage review;
    KittySetupPage kittySetup;
    OptionsPage options;
};

} // namespace quil
