// SPDX-License-Identifier: MIT
#include "installer/ui/ThemePictures.h"

#include "installer/ui/KitFonts.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QRadialGradient>
#include <QStyle>

#include <initializer_list>

namespace quil {
namespace {

// A theme picture's canvas: a vertical gradient through the stops, top to bottom.
QPixmap gradientCanvas(std::initializer_list<QGradientStop> stops)
{
    QPixmap pixmap(kThemeWidth, kThemeHeight);
    QLinearGradient gradient(0, 0, 0, kThemeHeight);
    for (const QGradientStop& stop : stops) {
        gradient.setColorAt(stop.first, stop.second);
    }
    // The temporary painter is gone at the end of this statement, which lets the caller open its
    // own on the pixmap: Qt allows one painter at a time.
    QPainter(&pixmap).fillRect(pixmap.rect(), gradient);
    return pixmap;
}

// The kit's default: a box of disks under a soft blue sky.
QPixmap paintInstallTheme()
{
    QPixmap pixmap = gradientCanvas({{0.0, QColor(0x1c, 0x3f, 0x94)}, {1.0, QColor(0x0a, 0x16, 0x38)}});
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);

    // Three disks fanned out above the box.
    const QColor disks[] = {QColor(0xe8, 0xe8, 0xf0), QColor(0xc9, 0xd6, 0xf2), QColor(0xa8, 0xbf, 0xee)};
    for (int i = 0; i < 3; ++i) {
        // Each disk turns about (58, 150), on the box's top edge, by -20, 0 and 20 degrees; save
        // and restore keep one disk's turn out of the next.
        painter.save();
        painter.translate(58, 150);
        painter.rotate(-20 + 20 * i);
        painter.setPen(QPen(QColor(0x20, 0x20, 0x30), 1.5));
        painter.setBrush(disks[i]);
        painter.drawRect(QRectF(-20, -78, 40, 42));
        painter.setBrush(QColor(0x40, 0x40, 0x50));
        painter.drawRect(QRectF(-10, -78, 20, 12));
        painter.restore();
    }
    // The box.
    QLinearGradient side(20, 0, 97, 0);
    side.setColorAt(0.0, QColor(0xd9, 0x9a, 0x3c));
    side.setColorAt(1.0, QColor(0x9c, 0x64, 0x1c));
    painter.setPen(QPen(QColor(0x4a, 0x2e, 0x0c), 1.5));
    painter.setBrush(side);
    painter.drawRect(QRectF(20, 150, 77, 70));
    // Drawn after the box, so that the open lid covers the part of the top edge they share, from x
    // 20 to 58.
    QPainterPath lid;
    lid.moveTo(20, 150);
    lid.lineTo(4, 128);
    lid.lineTo(44, 128);
    lid.lineTo(58, 150);
    lid.closeSubpath();
    painter.setBrush(QColor(0xe6, 0xb0, 0x5c));
    painter.drawPath(lid);
    // The ground glow.
    QRadialGradient glow(58, 250, 60);
    glow.setColorAt(0.0, QColor(255, 255, 255, 60));
    glow.setColorAt(1.0, QColor(255, 255, 255, 0));
    // Without a pen the ellipse gets no outline. At its top, 18 of the gradient's 60 pixels out,
    // the alpha is still about 42 of the 60 in the middle.
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(QPointF(58, 250), 60, 18);
    return pixmap;
}

// The product's: a football over the yard lines of a field at night.
QPixmap paintZelkTheme()
{
    // Green is reached at 0.45 of 290 pixels, about y 130, so the yard lines, from y 140 down, lie
    // on the grass.
    QPixmap pixmap = gradientCanvas(
        {{0.0, QColor(0x05, 0x1a, 0x6e)}, {0.45, QColor(0x0b, 0x4d, 0x24)}, {1.0, QColor(0x06, 0x2e, 0x14)}});
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);

