// SPDX-License-Identifier: MIT
#include "workspace/ShutdownSignals.h"

#include <QSocketNotifier>
#include <QWidget>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace quil {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The pipe's two ends; the handler only writes to the second.
int g_pipe[2] = {-1, -1};

void setAction(void (*handler)(int))
{
    struct sigaction action
    {
    };
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int s : kSignals) {
        ::sigaction(s, &action, nullptr);
    }
}

// Async-signal-safe only: sigaction and write.
void onSignal(int signal)
{
    const int saved = errno;
    setAction(SIG_DFL);
    const auto byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

} // namespace

ShutdownSignals::ShutdownSignals(QWidget* window, QObject* parent) : QObject(parent), m_window(window)
{
    if (g_pipe[0] >= 0 || ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        return; // one watcher at a time; without a pipe the signals keep their default actions
    }
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &ShutdownSignals::onReadable);
    setAction(onSignal);
}

ShutdownSignals::~ShutdownSignals()
{
    if (m_notifier == nullptr) {
        return;
    }
    setAction(SIG_DFL);
    delete m_notifier;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void ShutdownSignals::onReadable()
{
    unsigned char byte = 0;
    while (::read(g_pipe[0], &byte, 1) == 1) {
        m_received = byte;
    }
    if (m_received == 0) {
        return;
    }
    emit shuttingDown(m_received);
    if (m_window != nullptr) {
        m_window->close(); // the shut-down of File > Exit; the last window closed ends the loop
    }
}

} // namespace quil
