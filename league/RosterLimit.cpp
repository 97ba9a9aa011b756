// SPDX-License-Identifier: MIT
// The roster-limit check before a player is added.
#include "league/RosterLimit.h"

#include "core/Error.h"
#include "core/UiPort.h"
#include "league/LeagueData.h"

#include <string>

namespace quil {

// Checks run from the firmest limit to the softest: the slots a roster has, the league's total,
// then the position's maximum. The first two refuse outright; only the last lets the user decide.
bool CheckRosterLimit(const TRosterRec& roster, int position)
{
    if (position < 0 || position >= kRosterPositions) {
        throw RangeError("position " + std::to_string(position) + " outside 0..23");
    }
    if (roster.count >= kRosterSlots) {
        showError("This team is already at the Maximum Roster Limit.\rZELK can only handle up to " +
                  std::to_string(kRosterSlots) + " Players per Team");
        return false;
    }
    const TFanSeason& fs = league().CurrentFanSeason;
    // A cleared "count against the limit" flag leaves those players outside the limit: it rises by them.
    int limit = fs.u8(TFanSeason::kRosterLimit);
    // With a limit of 53, two injured players and the flag at 0, the limit becomes 55, so a roster
    // of 54 can still take one more.
    if (fs.u8(TFanSeason::kIrCounts) == 0) {
        limit += roster.injuredCount;
    }
    if (fs.u8(TFanSeason::kProtectedCounts) == 0) {
        limit += roster.protectedCount;
    }
    if (roster.count >= limit) {
        showWarning("This Team is at the Limit for the Total Number of Players per Team.\rYou can use the "
                    "\"Setup | League | Positions\" screen to increase\rthe limit if needed...");
        return false;
    }
    const int maximum = fs.positionSetting(position, PositionSetting::RosterMax);
    // The position count comes from the shared rosterState(), not from `roster`, so it must
    // already describe the same team.
    if (rosterState().PositionCounts[position] < maximum) {
        return true;
    }
    const std::string text =
        "This Team is at the Limit for Players at this Position.\r(Max = " + std::to_string(maximum) +
        ").  Do you want to Add this Player Anyway?\rClick \"Yes\" to proceed or \"NO\" to "
        "abort this transaction.";
    // No and Cancel both give false; only Yes exceeds the maximum.
    return ui().messageBox(MessageType::Warning, text, Buttons::YesNoCancel) == Button::Yes;
}

} // namespace quil
