// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

class QSocketNotifier;
class QWidget;

namespace quil {

// SIGTERM, SIGINT and SIGHUP (a logout, the machine shutting down, Ctrl+C) close the main window
// through the event loop, as File > Exit does, so the shut-down saves what it saves. The handler does
// no work: it writes the signal's number to a pipe whose other end a socket notifier watches. The first
// signal puts the default actions back, so a second one during the shut-down ends the program at once.
// One at a time; the default actions come back when it goes away. Before the window closes it emits
// `shuttingDown`, so that the program can stop waiting for the person at the screen.
class ShutdownSignals : public QObject
{
    Q_OBJECT

public:
    explicit ShutdownSignals(QWidget* window, QObject* parent = nullptr);
    ~ShutdownSignals() override;
    ShutdownSignals(const ShutdownSignals&) = delete;
    ShutdownSignals& operator=(const ShutdownSignals&) = delete;

    // The signal that closed the window; 0 before any.
    int received() const
    {
        return m_received;
    }

signals:
    // A signal arrived; the window closes next.
    void shuttingDown(int signal);

private:
    void onReadable();

    QWidget* m_window;
    QSocketNotifier* m_notifier = nullptr;
    int m_received = 0;
};

} // namespace quil
