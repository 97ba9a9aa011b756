// SPDX-License-Identifier: MIT
#include "owner/TeamStatsEditor.h"

#include "core/Error.h"
#include "league/Calendar.h"
#include "league/ProTeams.h"
#include "league/ProgramState.h"
#include "scoring/StatsStore.h"

namespace quil {
namespace {

// Edits one pro team's statistics of the current week through a copy held in a form. The
// constructor reduces the unit to a team and fills the form; edits stay there until ok() writes
// them to the store. Both steps look up the current week when they run, so it must not change
// between them.
constexpr int kUnitStep = 50;

} // namespace

std::string statsWeekText()
{
    return std::to_string(program().StatsSeason) + " Wk#" + std::to_string(program().CurrentWeek) + ":";
}

bool statsByeWeek(int team)
{
    return ProTeamByeWeek(team, program().StatsSeason) == program().CurrentWeek;
}

std::vector<std::string> proTeamChoices(std::string_view none)
{
    std::vector<std::string> out{std::string(none)};
    // Entry 0 is the "none" text, so an index in the list equals the team number.
    for (int team = 1; team <= kMaxProTeam; ++team) {
        out.push_back(proTeams().ProTeamTable[team].fullName);
    }
    return out;
}

int teamOfUnit(int unit)
{
    int team = unit;
    // Units 57 and 107 both give team 7, while 50 is not reduced and fails the range check.
    while (team > kUnitStep) {
        team -= kUnitStep;
    }
    requireRange(team, 1, kMaxProTeam, "pro team of a team unit");
    return team;
}

TeamStatsEditor::TeamStatsEditor(int unit) : m_team(teamOfUnit(unit))
{
    form = TeamStatsForm::fromRecord(statsStore().TeamStats[program().CurrentWeek][m_team]);
}

std::string TeamStatsEditor::teamNameText() const
{
    return proTeams().ProTeamTable[m_team].fullName + " vs.";
}

void TeamStatsEditor::ok()
{
    StatsStore& s = statsStore();
    s.StatsChanged = true;
    form.applyTo(s.TeamStats[program().CurrentWeek][m_team]);
    // The opponent's points against follow the edited plays at once, not at the next load.
    RecalcTeamPoints();
    MarkStatsEdited();
}

} // namespace quil
