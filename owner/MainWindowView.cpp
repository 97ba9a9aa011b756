// SPDX-License-Identifier: MIT
#include "owner/MainWindowView.h"

#include "core/UiPort.h"
#include "owner/MainWindowModel.h"

namespace quil {
namespace {

MainWindowView* g_view = nullptr;

} // namespace

bool MainWindowView::showPreferences()
{
    showInformation(kNotAvailableText);
    return false;
}

void MainWindowView::showTransactions()
{
    showInformation(kNotAvailableText);
}

MainWindowView& mainWindowView()
{
    static MainWindowView headless;
    return g_view != nullptr ? *g_view : headless;
}

MainWindowView* setMainWindowView(MainWindowView* view)
{
    MainWindowView* previous = g_view;
    g_view = view;
    return previous;
}

} // namespace quil
