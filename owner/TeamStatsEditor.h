// SPDX-License-Identifier: MIT
#pragma once

// The team statistics editor without widgets: one pro team's record of the current week as a form, and
// what OK writes back.

#include "scoring/TeamStatsForm.h"

#include <string>
#include <string_view>
#include <vector>

namespace quil {

inline constexpr std::string_view kTeamStatsCaption = "Edit Team Stats";
inline constexpr int kTeamStatsHelpContext = 7400;
inline constexpr std::string_view kByeText = "(BYE)";

// "1999 Wk#5:": the statistics season and the current week.
std::string statsWeekText();
// Whether the pro team's bye week of the statistics season is the current week.
bool statsByeWeek(int team);
// "(none)", then the full names of pro teams 1..31.
std::vector<std::string> proTeamChoices(std::string_view none);

// The pro team of a team unit: the number less 50 as long as it is above 50; RangeError when that is
// no pro team (1..31).
int teamOfUnit(int unit);

class TeamStatsEditor
{
public:
    // The form of the unit's pro team in the current week; RangeError for no pro team.
    explicit TeamStatsEditor(int unit);

    int team() const
    {
        return m_team;
    }
    // The pro team's full name + " vs.".
    std::string teamNameText() const;

    // OK: the statistics flagged as changed, the form written to the record, the NFL points recounted and
    // the edit marked.
    void ok();

    TeamStatsForm form;

private:
    int m_team;
};

} // namespace quil
