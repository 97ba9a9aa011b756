// SPDX-License-Identifier: MIT
#include "installer/ScreenPosition.h"

#include "core/Rounding.h"

namespace quil {

// Works out all candidate edges first and then picks a pair by position. Offsets push a window
// inwards from the right and bottom edges, but right and down when it is centred.
ScreenPlace PositionOnScreen(TZuzivuduDialogPosition position, int width, int height, int leftOffset, int topOffset,
                             ScreenSize screen, int captionHeight)
{
    using enum TZuzivuduDialogPosition;
    // For a screen 801 wide and a window 640 wide, 400.5 - 320 is 80.5, which rounds to 80 before
    // the offset is added.
    const int centredLeft = static_cast<int>(roundHalfEven(screen.width / 2.0 - width / 2.0)) + leftOffset;
    const int centredTop = static_cast<int>(roundHalfEven(screen.height / 2.0 - height / 2.0)) + topOffset;
    const int rightLeft = screen.width - width - leftOffset;
    const int bottomTop = screen.height - captionHeight - height - topOffset;
    switch (position) {
    case ydpCenterLeft:
        return {leftOffset, centredTop};
    case ydpCenter:
        return {centredLeft, centredTop};
    case ydpCenterRight:
        return {rightLeft, centredTop};
    case ydpBottomLeft:
        return {leftOffset, bottomTop};
    case ydpBottomCenter:
        return {centredLeft, bottomTop};
    case ydpBottomRight:
        return {rightLeft, bottomTop};
    case ydpTopLeft:
        return {leftOffset, topOffset};
    case ydpTopCenter:
        return {centredLeft, topOffset};
    case ydpTopRight:
        return {rightLeft, topOffset};
    }
    // Reached only by a value outside the enumerators; it is treated as centred.
    return {centredLeft, centredTop};
}

} // namespace quil
