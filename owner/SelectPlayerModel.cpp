// SPDX-License-Identifier: MIT
#include "owner/SelectPlayerModel.h"

#include "core/Utf8Text.h"
#include "league/Calendar.h"
#include "league/PackedName.h"
#include "league/PlayerIndex.h"
#include "league/PlayerTables.h"
#include "league/Positions.h"
#include "league/ProTeams.h"
#include "league/ProgramState.h"
#include "league/RosterState.h"
#include "owner/MainWindowView.h"
#include "owner/ProgramUnits.h"

#include <algorithm>

namespace quil {
namespace {

// A found row this far below the first visible one scrolls the list to show it nine rows down.
constexpr int kFindScrollDistance = 10;
// With row 15 found, the new top row is 15 - 9 = 6, so the match shows with nine rows above it.
constexpr int kFindScrollContext = 9;
// The list scrolls only while more than this many rows remain from the new top on: of 100 rows,
// top 79 qualifies and top 80 does not.
constexpr int kFindScrollTail = 20;

// A stored team beyond the last pro team falls back to 0, all teams, so the filter stays a valid
// index into the team entries.
int rememberedFilter()
{
    const int filter = ownerUnits().SelectPlayerTeamFilter;
    return filter <= kMaxProTeam ? filter : 0;
}

} // namespace

SelectPlayerModel::SelectPlayerModel()
{
    // The sort comes before the filter because FilterPlayerList() keeps the order of PlayerIndex,
    // and the search returns the first match in that order.
    SortPlayerIndex(static_cast<int>(PlayerSort::Name), true, false);
    m_filter = rememberedFilter();
    FilterPlayerList();
}

std::vector<std::string> SelectPlayerModel::teamEntries()
{
    std::vector<std::string> entries{std::string(kAllTeamsText)};
    for (int team = 1; team <= kMaxProTeam; ++team) {
        entries.push_back(proTeams().ProTeamTable[team].fullName);
    }
    return entries;
}

// Rebuilds two parallel lists: FilteredPlayerIndex in the shared roster state, counted from 1, and
// m_names, counted from 0. Row 0 is therefore slot 1, and both must be filled together.
void SelectPlayerModel::FilterPlayerList()
{
    RosterState& r = rosterState();
    r.FilteredPlayerCount = 0;
    r.FilteredPlayerIndex.reset();
    m_names.clear();
    // A negative count is raised to 0 first, since the cast would turn it into a huge size.
    m_names.reserve(static_cast<std::size_t>(std::max(r.PlayerIndexCount, 0)));
    const auto& fantasy = players().PlayerFantasy;
    const auto& data = players().PlayerData;
    for (int i = 1; i <= r.PlayerIndexCount; ++i) {
        const int player = r.PlayerIndex[i];
        if (m_filter != 0 && fantasy[player].proTeam != m_filter) {
            continue;
        }
        r.FilteredPlayerIndex[++r.FilteredPlayerCount] = static_cast<std::uint16_t>(player);
        m_names.push_back(UnpackName(data[player].packedName()));
    }
    m_selected = m_names.empty() ? std::nullopt : std::optional<int>(0);
}

// No range check here: the row must lie in 0..rowCount() - 1, as cell() and select() make sure.
int SelectPlayerModel::playerOf(int row) const
{
    return rosterState().FilteredPlayerIndex[row + 1];
}

std::string SelectPlayerModel::cell(int row, int column) const
{
    if (row < 0 || row >= rowCount()) {
        return {};
    }
    const int player = playerOf(row);
    switch (column) {
    case 0:
        return m_names[static_cast<std::size_t>(row)];
    case 1: {
        const int position = players().PlayerData[player].position();
        return position <= kTotalsPosition ? positionById(position).code : std::string();
    }
    case 2: {
        const int team = players().PlayerFantasy[player].proTeam;
        return team <= kMaxProTeam ? proTeams().ProTeamTable[team].nickname : std::string();
    }
    default:
        return {};
    }
}

void SelectPlayerModel::select(int row)
{
    if (row >= 0 && row < rowCount()) {
        m_selected = row;
    }
}

// The cut text is remembered even when nothing matches, and then the selection stays. The match is
// on the exact start of the name, case included. A row above the visible ones is selected without
// a scroll request.
FindAnswer SelectPlayerModel::findChanged(std::string_view text, int firstVisible)
{
    std::string& find = program().LastFindText;
    find = std::string(firstCharacters(text, kFindTextLength));
    if (find.empty() || m_names.empty()) {
        return {};
    }
    const auto match = std::find_if(m_names.begin(), m_names.end(),
                                    [&find](const std::string& name) { return name.starts_with(find); });
    if (match == m_names.end()) {
        return {};
    }
    const int row = static_cast<int>(match - m_names.begin());
    m_selected = row;
    FindAnswer answer{row, std::nullopt};
    const int top = std::max(0, row - kFindScrollContext);
    if (row >= firstVisible + kFindScrollDistance && top < rowCount() - kFindScrollTail) {
        answer.firstVisibleRow = top;
    }
    return answer;
}

void SelectPlayerModel::clearFind()
{
    program().LastFindText.clear();
}

void SelectPlayerModel::teamChanged(int index)
{
    // An index outside the drop-down, such as -1 for no choice, means all teams; the result also
    // fits the byte that the next model reads back.
    m_filter = index >= 0 && index <= kMaxProTeam ? index : 0;
    ownerUnits().SelectPlayerTeamFilter = static_cast<std::uint8_t>(m_filter);
    FilterPlayerList();
}

std::optional<int> SelectPlayerModel::accept() const
{
    if (!m_selected) {
        return std::nullopt;
    }
    return playerOf(*m_selected);
}

std::optional<int> SelectPlayer()
{
    return mainWindowView().selectPlayer();
}

} // namespace quil
