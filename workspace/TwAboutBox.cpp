// SPDX-License-Identifier: MIT
#include "workspace/TwAboutBox.h"

#include "workspace/DialogRunner.h"
#include "workspace/ProgramIcon.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace quil {
namespace {

// Builds a modal-style box with the program's icon beside its name and version, above a centred OK
// button. The constructor lays out the widgets with a plain "Version" caption, and ShowAbout then
// puts the real version text into that label before it runs the box. Both texts are UTF-8 string
// views, converted by their length.
QString qtext(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

} // namespace

TwAboutBox::TwAboutBox(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TwAboutBox"));
    setWindowTitle(QStringLiteral("About"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);
    auto* inner = new QHBoxLayout(panel);
    auto* icon = new QLabel(panel);
    icon->setObjectName(QStringLiteral("ProgramIcon"));
    // The icon is asked for at 64 by 64 pixels.
    icon->setPixmap(ProgramIcon().pixmap(64, 64));
    inner->addWidget(icon, 0, Qt::AlignTop);
    // This layout has no parent at first; addLayout below hands it to the panel's layout.
    auto* texts = new QVBoxLayout;
    auto* product = new QLabel(qtext(kAboutProductName), panel);
    product->setObjectName(QStringLiteral("slProductName"));
    QFont bold = product->font();
    bold.setBold(true);
    // The name is set 1.3 times larger than the label's own font, so 10 points become 13.
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    product->setFont(bold);
    slVersion = new QLabel(QStringLiteral("Version"), panel);
    slVersion->setObjectName(QStringLiteral("slVersion"));
    texts->addWidget(product);
    texts->addWidget(slVersion);
    texts->addStretch(1);
    inner->addLayout(texts, 1);
    outer->addWidget(panel, 1);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok);
    row->addStretch(1);
    outer->addLayout(row);

    setMinimumSize(298, 254);
    resize(298, 254);
    setSizeGripEnabled(false);
    // The layout holds the dialog at its size hint, so dragging the border cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

TwAboutBox::~TwAboutBox() = default;

void ShowAbout(QWidget* parent)
{
    TwAboutBox box(parent);
    box.slVersion->setText(qtext(kAboutVersionText));
    runDialog(box);
}

} // namespace quil
