// SPDX-License-Identifier: MIT
#include "installer/ui/BaseZuzivuduForm.h"

#include "core/UiPort.h"
#include "installer/InstallerState.h"
#include "installer/Translation.h"
#include "installer/ui/KitFonts.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>

#include <algorithm>

namespace quil {
namespace {

// Keeps each kit form on the shared openKitForms list from construction to destruction and
// rewrites its visible texts in the install language. prepareForm() calls the virtual
// applyLanguage(), which sets the font and then passes each text through translateText(), before
// pending events run. The two public flags switch either half off, so they must be set before
// prepareForm().
QString translated(const QString& text)
{
    const std::string english = text.toStdString();
    return QString::fromStdString(translateText(english));
}

} // namespace

TBaseZuzivuduForm::TBaseZuzivuduForm(QWidget* parent) : QDialog(parent)
{
    installer().openKitForms.push_back(this);
}

TBaseZuzivuduForm::~TBaseZuzivuduForm()
{
    auto& forms = installer().openKitForms;
    forms.erase(std::remove(forms.begin(), forms.end(), static_cast<const void*>(this)), forms.end());
}

void TBaseZuzivuduForm::prepareForm()
{
    applyLanguage();
    ui().processEvents();
}

void TBaseZuzivuduForm::applyLanguage()
{
    const Translator* translator = installer().translator;
    if (applyLanguageFont && translator != nullptr) {
        // The language names a Windows font; its size is taken in the desktop's own family.
        if (const auto font = translator->languageFont(); font && !font->family.empty()) {
            QFont applied = desktopFont();
            // A negative height is a pixel size, a positive one a point size: -11 gives 11 pixels,
            // 11 gives 11 points. Zero keeps the desktop font's size.
            if (font->height < 0) {
                applied.setPixelSize(-font->height);
            } else if (font->height > 0) {
                applied.setPointSize(font->height);
            }
            setFont(applied);
        }
    }
    if (!translateTexts) {
        return;
    }
    // The translation replaces its source, so a second run would look up texts that are already
    // translated.
    setWindowTitle(translated(windowTitle()));
    for (QLabel* label : findChildren<QLabel*>()) {
        label->setText(translated(label->text()));
    }
    for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
        button->setText(translated(button->text()));
    }
    for (QGroupBox* box : findChildren<QGroupBox*>()) {
        box->setTitle(translated(box->title()));
    }
}

} // namespace quil
