// SPDX-License-Identifier: MIT
#pragma once

#include <QLabel>

namespace quil {

// A caption drawn raised off its background: the text in its own colour over a black copy of itself moved
// kShadowOffset pixels down and to the right; the text starts kIndent pixels from the left and is centred
// vertically. The background shows through.
class Rotate3DLabel : public QLabel
{
    Q_OBJECT

public:
    explicit Rotate3DLabel(const QString& text, QWidget* parent = nullptr);

    static constexpr int kShadowOffset = 2;
    static constexpr int kIndent = 16;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace quil
