// SPDX-License-Identifier: MIT
#include "installer/ui/Backdrop.h"

#include <QLinearGradient>
#include <QPainter>

namespace quil {

// Fills the widget with a vertical gradient from kTopColor to kBottomColor, rebuilt at each paint
// so it spans the current height.
Backdrop::Backdrop(QWidget* parent) : QWidget(parent)
{
    // Qt no longer erases the background before painting, so paintEvent must cover every pixel
    // with opaque colour.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Backdrop::paintEvent(QPaintEvent* event)
{
    (void)event;
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0.0, QColor::fromRgb(kTopColor));
    gradient.setColorAt(1.0, QColor::fromRgb(kBottomColor));
    painter.fillRect(rect(), gradient);
}

} // namespace quil
