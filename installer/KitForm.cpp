// SPDX-License-Identifier: MIT
#include "installer/KitForm.h"

#include "installer/InstallerState.h"
#include "installer/InstallerView.h"
#include "installer/Translation.h"

namespace quil {

// Keeps the model of a window and answers the view's events on it, without drawing anything.
// Controls are held as plain pointers in the order they were added, and lookup and translation
// walk that list. Translation remembers each text as written, so it can run again whenever the
// language changes.
TKitForm::TKitForm(const FormKind& kind) : m_kind(kind)
{
}

TKitForm::~TKitForm()
{
    // While the state is being made or torn down there is no default view to tell.
    if (installer().view) {
        installerView().release(*this);
    }
}

Control* TKitForm::findControl(std::string_view name) const
{
    // The match is exact, case included; of two controls with one name the first added wins.
    for (Control* control : m_controls) {
        if (control->name == name) {
            return control;
        }
    }
    return nullptr;
}

void TKitForm::focus(const Control& control)
{
    // A hidden or disabled control leaves the focus where it was.
    if (control.visible && control.enabled) {
        ActiveControl = control.name;
    }
}

void TKitForm::click(Control& button)
{
    if (button.modalResult != ModalResult::None) {
        modalResult = button.modalResult;
    }
}

void TKitForm::typeText(Control& edit, std::string_view text)
{
    edit.text = std::string(text);
}

bool TKitForm::CloseQuery()
{
    return true;
}

void TKitForm::Translate()
{
    Translator* translator = installer().translator;
    if (translator == nullptr) {
        return;
    }
    const int mainLanguage = translator->targetLanguage();
    if (OverrideMainTranslator) {
        translator->setTargetLanguage(static_cast<int>(TranslateIntoLanguage));
    }
    if (AutoSetFont) {
        if (const std::optional<LanguageFont> font = translator->languageFont(); font && !font->family.empty()) {
            Font.family = font->family;
            // A negative height counts by its size: -11 gives 11 pixels.
            Font.pixelSize = font->height < 0 ? -font->height : font->height;
        }
    }
    if (AutoTranslate) {
        Caption = translated(m_captionText, Caption, *translator);
        // Memos pair with controls by index, so controls may only be appended; a new one starts
        // with an empty memo.
        m_controlTexts.resize(m_controls.size());
        for (std::size_t i = 0; i < m_controls.size(); ++i) {
            Control& control = *m_controls[i];
            if (!control.caption.empty()) {
                control.caption = translated(m_controlTexts[i], control.caption, *translator);
            }
        }
    }
    if (OverrideMainTranslator) {
        // The translator is shared, so the main language must be put back for its other users.
        translator->setTargetLanguage(mainLanguage);
    }
}

std::string TKitForm::translated(Translated& memo, const std::string& current, const Translator& translator)
{
    // With "Next" written and "Weiter" shown, an unchanged "Weiter" is translated from "Next"
    // again; a caption since set to "Finish" becomes the written text.
    if (current != memo.shown || memo.written.empty()) {
        memo.written = current;
    }
    memo.shown = translator.translate(memo.written);
    return memo.shown;
}

void TKitForm::addControls(std::initializer_list<Control*> controls)
{
    m_controls.insert(m_controls.end(), controls.begin(), controls.end());
}

} // namespace quil
