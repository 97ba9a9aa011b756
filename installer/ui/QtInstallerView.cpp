// SPDX-License-Identifier: MIT
#include "installer/ui/QtInstallerView.h"

#include "installer/Exceptions.h"
#include "installer/OpenFolderDialog.h"
#include "installer/WizardPages.h"
#include "installer/ui/CopyFileWindow.h"
#include "installer/ui/FolderBrowserDialog.h"
#include "installer/ui/KitFonts.h"
#include "installer/ui/KitWindow.h"
#include "installer/ui/StatusWindow.h"
#include "installer/ui/WizardFrame.h"
#include "installer/ui/WizardPage.h"

#include <QApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include <algorithm>

namespace quil {
namespace {

// Turns the installer's forms into windows and runs them, with a map from form to window that is
// filled at first use and emptied at release. runModal stacks one nested event loop per modal
// form. When an action in a window is over, afterAction syncs the windows, then ends the innermost
// loop if its form has a result or a failure is parked; unattended, it otherwise queues the next
// button press. A parked exception leaves through a call into the view, not through Qt's event
// loop.
constexpr std::string_view kAnswerRefused =
    "The unattended installation stopped at the page \"%s\", which refused its \"%s\" button.";

} // namespace

QtInstallerView::QtInstallerView(bool unattended) : m_unattended(unattended), m_timers(std::make_unique<QObject>())
{
}

QtInstallerView::~QtInstallerView()
{
    // Deleting the context object cancels a queued answer, whose callback would otherwise use this
    // view after it is gone.
    m_timers.reset();
    for (const auto& [form, window] : m_windows) {
        window->detach();
        if (window->isWindow()) {
            delete window;
        }
    }
}

KitWindow* QtInstallerView::makeWindow(TKitForm& form)
{
    KitWindow* window = nullptr;
    if (auto* frame = dynamic_cast<TBaseFormContainer*>(&form)) {
        auto* frameWindow = new WizardFrame(*frame, *this);
        // WizardFrame builds its pages in the order of Pages(i), so one index pairs model and
        // widget, and windowOf finds a page inside the frame too.
        for (int i = 0; i < frame->PageCount(); ++i) {
            m_windows[&frame->Pages(i)] = frameWindow->pages()[static_cast<std::size_t>(i)];
        }
        window = frameWindow;
    } else if (auto* page = dynamic_cast<TBaseInstallForm*>(&form)) {
        window = new WizardPage(*page, *this);
    } else if (auto* copy = dynamic_cast<TCopyFileForm*>(&form)) {
        window = new CopyFileWindow(*copy, *this);
    } else if (auto* status = dynamic_cast<TInstallStatusForm*>(&form)) {
        window = new StatusWindow(*status, *this);
    } else {
        window = new KitWindow(form, *this);
    }
    // Starting from the window's own flags keeps what its constructor chose: StatusWindow stays
    // frameless even where the form's Frameless is false. Changing flags hides a widget, so it is
    // done before the first show.
    Qt::WindowFlags flags = window->windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, form.StayOnTop);
    flags.setFlag(Qt::FramelessWindowHint, form.Frameless || flags.testFlag(Qt::FramelessWindowHint));
    window->setWindowFlags(flags);
    m_windows[&form] = window;
    return window;
}

KitWindow* QtInstallerView::windowOf(const TKitForm& form) const
{
    const auto found = m_windows.find(&form);
    return found != m_windows.end() ? found->second : nullptr;
}

KitWindow& QtInstallerView::windowFor(TKitForm& form)
{
    KitWindow* window = windowOf(form);
    return window != nullptr ? *window : *makeWindow(form);
}

ModalResult QtInstallerView::runModal(TKitForm& form)
{
    rethrowParked();
    KitWindow& window = windowFor(form);
    window.setWindowModality(Qt::ApplicationModal);
    form.Visible = true;
    if (auto* frame = dynamic_cast<TBaseFormContainer*>(&form)) {
        // The pages are on the screen now: showing the frame enters its first page again.
        for (int i = 0; i < frame->PageCount(); ++i) {
            frame->Pages(i).Visible = true;
        }
        window.act([frame] { frame->FormShow(); });
    }
    window.sync();
    window.place();
    window.show();
    window.raise();
    window.activateWindow();
    window.sync();

    QEventLoop loop;
    m_runs.push_back({&form, &loop, nullptr});
    // QEventLoop::quit has no effect before exec, so a result or failure that came up while the
    // window was being shown is checked here; the loop would otherwise wait for an end already
    // asked for.
    if (form.modalResult == ModalResult::None && !m_parked) {
        answerLater();
        loop.exec();
    }
    m_runs.pop_back();
    window.hide();
    form.Visible = false;
    rethrowParked();
    return form.modalResult;
}

