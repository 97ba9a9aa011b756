// SPDX-License-Identifier: MIT
#include "installer/ui/Rotate3DLabel.h"

#include <QPainter>

namespace quil {

// Replaces QLabel's own painting with two passes over the same single line of text, taking font,
// palette and text afresh at each paint event.
Rotate3DLabel::Rotate3DLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
}

void Rotate3DLabel::paintEvent(QPaintEvent* event)
{
    (void)event;
    QPainter painter(this);
    painter.setFont(font());
    const QRect area = rect().adjusted(kIndent, 0, 0, 0);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    // The black copy goes down first, so that the coloured text covers it where they overlap.
    painter.setPen(Qt::black);
    painter.drawText(area.translated(kShadowOffset, kShadowOffset), flags, text());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(area, flags, text());
}

} // namespace quil
