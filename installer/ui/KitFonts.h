// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>

namespace quil {

// The installer's windows name fonts by pixel size; the family is always the desktop's default one, so the
// windows read like the rest of the desktop. Bold is kept.
QFont kitFont(int pixelSize, bool bold = false);
// The desktop's default font as it stands.
QFont desktopFont();

} // namespace quil
