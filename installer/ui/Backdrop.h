// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

namespace quil {

// The main form's background: a vertical gradient from pure blue at the top to black at the bottom.
class Backdrop : public QWidget
{
    Q_OBJECT

public:
    explicit Backdrop(QWidget* parent = nullptr);

    static constexpr QRgb kTopColor = 0x0000FF;
    static constexpr QRgb kBottomColor = 0x000000;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace quil
