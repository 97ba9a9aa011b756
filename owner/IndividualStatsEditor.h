// SPDX-License-Identifier: MIT
#pragma once

// The individual statistics editor without widgets: one player's entries of the current week as a
// form, and what OK writes back.

#include "scoring/IndStatsForm.h"

#include <string>
#include <string_view>

namespace quil {

inline constexpr std::string_view kIndividualStatsCaption = "Edit Individual Player Stats";
inline constexpr int kIndividualStatsHelpContext = 7300;
inline constexpr std::string_view kHeadCoachStatsText =
    "Head Coach Stats (Win/Loss/Tie) are Automatically Calculated from\n"
    "the Team Offense and Defense stats...";
inline constexpr std::string_view kStatsWeekFullText =
    "The Statistics of this Week are Full (2200 Entries).\rThe Changes were not Saved.";

class IndividualStatsEditor
{
public:
    // A head coach is not edited: the information box, and true.
    static bool refuseHeadCoach(int player);

    // The player's form from the current week's entries.
    explicit IndividualStatsEditor(int player);

    int player() const
    {
        return m_player;
    }
    // The name in style 1 + " (" + the position's code + ")".
    std::string playerNameText() const;
    // The pro team's full name, and whether this is its bye week.
    std::string teamText() const;
    bool bye() const;
    // The control that has the focus first (by the player's position); empty: the dialog's first.
    std::string firstFocus() const;

    // OK: the player's shown kinds of entries replaced by the form's. When they would not fit in the
    // week, says so and changes nothing: false, and the dialog stays open.
    bool ok();

    IndStatsForm form;

private:
    int m_player;
};

} // namespace quil
