// SPDX-License-Identifier: MIT
#include "installer/ui/KitFonts.h"

#include <QFontDatabase>

namespace quil {

// Derives the installer's fonts from the desktop's general font; kitFont() changes only its pixel
// size and weight.
QFont desktopFont()
{
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont);
}

QFont kitFont(int pixelSize, bool bold)
{
    QFont font = desktopFont();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace quil
