// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace quil {

// Where a window sits on the screen.
enum class TZuzivuduDialogPosition : std::uint8_t {
    ydpCenterLeft,
    ydpCenter,
    ydpCenterRight,
    ydpBottomLeft,
    ydpBottomCenter,
    ydpBottomRight,
    ydpTopLeft,
    ydpTopCenter,
    ydpTopRight
};

struct ScreenSize
{
    int width = 0;
    int height = 0;
    bool operator==(const ScreenSize&) const = default;
};

struct ScreenPlace
{
    int left = 0;
    int top = 0;
    bool operator==(const ScreenPlace&) const = default;
};

// The place of a window of width x height at `position`, moved by the offsets, on a screen of `screen`
// whose windows carry a caption `captionHeight` high. Centring rounds halves to even.
ScreenPlace PositionOnScreen(TZuzivuduDialogPosition position, int width, int height, int leftOffset, int topOffset,
                             ScreenSize screen, int captionHeight);

} // namespace quil
