// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

namespace quil {

// What the core asks of the main window while it works (refresh after a season change, the report menus
// after a league opens). The window fills these in; headless runs leave them empty and nothing happens.
struct MainWindowPort
{
    std::function<void()> refreshMainWindow;
    std::function<void()> createReportMenu;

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
};

MainWindowPort& mainWindowPort();

} // namespace quil
