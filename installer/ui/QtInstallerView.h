// SPDX-License-Identifier: MIT
#pragma once

#include "installer/InstallerView.h"

#include <exception>
#include <map>
#include <memory>
#include <vector>

class QEventLoop;
class QObject;

namespace quil {

class KitWindow;

// The installer's windows on Qt: a wizard frame with its pages, a page alone, the progress and status
// windows and the folder browser, each bound to its model. Whatever a model throws in an event handler is
// parked and rethrown once the modal run (or the next call into the view) is back in the install's code.
// Unattended, every modal page is answered with its ProceedBtn or FinishBtn, and a page that refuses
// that answer ends the run with a failure, since nobody is there to give another.
class QtInstallerView : public InstallerView
{
public:
    explicit QtInstallerView(bool unattended = false);
    ~QtInstallerView() override;
    QtInstallerView(const QtInstallerView&) = delete;
    QtInstallerView& operator=(const QtInstallerView&) = delete;

    ModalResult runModal(TKitForm& form) override;
    void showModeless(TKitForm& form) override;
    void refresh(TKitForm& form) override;
    void hide(TKitForm& form) override;
    void release(TKitForm& form) override;
    bool browseFolder(TOpenFolderDialog& dialog) override;
    // The screen's full size and the style's title-bar height.
    ScreenSize screenSize() const override;
    int captionHeight() const override;
    int textWidth(std::string_view text, const FormFont& font) const override;
    int lineHeight(const FormFont& font) const override;

    // The window showing a model now (a page inside the frame included), or null.
    KitWindow* windowOf(const TKitForm& form) const;
    // Keeps an exception from an event handler until the install's code is back.
    void park(std::exception_ptr error);
    // Around every action in a window. Afterwards the models are shown again; a modal run ends once its
    // form has a modal result or an exception is parked.
    void beforeAction() noexcept
    {
        ++m_actions;
    }
    void afterAction();

private:
    struct ModalRun
    {
        TKitForm* form;
        QEventLoop* loop;
        // Unattended: the page last answered; still shown at the next answer, it refused the answer.
        const TKitForm* answered = nullptr;
    };
    KitWindow* makeWindow(TKitForm& form);
    KitWindow& windowFor(TKitForm& form);
    void rethrowParked();
    // Unattended: presses the shown page's ProceedBtn or FinishBtn once the events in hand have run. A
    // page that refuses the press (it is still shown at the next answer) ends the run with a failure.
    void answerLater();

    bool m_unattended;
    // The context of the unattended answers, gone before the windows.
    std::unique_ptr<QObject> m_timers;
    std::map<const TKitForm*, KitWindow*> m_windows;
    std::vector<ModalRun> m_runs;
    std::exception_ptr m_parked;
    bool m_answerPending = false;
    // Actions running now: a window released inside one is deleted once the event loop is back.
    int m_actions = 0;
};

} // namespace quil