    // Yard lines in perspective.
    painter.setPen(QPen(QColor(255, 255, 255, 150), 1.2));
    for (int i = 0; i < 6; ++i) {
        // The square term widens the gaps towards the bottom: i from 0 to 3 gives y 140, 152.6,
        // 174.4 and 205.4, so gaps of 12.6, 21.8 and 31.
        const double y = 140 + i * i * 4.6 + i * 8;
        painter.drawLine(QPointF(0, y), QPointF(kThemeWidth, y));
    }

    // The ball with its laces.
    painter.save();
    painter.translate(58, 96);
    painter.rotate(-30);
    // The highlight sits off the ball's centre and in the turned coordinates, so it tilts with the
    // ball.
    QRadialGradient leather(QPointF(-8, -8), 40);
    leather.setColorAt(0.0, QColor(0xb5, 0x65, 0x2a));
    leather.setColorAt(1.0, QColor(0x5e, 0x2c, 0x0e));
    painter.setPen(QPen(QColor(0x2e, 0x15, 0x05), 1.5));
    painter.setBrush(leather);
    painter.drawEllipse(QRectF(-40, -22, 80, 44));
    painter.setPen(QPen(Qt::white, 2));
    painter.drawLine(QPointF(-14, 0), QPointF(14, 0));
    for (int x = -10; x <= 10; x += 5) {
        painter.drawLine(QPointF(x, -4), QPointF(x, 4));
    }
    // Back to the unturned canvas; otherwise the text below would be moved and tilted with the
    // ball.
    painter.restore();

    // The league's name along the bottom.
    painter.setPen(QColor(0xf0, 0xd0, 0x40));
    painter.setFont(kitFont(22, true));
    painter.drawText(QRect(0, 236, kThemeWidth, 30), Qt::AlignCenter, QStringLiteral("ZELK"));
    painter.setPen(QColor(255, 255, 255, 200));
    painter.setFont(kitFont(12, true));
    painter.drawText(QRect(0, 262, kThemeWidth, 18), Qt::AlignCenter, QStringLiteral("1999"));
    return pixmap;
}

// A built-in picture, painted once: every window that shows it shares the pixels.
QPixmap painted(const QString& key, QPixmap (*paint)())
{
    QPixmap pixmap;
    // The cache may drop entries when it is full; the picture is then painted again under the same
    // key.
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = paint();
        QPixmapCache::insert(key, pixmap);
    }
    return pixmap;
}

} // namespace

QPixmap themePicture(std::string_view picture)
{
    if (picture == "INSTALLTHEME1") {
        return painted(QStringLiteral("quil-theme-INSTALLTHEME1"), &paintInstallTheme);
    }
    if (picture == "ZELKTHEME") {
        return painted(QStringLiteral("quil-theme-ZELKTHEME"), &paintZelkTheme);
    }
    QPixmap decoded;
    // A name that matched neither picture is tried as image data too; the load fails and the
    // pixmap stays null.
    if (!picture.empty()) {
        decoded.loadFromData(reinterpret_cast<const uchar*>(picture.data()), static_cast<uint>(picture.size()));
    }
    return decoded;
}

QPixmap kitPicture(const Picture& picture, const QStyle* style)
{
    constexpr int kIconSize = 32;
    if (!picture.isBuiltIn()) {
        return themePicture(picture.bytes());
    }
    const std::string& name = picture.name();
    // SP_CustomBase stands for "no standard icon" here; a name that keeps it goes on to
    // themePicture.
    QStyle::StandardPixmap icon = QStyle::SP_CustomBase;
    if (name == "UNZIP") {
        icon = QStyle::SP_DirOpenIcon;
    } else if (name == "TRANSFER") {
        icon = QStyle::SP_DriveNetIcon;
    } else if (name == "STATUS") {
        icon = QStyle::SP_MessageBoxInformation;
    }
    if (icon != QStyle::SP_CustomBase) {
        // Without a style there is no icon to take, so the caller gets a null pixmap.
        return style != nullptr ? style->standardIcon(icon).pixmap(kIconSize, kIconSize) : QPixmap();
    }
    return themePicture(name);
}

} // namespace quil
