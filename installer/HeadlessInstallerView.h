// SPDX-License-Identifier: MIT
#pragma once

#include "installer/InstallerView.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace quil {

// The view without a screen: the library's default and the tests' view. It records every call and plays
// a script: the controls to press (or "Close" for a close request) in the order the modal windows ask
// for them, a text to type into edDestDir when a page shows that edit, presses of modeless windows at
// their n-th refresh, and the folder browser's answers. When the presses run out it presses the page's
// ProceedBtn or FinishBtn, whichever is visible.
class HeadlessInstallerView : public InstallerView
{
public:
    // What the shown page looked like before a press.
    struct Seen
    {
        std::string caption;
        std::vector<std::string> visible; // visible buttons, in the page's order
        std::string focus;
        std::string destDir; // edDestDir's text, when the page has it
    };
    struct ModelessPress
    {
        int refresh = 0; // the n-th refresh of any modeless window, from 1
        std::string control;
    };

    ModalResult runModal(TKitForm& form) override;
    void showModeless(TKitForm& form) override;
    void refresh(TKitForm& form) override;
    void hide(TKitForm& form) override;
    void release(TKitForm& form) override;
    bool browseFolder(TOpenFolderDialog& dialog) override;
    ScreenSize screenSize() const override
    {
        return {1024, 768};
    }
    int captionHeight() const override
    {
        return 20;
    }
    int textWidth(std::string_view text, const FormFont& font) const override;
    int lineHeight(const FormFont& font) const override;

    // Script.
    std::deque<std::string> presses;
    std::optional<std::string> typeDestDir;
    std::vector<ModelessPress> modelessPresses;
    // nullopt: Cancel; a path: typed into the path edit, then OK.
    std::deque<std::optional<std::string>> folderAnswers;

    // Record: "modal <caption>", "press <control>", "refused <control>", "close refused", "show <caption>",
    // "refresh <caption>", "hide <caption>", "release <caption>", "browse <directory>", "type <text>".
    std::vector<std::string> calls;
    std::vector<Seen> seen;
    int refreshes = 0;

private:
    void press(TKitForm& form, const std::string& control);
    bool m_typed = false;
};

} // namespace quil
