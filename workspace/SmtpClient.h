// SPDX-License-Identifier: MIT
#pragma once

#include "owner/SmtpDialogue.h"

#include <QObject>
#include <QTimer>

class QTcpSocket;

namespace quil {

// The SMTP exchange on a QTcpSocket and a QTimer, all on the GUI thread: the dialogue decides, this
// connects, writes, times and reports the socket's events back.
class SmtpClient : public QObject, private SmtpTransport
{
    Q_OBJECT

public:
    explicit SmtpClient(SmtpTimeouts timeouts = {}, QObject* parent = nullptr);
    ~SmtpClient() override;

    SmtpDialogue& dialogue()
    {
        return m_dialogue;
    }
    // False for a host text that names no address, or while an exchange runs.
    bool start(std::string_view hostText, SmtpMessage message)
    {
        return m_dialogue.start(hostText, std::move(message));
    }
    bool busy() const
    {
        return m_dialogue.busy();
    }
    // Closes the socket and ends the exchange silently.
    void abort()
    {
        m_dialogue.abort();
    }

private:
    void connectTo(const SmtpAddress& address) override;
    void write(std::string_view bytes) override;
    void close() override;
    void startTimer(int milliseconds) override;
    void stopTimer() override;

    QTcpSocket* m_socket;
    QTimer m_timer;
    SmtpDialogue m_dialogue;
};

} // namespace quil
