// SPDX-License-Identifier: MIT
#pragma once

// The line-up e-mail's SMTP exchange without a socket: three requests (open: greeting and HELO; mail:
// MAIL, RCPT, DATA and the message; quit), their status lines and outcome. A transport does the
// connecting, writing and timing and reports back; the reply parser reads RFC 5321 replies from any
// split of the received bytes.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quil {

// Error codes of a request: 0 success, the server's reply code for a refusal, and ours for the rest
// (never a reply code).
enum SmtpErrorCode : int {
    kSmtpOk = 0,
    kSmtpHostNotFound = 1001,
    kSmtpConnectionRefused = 1002,
    kSmtpConnectionClosed = 1003,
    kSmtpTimeout = 1004,
    kSmtpProtocolError = 1005,
    kSmtpSocketError = 1006,
};

// One timeout per step, in milliseconds.
struct SmtpTimeouts
{
    int connectMs = 30000;
    int replyMs = 60000;
    int messageReplyMs = 120000; // the reply to the message itself
    int quitMs = 10000;
};

struct SmtpAddress
{
    std::string host;
    std::uint16_t port = 25;

    friend bool operator==(const SmtpAddress&, const SmtpAddress&) = default;
};

// "host", "host:port" or "[v6]:port" (port 25 when none is given; an IPv6 literal without brackets is a
// host); nothing for an empty host or a port that is not 1..65535.
std::optional<SmtpAddress> parseSmtpHost(std::string_view text);

struct SmtpReply
{
    int code = 0;
    std::vector<std::string> lines; // as received, without CR LF
};

// Reads replies from bytes as they come. A line over 4 KiB, a reply of over 100 lines, or a line that
// is not three digits followed by '-', ' ' or its end is a protocol error, after which it reads nothing.
class SmtpReplyParser
{
public:
    static constexpr std::size_t kMaxLine = 4096;
    static constexpr std::size_t kMaxLines = 100;

    enum class Result { NeedMore, Reply, ProtocolError };

    void feed(std::string_view bytes);
    // The next complete reply, when one is there.
    Result next(SmtpReply& reply);
    void reset();

private:
    std::string m_buffer;
    std::size_t m_start = 0; // where the unread bytes begin
    std::size_t m_scan = 0;  // bytes of m_buffer already searched for a line end
    SmtpReply m_pending;
    bool m_failed = false;
};

// The reply text as a status line shows it: control characters become blanks.
std::string printableReply(std::string_view line);

// What the exchange asks of its socket.
class SmtpTransport
{
public:
    virtual ~SmtpTransport() = default;
    virtual void connectTo(const SmtpAddress& address) = 0;
    virtual void write(std::string_view bytes) = 0;
    virtual void close() = 0;
    virtual void startTimer(int milliseconds) = 0;
    virtual void stopTimer() = 0;
};

enum class SmtpOutcome {
    UnableToConnect, // the open request failed
    Sent,            // the server took the message (whatever QUIT then did)
    NotSent,         // the mail request failed
};

struct SmtpMessage
{
    std::string from; // envelope addresses, Windows-1252 without control characters
    std::vector<std::string> recipients;
    std::string data; // what follows DATA, ending in ".\r\n"
};

class SmtpDialogue
{
public:
    SmtpDialogue(SmtpTransport& transport, SmtpTimeouts timeouts = {});

    // Status lines: the trace ("> " commands, "< " reply lines), errors and "RequestDone Rq=n Error=c".
    std::function<void(const std::string&)> onStatus;
    // The exchange ended (never after abort()).
    std::function<void(SmtpOutcome)> onFinished;

    // Starts an exchange; false (nothing happens) for a host text that names no address, or while one runs.
    bool start(std::string_view hostText, SmtpMessage message);
    bool busy() const
    {
        return m_step != Step::Idle;
    }
    // Closes the connection and ends the exchange without a word.
    void abort();

    // Transport events.
    void connected();
    void received(std::string_view bytes);
    // The connection failed or closed: kSmtpHostNotFound .. kSmtpSocketError.
    void failed(int code, std::string_view text);
    void timedOut();

private:
    enum class Step { Idle, Connecting, Greeting, Helo, MailFrom, Recipient, Data, Message, Quit };

    void send(std::string_view command, Step next, int timeoutMs);
    void status(const std::string& line);
    void reply(const SmtpReply& r);
    void stepDone();
    void fail(int code, const std::string& text, bool connectionOpen);
    void requestDone(int request, int code);
    void finish(SmtpOutcome outcome);
    int request() const;

    SmtpTransport& m_transport;
    SmtpTimeouts m_timeouts;
    SmtpReplyParser m_parser;
    SmtpMessage m_message;
    Step m_step = Step::Idle;
    std::size_t m_recipient = 0;
    bool m_mailAccepted = false;
};

} // namespace quil
