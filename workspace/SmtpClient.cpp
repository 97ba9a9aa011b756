// SPDX-License-Identifier: MIT
#include "workspace/SmtpClient.h"

#include <QTcpSocket>

namespace quil {

// Carries an SMTP dialogue over a Qt socket and one timer. Socket and timer signals become calls
// on the dialogue, which answers through the transport methods below: connect, write, close and
// the timer. Nothing here blocks; results come back through the event loop.
SmtpClient::SmtpClient(SmtpTimeouts timeouts, QObject* parent)
    : QObject(parent), m_socket(new QTcpSocket(this)), m_dialogue(*this, timeouts)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { m_dialogue.timedOut(); });
    connect(m_socket, &QTcpSocket::connected, this, [this] { m_dialogue.connected(); });
    connect(m_socket, &QTcpSocket::readyRead, this, [this] {
        // TCP may split or join replies, so this can be part of a line or several. The array owns
        // the bytes, and the view is good for this call alone.
        const QByteArray bytes = m_socket->readAll();
        m_dialogue.received(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    });
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        switch (error) {
        case QAbstractSocket::HostNotFoundError:
            m_dialogue.failed(kSmtpHostNotFound, "host not found");
            break;
        case QAbstractSocket::ConnectionRefusedError:
            m_dialogue.failed(kSmtpConnectionRefused, "connection refused");
            break;
        case QAbstractSocket::RemoteHostClosedError:
            m_dialogue.failed(kSmtpConnectionClosed, "the server closed the connection");
            break;
        case QAbstractSocket::SocketTimeoutError:
            m_dialogue.failed(kSmtpTimeout, "the connection timed out");
            break;
        default:
            m_dialogue.failed(kSmtpSocketError, m_socket->errorString().toStdString());
            break;
        }
    });
    connect(m_socket, &QTcpSocket::disconnected, this,
            [this] { m_dialogue.failed(kSmtpConnectionClosed, "the server closed the connection"); });
}

SmtpClient::~SmtpClient()
{
    // With the callbacks cleared first, ending a running exchange reports to nobody. The socket is
    // a child deleted after the members, so the exchange ends while both exist.
    m_dialogue.onFinished = nullptr;
    m_dialogue.onStatus = nullptr;
    m_dialogue.abort();
}

void SmtpClient::connectTo(const SmtpAddress& address)
{
    // Drops an earlier connection, since a socket still in use refuses a new one.
    m_socket->abort();
    m_socket->connectToHost(QString::fromStdString(address.host), address.port);
}

void SmtpClient::write(std::string_view bytes)
{
    m_socket->write(bytes.data(), static_cast<qint64>(bytes.size()));
}

void SmtpClient::close()
{
    // Stopped first, so no timeout follows the close; abort discards bytes not yet sent.
    m_timer.stop();
    m_socket->abort();
}

void SmtpClient::startTimer(int milliseconds)
{
    // Starting a running timer restarts it, so one deadline holds at a time.
    m_timer.start(milliseconds);
}

void SmtpClient::stopTimer()
{
    m_timer.stop();
}

} // namespace quil