void QtInstallerView::showModeless(TKitForm& form)
{
    KitWindow& window = windowFor(form);
    window.sync();
    window.place();
    window.show();
    form.Visible = true;
    rethrowParked();
}

void QtInstallerView::refresh(TKitForm& form)
{
    if (KitWindow* window = windowOf(form)) {
        window->refresh();
    }
    rethrowParked();
}

void QtInstallerView::hide(TKitForm& form)
{
    // Nothing is rethrown here: the models hide their windows while they tidy up.
    if (KitWindow* window = windowOf(form)) {
        window->hide();
    }
    form.Visible = false;
}

void QtInstallerView::release(TKitForm& form)
{
    KitWindow* window = windowOf(form);
    if (window == nullptr) {
        return;
    }
    m_windows.erase(&form);
    window->detach();
    // A page inside a frame is only forgotten and detached here; its widget belongs to the frame
    // and goes when the frame does.
    if (window->isWindow()) {
        // Its pages go with it.
        std::erase_if(m_windows, [window](const auto& entry) { return window->isAncestorOf(entry.second); });
        window->hide();
        // A running action may still have this window's own code on the call stack, so the object
        // has to outlive it.
        if (m_actions > 0) {
            window->deleteLater();
        } else {
            delete window;
        }
    }
}

bool QtInstallerView::browseFolder(TOpenFolderDialog& dialog)
{
    rethrowParked();
    FolderBrowserDialog browser(dialog, QApplication::activeWindow());
    const bool confirmed = browser.exec() == QDialog::Accepted;
    // The dialog keeps its failure itself, apart from m_parked; it goes ahead of the confirmed
    // result.
    if (const std::exception_ptr parked = browser.parked()) {
        std::rethrow_exception(parked);
    }
    return confirmed;
}

ScreenSize QtInstallerView::screenSize() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return {};
    }
    return {screen->size().width(), screen->size().height()};
}

int QtInstallerView::captionHeight() const
{
    return QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
}

int QtInstallerView::textWidth(std::string_view text, const FormFont& font) const
{
    const QFontMetrics metrics(kitFont(font.pixelSize, font.bold));
    return metrics.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

int QtInstallerView::lineHeight(const FormFont& font) const
{
    return QFontMetrics(kitFont(font.pixelSize, font.bold)).height();
}

void QtInstallerView::park(std::exception_ptr error)
{
    // The first failure is the one that counts; what follows from it is dropped.
    if (!m_parked) {
        m_parked = std::move(error);
    }
}

void QtInstallerView::rethrowParked()
{
    if (m_parked) {
        // Cleared before the throw, so that a later call does not raise the same failure again.
        std::exception_ptr error = std::move(m_parked);
        m_parked = nullptr;
        std::rethrow_exception(error);
    }
}

void QtInstallerView::afterAction()
{
    --m_actions;
    for (const auto& [form, window] : m_windows) {
        // Pages in a frame are skipped, as WizardFrame::sync brings the current page forward and
        // then syncs them all.
        if (window->isWindow()) {
            window->sync();
        }
    }
    if (m_runs.empty()) {
        return;
    }
    // Only the innermost run is looked at; an outer form that got its result meanwhile is seen
    // once the inner run has been popped.
    const ModalRun& run = m_runs.back();
    if (run.form->modalResult != ModalResult::None || m_parked) {
        run.loop->quit();
    } else {
        answerLater();
    }
}

void QtInstallerView::answerLater()
{
    // Several actions before the timer fires lead to a single press.
    if (!m_unattended || m_answerPending || m_runs.empty()) {
        return;
    }
    m_answerPending = true;
    QTimer::singleShot(0, m_timers.get(), [this] {
        m_answerPending = false;
        if (m_runs.empty()) {
            return;
        }
        TKitForm* form = m_runs.back().form;
        if (auto* frame = dynamic_cast<TBaseFormContainer*>(form)) {
            form = frame->currentPage();
        }
        KitWindow* window = form != nullptr ? windowOf(*form) : nullptr;
        if (window == nullptr) {
            return;
        }
        ModalRun& run = m_runs.back();
        for (const char* name : {"ProceedBtn", "FinishBtn"}) {
            const Control* button = form->findControl(name);
            if (button == nullptr || !button->visible || !button->enabled) {
                continue;
            }
            // If the press on page A led to page B, answered is A and form is B, so B is pressed
            // in turn; if A is still current, the run fails.
            if (run.answered == form) {
                // The page said why it refused; pressing again would only repeat it.
                park(std::make_exception_ptr(PlainException(kAnswerRefused, {form->Caption, button->caption})));
                // The timer's callback is not a window action, so the loop is ended here rather
                // than left to afterAction.
                run.loop->quit();
                return;
            }
            // Set before the press, which can start another modal run: its push_back may move the
            // vector's elements, so run is not used afterwards.
            run.answered = form;
            window->press(name);
            return;
        }
    });
}

} // namespace quil
