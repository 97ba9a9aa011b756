// SPDX-License-Identifier: MIT
#pragma once

#include "core/DayNumber.h"
#include "core/ScopedPort.h"

#include <optional>

namespace quil {

class StatsCheckerModel;

// Screens above this many logical dots per inch count as large fonts.
inline constexpr double kNormalDpi = 96.0;

// What the owner program's sequences ask of the main window while they work. The window implements it
// (TwMain); without one installed the default below stands in: headless, it shows nothing, and the
// windows that are not part of the program yet say so through the UI port.
class MainWindowView
{
public:
    virtual ~MainWindowView() = default;

    // Every label and command state from the program's state.
    virtual void refresh()
    {
    }
    // The report menus, after a league opens.
    virtual void createReportMenu()
    {
    }
    // Sets the league date field without running its change handler, and its label to "mm/dd/yyyy".
    virtual void showLeagueDate(DayNumber)
    {
    }
    // The information text (OwnerInf.RTF) in the main window.
    virtual void showOwnerInfo()
    {
    }
    // Of the main window's screen.
    virtual double logicalDpi() const
    {
        return kNormalDpi;
    }

    // The windows of other commands. The default says "This command is not available yet.".
    // Preferences: true on OK.
    virtual bool showPreferences();
    // The line-up window (Starters).
    virtual void showTransactions();
    // The Player Information window.
    virtual void showPlayerInformation();
    // The statistics windows: whether they are there, the player picker (a player number, or nothing
    // when cancelled) and the two editors.
    virtual bool hasStatsWindows() const
    {
        return false;
    }
    virtual std::optional<int> selectPlayer()
    {
        return std::nullopt;
    }
    virtual void editTeamStats(int)
    {
    }
    virtual void editIndividualStats(int)
    {
    }
    // The Stats Checker window over its model, run modally.
    virtual void showStatsChecker(StatsCheckerModel& model);
};

// The default is this class as it stands. The window installs itself with ScopedPort<MainWindowView>.
template <> MainWindowView& defaultPort<MainWindowView>();

// The view in use.
MainWindowView& mainWindowView();

} // namespace quil
