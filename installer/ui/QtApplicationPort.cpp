// SPDX-License-Identifier: MIT
#include "installer/ui/QtApplicationPort.h"

#include "installer/Install.h"
#include "installer/InstallerState.h"
#include "installer/ui/Form1.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QTimer>
#include <QUrl>

namespace quil {

// Serves the installer's application port with one main form, which it owns. showMainForm() queues
// firstActivation(), which runs the hooked install once from the event loop, so hookMainForm() has
// to come before that queued call. terminate() records the exit code and queues the end of the
// loop; the code and any caught failure can be read afterwards.
QtApplicationPort::QtApplicationPort() : m_window(std::make_unique<TForm1>())
{
}

QtApplicationPort::~QtApplicationPort() = default;

void QtApplicationPort::showMainForm()
{
    m_window->show();
    QTimer::singleShot(0, m_window.get(), [this] { firstActivation(); });
}

void QtApplicationPort::firstActivation()
{
    if (m_activated) {
        return;
    }
    // Set even when nothing is hooked, so a hook added later is not run by showing the form again.
    m_activated = true;
    TCustomInstall* install = m_hooked;
    if (install == nullptr) {
        return;
    }
    // HookMainForm hands every failure of the install to the install's own handler; whatever still comes
    // out is kept for main() and ends the loop, never let through it.
    try {
        install->HookMainForm();
    } catch (...) {
        m_failure = std::current_exception();
        terminate(1);
    }
}

void QtApplicationPort::hookMainForm(TCustomInstall& install)
{
    m_hooked = &install;
}

void QtApplicationPort::unhookMainForm()
{
    m_hooked = nullptr;
}

void QtApplicationPort::maximizeMainForm()
{
    m_window->showMaximized();
    m_window->repaint();
}

void QtApplicationPort::moveMainFormOffScreen()
{
    // At 536 by 348 this moves to (-1072, -696), so the whole form lies left of and above the
    // origin.
    m_window->move(-2 * m_window->width(), -2 * m_window->height());
}

void QtApplicationPort::terminate(int exitCode)
{
    // Tests whether a code is present, not its value, so an earlier 0 also stands.
    if (m_exitCode) {
        return;
    }
    m_exitCode = exitCode;
    QTimer::singleShot(0, QCoreApplication::instance(), [exitCode] { QCoreApplication::exit(exitCode); });
}

void QtApplicationPort::openDocument(const std::filesystem::path& file)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file.string())));
}

LaunchResult QtApplicationPort::startProgram(const std::vector<std::string>& argv, const std::filesystem::path& folder)
{
    return launchDetached(argv, folder);
}

} // namespace quil
