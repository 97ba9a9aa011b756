// SPDX-License-Identifier: MIT
#include "installer/ui/WizardPage.h"

#include "installer/WizardPages.h"
#include "installer/ui/ThemePictures.h"

#include <QBoxLayout>
#include <QGroupBox>

namespace quil {

namespace {
// Lays out a wizard page once, in the constructor, by walking the model's controls and placing
// each by its kind: pictures in the left panel, texts and group boxes in the content column,
// buttons in the bottom strip. The result depends on the order of the controls, as a group box
// takes the edits and buttons after it until a bevel closes it.
constexpr int kMargin = 12;
constexpr int kButtonGap = 10;
} // namespace

WizardPage::WizardPage(TBaseInstallForm& page, QtInstallerView& view, QWidget* parent) : KitWindow(page, view, parent)
{
    // Qt::Widget makes the page part of its parent, so isWindow() is false and the view leaves its
    // deletion to the frame.
    if (parent != nullptr) {
        setWindowFlags(Qt::Widget);
    }
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    root->addLayout(body, 1);

    auto* themePanel = new QWidget(this);
    themePanel->setObjectName(QStringLiteral("ThemePanel"));
    themePanel->setFixedWidth(TBaseInstallForm::kThemePanelWidth);
    auto* themeLayout = new QVBoxLayout(themePanel);
    themeLayout->setContentsMargins(0, kMargin, 0, kMargin);
    body->addWidget(themePanel);

    auto* content = new QVBoxLayout;
    content->setContentsMargins(0, kMargin, kMargin, kMargin);
    content->setSpacing(kMargin);
    body->addLayout(content, 1);

    auto* strip = new QHBoxLayout;
    strip->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    strip->addStretch(1);

    // The controls in the model's order: a folder box takes the edit and button after it.
    QGroupBox* group = nullptr;
    QHBoxLayout* groupLayout = nullptr;
    for (Control* control : page.controls()) {
        switch (control->kind) {
        case ControlKind::Image: {
            QWidget* image = make(*control, themePanel);
            image->setFixedSize(kThemeWidth, kThemeHeight);
            themeLayout->addWidget(image, 0, Qt::AlignHCenter | Qt::AlignTop);
            themeLayout->addStretch(1);
            break;
        }
        case ControlKind::GroupBox:
            group = static_cast<QGroupBox*>(make(*control, this));
            groupLayout = new QHBoxLayout(group);
            content->addWidget(group);
            break;
        case ControlKind::Bevel:
            // The line ends the group box; without this the strip's buttons would land in the
            // folder box.
            group = nullptr;
            root->addWidget(make(*control, this));
            break;
        case ControlKind::Button:
        case ControlKind::Edit:
            if (group != nullptr) {
                // The edit takes the spare width, the button keeps its own.
                groupLayout->addWidget(make(*control, group), control->kind == ControlKind::Edit ? 1 : 0);
            } else {
                if (control->name == "CancelBtn") {
                    strip->addSpacing(kButtonGap);
                }
                strip->addWidget(make(*control, this));
            }
            break;
        default:
            content->addWidget(make(*control, this));
            break;
        }
    }
    content->addStretch(1);
    // Added last, so that the strip comes under the bevel, which the loop has put into root.
    root->addLayout(strip);
}

} // namespace quil
