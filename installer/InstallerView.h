// SPDX-License-Identifier: MIT
#pragma once

#include "core/ScopedPort.h"
#include "installer/KitForm.h"
#include "installer/ScreenPosition.h"

#include <string_view>

namespace quil {

class TOpenFolderDialog;

// The one way the installer's windows reach the screen. The models (installer/WizardPages.h) hold every
// rule; a view only shows them and hands the person's actions back to them (TKitForm::click,
// TKitForm::typeText, TKitForm::CloseQuery, the folder browser's model). A view never lets an exception
// through its event loop: it parks it and rethrows it when the call returns.
class InstallerView
{
public:
    virtual ~InstallerView() = default;

    // Shows the form (a wizard frame with its pages, or one page alone) modally and returns once its
    // modalResult is set; gives that result.
    virtual ModalResult runModal(TKitForm& form) = 0;
    // A modeless window (progress, status): shown, repainted at once after its model changed (a view may
    // paint a window refreshed many times a second at most once a frame of the screen), hidden.
    virtual void showModeless(TKitForm& form) = 0;
    virtual void refresh(TKitForm& form) = 0;
    virtual void hide(TKitForm& form) = 0;
    // The model is about to be freed: the view lets go of whatever shows it.
    virtual void release(TKitForm& form) = 0;
    // Runs the folder browser on its model; true when the person confirmed a folder.
    virtual bool browseFolder(TOpenFolderDialog& dialog) = 0;

    // Metrics for placing windows.
    virtual ScreenSize screenSize() const = 0;
    virtual int captionHeight() const = 0;
    virtual int textWidth(std::string_view text, const FormFont& font) const = 0;
    // The height of one line of text in the font (a label sized to its text).
    virtual int lineHeight(const FormFont& font) const = 0;
};

// The default is the run's headless view (InstallerState::view); QuilInst installs its windows with
// ScopedPort<InstallerView>.
template <> InstallerView& defaultPort<InstallerView>();

// The view in use.
InstallerView& installerView();

} // namespace quil
