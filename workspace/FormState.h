// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

class QWidget;

namespace quil {

class SettingsStore;

// Puts a window where its section says it was (before it is shown): its normal geometry, moved onto a
// screen when it would lie off every screen, and maximised when it was. A window closed minimised
// comes back normal.
void restoreFormState(QWidget& window, const SettingsStore& store, std::string_view section);
// Keeps the window's show state and normal geometry in its section. False when the store refused.
bool saveFormState(const QWidget& window, SettingsStore& store, std::string_view section);

} // namespace quil
