// SPDX-License-Identifier: MIT
#include "owner/IndividualStatsEditor.h"

#include "core/UiPort.h"
#include "league/Calendar.h"
#include "league/PlayerNameFormat.h"
#include "league/PlayerTables.h"
#include "league/Positions.h"
#include "league/ProTeams.h"
#include "league/ProgramState.h"
#include "owner/TeamStatsEditor.h"
#include "scoring/StatsStore.h"

#include <algorithm>

namespace quil {
namespace {

// Lets one player's statistics of the current week be edited as a form, then writes them back into
// the shared weekly store. The constructor copies the entries into the form, and the store stays
// unchanged until ok() succeeds. Both look up the current week when called, so that week must not
// change while an editor is open. Callers turn head coaches away with refuseHeadCoach before
// creating an editor.
constexpr int kHeadCoach = 1;

int positionOf(int player)
{
    return players().PlayerData[player].position();
}

int proTeamOf(int player)
{
    const int team = players().PlayerFantasy[player].proTeam;
    // A number above the last pro team counts as 0, no team, which keeps the table lookups in
    // range.
    return team <= kMaxProTeam ? team : 0;
}

WeekStatEntries& currentWeekEntries()
{
    return statsStore().IndStats[program().CurrentWeek];
}

} // namespace

bool IndividualStatsEditor::refuseHeadCoach(int player)
{
    if (positionOf(player) != kHeadCoach) {
        return false;
    }
    showInformation(kHeadCoachStatsText);
    return true;
}

IndividualStatsEditor::IndividualStatsEditor(int player) : m_player(player)
{
    const WeekStatEntries& w = currentWeekEntries();
    const auto first = w.entries.begin();
    // Only the first `count` entries are in use; the rest of the week's array is filler.
    form = formFromEntries(player, std::span<const TIndStatEntry>(&*first, static_cast<std::size_t>(w.count)));
}

std::string IndividualStatsEditor::playerNameText() const
{
    const int position = positionOf(m_player);
    // Positions past the totals position have no code to look up, so the brackets stay empty.
    const std::string code = position <= kTotalsPosition ? positionById(position).code : std::string();
    return FormatPlayerName(m_player, 1, false) + " (" + code + ")";
}

std::string IndividualStatsEditor::teamText() const
{
    return proTeams().ProTeamTable[proTeamOf(m_player)].fullName;
}

bool IndividualStatsEditor::bye() const
{
    const int team = proTeamOf(m_player);
    // Team 0 is tested first, so a player without a team is never on a bye.
    return team != 0 && statsByeWeek(team);
}

std::string IndividualStatsEditor::firstFocus() const
{
    switch (positionOf(m_player)) {
    case 2:
        return "sfPassComp";
    case 3:
    case 14:
        return "sfRushAtt";
    case 4:
    case 5:
        return "sfRecAtt";
    case 6:
        return "sfTable";
    case 7:
        return "sfPunts";
    case 11:
    case 12:
    case 13:
    case 15:
    case 16:
    case 17:
    case 18:
        return "sfTackles";
    default:
        return {};
    }
}

bool IndividualStatsEditor::ok()
{
    const std::vector<TIndStatEntry> fresh = entriesFromForm(m_player, form);
    WeekStatEntries& w = currentWeekEntries();
    const auto first = w.entries.begin();
    const auto last = first + w.count;
    // Entries of this player in kinds the form does not show are kept.
    const auto replaced = [this](const TIndStatEntry& e) { return e.player == m_player && isFormKind(e.kind); };
    const auto kept = w.count - std::count_if(first, last, replaced);
    // The room is checked first: a refusal halfway would lose the player's entries.
    if (kept + static_cast<std::ptrdiff_t>(fresh.size()) > kEntriesPerWeek) {
        showError(kStatsWeekFullText);
        return false;
    }
    StatsStore& s = statsStore();
    s.StatsChanged = true;
    // One stable pass: the other entries keep their order.
    const auto end = std::remove_if(first, last, replaced);
    // Blanks the freed tail, so no stale copies remain past the new count.
    std::fill(end, last, TIndStatEntry{});
    w.count = static_cast<std::int32_t>(kept);
    MarkStatsEdited();
    for (const TIndStatEntry& e : fresh) {
        // The adding routine takes no argument, so each entry is handed over through
        // PendingStatEntry just before the call.
        s.PendingStatEntry = e;
        AddIndividualStatEntry();
    }
    return true;
}

} // namespace quil
