// SPDX-License-Identifier: MIT
// The roster, ownership and pro-status replays.
#include "league/Rosters.h"

#include "core/Error.h"
#include "core/Revision.h"
#include "league/Calendar.h"
#include "league/DraftHistory.h"
#include "league/LeagueData.h"
#include "league/ManualPlayers.h"
#include "league/PackedName.h"
#include "league/PlayerIndex.h"
#include "league/PlayerTables.h"
#include "league/Positions.h"
#include "league/ProgramState.h"
#include "league/Salaries.h"
#include "league/Transactions.h"

#include <algorithm>
#include <array>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace quil {
namespace {

// Rebuilds rosters and player status for a date by replaying the history tables from the start of
// the season concerned. replayWindows walks that history in a fixed order and hands each event to
// a visitor: one edits rosters in the replay cache, one counts owners per conference and division,
// and one does both. finishRoster then sorts the cached rosters into the public table, which
// FindRosterSlot and FindRosterOfPlayer read. Passes are reused while their key of date and table
// revisions is unchanged. Owner counters must be zeroed before they are replayed, and
// FlagPlayersAtOwnerLimit must have run before FindRosterOfPlayer can find anything.
constexpr int kMaxConf = TPlayerFantasyRec::kMaxConference;
constexpr int kMaxDiv = TPlayerFantasyRec::kMaxDivision;

// Team 0 fails this test, so a trade side with team 0 is passed over rather than used as an index
// into the roster array.
bool validTeam(int team)
{
    return team >= 1 && team <= kMaxTeams;
}
bool validPlayer(int player)
{
    return player >= 1 && player <= kMaxPlayer;
}

// The settings of a replayed season: the working copy for the current season, else the stored one.
const TFanSeason& seasonSettings(int season)
{
    // The season is used as an index without a check here, so callers test it against the first
    // and last fan season beforehand.
    const LeagueData& L = league();
    if (season == program().CurrentSeason) {
        return L.CurrentFanSeason;
    }
    return L.FanSeasons[season];
}

// Trade rows ordered by trade number (then row), built once per pass into the replay's memory.
void buildTradeRows(std::vector<std::uint16_t>& rows)
{
    const TransactionTables& T = transactions();
    const int count = tradeCount();
    rows.resize(static_cast<std::size_t>(count));
    // Table rows count from 1 while the vector counts from 0, hence i + 1.
    for (int i = 0; i < count; ++i) {
        rows[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(i + 1);
    }
    // Stability keeps rows of one trade in table order. If rows 1 to 4 carry trade numbers 7, 3,
    // 7, 5, the result is 2, 4, 1, 3.
    std::stable_sort(rows.begin(), rows.end(), [&T](std::uint16_t a, std::uint16_t b) {
        return T.Trades[a].tradeNumber() < T.Trades[b].tradeNumber();
    });
}

// The rows carrying `number`, in table order.
std::pair<const std::uint16_t*, const std::uint16_t*> tradeRowsOf(const std::vector<std::uint16_t>& rows,
                                                                  std::uint16_t number)
{
    // Binary search, so `rows` must come from buildTradeRows with the trade numbers unchanged
    // since. The returned pointers reach into `rows` and die when it is rebuilt; an unknown number
    // gives an empty range.
    const TransactionTables& T = transactions();
    const std::uint16_t* first = rows.data();
    const std::uint16_t* last = rows.data() + rows.size();
    const std::uint16_t* lo = std::lower_bound(
        first, last, number, [&T](std::uint16_t row, std::uint16_t n) { return T.Trades[row].tradeNumber() < n; });
    const std::uint16_t* hi = std::upper_bound(
        lo, last, number, [&T](std::uint16_t n, std::uint16_t row) { return n < T.Trades[row].tradeNumber(); });
    return {lo, hi};
}

// Replays the season windows that lead to `asOf`, handing every event to `v`. False when the date lies
// in a season without settings: nothing was replayed.
template <typename Visitor> bool replayWindows(DayNumber asOf, Visitor& v)
{
    // The season range is tested before seasonSettings is called, because that function indexes
    // the stored seasons directly.
    const SeasonWeek sw = DateToSeasonWeek(asOf);
    const int s = sw.season;
    if (s < kFirstFanSeason || s > kLastFanSeason) {
        return false;
    }
    // A date before its own season's roster start still belongs to the rosters of the season
    // before, so that season is replayed instead. It must also be a season with settings, or
    // nothing is replayed.
    const bool previous = asOf < seasonSettings(s).rosterStartDate();
    if (previous && s - 1 < kFirstFanSeason) {
        return false;
    }
    const int season = previous ? s - 1 : s;
    const TFanSeason& fs = seasonSettings(season);
    const DayNumber start = fs.rosterStartDate();
    const DayNumber draftDate = fs.draftDate();

    // Both row lists live in the replay cache so that their storage is reused from pass to pass.
    // They are rebuilt on each call, including one that replays the owner counters alone.
    std::vector<std::uint16_t>& tradeRows = rosterState().Replay.tradeRows;
    buildTradeRows(tradeRows);
    const DraftData& D = draft();
    const int draftCount = D.historyCount();
    // The season's assignments in table order, found in one look at the draft history for both passes.
    std::vector<std::uint16_t>& draftRows = rosterState().Replay.draftRows;
    draftRows.clear();
    for (int i = 1; i <= draftCount; ++i) {
        const TDraftRec& rec = D.DraftHistory[i];
        if (rec.season == season && rec.team != 0 && rec.player != 0) {
            draftRows.push_back(static_cast<std::uint16_t>(i));
        }
    }
    // Splits the season's draft rows in two: with `drafted` false the rows with neither round nor
    // pick, with true the rows that have a round. A row with round 0 but a pick number is taken by
    // neither call.
    auto assignments = [&](bool drafted) {
        for (const std::uint16_t row : draftRows) {
            const TDraftRec& rec = D.DraftHistory[row];
            const bool noPick = rec.round == 0 && rec.pick == 0;
            if ((drafted && rec.round != 0) || (!drafted && noPick)) {
                if (validTeam(rec.team) && validPlayer(rec.player)) {
                    v.assignment(rec);
                }
            }
        }
    };
    // Replays the days a to b, both ends included. Salary rows come after all transactions and
    // trades of the window, so a salary change reaches a player who is on the team at the window's
    // end, whatever the order of the dates inside it.
    auto window = [&](DayNumber a, DayNumber b) {
        // Not const, because the roster visitor writes rejected flags into the transaction and
        // trade rows it is handed.
        TransactionTables& T = transactions();
        const int n = transactionCount();
        for (int i = 1; i <= n; ++i) {
            TTransactionRec& rec = T.Transactions[i];
            const DayNumber date = rec.date();
            if (date < a || date > b) {
                // Rows outside the window are skipped rather than ending the loop, so the table
                // need not be in date order. Rows inside it are applied in table order.
                continue;
            }
            const int type = rec.type();
            if (type >= 1 && type <= 6) {
                if (validTeam(rec.team())) {
                    v.transaction(rec);
                }
            } else if (type == static_cast<int>(TransactionType::Trade) && rec.player() != 0) {
                // For a trade transaction the player field holds the trade number, which leads to
                // the trade rows with the players and teams.
                const auto [first, last] = tradeRowsOf(tradeRows, rec.player());
                for (const std::uint16_t* row = first; row != last; ++row) {
                    TTradeRec& trade = T.Trades[*row];
                    if (trade.player() != 0) {
                        v.tradeRow(trade);
                    }
                }
            }
        }
        const SalaryTables& S = salaries();
        const int m = salaryCount();
        for (int i = 1; i <= m; ++i) {
            const TSalaryRec& rec = S.Salaries[i];
            const DayNumber date = rec.date();
            if (date >= a && date <= b && validTeam(rec.team()) && validPlayer(rec.player())) {
                v.salary(rec);
            }
        }
    };

    // The order matters: players assigned without a pick, then the days before the draft, then the
    // draft picks, then the rest. With start 100, draft 110 and date 120 the windows are 100 to
    // 109 and 110 to 120.
    assignments(false);
    // Before the draft date the picks are not on any roster yet. A replay of the previous season
    // takes the other branch, so its draft is included.
    if (!previous && asOf < draftDate) {
        window(start, asOf);
    } else {
        if (start < draftDate) {
            // Stops the day before the draft because windows include both ends; otherwise the
            // events of the draft date would be applied twice.
            window(start, draftDate - 1);
        }
        assignments(true);
        window(draftDate, asOf);
    }
    return true;
}

// The roster replay: every team's roster at once, unsorted, into the replay's memory.
struct RosterReplay
{
    // Refers to the cache's array, so the result outlives this object. Entry 0 is unused, and the
    // methods index by team without a check, relying on callers to pass 1 to kMaxTeams.
    std::array<TRosterRec, kMaxTeams + 1>& work;

    void reset()
    {
        for (TRosterRec& r : work) {
            r = TRosterRec{};
        }
    }
    // The first slot holding `player` in team `team`'s roster, or -1.
    int findSlot(int team, int player) const
    {
        if (player < 1) {
            return -1; // no slot of a roster holds player 0
        }
        const TRosterRec& r = work[static_cast<std::size_t>(team)];
        for (int k = 0; k < r.count; ++k) {
            if (r.slots[static_cast<std::size_t>(k)].player == player) {
                return k;
            }
        }
        return -1;
    }
    // Adds the slot at the end and returns false, changing nothing, when all 64 slots are taken.
    // It does not look for the player among the existing slots.
    bool append(int team, const TRosterSlot& slot)
    {
        TRosterRec& r = work[static_cast<std::size_t>(team)];
        if (r.count >= kRosterSlots) {
            return false;
        }
        r.slots[r.count] = slot;
        ++r.count;
        return true;
    }
    // Fills the gap with the last slot, so the order changes and slot numbers found earlier may no
    // longer hold. With 5 players, removing index 1 moves index 4 there, zeroes index 4 and leaves
    // a count of 4. k must be a slot in use.
    void remove(int team, int k)
    {
        TRosterRec& r = work[static_cast<std::size_t>(team)];
        const auto at = static_cast<std::size_t>(k);
        const auto last = static_cast<std::size_t>(r.count - 1);
        r.slots[at] = r.slots[last];
        // Keeps the rule that slots past the count are zero, which comparisons of whole rosters
        // depend on.
        r.slots[last] = TRosterSlot{};
        --r.count;
    }

    void assignment(const TDraftRec& rec)
    {
        TRosterSlot slot;
        slot.player = rec.player;
        const bool noPick = rec.round == 0 && rec.pick == 0;
        slot.draftRound = rec.round;
        // An assignment without round and pick is stored as round 0, pick 1, which tells it apart
        // from a player added by a transaction, who has 0 in both.
        slot.draftPick = noPick ? 1 : rec.pick;
        slot.salary = rec.salary;
        slot.contract = rec.contract;
        append(rec.team, slot); // the 65th and later assignments are refused
    }
    // Applies types 1 to 6, the range replayWindows lets through: add, drop, injured reserve on
    // and off, protection on and off. All but the add need the player on the team. An event that
    // cannot be applied leaves the roster alone and marks its row rejected.
    void transaction(TTransactionRec& rec)
    {
        const int team = rec.team();
        const int player = rec.player();
        bool ok = validPlayer(player);
        if (ok) {
            const int k = findSlot(team, player);
            switch (rec.type()) {
            case 1: {
                // An added player starts from a blank slot: bench, no flags, no draft origin, and
                // zero salary and contract until a salary row changes them.
                TRosterSlot slot;
                slot.player = static_cast<std::uint16_t>(player);
                ok = append(team, slot);
                break;
            }
            case 2:
                ok = k >= 0;
                if (ok) {
                    remove(team, k);
                }
                break;
            default:
                ok = k >= 0;
                if (ok) {
                    TRosterSlot& s = work[static_cast<std::size_t>(team)].slots[static_cast<std::size_t>(k)];
                    switch (rec.type()) {
                    case 3:
                        s.injuredReserve = 1;
                        break;
                    case 4:
                        s.injuredReserve = 0;
                        break;
                    case 5:
                        s.protectedFlag = 1;
                        break;
                    default:
                        s.protectedFlag = 0;
                        break;
                    }
                }
                break;
            }
        }
        if (!ok) {
            rec.setU8(TTransactionRec::kRejected, 1);
        }
    }
    // Moves one player from the giving team to the receiving one. The two sides are handled
    // separately, so the receiver still gets the player when the giver does not hold him, but the
    // row is then flagged as rejected.
    void tradeRow(TTradeRec& row)
    {
        const int player = row.player();
        if (!validPlayer(player)) {
            row.setU8(TTradeRec::kRejected, 1);
            return;
        }
        bool ok = true;
        std::uint8_t round = 0;
        std::uint8_t pick = 0;
        if (validTeam(row.fromTeam())) {
            const int giver = row.fromTeam();
            const int k = findSlot(giver, player);
            if (k >= 0) {
                // `given` refers to the slot itself, so round and pick must be copied before
                // remove overwrites it.
                const TRosterSlot& given = work[static_cast<std::size_t>(giver)].slots[static_cast<std::size_t>(k)];
                round = given.draftRound;
                pick = given.draftPick;
                remove(giver, k);
            } else {
                ok = false;
            }
        }
        if (validTeam(row.toTeam())) {
            // Draft round and pick travel with the player. Status, flags, contract and salary
            // start again at zero; a salary row replayed later can fill in the last two.
            TRosterSlot slot;
            slot.player = static_cast<std::uint16_t>(player);
            slot.draftRound = round;
            slot.draftPick = pick;
            // append stands first so that it runs even when `ok` is already false; the other way
            // round, short-circuiting would skip it.
            ok = append(row.toTeam(), slot) && ok;
        }
        if (!ok) {
            row.setU8(TTradeRec::kRejected, 1);
        }
    }
    // The amount is added to the salary so far, while the contract length is replaced. A row for a
    // player who is not on the team at this point has no effect and is not flagged.
    void salary(const TSalaryRec& rec)
    {
        const int k = findSlot(rec.team(), rec.player());
        if (k < 0) {
            return;
        }
        TRosterSlot& s = work[static_cast<std::size_t>(rec.team())].slots[static_cast<std::size_t>(k)];
        s.salary += rec.amount();
        // Written as a negated test so that NaN is caught along with negative sums: 5 plus -8
        // gives -3 and is stored as 0.
        if (!(s.salary >= 0)) {
            s.salary = 0;
        }
        s.contract = rec.contract();
    }
};

// Sets the status of rostered players from the starter rows dated from week 1 up to `asOf`. Rows
// are applied in table order, so the last matching one decides; a player without a row stays on
// the bench.
void applyStarterChanges(std::array<TRosterRec, kMaxTeams + 1>& work, DayNumber asOf)
{
    const int season = DateToSeasonWeek(asOf).season;
    const DayNumber week1 = calendar().SeasonWeekDates[season][1];
    // A season with no week 1 date, or a date before week 1, has no starter changes to apply.
    if (week1 == 0 || asOf < week1) {
        return;
    }
    // Every (team, player) of the rosters to its first slot + 1, so that each change finds its slot at once.
    std::vector<std::uint8_t>& slotOf = rosterState().Replay.slotOf;
    // New elements start at zero and later calls keep the size, so a correct result depends on the
    // clean-up at the end having restored the zeros.
    slotOf.resize(static_cast<std::size_t>(kMaxTeams + 1) * (kMaxPlayer + 1));
    auto at = [](int team, int player) {
        return static_cast<std::size_t>(team) * (kMaxPlayer + 1) + static_cast<std::size_t>(player);
    };
    for (int t = 1; t <= kMaxTeams; ++t) {
        const TRosterRec& r = work[static_cast<std::size_t>(t)];
        // Runs from the last slot down so that, where a player fills two slots, the lower one is
        // written last and wins. Slot 0 is stored as 1, leaving 0 to mean not on the roster.
        for (int k = r.count - 1; k >= 0; --k) {
            slotOf[at(t, r.slots[static_cast<std::size_t>(k)].player)] = static_cast<std::uint8_t>(k + 1);
        }
    }
    const TransactionTables& T = transactions();
    const int n = starterCount();
    for (int i = 1; i <= n; ++i) {
        const TStarterRec& rec = T.Starters[i];
        const DayNumber date = rec.date();
        const int team = rec.team();
        const int player = rec.player();
        if (date < week1 || date > asOf || !validTeam(team) || player < 0 || player > kMaxPlayer) {
            continue;
        }
        if (const int k = slotOf[at(team, player)]; k != 0) {
            work[static_cast<std::size_t>(team)].slots[static_cast<std::size_t>(k - 1)].status = rec.status();
        }
    }
    // Clean for the next pass.
    for (int t = 1; t <= kMaxTeams; ++t) {
        // Zeroes just the entries set above instead of the whole table. This works because the
        // loop in between changed statuses, not players or counts.
        const TRosterRec& r = work[static_cast<std::size_t>(t)];
        for (int k = 0; k < r.count; ++k) {
            slotOf[at(t, r.slots[static_cast<std::size_t>(k)].player)] = 0;
        }
    }
}

// `to` := `from` with the flags recounted and the slots ordered by position display order, then packed name
// (stable).
void finishRoster(const TRosterRec& from, TRosterRec& to)
{
    // `from` is left untouched, since it is the cached pass from which other teams or later
    // requests are still written.
    to.count = from.count;
    // The counts are taken from the flags here because the replay changes flags and moves slots
    // without keeping them up to date.
    int ir = 0;
    int prot = 0;
    for (int k = 0; k < from.count; ++k) {
        ir += from.slots[static_cast<std::size_t>(k)].injuredReserve != 0 ? 1 : 0;
        prot += from.slots[static_cast<std::size_t>(k)].protectedFlag != 0 ? 1 : 0;
    }
    to.injuredCount = static_cast<std::uint8_t>(ir);
    to.protectedCount = static_cast<std::uint8_t>(prot);
    // Each slot's key, taken once: the display order, then the packed name's bytes.
    using Key = std::tuple<int, std::uint64_t, std::uint64_t, std::uint64_t>;
    std::vector<std::pair<Key, TRosterSlot>> keyed;
    const auto& data = players().PlayerData;
    for (int k = 0; k < from.count; ++k) {
        const TRosterSlot& slot = from.slots[static_cast<std::size_t>(k)];
        const TPlayerRec& player = data[slot.player];
        const PackedNameWords name = packedNameWords(player.packedName().first<kPackedNameField>());
        keyed.push_back({Key{positionDisplayOrder(player.position()), name.first, name.second, name.last}, slot});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t k = 0; k < keyed.size(); ++k) {
        to.slots[k] = keyed[k].second;
    }
    // `to` may have held a longer roster before, so the slots after the new count are blanked.
    std::fill(to.slots.begin() + from.count, to.slots.end(), TRosterSlot{});
}

// Clears every row in use, not just those inside the replayed dates. The replay sets flags but
// never clears them, so without this a rejection from an earlier date would persist.
void clearRejectedFlags()
{
    TransactionTables& T = transactions();
    const int transactionsInUse = transactionCount();
    for (int i = 1; i <= transactionsInUse; ++i) {
        T.Transactions[i].setU8(TTransactionRec::kRejected, 0);
    }
    const int tradesInUse = tradeCount();
    for (int i = 1; i <= tradesInUse; ++i) {
        T.Trades[i].setU8(TTradeRec::kRejected, 0);
    }
}

// The owner-counter replay: counters by the conference and division of the team concerned.
struct CounterReplay
{
    // Each team's conference and division, taken once; 0 when out of range (the team counts nowhere).
    std::array<std::pair<int, int>, kMaxTeams + 1> scope{};
    PlayerUnitState& playerUnit = players();

    // Sets conference and division together or leaves both 0, so add needs to test just the
    // conference. The values are those of the teams as they are now, not as of the replayed date.
    CounterReplay()
    {
        const LeagueData& L = league();
        for (int t = 1; t <= kMaxTeams; ++t) {
            const int c = L.FantasyTeams[t].conference();
            const int d = L.FantasyTeams[t].division();
            if (c >= 1 && c <= kMaxConf && d >= 1 && d <= kMaxDiv) {
                scope[static_cast<std::size_t>(t)] = {c, d};
            }
        }
    }
    // Adds delta to the player's counter for the team's conference and division. A team or player
    // out of range is ignored, which also covers a trade side without a team.
    void add(int player, int team, int delta)
    {
        if (!validTeam(team) || player < kFirstTeamUnit || player > kMaxPlayer) {
            return;
        }
        const auto [c, d] = scope[static_cast<std::size_t>(team)];
        if (c == 0) {
            return;
        }
        std::int16_t& owners = playerUnit.PlayerFantasy[player].owners(c, d);
        owners = static_cast<std::int16_t>(owners + delta);
    }
    void assignment(const TDraftRec& rec)
    {
        add(rec.player, rec.team, 1);
    }
    // Counts by the row alone, without asking whether the roster replay could apply it. Types 3 to
    // 6 leave ownership as it is.
    void transaction(TTransactionRec& rec)
    {
        if (rec.type() == 1) {
            add(rec.player(), rec.team(), 1);
        } else if (rec.type() == 2) {
            add(rec.player(), rec.team(), -1);
        }
    }
    // Takes one owner from the giving side and adds one on the receiving side, so a trade within
    // one division nets to zero.
    void tradeRow(TTradeRec& row)
    {
        add(row.player(), row.fromTeam(), -1);
        add(row.player(), row.toTeam(), 1);
    }
    // Salaries do not affect ownership; the method exists because replayWindows calls it on every
    // visitor.
    void salary(const TSalaryRec&)
    {
    }
};

// The owner count of a player within a scope, for a team of conference c and division d.
int ownerCountIn(const TPlayerFantasyRec& f, const TFanSeason& fs, int c, int d)
{
    // The clamps keep the loops inside the counter table whatever the settings hold.
    const int conferences = std::clamp<int>(fs.conferenceCount(), 0, kMaxConf);
    const int divisions = std::clamp<int>(fs.divisionCount(), 0, kMaxDiv);
    switch (fs.u8(TFanSeason::kOwnershipScope)) {
    // Scope 0 sums the whole league and ignores c and d. With two conferences of two divisions and
    // one owner in each of (1,1) and (2,2), the result is 2; scope 1 with c = 1 gives 1.
    case 0: {
        int sum = 0;
        for (int ci = 1; ci <= conferences; ++ci) {
            for (int di = 1; di <= divisions; ++di) {
                sum += f.owners(ci, di);
            }
        }
        return sum;
    }
    case 1: {
        if (c < 1 || c > kMaxConf) {
            return 0;
        }
        int sum = 0;
        for (int di = 1; di <= divisions; ++di) {
            sum += f.owners(c, di);
        }
        return sum;
    }
    case 2:
        if (c < 1 || c > kMaxConf || d < 1 || d > kMaxDiv) {
            return 0;
        }
        return f.owners(c, d);
    default:
        return 0;
    }
}

// Both replays in one pass over the history: the rosters and the owner counters.
struct RosterAndCounterReplay
{
    RosterReplay& rosters;
    CounterReplay& counters;

    void assignment(const TDraftRec& rec)
    {
        rosters.assignment(rec);
        counters.assignment(rec);
    }
    void transaction(TTransactionRec& rec)
    {
        rosters.transaction(rec);
        counters.transaction(rec);
    }
    void tradeRow(TTradeRec& row)
    {
        counters.tradeRow(row); // reads the row only; the roster replay may flag it
        rosters.tradeRow(row);
    }
    void salary(const TSalaryRec& rec)
    {
        rosters.salary(rec);
    }
};

// The current season is part of the key because seasonSettings picks the working copy or the
// stored settings by it.
RosterPassKey rosterPassKey(DayNumber asOf)
{
    return RosterPassKey{asOf,
                         program().CurrentSeason,
                         league().Revision,
                         transactions().Revision,
                         salaries().Revision,
                         draft().Revision};
}

// Contains the status revision, which a status pass itself renews, so a key to be stored must be
// taken after the pass.
StatusPassKey statusPassKey(DayNumber asOf)
{
    return StatusPassKey{rosterPassKey(asOf), players().Revision, manualPlayers().Revision, players().StatusRevision};
}

// True when the cached rosters can be written out without a replay: same date, same current season
// and no change in the revisions of the tables read.
bool rosterPassCurrent(DayNumber asOf)
{
    const RosterReplayCache& cache = rosterState().Replay;
    return cache.valid && cache.key == rosterPassKey(asOf);
}

bool statusPassCurrent(DayNumber asOf)
{
    const RosterReplayCache& cache = rosterState().Replay;
    return cache.statusValid && cache.statusKey == statusPassKey(asOf);
}

// After a status pass: its key, with the status revision the pass itself gave the fields.
void recordStatusPass(DayNumber asOf)
{
    RosterReplayCache& cache = rosterState().Replay;
    cache.statusKey = statusPassKey(asOf);
    cache.statusValid = true;
    ++cache.statusPasses;
}

// The pass itself: the rejected flags recomputed, every roster replayed, the starter changes applied.
// With `counters` the owner counters are replayed in the same pass.
void rosterPass(DayNumber asOf, CounterReplay* counters)
{
    RosterReplayCache& cache = rosterState().Replay;
    ++cache.rosterPasses;
    // The flags are cleared before the replay sets them again. This happens even when the date
    // lies in a season without settings, which leaves empty rosters and no rejections.
    clearRejectedFlags();
    RosterReplay replay{cache.work};
    replay.reset();
    // Joining the counters to this pass saves a second walk through the history. The caller must
    // have zeroed the owner counts first.
    if (counters != nullptr) {
        RosterAndCounterReplay both{replay, *counters};
        cache.replayed = replayWindows(asOf, both);
    } else {
        cache.replayed = replayWindows(asOf, replay);
    }
    if (cache.replayed) {
        applyStarterChanges(cache.work, asOf);
    }
    cache.key = rosterPassKey(asOf);
    cache.valid = true;
}

// Writes the rosters of the last pass: one team, or every team of the date's season (0).
void writeRosters(int team, DayNumber asOf)
{
    RosterState& R = rosterState();
    R.RostersAsOf = asOf;
    auto write = [&](int t) { finishRoster(R.Replay.work[static_cast<std::size_t>(t)], R.Rosters[t]); };
    if (team != 0) {
        write(team);
        return;
    }
    const int season = DateToSeasonWeek(asOf).season;
    const bool known = season >= kFirstFanSeason && season <= kLastFanSeason;
    // Outside the seasons with settings there is no team count, so all teams are written, and
    // their replayed rosters are empty. Otherwise, teams beyond the season's count keep what they
    // held.
    const int teams = known ? seasonSettings(season).teamsInUse() : kMaxTeams;
    for (int t = 1; t <= teams; ++t) {
        write(t);
    }
}

// Player status up to the owner counters: pro team, health and body part as of `date`.
void statusBeforeCounters(DayNumber date);

} // namespace

void RebuildRosters(int team, DayNumber asOf)
{
    requireRange(team, 0, kMaxTeams, "team");
    // 0 stands for the league date and is replaced before the key is formed, so both ways of
    // asking share one cached pass.
    if (asOf == 0) {
        asOf = program().LeagueDate;
    }
    // A pass covers all teams, so rebuilding teams 1 to 12 one by one at the same date replays the
    // history once and then just sorts and copies.
    if (!rosterPassCurrent(asOf)) {
        rosterPass(asOf, nullptr);
    }
    writeRosters(team, asOf);
}

void RebuildRostersAndStatus(DayNumber asOf)
{
    if (asOf == 0) {
        asOf = program().LeagueDate;
    }
    // Either can be current without the other: after a status pass for one date and a roster
    // rebuild for another, asking again for the first date finds the status current but not the
    // rosters.
    const bool rostersCurrent = rosterPassCurrent(asOf);
    const bool statusCurrent = statusPassCurrent(asOf);
    if (!statusCurrent) {
        // Must come before the counters are replayed, because it zeroes the owner counts they add
        // to.
        statusBeforeCounters(asOf);
        CounterReplay counters;
        if (rostersCurrent) {
            // Replays the counters alone, so the cached rosters and the rejected flags from their
            // pass stay as they are.
            replayWindows(asOf, counters);
        } else {
            rosterPass(asOf, &counters);
        }
        recordStatusPass(asOf);
    } else if (!rostersCurrent) {
        rosterPass(asOf, nullptr);
    }
    writeRosters(0, asOf);
}

// With `week` equal to kStatusByDate the first argument is a date, 0 meaning the league date;
// otherwise it is a season, and the calendar gives the date of that week. A week without a date
// raises RangeError. Rosters are not rebuilt.
void UpdatePlayerStatus(int dateOrSeason, int week)
{
    const CalendarState& C = calendar();
    DayNumber date = 0;
    if (week == kStatusByDate) {
        date = dateOrSeason == 0 ? program().LeagueDate : dateOrSeason;
    } else {
        requireRange(dateOrSeason, kFirstSeason, kLastSeason, "season");
        requireRange(week, 0, kLastWeekSlot, "week");
        date = C.SeasonWeekDates[dateOrSeason][week];
        if (date == 0) {
            throw RangeError("week " + std::to_string(week) + " of " + std::to_string(dateOrSeason) + " has no date");
        }
    }
    if (statusPassCurrent(date)) {
        return;
    }
    statusBeforeCounters(date);
    CounterReplay counters;
    replayWindows(date, counters);
    recordStatusPass(date);
}

namespace {

void statusBeforeCounters(DayNumber date)
{
    const CalendarState& C = calendar();
    const int season = DateToSeasonWeek(date).season;
    RosterState& R = rosterState();
    R.StatusAsOf = date;
    PlayerUnitState& P = players();
    // Right after a clear (as at every opening) the owner counters are zero already.
    const bool ownersZero = P.StatusRevision != 0 && P.StatusRevision == R.Replay.ownersClearedAt;
    P.StatusRevision = newRevision();
    for (int p = kFirstTeamUnit; p <= kMaxPlayer; ++p) {
        TPlayerFantasyRec& f = P.PlayerFantasy[p];
        f.proTeam = 0;
        f.health = 0;
        f.bodyPart = 0;
        if (!ownersZero) {
            f.ownerCounts = {};
        }
        f.seasonPoints = 0;
    }
    // The season's week slot 0 serves as the first day from which a type 3 row still counts.
    const DayNumber leagueYear = C.SeasonWeekDates[season][0];
    const int proCount = std::clamp(P.ProTransactionCount, 0, kMaxProTransactions);
    // Rows up to the date are applied in table order, so the last one decides the pro team. A row
    // with a player or team out of range is skipped whole, even when its type does not use the
    // team.
    for (int i = 1; i <= proCount; ++i) {
        const TProTransactionRec& rec = P.ProTransactions[i];
        if (rec.date() > date) {
            continue;
        }
        const int player = rec.player();
        if (player < kFirstTeamUnit || player > kMaxPlayer || rec.team() > kMaxProTeam) {
            continue;
        }
        TPlayerFantasyRec& f = P.PlayerFantasy[player];
        switch (rec.type()) {
        case 1:
        case 7:
        case 8:
            f.proTeam = rec.team();
            break;
        case 2:
        case 9:
            f.proTeam = 0;
            break;
        case 3:
            // Type 3 sets health 5 within the current season alone; one dated before the season's
            // week slot 0 leaves no mark.
            if (rec.date() >= leagueYear) {
                f.health = 5;
            }
            break;
        default:
            break;
        }
    }
    const int injuryCount = std::clamp(P.InjuryCount, 0, kMaxInjuries);
    // Runs after the pro transactions, so an injury row replaces a health of 5 set there. The date
    // must match exactly: a row from the day before does not carry over.
    for (int i = 1; i <= injuryCount; ++i) {
        const TInjuryRec& rec = P.Injuries[i];
        const int player = rec.player();
        if (rec.date() != date || player < kFirstTeamUnit || player > kMaxPlayer || rec.status() > 5 ||
            rec.bodyPart() > 50) {
            continue;
        }
        P.PlayerFantasy[player].health = rec.status();
        P.PlayerFantasy[player].bodyPart = rec.bodyPart();
    }
    // Manual players keep the pro team of their league record.
    for (int p = kFirstManualPlayer; p <= kLastManualPlayer; ++p) {
        P.PlayerFantasy[p].proTeam = 0;
    }
    const ManualPlayerTables& M = manualPlayers();
    for (int k = 1; k <= manualPlayerCount(); ++k) {
        const TManualPlayerRec& rec = M.ManualPlayers[k];
        if (rec.number() >= kFirstManualPlayer && rec.number() <= kLastManualPlayer) {
            P.PlayerFantasy[rec.number()].proTeam = rec.proTeam() <= kMaxProTeam ? rec.proTeam() : 0;
        }
    }
}

} // namespace

int PlayerOwnerCount(int player, int team)
{
    requireRange(player, 0, kMaxPlayer, "player");
    requireRange(team, 0, kMaxTeams, "team");
    const TFanSeason& fs = league().CurrentFanSeason;
    const int scope = fs.u8(TFanSeason::kOwnershipScope);
    // Without a team there is no conference or division to count in, so just the league-wide scope
    // can give an answer.
    if (team == 0 && scope != 0) {
        return 0;
    }
    int c = 0;
    int d = 0;
    if (team != 0) {
        c = league().FantasyTeams[team].conference();
        d = league().FantasyTeams[team].division();
    }
    return ownerCountIn(players().PlayerFantasy[player], fs, c, d);
}

// Sets or clears the limit flag of each player from the owner counters, so a status pass must have
// run for the wanted date. Conference and division are checked just for the scopes that use them.
void FlagPlayersAtOwnerLimit(int conference, int division)
{
    const TFanSeason& fs = league().CurrentFanSeason;
    const int scope = fs.u8(TFanSeason::kOwnershipScope);
    if (scope == 1 || scope == 2) {
        requireRange(conference, 1, kMaxConf, "conference");
    }
    if (scope == 2) {
        requireRange(division, 1, kMaxDiv, "division");
    }
    const int limit = fs.u8(TFanSeason::kOwnersPerPlayer);
    PlayerUnitState& P = players();
    for (int p = kFirstTeamUnit; p <= kMaxPlayer; ++p) {
        TPlayerFantasyRec& f = P.PlayerFantasy[p];
        // Reaching the limit is enough: with a limit of 2, two owners set the flag and one does
        // not. An ownership scope above 2 clears the flag for all.
        f.atOwnerLimit = (scope <= 2 && ownerCountIn(f, fs, conference, division) >= limit) ? 1 : 0;
    }
}

int FindRosterOfPlayer(int player, int conference, int division)
{
    requireRange(player, 0, kMaxPlayer, "player");
    // Answers 0 for a player not flagged by FlagPlayersAtOwnerLimit, even if a team has him. Call
    // that first with the same conference and division.
    if (players().PlayerFantasy[player].atOwnerLimit == 0) {
        return 0;
    }
    const TFanSeason& fs = league().CurrentFanSeason;
    const int scope = fs.u8(TFanSeason::kOwnershipScope);
    const LeagueData& L = league();
    int found = 0;
    for (int t = 1; t <= fs.teamsInUse(); ++t) {
        const TFantasyTeam& team = L.FantasyTeams[t];
        if (scope == 1 && team.conference() != conference) {
            continue;
        }
        if (scope == 2 && (team.conference() != conference || team.division() != division)) {
            continue;
        }
        if (FindRosterSlot(player, t) != 0) {
            // The loop goes on after a match, so the highest team number wins when several teams
            // in scope have the player.
            found = t;
        }
    }
    return found;
}

// Searches the rosters last written, not the replay's own, and returns the slot counted from 1,
// with 0 for not found.
int FindRosterSlot(int player, int team)
{
    requireRange(player, 0, kMaxPlayer, "player");
    requireRange(team, 1, kMaxTeams, "team");
    const TRosterRec& r = rosterState().Rosters[team];
    for (int k = 0; k < r.count; ++k) {
        if (r.slots[static_cast<std::size_t>(k)].player == player) {
            return k + 1;
        }
    }
    return 0;
}

// Empties the written rosters but leaves the replay cache alone, so a later rebuild at an
// unchanged key can fill them again without a replay.
void ClearRosterTables()
{
    rosterState().Rosters.reset();
    ClearManualPlayers();
}

void ClearPlayerStatus()
{
    // The new revision makes the key of the last status pass stale, so the next request recomputes
    // the fields cleared here.
    players().StatusRevision = newRevision();
    for (TPlayerFantasyRec& f : players().PlayerFantasy) {
        f.proTeam = 0;
        f.health = 0;
        f.bodyPart = 0;
        f.ownerCounts = {};
        f.atOwnerLimit = 0;
    }
    // Lets the next status pass skip zeroing the owner counts. This holds as long as code that
    // writes them also renews the status revision.
    rosterState().Replay.ownersClearedAt = players().StatusRevision;
}

} // namespace quil
