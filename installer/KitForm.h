// SPDX-License-Identifier: MIT
#pragma once

#include "installer/Component.h"
#include "installer/Picture.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quil {

class TKitForm;
class Translator;

// How a modal window ended; None while it runs.
enum class ModalResult : std::uint8_t { None, Ok, Cancel };

// The language a dialog translates into when it overrides the main translator.
enum class TDizaLanguage : std::uint8_t { ylUser, ylEnglish };

// A font by family and character height in pixels.
struct FormFont
{
    std::string family = "MS Sans Serif";
    int pixelSize = 11;
    bool bold = false;
    bool operator==(const FormFont&) const = default;
};

enum class ControlKind : std::uint8_t { Button, Label, Edit, GroupBox, ProgressBar, Image, Panel, Bevel };

// One control of a form model, by the name the windows give its widget. The view shows what it holds
// and hands the person's presses and typing back to the form (TKitForm::click, TKitForm::typeText).
struct Control
{
    Control(std::string controlName, ControlKind controlKind, std::string captionText = {})
        : name(std::move(controlName)), kind(controlKind), caption(std::move(captionText))
    {
    }
    std::string name;
    ControlKind kind;
    std::string caption; // a label's, button's or group box's text
    std::string text;    // an edit's text
    bool visible = true;
    bool enabled = true;
    ModalResult modalResult = ModalResult::None; // a button's: pressing it ends a modal form so
    bool isDefault = false;                      // Enter presses it
    bool isCancel = false;                       // Esc presses it
    int minimum = 0;                             // a progress bar's range and position
    int maximum = 100;
    int position = 0;
    Picture picture; // an image's
    // The bounds, where the model places the control itself (the status window's label).
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// What makes a form: its class name ("TWelcomeForm") and a factory. The registries and the dialogs
// name forms by their kind.
struct FormKind
{
    std::string_view name;
    std::unique_ptr<TKitForm> (*create)();
};

// The model of a kit window (wizard frame, page, progress and status window): caption, bounds,
// controls, the focused control and the modal result. No screen: InstallerView shows it.
class TKitForm : public KitObject
{
public:
    explicit TKitForm(const FormKind& kind);
    ~TKitForm() override;
    TKitForm(const TKitForm&) = delete;
    TKitForm& operator=(const TKitForm&) = delete;

    const FormKind& kind() const noexcept
    {
        return m_kind;
    }

    std::string Caption;
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    // Set by the view while the form is on the screen.
    bool Visible = false;
    // The window stays above other windows.
    bool StayOnTop = false;
    // No border and no caption.
    bool Frameless = false;
    FormFont Font;
    ModalResult modalResult = ModalResult::None;
    // The name of the control that has the focus, or empty.
    std::string ActiveControl;

    // What a dialog copies to its form.
    bool AutoSetFont = true;
    bool AutoTranslate = true;
    bool OverrideMainTranslator = false;
    TDizaLanguage TranslateIntoLanguage = TDizaLanguage::ylUser;

    const std::vector<Control*>& controls() const noexcept
    {
        return m_controls;
    }
    // The control of that name, or null.
    Control* findControl(std::string_view name) const;
    // Gives the focus to a visible control.
    void focus(const Control& control);

    // The person pressed a button: its own action, else its modal result ends the form.
    virtual void click(Control& button);
    // The person changed an edit's text.
    virtual void typeText(Control& edit, std::string_view text);
    // A request to close the window by its frame or the keyboard; false refuses it.
    virtual bool CloseQuery();

    // The install language's font (when AutoSetFont and it names one) and the texts through the
    // translator (when AutoTranslate), into TranslateIntoLanguage when OverrideMainTranslator.
    void Translate();
    // Brings the form up to date with the install (empty here).
    virtual void UpdatePage()
    {
    }

protected:
    void addControls(std::initializer_list<Control*> controls);

private:
    // A text as written and as last translated: translating again starts from the written text, and a
    // text set since then counts as written.
    struct Translated
    {
        std::string written;
        std::string shown;
    };
    static std::string translated(Translated& memo, const std::string& current, const Translator& translator);

    const FormKind& m_kind;
    std::vector<Control*> m_controls;
    Translated m_captionText;
    std::vector<Translated> m_controlTexts;
};

} // namespace quil
