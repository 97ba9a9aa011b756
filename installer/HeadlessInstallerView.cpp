// SPDX-License-Identifier: MIT
#include "installer/HeadlessInstallerView.h"

#include "installer/OpenFolderDialog.h"
#include "installer/WizardPages.h"

#include <algorithm>

namespace quil {
namespace {

// A modal window that never ends (a script that keeps a page up) is given up after this many steps.
constexpr int kMaxSteps = 1000;

} // namespace

// Plays a form without a user: each step records what is shown, then takes the next scripted press
// or, once the script is used up, ProceedBtn or else FinishBtn, until something sets modalResult.
ModalResult HeadlessInstallerView::runModal(TKitForm& form)
{
    calls.push_back("modal " + form.Caption);
    form.Visible = true;
    auto* frame = dynamic_cast<TBaseFormContainer*>(&form);
    for (int step = 0; form.modalResult == ModalResult::None; ++step) {
        // Looked up anew in each step because the previous press may have changed the page.
        TKitForm* shown = frame != nullptr ? frame->currentPage() : &form;
        // Steps 0 to 999 run; reaching 1000, or having no page, cancels the form so the loop ends.
        if (shown == nullptr || step == kMaxSteps) {
            calls.emplace_back("stuck");
            form.modalResult = ModalResult::Cancel;
            break;
        }
        Control* edit = shown->findControl("edDestDir");
        // m_typed belongs to the view, so the folder is typed once across all forms it runs.
        // Typing comes before the snapshot, which therefore shows the new text.
        if (edit != nullptr && edit->visible && typeDestDir && !m_typed) {
            m_typed = true;
            calls.push_back("type " + *typeDestDir);
            shown->typeText(*edit, *typeDestDir);
        }
        Seen look{shown->Caption, {}, shown->ActiveControl, edit != nullptr ? edit->text : std::string()};
        for (const Control* control : shown->controls()) {
            if (control->kind == ControlKind::Button && control->visible) {
                look.visible.push_back(control->name);
            }
        }
        seen.push_back(std::move(look));
        if (!presses.empty()) {
            const std::string name = presses.front();
            presses.pop_front();
            // "Close" is reserved for the window's close request, not a button. A refusal leaves
            // modalResult unset, and the next step goes on with the script.
            if (name == "Close") {
                if (form.CloseQuery()) {
                    calls.emplace_back("closed");
                    form.modalResult = ModalResult::Cancel;
                } else {
                    calls.emplace_back("close refused");
                }
                continue;
            }
            press(*shown, name);
            continue;
        }
        const Control* proceed = shown->findControl("ProceedBtn");
        const Control* finish = shown->findControl("FinishBtn");
        if (proceed != nullptr && proceed->visible) {
            press(*shown, proceed->name);
        } else if (finish != nullptr && finish->visible) {
            press(*shown, finish->name);
        } else {
            calls.emplace_back("stuck");
            form.modalResult = ModalResult::Cancel;
        }
    }
    form.Visible = false;
    return form.modalResult;
}

void HeadlessInstallerView::press(TKitForm& form, const std::string& control)
{
    Control* button = form.findControl(control);
    // A refused press is logged and still uses up its step, so a default button that stays
    // disabled is retried until the step limit.
    if (button == nullptr || !button->visible || !button->enabled) {
        calls.push_back("refused " + control);
        return;
    }
    calls.push_back("press " + control);
    form.click(*button);
}

void HeadlessInstallerView::showModeless(TKitForm& form)
{
    form.Visible = true;
    calls.push_back("show " + form.Caption);
}

void HeadlessInstallerView::refresh(TKitForm& form)
{
    calls.push_back("refresh " + form.Caption);
    // Counted before matching, so the first refresh is number 1, and the count runs across all
    // forms.
    ++refreshes;
    for (const ModelessPress& scripted : modelessPresses) {
        if (scripted.refresh == refreshes) {
            press(form, scripted.control);
        }
    }
}

void HeadlessInstallerView::hide(TKitForm& form)
{
    form.Visible = false;
    calls.push_back("hide " + form.Caption);
}

void HeadlessInstallerView::release(TKitForm& form)
{
    (void)form;
}

bool HeadlessInstallerView::browseFolder(TOpenFolderDialog& dialog)
{
    calls.push_back("browse " + dialog.Directory);
    dialog.start();
    // An empty answer cancels the dialog. A path that confirm rejects moves on to the next answer,
    // and running out counts as cancelling.
    while (!folderAnswers.empty()) {
        const std::optional<std::string> answer = folderAnswers.front();
        folderAnswers.pop_front();
        if (!answer) {
            return false;
        }
        dialog.typePath(*answer);
        dialog.stopTyping();
        if (dialog.confirm()) {
            return true;
        }
    }
    return false;
}

int HeadlessInstallerView::textWidth(std::string_view text, const FormFont& font) const
{
    (void)font;
    // Seven pixels a character (UTF-8 continuation bytes do not count).
    const auto characters =
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
    // For example, "aé" is three bytes, but the last one, 0xA9, is a continuation byte, so the
    // width is 2 * 7 = 14.
    return static_cast<int>(characters) * 7;
}

int HeadlessInstallerView::lineHeight(const FormFont& font) const
{
    return font.pixelSize + 2;
}

} // namespace quil
