// SPDX-License-Identifier: MIT
#include "workspace/ToolbarIcons.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>

#include <array>

namespace quil {
namespace {

// Drawn on a 32-pixel square; the icon scales it for the toolbar.
constexpr int kSide = 32;

// The outline keeps to x 3 to 29 and y 9 to 27, so the 2-pixel pen set in drawn stays inside the
// 32-pixel square.
void drawFolder(QPainter& p)
{
    QPainterPath folder;
    folder.moveTo(3, 9);
    folder.lineTo(12, 9);
    folder.lineTo(15, 12);
    folder.lineTo(29, 12);
    folder.lineTo(29, 27);
    folder.lineTo(3, 27);
    folder.closeSubpath();
    p.drawPath(folder);
}

void drawArrowDown(QPainter& p, int x, int top, int bottom)
{
    p.drawLine(x, top, x, bottom);
    // The head's two strokes start 5 pixels above the tip and 5 to each side. For the archive,
    // with x 16 and bottom 11, they run from (11, 6) and (21, 6) to (16, 11).
    p.drawLine(x - 5, bottom - 5, x, bottom);
    p.drawLine(x + 5, bottom - 5, x, bottom);
}

void draw(QPainter& p, ToolbarIcon which)
{
    switch (which) {
    case ToolbarIcon::OpenLeague:
        drawFolder(p);
        break;
    case ToolbarIcon::ImportOwnerZip:
        // An archive with a zipper, and an arrow into it.
        p.drawRect(6, 12, 20, 16);
        // Teeth at y 14, 18, 22 and 26, all inside the box that spans y 12 to 28.
        for (int y = 14; y < 28; y += 4) {
            p.drawLine(15, y, 17, y);
        }
        drawArrowDown(p, 16, 2, 11);
        break;
    case ToolbarIcon::Starters:
        // A line-up card: a list with ticks.
        p.drawRect(6, 3, 20, 26);
        for (int y = 9; y <= 23; y += 7) {
            p.drawLine(9, y, 11, y + 2);
            p.drawLine(11, y + 2, 14, y - 2);
            p.drawLine(16, y, 23, y);
        }
        break;
    case ToolbarIcon::StatsChecker:
        // A bar chart.
        p.drawLine(4, 28, 28, 28);
        // Top plus height is 28 for each bar (17 + 11, 8 + 20, 13 + 15), so all three stand on the
        // base line.
        p.drawRect(7, 17, 5, 11);
        p.drawRect(14, 8, 5, 20);
        p.drawRect(21, 13, 5, 15);
        break;
    case ToolbarIcon::BrowsePlayers:
        // Two people.
        p.drawEllipse(QPoint(12, 10), 5, 5);
        // Qt counts arc angles in sixteenths of a degree, so 0 to 180 * 16 is the upper half of
        // the ellipse: the shoulders.
        p.drawArc(QRect(3, 17, 18, 20), 0, 180 * 16);
        p.drawEllipse(QPoint(22, 12), 4, 4);
        p.drawArc(QRect(16, 18, 14, 16), 0, 180 * 16);
        break;
    }
}

QIcon drawn(ToolbarIcon which)
{
    QPixmap pixmap(kSide, kSide);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The colour is read from the palette when the icon is made; a later palette change does not
    // redraw it.
    p.setPen(QPen(QApplication::palette().color(QPalette::WindowText), 2));
    draw(p, which);
    p.end();
    return QIcon(pixmap);
}

// The freedesktop names for the command, the closest first.
std::array<const char*, 2> themeNames(ToolbarIcon which)
{
    switch (which) {
    case ToolbarIcon::OpenLeague:
        return {"document-open", nullptr};
    case ToolbarIcon::ImportOwnerZip:
        return {"document-import", "archive-extract"};
    case ToolbarIcon::Starters:
        return {"view-list-details", "x-office-spreadsheet"};
    case ToolbarIcon::StatsChecker:
        return {"office-chart-bar", "x-office-presentation"};
    case ToolbarIcon::BrowsePlayers:
        return {"system-users", "avatar-default"};
    }
    // A value outside the enum gets two null names, which toolbarIcon skips before it falls back
    // to drawn.
    return {};
}

} // namespace

QIcon toolbarIcon(ToolbarIcon which)
{
    for (const char* name : themeNames(which)) {
        if (name == nullptr) {
            continue;
        }
        const QString themed = QString::fromLatin1(name);
        if (QIcon::hasThemeIcon(themed)) {
            return QIcon::fromTheme(themed);
        }
    }
    return drawn(which);
}

} // namespace quil
