// SPDX-License-Identifier: MIT
#include "workspace/DialogKit.h"

#include "core/UiPort.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScreen>

namespace quil {

// Builds the named widgets, standard buttons and fixed frame that dialogs share. dialogButtons
// creates and connects its buttons but puts them in no layout, so the caller must place them. That
// has to happen before fixAndCentre when no size is given.
QPushButton* namedButton(QWidget* parent, const char* name, std::string_view caption)
{
    auto* b = new QPushButton(qtext(caption), parent);
    b->setObjectName(QString::fromUtf8(name));
    // A push button inside a QDialog is auto-default from the start and would take Enter whenever
    // it has focus.
    b->setAutoDefault(false);
    return b;
}

QLabel* namedLabel(QWidget* parent, const char* name, std::string_view text)
{
    auto* l = new QLabel(qtext(text), parent);
    l->setObjectName(QString::fromUtf8(name));
    l->setTextFormat(Qt::PlainText);
    return l;
}

DialogButtons dialogButtons(QDialog& dialog, int helpContext)
{
    DialogButtons b;
    b.ok = namedButton(&dialog, "OKBtn", "OK");
    b.ok->setDefault(true);
    b.cancel = namedButton(&dialog, "CancelBtn", "Cancel");
    QObject::connect(b.ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(b.cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    // With context 0 the help pointer stays null, so callers must test it.
    if (helpContext != 0) {
        b.help = namedButton(&dialog, "HelpBtn", "&Help");
        QObject::connect(b.help, &QPushButton::clicked, &dialog, [helpContext] { ui().showHelp(helpContext); });
    }
    return b;
}

void fixAndCentre(QDialog& dialog, int width, int height)
{
    if (width > 0 && height > 0) {
        dialog.setFixedSize(width, height);
    } else if (dialog.layout() != nullptr) {
        dialog.layout()->setSizeConstraint(QLayout::SetFixedSize);
        // The layout's size is applied now because the centring below reads the frame's size.
        dialog.adjustSize();
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = dialog.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        dialog.move(frame.topLeft());
    }
}

} // namespace quil
