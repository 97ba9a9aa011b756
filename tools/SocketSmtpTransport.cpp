// SPDX-License-Identifier: MIT
#include "tools/SocketSmtpTransport.h"

#include <array>
#include <cerrno>
#include <cstring>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace quil::tools {

// Carries an SMTP dialogue over a non-blocking TCP socket, with the poll() in run() as the one
// place that waits. The dialogue's calls open or close the socket, queue bytes or set a deadline;
// run() acts on that state and calls back with connected, received, timedOut or failed. Errors are
// parked in m_failure and delivered at the top of the next pass, so the dialogue is not re-entered
// from its own call. The object owns the descriptor and closes it on destruction.
SocketSmtpTransport::~SocketSmtpTransport()
{
    close();
}

void SocketSmtpTransport::connectTo(const SmtpAddress& address)
{
    // A reused transport drops its old socket and unsent bytes first, and the reset keeps an old
    // error from being reported against the new connection.
    close();
    m_failure.reset();
    // The peer is a numeric address: the tool talks to test servers on this machine, and without a name
    // service it links statically (no loader work at each of its many starts).
    sockaddr_storage peer{};
    socklen_t peerSize = 0;
    auto* v4 = reinterpret_cast<sockaddr_in*>(&peer);
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&peer);
    if (::inet_pton(AF_INET, address.host.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(address.port);
        peerSize = sizeof(sockaddr_in);
    } else if (::inet_pton(AF_INET6, address.host.c_str(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(address.port);
        peerSize = sizeof(sockaddr_in6);
    } else {
        m_failure = Failure{kSmtpHostNotFound, "host not found (give a numeric address)"};
        return;
    }
    m_fd = ::socket(peer.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_fd < 0) {
        m_failure = Failure{kSmtpSocketError, std::strerror(errno)};
        return;
    }
    const int rc = ::connect(m_fd, reinterpret_cast<const sockaddr*>(&peer), peerSize);
    const int error = errno;
    if (rc == 0) {
        m_connecting = true; // reported from the loop, never from inside the dialogue's own call
    } else if (error == EINPROGRESS) {
        m_connecting = true;
    } else {
        m_failure = Failure{error == ECONNREFUSED ? kSmtpConnectionRefused : kSmtpSocketError, std::strerror(error)};
    }
}

void SocketSmtpTransport::write(std::string_view bytes)
{
    // Only queued here; run() sends it once the socket is connected and writable.
    m_out.append(bytes);
}

void SocketSmtpTransport::close()
{
    if (m_fd >= 0) {
        ::close(m_fd);
    }
    m_fd = -1;
    m_connecting = false;
    m_out.clear();
}

void SocketSmtpTransport::startTimer(int milliseconds)
{
    // The steady clock keeps the deadline right when the system time is changed.
    m_deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
}

void SocketSmtpTransport::stopTimer()
{
    m_deadline.reset();
}

void SocketSmtpTransport::run(SmtpDialogue& dialogue)
{
    while (dialogue.busy()) {
        if (m_failure) {
            const Failure failure = *m_failure;
            // Cleared before the callback, because the dialogue may connect again from failed()
            // and so store a new failure.
            m_failure.reset();
            close();
            dialogue.failed(failure.code, failure.text);
            continue;
        }
        int timeout = -1;
        if (m_deadline) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(*m_deadline - std::chrono::steady_clock::now());
            timeout = static_cast<int>(std::max<long long>(0, left.count()));
        }
        // POLLOUT is asked for only while connecting or with bytes queued; an idle connected
        // socket is nearly always writable and would make poll() return at once.
        pollfd p{m_fd, static_cast<short>(POLLIN | (m_connecting || !m_out.empty() ? POLLOUT : 0)), 0};
        const int ready = ::poll(&p, m_fd >= 0 ? 1 : 0, timeout);
        if (ready < 0 && errno == EINTR) {
            // A signal is no failure; the next pass works out the remaining time afresh.
            continue;
        }
        if (ready <= 0) {
            if (m_deadline && std::chrono::steady_clock::now() >= *m_deadline) {
                m_deadline.reset();
                dialogue.timedOut();
            } else if (ready < 0) {
                m_failure = Failure{kSmtpSocketError, std::strerror(errno)};
            }
            continue;
        }
        if (m_connecting) {
            if ((p.revents & (POLLOUT | POLLERR | POLLHUP)) == 0) {
                continue;
            }
            // A non-blocking connect reports its outcome through SO_ERROR, where 0 means
            // connected.
            int error = 0;
            socklen_t length = sizeof error;
            ::getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &error, &length);
            if (error != 0) {
                m_failure =
                    Failure{error == ECONNREFUSED ? kSmtpConnectionRefused : kSmtpSocketError, std::strerror(error)};
                continue;
            }
            m_connecting = false;
            dialogue.connected();
            continue;
        }
        if ((p.revents & POLLOUT) != 0 && !m_out.empty()) {
            const ssize_t sent = ::send(m_fd, m_out.data(), m_out.size(), MSG_NOSIGNAL);
            if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
                m_failure = Failure{kSmtpConnectionClosed, std::strerror(errno)};
                continue;
            }
            // A short send leaves the rest queued: 40 of 100 bytes sent keeps 60. When the socket
            // would block, sent is -1 and nothing is erased.
            m_out.erase(0, static_cast<std::size_t>(std::max<ssize_t>(sent, 0)));
        }
        if ((p.revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            std::array<char, 4096> buffer{};
            const ssize_t n = ::recv(m_fd, buffer.data(), buffer.size(), 0);
            if (n > 0) {
                // The view points into the local buffer, so it is valid only during this call.
                dialogue.received(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
            } else if (n == 0) {
                m_failure = Failure{kSmtpConnectionClosed, "the server closed the connection"};
            } else if (errno != EAGAIN && errno != EWOULDBLOCK) {
                m_failure = Failure{kSmtpSocketError, std::strerror(errno)};
            }
        }
    }
}

} // namespace quil::tools
