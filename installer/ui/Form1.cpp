// SPDX-License-Identifier: MIT
#include "installer/ui/Form1.h"

#include "installer/Install.h"
#include "installer/InstallerState.h"
#include "installer/ui/Backdrop.h"
#include "installer/ui/KitFonts.h"
#include "installer/ui/Rotate3DLabel.h"

#include <QCloseEvent>
#include <QVBoxLayout>

namespace quil {

namespace {
// Builds the installer's main form: a backdrop that fills the window, with a white product label
// in a strip of fixed height at its top. The constructor sets the fonts, colours, layouts and the
// initial size and place. closeEvent() later reads the shared installer state to decide whether a
// close request goes through.
constexpr int kFormFontPixels = 11;
constexpr int kLabelFontPixels = 24;
} // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent), m_backdrop(new Backdrop(this)),
      m_productLabel(new Rotate3DLabel(QStringLiteral("ZELK 1999 Rosterkeep"), m_backdrop))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("ZELK Rosterkeep"));
    setFont(kitFont(kFormFontPixels));

    m_backdrop->setObjectName(QStringLiteral("BackDrop"));
    m_productLabel->setObjectName(QStringLiteral("ProductLabel"));
    m_productLabel->setFont(kitFont(kLabelFontPixels, true));
    QPalette labelPalette = m_productLabel->palette();
    labelPalette.setColor(QPalette::WindowText, Qt::white);
    m_productLabel->setPalette(labelPalette);
    m_productLabel->setFixedHeight(kLabelHeight);

    auto* backdropLayout = new QVBoxLayout(m_backdrop);
    backdropLayout->setContentsMargins(0, 0, 0, 0);
    backdropLayout->setSpacing(0);
    backdropLayout->addWidget(m_productLabel);
    // The stretch takes the height below the label: at the initial size, 348 - 65 = 283 pixels of
    // bare gradient.
    backdropLayout->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_backdrop);

    resize(kClientWidth, kClientHeight);
    move(kLeft, kTop);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // With no install object, or with one that is not installing, the close takes Qt's default
    // path.
    const TCustomInstall* install = installer().install;
    if (install != nullptr && install->Installing) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

} // namespace quil
