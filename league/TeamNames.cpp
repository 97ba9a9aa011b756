// SPDX-License-Identifier: MIT
// Team names for columns, the team sort and the team display order.
#include "league/TeamNames.h"

#include "core/Error.h"
#include "league/LeagueData.h"

#include <algorithm>
#include <string>
#include <vector>

namespace quil {
namespace {

// Characters of a UTF-8 text (the widths count what the reader sees, not bytes).
std::size_t characters(std::string_view utf8)
{
    // A byte of the form 10xxxxxx continues a UTF-8 character, so only the other bytes are
    // counted: a two-byte letter such as é adds 1, not 2.
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Right-aligns a number in two places so that columns line up: 7 gives " 7", 12 gives "12", and a
// longer number is left whole.
std::string numberText(int number)
{
    std::string text = std::to_string(number);
    if (text.size() < 2) {
        text.insert(0, 2 - text.size(), ' ');
    }
    return text;
}

std::size_t formatWidth(int format)
{
    const TeamNameWidthsRec& w = league().TeamNameWidths;
    switch (format) {
    case 0:
        return 2;
    case 1:
        return w.name;
    case 2:
        return w.owner;
    case 3:
        return w.abbreviation;
    case 4:
        // The extra 4 is the room for the two-place number and the ". " that FormatTeamName puts
        // before the name in formats 4 to 6.
        return w.name + 4;
    case 5:
        return w.owner + 4;
    case 6:
        return w.abbreviation + 4;
    default:
        return 2;
    }
}

} // namespace

// A team outside 1..kMaxTeams gives "none" instead of an error. An unknown format gives an empty
// text, which padding widens to the 2 places of the default width.
std::string FormatTeamName(int team, int format, bool pad)
{
    std::string text;
    if (team < 1 || team > kMaxTeams) {
        text = "none";
    } else {
        const TFantasyTeam& t = league().FantasyTeams[team];
        switch (format) {
        case 0:
            text = numberText(t.number());
            break;
        case 1:
            text = t.name();
            break;
        case 2:
            text = t.ownerName();
            break;
        case 3:
            text = t.abbreviation();
            break;
        case 4:
            text = numberText(t.number()) + ". " + t.name();
            break;
        case 5:
            text = numberText(t.number()) + ". " + t.ownerName();
            break;
        case 6:
            text = numberText(t.number()) + ". " + t.abbreviation();
            break;
        default:
            break;
        }
    }
    // Padding only adds spaces on the right. A text longer than its width, such as "none" in
    // format 0, is not cut.
    if (pad) {
        const std::size_t width = formatWidth(format);
        const std::size_t have = characters(text);
        if (have < width) {
            text.append(width - have, ' ');
        }
    }
    return text;
}

// Measures only the slots in use, in characters, as the padding does. FormatTeamName pads from the
// stored result, so this has to run again after a name or the number of teams changes.
void CalcTeamNameWidths()
{
    LeagueData& L = league();
    TeamNameWidthsRec w;
    for (int t = 1; t <= L.CurrentFanSeason.teamsInUse(); ++t) {
        const TFantasyTeam& team = L.FantasyTeams[t];
        w.name = std::max(w.name, characters(team.name()));
        w.owner = std::max(w.owner, characters(team.ownerName()));
        w.abbreviation = std::max(w.abbreviation, characters(team.abbreviation()));
    }
    L.TeamNameWidths = w;
}

void SortTeams(int mode)
{
    LeagueData& L = league();
    const int n = L.CurrentFanSeason.teamsInUse();
    // Only the league's teams move; a stable sort keeps equal keys in slot order.
    std::vector<TFantasyTeam> teams;
    teams.reserve(static_cast<std::size_t>(n));
    for (int slot = 1; slot <= n; ++slot) {
        teams.push_back(L.FantasyTeams[slot]);
    }
    // Mode 1 sorts by team number; every other mode sorts by id.
    const std::size_t keyOff = mode == 1 ? TFantasyTeam::kNumber : TFantasyTeam::kId;
    std::stable_sort(teams.begin(), teams.end(),
                     [keyOff](const TFantasyTeam& a, const TFantasyTeam& b) { return a.i16(keyOff) < b.i16(keyOff); });
    for (int slot = 1; slot <= n; ++slot) {
        L.FantasyTeams[slot] = teams[static_cast<std::size_t>(slot - 1)];
    }
    // Slots past the teams in use get their own slot number as id and team number, whatever they
    // held before.
    for (int slot = n + 1; slot <= kMaxTeams; ++slot) {
        L.FantasyTeams[slot].setI16(TFantasyTeam::kId, static_cast<std::int16_t>(slot));
        L.FantasyTeams[slot].setI16(TFantasyTeam::kNumber, static_cast<std::int16_t>(slot));
    }
}

void BuildTeamOrder(int conference)
{
    LeagueData& L = league();
    L.TeamOrder.reset();
    L.TeamOrderIndex.reset();
    L.TeamOrderCount = 0;
    // Without separate conferences the argument is ignored; 0 takes in every team.
    if (!L.CurrentFanSeason.separateConferences()) {
        conference = 0;
    }
    // Sorting by number lets the loop below meet the teams in display order; the table is only
    // borrowed in that order and is sorted back by id on both ways out.
    SortTeams(1);
    try {
        for (int slot = 1; slot <= L.CurrentFanSeason.teamsInUse(); ++slot) {
            const TFantasyTeam& team = L.FantasyTeams[slot];
            if (conference != 0 && team.conference() != conference) {
                continue;
            }
            const int position = L.TeamOrderCount + 1;
            // The two tables are inverses: if ids 1, 2, 3 have numbers 30, 10, 20, TeamOrder is 2,
            // 3, 1 and TeamOrderIndex[1] is 3. A team of another conference keeps its reset index
            // entry.
            L.TeamOrderIndex[team.id()] = static_cast<std::int16_t>(position);
            L.TeamOrder[position] = team.id();
            L.TeamOrderCount = position;
        }
    } catch (...) {
        // An exception that left the loop without this would leave the teams in number order for
        // all later code.
        SortTeams(0);
        throw;
    }
    SortTeams(0);
}

} // namespace quil
