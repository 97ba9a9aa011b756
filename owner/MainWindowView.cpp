// SPDX-License-Identifier: MIT
#include "owner/MainWindowView.h"

#include "core/UiPort.h"
#include "owner/MainWindowModel.h"

namespace quil {

// Answers window commands with a plain notice when no real window overrides them;
// showPreferences() also returns false, which reads as not confirmed. mainWindowView() looks the
// view up on every call, with one function-local static as the fallback.
bool MainWindowView::showPreferences()
{
    showInformation(kNotAvailableText);
    return false;
}

void MainWindowView::showTransactions()
{
    showInformation(kNotAvailableText);
}

void MainWindowView::showStatsChecker(StatsCheckerModel&)
{
    showInformation(kNotAvailableText);
}

void MainWindowView::showPlayerInformation()
{
    showInformation(kNotAvailableText);
}

template <> MainWindowView& defaultPort<MainWindowView>()
{
    static MainWindowView headless;
    return headless;
}

MainWindowView& mainWindowView()
{
    return port<MainWindowView>();
}

} // namespace quil
