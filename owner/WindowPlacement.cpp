// SPDX-License-Identifier: MIT
#include "owner/WindowPlacement.h"

#include "owner/RegistryKeys.h"
#include "owner/SettingsTable.h"
#include "platform/SettingsStore.h"

#include <charconv>
#include <string>

namespace quil {
namespace {

// Coordinates beyond this are not a screen position but a damaged value.
constexpr int kLimit = 100000;

// Stores a window's geometry and show state as text values in one settings section and reads them
// back. The four numbers are all or nothing: each goes through the same strict parse, and one
// missing or bad value makes the whole placement null, so a caller gets no half-filled rectangle.
// The show state is optional and cannot make a placement fail.
std::optional<int> number(const SettingsStore& store, const std::string& key, std::string_view name)
{
    const std::string text = store.readString(key, name);
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text: "120px", " 12" and "+5" are all refused, as is 100001.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < -kLimit || value > kLimit) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<WindowPlacement> readWindowPlacement(const SettingsStore& store, std::string_view section)
{
    const std::string key = registrySection(section);
    const auto left = number(store, key, settings::WindowLeft.name);
    const auto top = number(store, key, settings::WindowTop.name);
    const auto width = number(store, key, settings::WindowWidth.name);
    const auto height = number(store, key, settings::WindowHeight.name);
    // Left and top may be negative, as on a monitor to the left of the main one, but a window
    // needs a positive size.
    if (!left || !top || !width || !height || *width <= 0 || *height <= 0) {
        return std::nullopt;
    }
    WindowPlacement p{*left, *top, *width, *height, WindowPlacement::State::Normal};
    // "0", a missing value and unknown text all leave the state Normal.
    const std::string state = store.readString(key, settings::WindowState.name);
    if (state == "1") {
        p.state = WindowPlacement::State::Minimized;
    } else if (state == "2") {
        p.state = WindowPlacement::State::Maximized;
    }
    return p;
}

void writeWindowPlacement(SettingsStore& store, std::string_view section, const WindowPlacement& p)
{
    // These digits must stay the ones readWindowPlacement() compares with, or a saved state is
    // lost on the next read.
    const char* state = p.state == WindowPlacement::State::Maximized   ? "2"
                        : p.state == WindowPlacement::State::Minimized ? "1"
                                                                       : "0";
    store.writeStrings(registrySection(section),
                       {{std::string(settings::WindowState.name), state},
                        {std::string(settings::WindowLeft.name), std::to_string(p.left)},
                        {std::string(settings::WindowTop.name), std::to_string(p.top)},
                        {std::string(settings::WindowWidth.name), std::to_string(p.width)},
                        {std::string(settings::WindowHeight.name), std::to_string(p.height)}});
}

} // namespace quil
