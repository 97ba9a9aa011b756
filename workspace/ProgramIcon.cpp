// SPDX-License-Identifier: MIT
#include "workspace/ProgramIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace quil {
namespace {

constexpr int kIconSize = 64;

} // namespace

QIcon ProgramIcon()
{
    QPixmap pixmap(kIconSize, kIconSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The ball lies across the square, its long axis from lower left to upper right.
    painter.translate(kIconSize / 2.0, kIconSize / 2.0);
    painter.rotate(-35);
    painter.setPen(QPen(QColor(0x4a, 0x25, 0x0c), 2));
    painter.setBrush(QColor(0x8b, 0x45, 0x13));
    painter.drawEllipse(QRectF(-29, -17, 58, 34));
    painter.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(-11, 0), QPointF(11, 0));
    for (int x = -8; x <= 8; x += 4) {
        painter.drawLine(QPointF(x, -4), QPointF(x, 4));
    }
    painter.end();
    return QIcon(pixmap);
}

} // namespace quil
