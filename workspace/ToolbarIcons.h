// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>

namespace quil {

// The pictures of the main window's toolbar buttons.
enum class ToolbarIcon { OpenLeague, ImportOwnerZip, Starters, StatsChecker, BrowsePlayers };

// The desktop theme's icon for the command, or one drawn here when the theme has none, so that every
// button has a picture and no two look alike.
QIcon toolbarIcon(ToolbarIcon which);

} // namespace quil
