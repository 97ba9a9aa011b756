// SPDX-License-Identifier: MIT
#include "owner/LineupPages.h"

#include "core/Revision.h"
#include "league/Calendar.h"
#include "league/LeagueData.h"
#include "league/PackedName.h"
#include "league/PlayerIndex.h"
#include "league/PlayerNameFormat.h"
#include "league/PlayerTables.h"
#include "league/Positions.h"
#include "league/ProTeams.h"
#include "league/ProgramState.h"
#include "league/RosterLimit.h"
#include "league/RosterState.h"
#include "league/Rosters.h"
#include "league/TeamNames.h"
#include "owner/StarterLists.h"

#include <algorithm>

namespace quil {
namespace {

// Runs the notebook pages for roster moves, trades, review, charges and options on top of the
// shared league state. LineupPages::pageChange() first stores or settles the page being left and
// then fills the one being entered, so the new page sees the old one's edits. A roster move
// appends a transaction, corrects the owner counter where needed and rebuilds the team. The review
// keeps record numbers, not copies of the records, so its rows have to be rebuilt after a
// deletion. Tables of the league count from 1 and the rows on screen from 0, which explains the
// many steps of one.
constexpr int kLastPosition = 22;
constexpr int kLastTransactionType = 7;
constexpr int kMaxScope = 8; // conferences and divisions of the owner counters

// Indexed by the transaction type as stored, so the order must follow those values; entry 0 is
// blank.
constexpr std::array<std::string_view, kLastTransactionType + 1> kTransactionTexts = {
    "", "Picked Up", "Dropped", "Put on IR", "Removed from IR", "Protected", "Unprotected", " -- Trade --"};

std::string positionCode(int position)
{
    // A position outside the table gives an empty text and is not looked up, so a row with an odd
    // value can still be shown.
    return position >= 0 && position <= kTotalsPosition ? positionById(position).code : std::string();
}

std::string proTeamName(int team, int form)
{
    return team >= 0 && team <= kMaxProTeam ? ProTeamName(team, form, false) : std::string();
}

std::string teamName(int teamId)
{
    return FormatTeamName(TeamSlotOfId(teamId), 1, false);
}

int ownerLimit()
{
    return league().CurrentFanSeason.u8(TFanSeason::kOwnersPerPlayer);
}

// The owner counter of `player` in the scope of team `teamId`, when its conference and division name one.
std::int16_t* ownerCounter(int player, int teamId)
{
    // Slot 0 means that no team has this id. Null tells the callers to leave the counters alone.
    const int slot = TeamSlotOfId(teamId);
    if (slot == 0) {
        return nullptr;
    }
    const TFantasyTeam& team = league().FantasyTeams[slot];
    const int conference = team.conference();
    const int division = team.division();
    // Both numbers index the counters and have to be 1 to 8; a team with conference 2 and division
    // 0 has no counter.
    if (conference < 1 || conference > kMaxScope || division < 1 || division > kMaxScope) {
        return nullptr;
    }
    // The pointer leads into the shared player table, so callers change the count in place and
    // renew StatusRevision themselves.
    return &players().PlayerFantasy[player].owners(conference, division);
}

bool addMove(TransactionType type, int player)
{
    TTransactionRec rec;
    // The team comes from CurrentTeam and not from the caller, so it has to be set before a move
    // is added.
    rec.setU16(TTransactionRec::kTeam, static_cast<std::uint16_t>(program().CurrentTeam));
    rec.setU8(TTransactionRec::kType, static_cast<std::uint8_t>(type));
    rec.setU16(TTransactionRec::kPlayer, static_cast<std::uint16_t>(player));
    return AddTransaction(rec);
}

std::string tradePlayerText(const TTradeRec& row)
{
    // Player 0 marks a trade row that stands for a draft pick.
    return row.player() == 0 ? DraftPickText(row) : FormatPlayerName(row.player(), 1, false);
}

} // namespace

std::optional<int> lineupPageReportType(LineupPage page)
{
    switch (page) {
    case LineupPage::Starters:
        return 5;
    case LineupPage::RosterMoves:
        return 6;
    case LineupPage::Review:
        return 7;
    default:
        return std::nullopt;
    }
}

LeagueYear currentLeagueYear()
{
    // The season after this one is read too, so the clamp stops one short of kLastSeason.
    const int season = std::clamp<int>(program().CurrentSeason, kFirstLeagueYear, kLastSeason - 1);
    // Both ends belong to the year. If the next year starts on day 36000, this one ends on day
    // 35999.
    return {calendar().LeagueYearStart[season], calendar().LeagueYearStart[season + 1] - 1};
}

// ---- Roster Moves ---------------------------------------------------------------------------------

bool RosterMovesPage::irButtonsVisible() const
{
    return league().LeagueHead.u8(TLeagueHeader::kInjuredReserve) != 0;
}

bool RosterMovesPage::protectButtonsVisible() const
{
    return league().LeagueHead.u8(TLeagueHeader::kProtectedPool) != 0;
}

int RosterMovesPage::sortIndex() const
{
    // The stored sort counts from 1 and the list from 0; a stored 0 also selects the first entry.
    // sortChange() adds the one back.
    return std::max(rosterState().PlayerIndexSort - 1, 0);
}

void RosterMovesPage::teamChange(int teamId)
{
    ProgramState& p = program();
    // The shared team is set first because the label, the rows and the moves read it from there.
    p.CurrentTeam = static_cast<decltype(p.CurrentTeam)>(teamId);
    RebuildRosters(teamId, p.LeagueDate);
    const LeagueYear year = currentLeagueYear();
    m_total = 0;
    m_pickups = 0;
    for (int i = 1; i <= transactionCount(); ++i) {
        const TTransactionRec& t = transactions().Transactions[i];
        // Only this team's transactions within the league year count, the first and last day
        // included.
        if (t.team() == teamId && t.date() >= year.first && t.date() <= year.last) {
            ++m_total;
            // A pickup raises both totals, any other type just the first.
            m_pickups += t.type() == static_cast<std::uint8_t>(TransactionType::Pickup) ? 1 : 0;
        }
    }
    RosterState& R = rosterState();
    // Cleared before the team check, so a team out of range leaves zeros and not the counts of the
    // team shown before.
    R.PositionCounts.fill(0);
    if (teamId < 1 || teamId > kMaxTeams) {
        return;
    }
    const TRosterRec& roster = R.Rosters[teamId];
    for (int k = 0; k < roster.count; ++k) {
        int position = players().PlayerFantasy[roster.slots[static_cast<std::size_t>(k)].player].position;
        if (position >= 1 && position <= kLastPosition) {
            const int countsAs = league().CurrentFanSeason.positionSetting(position, PositionSetting::CountsAs);
            // If position 5 counts as 3, its players add to count 3. A setting of 0 or above 22
            // keeps them at 5.
            position = countsAs >= 1 && countsAs <= kLastPosition ? countsAs : position;
        }
        // Position 0 is counted too; the test keeps other values from writing outside the array.
        if (position >= 0 && position < kRosterPositions) {
            ++R.PositionCounts[position];
        }
    }
}

std::string RosterMovesPage::rosterLabel() const
{
    const int team = program().CurrentTeam;
    // The range test keeps a CurrentTeam of 0 from indexing the rosters; the label then shows 0
    // players.
    const int count = team >= 1 && team <= kMaxTeams ? rosterState().Rosters[team].count : 0;
    return "Current Roster: (" + std::to_string(count) + " Players)";
}

bool RosterMovesPage::movesEnabled() const
{
    const int team = program().CurrentTeam;
    return team >= 1 && team <= kMaxTeams && rosterState().Rosters[team].count > 0;
}

bool RosterMovesPage::pickupEnabled() const
{
    return rosterState().FilteredPlayerCount > 0;
}

std::vector<RosterMoveRow> RosterMovesPage::rosterRows() const
{
    std::vector<RosterMoveRow> rows;
    const ProgramState& p = program();
    if (p.CurrentTeam < 1 || p.CurrentTeam > kMaxTeams) {
        return rows;
    }
    const TRosterRec& roster = rosterState().Rosters[p.CurrentTeam];
    for (int k = 0; k < roster.count; ++k) {
        const TRosterSlot& slot = roster.slots[static_cast<std::size_t>(k)];
        const TPlayerFantasyRec& f = players().PlayerFantasy[slot.player];
        RosterMoveRow row;
        row.player = slot.player;
        row.position = positionCode(f.position);
        // Pro team 0 means none, so its bye week is not looked up; for the others the week must
        // match CurrentWeek of this season.
        row.bye = f.proTeam != 0 && ProTeamByeWeek(f.proTeam, p.CurrentSeason) == p.CurrentWeek;
        row.name = FormatPlayerName(slot.player, 1, false) + (row.bye ? " (BYE)" : "");
        row.injured = slot.injuredReserve != 0 ? "IR" : "";
        row.protectedText = slot.protectedFlag != 0 ? "Pr" : "";
        row.proTeam = proTeamName(f.proTeam, kFullName);
        // One mark covers both states, whichever of the two texts is filled.
        row.marked = slot.injuredReserve != 0 || slot.protectedFlag != 0;
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<PlayerListRow> RosterMovesPage::playerRows() const
{
    std::vector<PlayerListRow> rows;
    const RosterState& R = rosterState();
    const int limit = ownerLimit();
    rows.reserve(static_cast<std::size_t>(R.FilteredPlayerCount));
    for (int i = 1; i <= R.FilteredPlayerCount; ++i) {
        const int player = R.FilteredPlayerIndex[i];
        const TPlayerFantasyRec& f = players().PlayerFantasy[player];
        // The last value marks players at the owner limit in CurrentTeam's scope. pickup() makes
        // the same test, so a marked player would be refused there.
        rows.push_back({player, FormatPlayerName(player, 1, false), positionCode(f.position),
                        proTeamName(f.proTeam, kFullName), lineupHealthText(f.health),
                        PlayerOwnerCount(player, program().CurrentTeam) >= limit});
    }
    return rows;
}

std::optional<int> RosterMovesPage::listedPlayer(int row)
{
    const RosterState& R = rosterState();
    if (row < 0 || row >= R.FilteredPlayerCount) {
        return std::nullopt;
    }
    // Row 0 is entry 1 of the filtered index, and the last row is entry FilteredPlayerCount.
    return R.FilteredPlayerIndex[row + 1];
}

bool RosterMovesPage::pickup(int player)
{
    const int team = program().CurrentTeam;
    if (team < 1 || team > kMaxTeams) {
        return false;
    }
    const int position = players().PlayerFantasy[player].position;
    // The order matters: addMove() writes a transaction, so both limits are tested before it. With
    // a limit of 2, a player with one owner passes and one with two is refused.
    if (PlayerOwnerCount(player, team) >= ownerLimit() || !CheckRosterLimit(rosterState().Rosters[team], position) ||
        !addMove(TransactionType::Pickup, player)) {
        return false;
    }
    // The counter is raised by hand, since the rebuild below covers only the team. StatusRevision
    // is renewed only when a counter was really changed.
    if (std::int16_t* owners = ownerCounter(player, team)) {
        ++*owners;
        players().StatusRevision = newRevision();
    }
    teamChange(team);
    return true;
}

bool RosterMovesPage::move(TransactionType type, int player)
{
    const int team = program().CurrentTeam;
    // Pickups are turned away because only pickup() tests the limits, and trades because they need
    // rows of their own. These tests stand before addMove() so that a refused move leaves no
    // transaction.
    if (team < 1 || team > kMaxTeams || type == TransactionType::Pickup || type == TransactionType::Trade ||
        !addMove(type, player)) {
        return false;
    }
    // Only a drop gives up ownership. Injured reserve and protection keep the player on the team,
    // so his counter stays.
    if (type == TransactionType::Drop) {
        if (std::int16_t* owners = ownerCounter(player, team)) {
            --*owners;
            players().StatusRevision = newRevision();
        }
    }
    teamChange(team);
    return true;
}

bool RosterMovesPage::positionButtonVisible(int position)
{
    // The second usage flag decides whether a position has a button, the third whether its players
    // are listed.
    return position >= 1 && position <= kLastPosition && positionById(position).usage[1] != 0;
}

bool RosterMovesPage::positionShown(int position)
{
    return position >= 1 && position <= kLastPosition && positionById(position).usage[2] != 0;
}

void RosterMovesPage::positionButtonClick(int position)
{
    if (position < 1 || position > kLastPosition) {
        return;
    }
    // The new state is worked out once from the clicked position and then given to the others,
    // which are not toggled one by one.
    const std::uint8_t shown = positionById(position).usage[2] != 0 ? 0 : 1;
    positionById(position).usage[2] = shown;
    for (int q = 1; q <= kLastPosition; ++q) {
        // Positions that count as the clicked one follow it: if 5 counts as 4, hiding 4 hides 5
        // too, even if 5 was hidden already.
        if (league().CurrentFanSeason.positionSetting(q, PositionSetting::CountsAs) == position) {
            positionById(q).usage[2] = shown;
        }
    }
    // The flags alone do not alter the list; it has to be built again from them.
    BuildPositionIndex();
}

void RosterMovesPage::sortChange(int index)
{
    // The sort comes before the rebuild so that the filtered list takes up the new order.
    SortPlayerIndex(index + 1, true, true);
    BuildPositionIndex();
}

std::optional<int> RosterMovesPage::findChange(std::string_view text)
{
    std::string& find = program().LastFindText;
    // The text is cut to kFindTextMax and remembered even when it is empty or matches nothing.
    find = std::string(text.substr(0, kFindTextMax));
    if (find.empty()) {
        return std::nullopt;
    }
    const RosterState& R = rosterState();
    for (int i = 1; i <= R.FilteredPlayerCount; ++i) {
        const std::string name = UnpackName(players().PlayerData[R.FilteredPlayerIndex[i]].packedName());
        // The match is on the start of the unpacked name and is case-sensitive: "Sm" finds
        // "Smith", "sm" does not. The first hit in list order wins.
        if (name.starts_with(find)) {
            return i - 1;
        }
    }
    return std::nullopt;
}

// ---- Trades ---------------------------------------------------------------------------------------

void TradesPage::enter()
{
    m_teamA = program().CurrentTeam;
    // The other side starts at the second team of the order, or at the first when there are fewer
    // than two.
    m_teamBIndex = league().TeamOrderCount > 1 ? 1 : 0;
    teamBChange(m_teamBIndex);
}

int TradesPage::teamB() const
{
    const LeagueData& L = league();
    // An index outside the order gives 0, which is no team; teamBChange() then rebuilds nothing.
    return m_teamBIndex >= 0 && m_teamBIndex < L.TeamOrderCount ? L.TeamOrder[m_teamBIndex + 1] : 0;
}

void TradesPage::teamBChange(int index)
{
    m_teamBIndex = index;
    // Only this team's roster is rebuilt. CurrentTeam stays, so the other pages keep their team.
    if (const int team = teamB(); team >= 1 && team <= kMaxTeams) {
        RebuildRosters(team, program().LeagueDate);
    }
}

std::vector<std::array<std::string, 3>> TradesPage::rosterRows(int teamId)
{
    std::vector<std::array<std::string, 3>> rows;
    if (teamId >= 1 && teamId <= kMaxTeams) {
        // Rebuilt on each call, so the rows match LeagueDate even if the roster was last built for
        // another day.
        RebuildRosters(teamId, program().LeagueDate);
        const TRosterRec& roster = rosterState().Rosters[teamId];
        for (int k = 0; k < roster.count; ++k) {
            const int player = roster.slots[static_cast<std::size_t>(k)].player;
            const TPlayerFantasyRec& f = players().PlayerFantasy[player];
            rows.push_back(
                {positionCode(f.position), FormatPlayerName(player, 1, false), proTeamName(f.proTeam, kFullName)});
        }
    }
    // The draft pick row comes last, after the players, so a team without players still has
    // something to trade. Rows before it match the roster slots one to one.
    rows.push_back({"", std::string(kFutureDraftPickText), ""});
    return rows;
}

void TradesPage::removeTradeRow(int row)
{
    if (row >= 0 && row < static_cast<int>(m_trade.size())) {
        m_trade.erase(m_trade.begin() + row);
    }
}

// ---- Review ---------------------------------------------------------------------------------------

void ReviewPage::enter()
{
    RebuildRosters(0, program().LeagueDate);
    rebuild();
}

void ReviewPage::rebuild()
{
    m_rows.clear();
    m_highlight = false;
    const LeagueYear year = currentLeagueYear();
    for (int i = 1; i <= transactionCount(); ++i) {
        const TTransactionRec& t = transactions().Transactions[i];
        // This stands before the year test on purpose: a rejected transaction sets the highlight
        // even if its year is not listed.
        m_highlight = m_highlight || t.rejected() != 0;
        if (t.date() < year.first || t.date() > year.last) {
            continue;
        }
        const bool trade = t.type() == static_cast<std::uint8_t>(TransactionType::Trade);
        ReviewRow row;
        // The record's place in the table is kept, not its id, so a row is good only until the
        // table changes.
        row.transaction = i;
        row.date = formatDate(t.date(), "mm/dd/yy");
        row.week = std::to_string(DateToSeasonWeek(t.date()).week);
        // In a trade the player field holds the trade number, as tradeRows() shows. Formatting it
        // as a player would name the wrong man, so the name is left out.
        row.team = trade ? "Trade - see below" : teamName(t.team());
        row.player = std::to_string(t.id()) + " :" + (trade ? "" : FormatPlayerName(t.player(), 1, false));
        // A type above 7 has no entry in the texts and is shown blank.
        row.transactionText = t.type() <= kLastTransactionType ? kTransactionTexts[t.type()] : "";
        row.rejected = t.rejected() != 0;
        m_rows.push_back(std::move(row));
    }
    for (int i = 1; i <= tradeCount(); ++i) {
        // Rejected trade rows set the highlight as well, whatever their date.
        m_highlight = m_highlight || transactions().Trades[i].rejected() != 0;
    }
}

std::vector<ReviewTradeRow> ReviewPage::tradeRows(int row) const
{
    std::vector<ReviewTradeRow> out;
    if (row < 0 || row >= static_cast<int>(m_rows.size())) {
        return out;
    }
    const TTransactionRec& t = transactions().Transactions[m_rows[static_cast<std::size_t>(row)].transaction];
    if (t.type() != static_cast<std::uint8_t>(TransactionType::Trade)) {
        return out;
    }
    // Trade rows are found by scanning the table for the trade number, and the scan stops once
    // kTradeRowsShown rows are found.
    for (int i = 1; i <= tradeCount() && static_cast<int>(out.size()) < kTradeRowsShown; ++i) {
        const TTradeRec& r = transactions().Trades[i];
        if (r.tradeNumber() != t.player()) {
            continue;
        }
        // The record number i travels with the row because deleteTrade() needs it to delete the
        // right record.
        out.push_back(
            {i, {teamName(r.fromTeam()), "", tradePlayerText(r), teamName(r.toTeam()), ""}, r.rejected() != 0});
    }
    return out;
}

bool ReviewPage::deleteTransaction(int row)
{
    if (row < 0 || row >= static_cast<int>(m_rows.size())) {
        return false;
    }
    const TTransactionRec& t = transactions().Transactions[m_rows[static_cast<std::size_t>(row)].transaction];
    // A trade is refused here since it has rows of its own; deleteTrade() removes those one at a
    // time.
    if (t.type() == static_cast<std::uint8_t>(TransactionType::Trade)) {
        return false;
    }
    // The deletion takes the transaction's id, not its place in the table. Both the rosters and
    // the rows are then rebuilt, since either may have relied on the deleted record.
    DeleteTransaction(t.id(), false);
    RebuildRosters(0, program().LeagueDate);
    rebuild();
    return true;
}

bool ReviewPage::deleteTrade(int row, int tradeRow)
{
    // The rows are gathered again with the same scan, so the given index leads to the record that
    // is there now.
    const std::vector<ReviewTradeRow> rows = tradeRows(row);
    if (tradeRow < 0 || tradeRow >= static_cast<int>(rows.size())) {
        return false;
    }
    // The rows are rebuilt only when the call reports true. The method itself gives true once the
    // row existed, whichever way this went.
    if (DeleteTrade(rows[static_cast<std::size_t>(tradeRow)].tradeRow, false)) {
        rebuild(); // the trade's transaction went with its last row
    }
    return true;
}

void ReviewPage::leave()
{
    UpdatePlayerStatus(0, kStatusByDate);
    // The owner limit applies within one conference and division, so the flags are set for
    // CurrentTeam's. Slot 0 has neither and is skipped.
    const int slot = TeamSlotOfId(program().CurrentTeam);
    if (slot != 0) {
        const TFantasyTeam& team = league().FantasyTeams[slot];
        FlagPlayersAtOwnerLimit(team.conference(), team.division());
    }
}

// ---- Kitty Setup and Options ----------------------------------------------------------------------

void KittySetupPage::load()
{
    const TLeagueHeader& h = league().LeagueHead;
    for (std::size_t i = 0; i < kEntries.size(); ++i) {
        // kEntries turns the page's position into the charge's number in the header. Each charge
        // holds a switch at byte 0, an 8-byte amount at bytes 1 to 8 and the prompt switch at byte
        // 9.
        const std::size_t at = TLeagueHeader::kKittyCharges + TLeagueHeader::kKittyChargeSize * kEntries[i];
        charges[i] = {h.u8(at) != 0, h.f64(at + 1), h.u8(at + 9) != 0};
    }
    // Only the value 1 means per team; any other value loads as false and is stored back as 0.
    perTeam = h.u8(TLeagueHeader::kTradesPerTeam) == 1;
}

void KittySetupPage::store() const
{
    TLeagueHeader& h = league().LeagueHead;
    // The revision is renewed on every store, even when no value differs from before.
    league().Revision = newRevision();
    for (std::size_t i = 0; i < kEntries.size(); ++i) {
        // The offsets must stay the same as in load(). Charges not named in kEntries are left
        // untouched.
        const std::size_t at = TLeagueHeader::kKittyCharges + TLeagueHeader::kKittyChargeSize * kEntries[i];
        h.setU8(at, charges[i].on ? 1 : 0);
        h.setF64(at + 1, charges[i].amount);
        h.setU8(at + 9, charges[i].prompt ? 1 : 0);
    }
    h.setU8(TLeagueHeader::kTradesPerTeam, perTeam ? 1 : 0);
}

void OptionsPage::load()
{
    const TLeagueHeader& h = league().LeagueHead;
    const TFanSeason& s = league().CurrentFanSeason;
    // The first two switches belong to the league header and the other four to the current
    // season's record, so a change to those four is kept with that season.
    injuredReserve = h.u8(TLeagueHeader::kInjuredReserve) != 0;
    protectedPool = h.u8(TLeagueHeader::kProtectedPool) != 0;
    irCounts = s.u8(TFanSeason::kIrCounts) != 0;
    protectedCounts = s.u8(TFanSeason::kProtectedCounts) != 0;
    irSalaryEntry = s.u8(TFanSeason::kIrSalaryEntry) != 0;
    protectedSalaryEntry = s.u8(TFanSeason::kProtectedSalaryEntry) != 0;
}

void OptionsPage::store() const
{
    TLeagueHeader& h = league().LeagueHead;
    TFanSeason& s = league().CurrentFanSeason;
    league().Revision = newRevision();
    // These two bytes also decide whether the roster moves page shows its injured reserve and
    // protect buttons, so they have to be stored before that page is shown.
    h.setU8(TLeagueHeader::kInjuredReserve, injuredReserve ? 1 : 0);
    h.setU8(TLeagueHeader::kProtectedPool, protectedPool ? 1 : 0);
    s.setU8(TFanSeason::kIrCounts, irCounts ? 1 : 0);
    s.setU8(TFanSeason::kProtectedCounts, protectedCounts ? 1 : 0);
    s.setU8(TFanSeason::kIrSalaryEntry, irSalaryEntry ? 1 : 0);
    s.setU8(TFanSeason::kProtectedSalaryEntry, protectedSalaryEntry ? 1 : 0);
}

// ---- The notebook ---------------------------------------------------------------------------------

void LineupPages::pageChange(LineupPage from, LineupPage to)
{
    // Leaving comes before entering: going from Options to Kitty Setup stores the switches first,
    // and the load that follows reads the updated header.
    switch (from) {
    case LineupPage::Review:
        ReviewPage::leave();
        break;
    case LineupPage::KittySetup:
        kittySetup.store();
        break;
    case LineupPage::Options:
        options.store();
        break;
    default:
        break;
    }
    switch (to) {
    case LineupPage::RosterMoves:
        BuildPositionIndex(); // the list under the shown positions
        // The team is read again on each entry, because another page may have changed the
        // transactions or CurrentTeam meanwhile.
        rosterMoves.teamChange(program().CurrentTeam);
        break;
    case LineupPage::Trades:
        trades.enter();
        break;
    case LineupPage::Review:
        review.enter();
        break;
    case LineupPage::KittySetup:
        kittySetup.load();
        break;
    case LineupPage::Options:
        options.load();
        break;
    default:
        break;
    }
}

void LineupPages::accept(LineupPage current) const
{
    // These two pages hold edits in their own fields until stored, so accepting with one of them
    // open has to write it just as pageChange() would.
    if (current == LineupPage::KittySetup) {
        kittySetup.store();
    } else if (current == LineupPage::Options) {
        options.store();
    }
}

} // namespace quil
