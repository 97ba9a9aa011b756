// SPDX-License-Identifier: MIT
#include "owner/StarterLists.h"

#include "league/Calendar.h"
#include "league/LeagueRecords.h"
#include "league/PlayerNameFormat.h"
#include "league/Positions.h"
#include "league/ProTeams.h"
#include "league/ProgramState.h"
#include "league/RosterState.h"

#include <algorithm>
#include <optional>

namespace quil {
namespace {

// Splits a roster into starters, bench and numbered backups, checks the starters against the
// season's limits, and turns list rows into cell texts and row looks. Make_StarterLists works on
// the roster, player data and season it is given and may lower statuses in that roster. The lists
// keep a player number and two flags per row, so the cell functions look up names, teams and
// health in the global player tables each time a cell is asked for. Captions, cell kinds and the
// name column's index describe the same column order and have to change together.
constexpr int kPositionCount = 24;       // positions 0..23
constexpr int kLastCountedPosition = 22; // the positions the starter limits apply to, from 1
constexpr int kMaxProTeamIndex = 31;

// A position outside 0..23 becomes 0, so the result can index the counts directly. The limit
// checks start at position 1, so such a player counts only towards the total of starters.
int clampPosition(int position)
{
    return position >= 0 && position < kPositionCount ? position : 0;
}

LineupEntry entryOf(const TRosterSlot& slot)
{
    return {slot.player, slot.injuredReserve != 0, slot.protectedFlag != 0};
}

} // namespace

int LineupList::rowOf(int player) const
{
    for (int row = 0; row < count; ++row) {
        if (entries[static_cast<std::size_t>(row)].player == player) {
            return row;
        }
    }
    return -1;
}

std::vector<int> LineupList::players() const
{
    std::vector<int> out;
    for (int row = 0; row < count; ++row) {
        out.push_back(entries[static_cast<std::size_t>(row)].player);
    }
    return out;
}

StarterLists Make_StarterLists(TRosterRec& roster, const FixedTable<TPlayerRec, 0, kMaxPlayer>& playerData,
                               const TFanSeason& season)
{
    StarterLists lists;
    std::array<int, kPositionCount> counts{};
    // Backups as (number, slot): a stable order on the number keeps slot order among equal numbers.
    std::array<std::pair<int, int>, kRosterSlots> backups{};
    int backupCount = 0;
    // Bounds the loop by the slots that exist, even if the stored count is larger.
    const int n = std::min<int>(roster.count, kRosterSlots);
    for (int k = 0; k < n; ++k) {
        TRosterSlot& slot = roster.slots[static_cast<std::size_t>(k)];
        if (slot.status == 1) {
            lists.starters.add(entryOf(slot));
            const int player = slot.player;
            // A number beyond the player table is still listed as a starter, but is counted under
            // position 0 without a table lookup.
            const int position = player <= kMaxPlayer ? playerData[player].position() : 0;
            ++counts[static_cast<std::size_t>(clampPosition(position))];
        } else if (slot.status == 0) {
            lists.bench.add(entryOf(slot));
        } else {
            // Writes to the caller's roster, not to a copy: a status of 70 is stored back as 64
            // and then sorts among the other 64s by slot.
            if (slot.status > kMaxBackupNumber) {
                slot.status = kMaxBackupNumber;
            }
            backups[static_cast<std::size_t>(backupCount++)] = {slot.status, k};
        }
    }
    // Only the filled part is sorted; the unused pairs are (0, 0) and would otherwise move ahead
    // of the real backups.
    std::stable_sort(backups.begin(), backups.begin() + backupCount,
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (int i = 0; i < backupCount; ++i) {
        lists.backups.add(entryOf(roster.slots[static_cast<std::size_t>(backups[static_cast<std::size_t>(i)].second)]));
    }

    // Positions that count as another add their starters to it.
    for (int p = 1; p <= kLastCountedPosition; ++p) {
        // Positions are passed on in ascending order, so the order matters in a chain: if 3 counts
        // as 5 and 5 counts as 7, the starters of 3 reach 7, because 5 is visited after 3.
        const int countsAs = clampPosition(season.positionSetting(p, PositionSetting::CountsAs));
        // A setting of 0 means no move. A position that counts as itself must be skipped too, or
        // its count would be doubled and then cleared.
        if (countsAs != 0 && countsAs != p) {
            counts[static_cast<std::size_t>(countsAs)] += counts[static_cast<std::size_t>(p)];
            counts[static_cast<std::size_t>(p)] = 0;
        }
    }
    const int starters = lists.starters.count;
    bool invalid = starters > season.u8(TFanSeason::kMaxStarters) || starters < season.u8(TFanSeason::kMinStarters);
    for (int p = 1; p <= kLastCountedPosition && !invalid; ++p) {
        const int count = counts[static_cast<std::size_t>(p)];
        // The maximum holds for every checked position, the minimum only for one in use. With
        // limits of 1 to 2, three starters are invalid either way, while none is invalid only if
        // the position is in use.
        invalid = count > season.positionSetting(p, PositionSetting::StartersMax) ||
                  (season.positionSetting(p, PositionSetting::InUse) != 0 &&
                   count < season.positionSetting(p, PositionSetting::StartersMin));
    }
    lists.invalid = invalid;
    return lists;
}

std::vector<std::string> lineupColumns(LineupGrid grid)
{
    if (grid == LineupGrid::Backups) {
        return {"  #", "Pos", "Player Name", "Pro Team"};
    }
    return {"Pos", "Player Name", "Pro Team", "Health"};
}

std::string lineupHealthText(int health)
{
    static const char* const kTexts[] = {"", "Probable", "Questionable", "Doubtful", "Out", "IR - Out"};
    return health >= 0 && health <= 5 ? kTexts[health] : "";
}

bool playerOnBye(int player)
{
    // Rows can hold a number beyond the player table, and lineupRowLook passes it on unchecked, so
    // the range is tested here before indexing.
    if (player < 0 || player > kMaxPlayer) {
        return false;
    }
    const int proTeam = players().PlayerFantasy[player].proTeam;
    const ProgramState& p = program();
    // The team range is tested before the bye week is looked up. Week 0 is never a bye, even if
    // the lookup returned 0.
    return proTeam <= kMaxProTeamIndex && ProTeamByeWeek(proTeam, p.CurrentSeason) == p.CurrentWeek &&
           p.CurrentWeek != 0;
}

namespace {

// What a grid's column shows.
enum class CellKind { Number, Pos, Name, ProTeam, Health };

std::optional<CellKind> cellKind(LineupGrid grid, int column)
{
    using enum CellKind;
    // The order here must match the captions in lineupColumns, and the place of Name must match
    // lineupNameColumn: 1 here, 2 for the backups.
    static constexpr CellKind kStarterKinds[] = {Pos, Name, ProTeam, Health};
    static constexpr CellKind kBackupKinds[] = {Number, Pos, Name, ProTeam};
    if (column < 0 || column > 3) {
        return std::nullopt;
    }
    return grid == LineupGrid::Backups ? kBackupKinds[column] : kStarterKinds[column];
}

} // namespace

int lineupNameColumn(LineupGrid grid)
{
    return grid == LineupGrid::Backups ? 2 : 1;
}

std::vector<std::string> lineupColumnTexts(LineupGrid grid, int column)
{
    const std::optional<CellKind> kind = cellKind(grid, column);
    if (!kind || *kind == CellKind::Name) {
        return {};
    }
    std::vector<std::string> texts{lineupColumns(grid)[static_cast<std::size_t>(column)]};
    switch (*kind) {
    case CellKind::Number:
        // Row numbers run from 1 with at most one row per roster slot, so the slot count stands
        // for the widest number.
        texts.push_back(std::to_string(kRosterSlots));
        break;
    case CellKind::Pos:
        for (int position = 0; position < kPositionCount; ++position) {
            texts.push_back(positionById(position).code);
        }
        break;
    case CellKind::ProTeam:
        for (int team = 0; team <= kMaxProTeamIndex; ++team) {
            texts.push_back(ProTeamName(team, kFullName, false));
        }
        break;
    case CellKind::Health:
        for (int health = 0; health <= 5; ++health) {
            texts.push_back(lineupHealthText(health));
        }
        break;
    case CellKind::Name:
        break;
    }
    return texts;
}

std::string lineupCell(LineupGrid grid, const LineupList& list, int row, int column)
{
    const LineupEntry* entry = list.at(row);
    const std::optional<CellKind> kind = cellKind(grid, column);
    if (entry == nullptr || entry->player > kMaxPlayer || !kind) {
        return {};
    }
    const int player = entry->player;
    const TPlayerFantasyRec& fantasy = players().PlayerFantasy[player];
    using enum CellKind;
    switch (*kind) {
    case Number:
        // The number is the row's place, not the stored status: backups with statuses 2, 5 and 64
        // show as 1, 2 and 3.
        return std::to_string(row + 1);
    case Pos: {
        const int position = players().PlayerData[player].position();
        return position < kPositionCount ? positionById(position).code : std::string();
    }
    case Name: {
        std::string name = FormatPlayerName(player, 1, false);
        // The marks are independent and add up in this order, so one name can end in " (IR)
        // (BYE)".
        if (entry->injuredReserve) {
            name += " (IR)";
        }
        if (entry->protectedFlag) {
            name += " (Pr)";
        }
        if (playerOnBye(player)) {
            name += " (BYE)";
        }
        return name;
    }
    case ProTeam:
        return fantasy.proTeam <= kMaxProTeamIndex ? ProTeamName(fantasy.proTeam, kFullName, false) : std::string();
    case Health:
        return lineupHealthText(fantasy.health);
    }
    return {};
}

LineupRowLook lineupRowLook(const LineupList& list, int row)
{
    const LineupEntry* entry = list.at(row);
    if (entry == nullptr) {
        return LineupRowLook::Plain;
    }
    // Tested before the marks, so an injured-reserve player on his bye gets the bye look.
    if (playerOnBye(entry->player)) {
        return LineupRowLook::Bye;
    }
    return entry->injuredReserve || entry->protectedFlag ? LineupRowLook::Marked : LineupRowLook::Plain;
}

} // namespace quil
