// SPDX-License-Identifier: MIT
#include "owner/LineupModel.h"

#include "league/Calendar.h"
#include "league/LeagueData.h"
#include "league/Positions.h"
#include "league/ProgramState.h"
#include "league/Rosters.h"
#include "league/TeamNames.h"
#include "league/Transactions.h"

#include <algorithm>
#include <limits>

namespace quil {
namespace {

// Turns line-up commands into appended starter changes and keeps one team's bench, starter and
// backup lists in step with them. run() is the centre: changesFor() works out pairs of status and
// player from the lists, roomFor() checks that the batch fits, AddStarterChange() appends it and
// teamChange() rebuilds roster and lists. The team, week and date live in the shared program
// state, so create() or selectTeam() has to fill the lists before a command reads them. Status 0
// is the bench, 1 a starter, and 2 up to kMaxBackupNumber the order of the backups.
constexpr int kPreviousSeasons = 1998; // seasons up to this one are history
constexpr int kLastShownPosition = 22;

} // namespace

// Each accepted drop has the bench at one end, so moving a starter to the backups takes two drops.
std::optional<LineupCommand> lineupDropCommand(LineupGrid source, LineupGrid target)
{
    if (source == LineupGrid::Bench && target == LineupGrid::Starters) {
        return LineupCommand::Start;
    }
    if (source == LineupGrid::Bench && target == LineupGrid::Backups) {
        return LineupCommand::Backup;
    }
    if (source == LineupGrid::Starters && target == LineupGrid::Bench) {
        return LineupCommand::Bench;
    }
    if (source == LineupGrid::Backups && target == LineupGrid::Bench) {
        return LineupCommand::UnBackup;
    }
    return std::nullopt;
}

std::vector<LineupReminder> lineupReminders(DayNumber today)
{
    const ProgramState& p = program();
    std::vector<LineupReminder> out;
    // Returning here keeps the other checks off a past season: 1998 gives this one message, while
    // 1999 can give up to two.
    if (p.CurrentSeason <= kPreviousSeasons) {
        out.push_back({MessageType::Information, std::string(kPreviousSeasonText)});
        return out;
    }
    const int weeks = calendar().WeeksPerSeason[p.CurrentSeason];
    // The last week passes too: in a season of 17 weeks, week 17 reads date entry 18, and week 18
    // skips the check.
    if (p.CurrentWeek + 1 <= weeks + 1) {
        // Strictly after the first day of the following week.
        const DayNumber next = calendar().SeasonWeekDates[p.CurrentSeason][p.CurrentWeek + 1];
        const TransactionTables& T = transactions();
        const int n = transactionCount();
        // Transactions are numbered from 1 and every team's count. The first late one settles it,
        // so the warning appears once.
        for (int i = 1; i <= n; ++i) {
            if (T.Transactions[i].date() > next) {
                out.push_back({MessageType::Warning, std::string(kFutureTransactionsText)});
                break;
            }
        }
    }
    const SeasonWeek now = DateToSeasonWeek(today);
    // Weeks are compared only within one season; week 3 of the next season is no reason to warn
    // about week 5 of this one.
    if (now.season == p.CurrentSeason && now.week > p.CurrentWeek) {
        out.push_back({MessageType::Warning, "Reminder:  It is already Week #" + std::to_string(now.week) +
                                                 " of the Season,\rand you are about to enter Transactions for a "
                                                 "previous Week (#" +
                                                 std::to_string(p.CurrentWeek) + ")."});
    }
    return out;
}

std::string lineupSeasonText()
{
    const ProgramState& p = program();
    return std::to_string(p.CurrentSeason) + " Wk " + std::to_string(p.CurrentWeek) + " (" +
           formatDate(p.LeagueDate, "mm/dd/yy") + ")";
}

bool AddStarterChange(int team, int status, int player)
{
    TStarterRec rec;
    // Clearing first keeps leftovers out of the fields not set here. Team and player have to fit
    // 16 bits and the status 8, because the casts cut off anything larger.
    rec.clear();
    rec.setU16(TStarterRec::kTeam, static_cast<std::uint16_t>(team));
    rec.setU8(TStarterRec::kStatus, static_cast<std::uint8_t>(status));
    rec.setU16(TStarterRec::kPlayer, static_cast<std::uint16_t>(player));
    return AddStarter(rec);
}

LineupModel::LineupModel(std::optional<int> ownerTeam) : m_ownerTeam(ownerTeam)
{
}

void LineupModel::create()
{
    // The other pages' position filter starts at the positions in use or holding own starters.
    for (int p = 1; p <= kLastShownPosition; ++p) {
        TPositionRec& position = positionById(p);
        // This third flag is the one the roster moves page reads and toggles. It is derived afresh
        // here, so another create() drops the user's choice of positions.
        position.usage[2] = position.usage[0] != 0 || position.usage[1] != 0 ? 1 : 0;
    }
    BuildTeamOrder(0);
    const LeagueData& L = league();
    m_teamEntries.clear();
    int start = 0;
    // TeamOrder counts from 1 and the entries from 0, so TeamOrder[i] is entry i - 1. An owner's
    // team missing from the order leaves the first entry selected.
    for (int i = 1; i <= L.TeamOrderCount; ++i) {
        const int id = L.TeamOrder[i];
        m_teamEntries.push_back(FormatTeamName(TeamSlotOfId(id), 4, false));
        if (m_ownerTeam && *m_ownerTeam == id) {
            start = i - 1;
        }
    }
    // With no teams selectTeam(0) would return at its range check, so teamChange() is called
    // directly to fill the lists for the CurrentTeam already set.
    if (m_teamEntries.empty()) {
        m_teamIndex = 0;
        teamChange();
        return;
    }
    selectTeam(start);
}

void LineupModel::selectTeam(int index)
{
    const LeagueData& L = league();
    // An index outside the order leaves the team, the lists and the change count as they were.
    if (index < 0 || index >= L.TeamOrderCount) {
        return;
    }
    m_teamIndex = index;
    program().CurrentTeam = L.TeamOrder[index + 1];
    teamChange();
}

void LineupModel::previousTeam()
{
    if (m_teamIndex > 0) {
        selectTeam(m_teamIndex - 1);
    }
}

void LineupModel::nextTeam()
{
    if (m_teamIndex + 1 < static_cast<int>(m_teamEntries.size())) {
        selectTeam(m_teamIndex + 1);
    }
}

void LineupModel::teamChange()
{
    const ProgramState& p = program();
    // The rebuild comes first because the lists are made from this roster. They are a snapshot: a
    // later change to the starter table shows only after another teamChange().
    RebuildRosters(p.CurrentTeam, p.LeagueDate);
    m_lists = Make_StarterLists(rosterState().Rosters[p.CurrentTeam], players().PlayerData, league().CurrentFanSeason);
    ++m_teamChanges;
}

const LineupList& LineupModel::list(LineupGrid grid) const
{
    switch (grid) {
    case LineupGrid::Bench:
        return m_lists.bench;
    case LineupGrid::Starters:
        return m_lists.starters;
    case LineupGrid::Backups:
        // Backups uses the return after the switch, so every path through the method gives a list.
        break;
    }
    return m_lists.backups;
}

std::string LineupModel::starterLabel() const
{
    const std::string n = std::to_string(m_lists.starters.count);
    return m_lists.invalid ? "  Starters  ** Invalid LineUp **  (" + n + " Starters)"
                           : "  Starters (" + n + " Starters)";
}

std::string LineupModel::benchLabel() const
{
    return " Bench (" + std::to_string(m_lists.bench.count) + " Players)";
}

std::string LineupModel::backupLabel() const
{
    return " Backup Roster (" + std::to_string(m_lists.backups.count) + " Players)";
}

LineupCommandStates LineupModel::states() const
{
    LineupCommandStates s;
    s.start = m_lists.bench.count > 0;
    s.bench = m_lists.starters.count > 0;
    s.unBackup = m_lists.backups.count > 0;
    s.copy = program().CurrentWeek > 1;
    // Without an owner the optional is empty and the command stays off; with one, it is on only
    // while his own team is shown.
    s.sendLineup = m_ownerTeam && *m_ownerTeam == program().CurrentTeam;
    return s;
}

std::vector<LineupModel::Change> LineupModel::changesFor(LineupCommand command, int row)
{
    // The changes are only collected here and run() appends them in this order. Copy is the one
    // case that also alters shared state, by rebuilding the roster.
    std::vector<Change> changes;
    const auto one = [&](const LineupList& from, int status) {
        // A row without an entry adds nothing, which run() treats as a command that did nothing.
        if (const LineupEntry* e = from.at(row)) {
            changes.push_back({status, e->player});
        }
    };
    const auto all = [&](const LineupList& from, int status) {
        for (int r = 0; r < from.count; ++r) {
            changes.push_back({status, from.entries[static_cast<std::size_t>(r)].player});
        }
    };
    const ProgramState& p = program();
    switch (command) {
    case LineupCommand::Start:
        one(m_lists.bench, 1);
        break;
    case LineupCommand::Bench:
        one(m_lists.starters, 0);
        break;
    case LineupCommand::UnBackup:
        one(m_lists.backups, 0);
        break;
    case LineupCommand::Backup: {
        const LineupEntry* e = m_lists.bench.at(row);
        if (e == nullptr) {
            break;
        }
        const TRosterRec& roster = rosterState().Rosters[p.CurrentTeam];
        // The new backup goes one above the highest status on the roster. Statuses 0, 1, 2 and 3
        // give 4; a roster with only 0 and 1 gives 2, the lowest backup number.
        int highest = 0;
        for (int k = 0; k < std::min<int>(roster.count, kRosterSlots); ++k) {
            highest = std::max<int>(highest, roster.slots[static_cast<std::size_t>(k)].status);
        }
        int next = std::max(2, highest + 1);
        if (next > kMaxBackupNumber) {
            // No number is left above the highest: the shown backups close up from 2 first.
            for (int r = 0; r < m_lists.backups.count; ++r) {
                const int player = m_lists.backups.entries[static_cast<std::size_t>(r)].player;
                // Backups listed with 2, 5 and a larger maximum become 2, 3 and 4, and the new
                // player then gets 5. The first already has his number, so no change is written
                // for him.
                const int number = std::min(2 + r, kMaxBackupNumber);
                const int slot = FindRosterSlot(player, p.CurrentTeam);
                // Slots are counted from 1 and 0 means the player was not found, in which case his
                // number is written anyway.
                if (slot == 0 || roster.slots[static_cast<std::size_t>(slot - 1)].status != number) {
                    changes.push_back({number, player});
                }
            }
            next = std::min(2 + m_lists.backups.count, kMaxBackupNumber);
        }
        changes.push_back({next, e->player});
        break;
    }
    case LineupCommand::StartAll:
        all(m_lists.bench, 1);
        break;
    case LineupCommand::BenchAll:
        all(m_lists.starters, 0);
        all(m_lists.backups, 0);
        break;
    case LineupCommand::Copy: {
        if (p.CurrentWeek < 2) {
            break;
        }
        // This replaces the shared roster with last week's, so run() has to call teamChange()
        // afterwards, even if it appends nothing.
        RebuildRosters(p.CurrentTeam, calendar().SeasonWeekDates[p.CurrentSeason][p.CurrentWeek - 1]);
        const TRosterRec& last = rosterState().Rosters[p.CurrentTeam];
        for (int k = 0; k < std::min<int>(last.count, kRosterSlots); ++k) {
            const TRosterSlot& slot = last.slots[static_cast<std::size_t>(k)];
            // Bench players are copied with their status 0 as well; otherwise someone benched last
            // week would stay in this week's line-up.
            changes.push_back({slot.status, slot.player});
        }
        break;
    }
    }
    return changes;
}

bool LineupModel::roomFor(std::size_t changes) const
{
    // The whole batch is measured before the first entry is appended, so a batch that does not fit
    // is refused as one.
    const auto n = static_cast<std::int64_t>(changes);
    if (n > kStarterCapacity - starterCount()) {
        showError(kStarterTableFullText);
        return false;
    }
    // The subtraction is done in 64 bits. A next id of 2147483645 leaves 2, so a batch of three is
    // refused.
    const std::int64_t idsLeft =
        std::int64_t{std::numeric_limits<std::int32_t>::max()} - league().LeagueHead.count(TLeagueHeader::kNextStarter);
    if (n > idsLeft) {
        showError(kStarterIdsUsedUpText);
        return false;
    }
    return true;
}

std::optional<LineupSelection> LineupModel::run(LineupCommand command, int row)
{
    const std::vector<Change> changes = changesFor(command, row);
    // The same week test as in changesFor(): before week 2 Copy rebuilt nothing and there is
    // nothing to restore.
    const bool copied = command == LineupCommand::Copy && program().CurrentWeek >= 2;
    if (changes.empty() || !roomFor(changes.size())) {
        if (copied) {
            teamChange(); // Copy replayed last week's roster
        }
        return std::nullopt;
    }
    const int team = program().CurrentTeam;
    for (const Change& c : changes) {
        // The first failure ends the batch but entries already appended stay, and the teamChange()
        // below shows what was really stored.
        if (!AddStarterChange(team, c.status, c.player)) {
            break;
        }
    }
    teamChange();
    std::optional<LineupGrid> target;
    switch (command) {
    case LineupCommand::Start:
        target = LineupGrid::Starters;
        break;
    case LineupCommand::Bench:
    case LineupCommand::UnBackup:
        target = LineupGrid::Bench;
        break;
    case LineupCommand::Backup:
        target = LineupGrid::Backups;
        break;
    default:
        return std::nullopt;
    }
    // The moved player is last in the batch, after any renumbered backups. If he is not in the
    // target list, the negative row becomes 0.
    const int moved = list(*target).rowOf(changes.back().player);
    return LineupSelection{*target, std::max(moved, 0)};
}

} // namespace quil
