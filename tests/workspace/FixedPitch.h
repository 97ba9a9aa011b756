// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QString>

#include <set>

namespace quil::test {

// The advance widths the characters of `text` (line breaks aside) take in `font`: one width when every
// column of a report lines up. Asked of the glyphs themselves, not of the font's fixed-pitch flag, which
// some monospaced fonts leave unset.
inline std::set<qreal> advanceWidths(const QFont& font, const QString& text)
{
    const QFontMetricsF metrics(font);
    std::set<qreal> widths;
    for (const QChar c : text) {
        if (c != QLatin1Char('\n')) {
            widths.insert(metrics.horizontalAdvance(c));
        }
    }
    return widths;
}

} // namespace quil::test
