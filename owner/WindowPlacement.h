// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string_view>

namespace quil {

class SettingsStore;

// A window's show state and normal (restored) geometry, kept in the window's own section of the
// program's registry key ("QuillanMain" for the main window, "TwTrans", ...).
struct WindowPlacement
{
    enum class State { Normal, Minimized, Maximized };

    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    State state = State::Normal;
};

// Null when the section holds no complete, sane placement.
std::optional<WindowPlacement> readWindowPlacement(const SettingsStore& store, std::string_view section);
void writeWindowPlacement(SettingsStore& store, std::string_view section, const WindowPlacement& placement);

} // namespace quil
