// SPDX-License-Identifier: MIT
#include "installer/ui/StatusWindow.h"

#include "installer/WizardPages.h"

#include <QFrame>
#include <QLabel>

namespace quil {

namespace {
// Nests the status form's controls once, in the constructor, and places them by hand at each sync
// from the model's current size, so a form that has grown with its text is followed at the next
// sync. Positions are relative to the parent: picture and panel lie in the background, the label
// in the panel.
constexpr int kPictureMargin = 12;
} // namespace

StatusWindow::StatusWindow(TInstallStatusForm& form, QtInstallerView& view) : KitWindow(form, view), m_status(form)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    auto* background = static_cast<QFrame*>(make(form.Background, this));
    background->setFrameShape(QFrame::Panel);
    background->setFrameShadow(QFrame::Raised);
    make(form.StatusPicture, background);
    auto* panel = make(form.pnlMessage, background);
    auto* label = static_cast<QLabel*>(make(form.lblMessage, panel));
    label->setWordWrap(false);
}

void StatusWindow::sync()
{
    KitWindow::sync();
    if (model() == nullptr) {
        return;
    }
    const int width = m_status.Width;
    const int height = m_status.Height;
    widgetOf(m_status.Background.name)->setGeometry(m_status.Background.left, 0, width, height);
    QWidget* picture = widgetOf(m_status.StatusPicture.name);
    // The label must take the picture's size before its height is used: 32 pixels in a window of
    // 60 give a top of 14.
    picture->adjustSize();
    picture->move(kPictureMargin, (height - picture->height()) / 2);
    widgetOf(m_status.pnlMessage.name)
        ->setGeometry(m_status.pnlMessage.left, 0, width - m_status.pnlMessage.left, height);
    const Control& label = m_status.lblMessage;
    widgetOf(label.name)->setGeometry(label.left, label.top, label.width, label.height);
}

} // namespace quil
