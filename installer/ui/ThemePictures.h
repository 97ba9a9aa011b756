// SPDX-License-Identifier: MIT
#pragma once

#include "installer/Picture.h"

#include <QPixmap>

#include <string_view>

class QStyle;

namespace quil {

// The size of a wizard page's theme picture.
inline constexpr int kThemeWidth = 117;
inline constexpr int kThemeHeight = 290;

// A picture as the configuration stores it: the name of a built-in picture ("INSTALLTHEME1", the kit's
// default, or "ZELKTHEME", the product's), painted here, or encoded image bytes. Unknown names and bytes
// that are no image give a null pixmap.
QPixmap themePicture(std::string_view picture);

// A picture of a form: the two theme pictures painted here, the small pictures of the progress and status
// windows ("UNZIP", "TRANSFER", "STATUS") from the style's standard icons, or the encoded bytes.
QPixmap kitPicture(const Picture& picture, const QStyle* style);

} // namespace quil
