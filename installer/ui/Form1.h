// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

namespace quil {

class Backdrop;
class Rotate3DLabel;

// The installer's main form: the product's name on a gradient, maximized behind the wizard while the
// install runs. It cannot be closed while an install is running; Cancel in the wizard or the progress
// window is the way out.
class TForm1 : public QWidget
{
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);

    Backdrop& BackDrop() const
    {
        return *m_backdrop;
    }
    Rotate3DLabel& ProductLabel() const
    {
        return *m_productLabel;
    }

    static constexpr int kLeft = 165;
    static constexpr int kTop = 107;
    static constexpr int kClientWidth = 536;
    static constexpr int kClientHeight = 348;
    static constexpr int kLabelHeight = 65;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Backdrop* m_backdrop;
    Rotate3DLabel* m_productLabel;
};

} // namespace quil
