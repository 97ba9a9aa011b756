// SPDX-License-Identifier: MIT
#pragma once

#include "core/DayNumber.h"

#include <functional>

namespace quil {

// What the core asks of the main window while it works (refresh after a season change, the report menus
// after a league opens). The window fills these in; headless runs leave them empty and nothing happens.
struct MainWindowPort
{
    std::function<void()> refreshMainWindow;
    std::function<void()> createReportMenu;
    // Sets the league date field without running its change handler, and its label to "mm/dd/yyyy".
    std::function<void(DayNumber)> setLeagueDateField;

    void refresh() const
    {
        if (refreshMainWindow) {
            refreshMainWindow();
        }
    }
    void reportMenu() const
    {
        if (createReportMenu) {
            createReportMenu();
        }
    }
    void showLeagueDate(DayNumber day) const
    {
        if (setLeagueDateField) {
            setLeagueDateField(day);
        }
    }
};

MainWindowPort& mainWindowPort();

} // namespace quil
