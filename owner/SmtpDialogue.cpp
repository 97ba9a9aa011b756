// SPDX-License-Identifier: MIT
#include "owner/SmtpDialogue.h"

#include "core/Cp1252.h"
#include "owner/LineupMessage.h"

#include <algorithm>
#include <cctype>

namespace quil {
namespace {

// Drives one SMTP delivery as a state machine over a transport that does the input and output.
// start() parses the host text and asks for a connection; from then on the transport's events move
// m_step along. Received bytes go through the parser, each whole reply goes to reply(), and that
// sends the next command or turns to fail(). An exchange that is not aborted ends in finish(),
// called once the step is back at Idle, so the callback can start another.
constexpr std::string_view kHeloCommand = "HELO ZELK";
constexpr std::string_view kQuitCommand = "QUIT";

bool allDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The limit of five digits keeps the sum at 99999 or less, so it cannot overflow; "70000" passes
// it and fails the range check, while "00025" gives 25.
std::optional<std::uint16_t> portOf(std::string_view text)
{
    if (!allDigits(text) || text.size() > 5) {
        return std::nullopt;
    }
    int value = 0;
    for (const char c : text) {
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 65535) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(value);
}

std::string_view trimmed(std::string_view text)
{
    // The cast matters: isspace() is undefined for a negative char, which a byte above 0x7F can
    // be.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())) != 0) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())) != 0) {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

std::optional<SmtpAddress> parseSmtpHost(std::string_view text)
{
    text = trimmed(text);
    if (text.empty()) {
        return std::nullopt;
    }
    SmtpAddress address;
    if (text.front() == '[') {
        const std::size_t close = text.find(']');
        // A closing bracket at index 1 means "[]", an empty host.
        if (close == std::string_view::npos || close == 1) {
            return std::nullopt;
        }
        address.host = std::string(text.substr(1, close - 1));
        const std::string_view rest = text.substr(close + 1);
        if (!rest.empty()) {
            // After the bracket only a colon and a port may follow: "[::1]:2525" is taken,
            // "[::1]2525" and "[::1]:" are refused.
            const auto port = rest.front() == ':' ? portOf(rest.substr(1)) : std::nullopt;
            if (!port) {
                return std::nullopt;
            }
            address.port = *port;
        }
        return address;
    }
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || text.find(':', colon + 1) != std::string_view::npos) {
        address.host = std::string(text); // a plain name, or an IPv6 literal without a port
        return address;
    }
    const auto port = portOf(text.substr(colon + 1));
    if (colon == 0 || !port) {
        return std::nullopt;
    }
    address.host = std::string(text.substr(0, colon));
    address.port = *port;
    return address;
}

void SmtpReplyParser::feed(std::string_view bytes)
{
    if (m_failed) {
        return;
    }
    // The replies already read leave the buffer here, once per read rather than once per reply.
    m_buffer.erase(0, m_start);
    // m_scan is never below m_start, so this cannot wrap. With 20 bytes read and 26 searched, the
    // search resumes at 6.
    m_scan -= m_start;
    m_start = 0;
    m_buffer.append(bytes);
}

void SmtpReplyParser::reset()
{
    m_buffer.clear();
    m_start = 0;
    m_scan = 0;
    m_pending = SmtpReply{};
    m_failed = false;
}

// Hands out one reply per call. "250-a" followed by "250 b" gives a single reply of code 250 with
// two lines; if the second line has not arrived, the first waits in m_pending until a later call.
SmtpReplyParser::Result SmtpReplyParser::next(SmtpReply& reply)
{
    while (!m_failed) {
        // Starting at m_scan avoids searching a slowly arriving line again from its beginning.
        const std::size_t end = m_buffer.find('\n', std::max(m_start, m_scan));
        if (end == std::string::npos) {
            // A line without its end yet: over the cap it can never be a good one.
            if (m_buffer.size() - m_start > kMaxLine + 1) {
                // The one byte allowed over the cap is for a CR whose LF is still to come.
                break;
            }
            m_scan = m_buffer.size();
            return Result::NeedMore;
        }
        std::string_view line(m_buffer.data() + m_start, end - m_start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        m_start = end + 1;
        m_scan = m_start;
        if (line.size() > kMaxLine || line.size() < 3 || !allDigits(line.substr(0, 3)) ||
            (line.size() > 3 && line[3] != '-' && line[3] != ' ')) {
            break;
        }
        const int code = (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0');
        // Every line of a multi-line reply has to repeat the code of the first.
        if (!m_pending.lines.empty() && code != m_pending.code) {
            break;
        }
        m_pending.code = code;
        m_pending.lines.emplace_back(line);
        if (m_pending.lines.size() > kMaxLines) {
            break;
        }
        if (line.size() > 3 && line[3] == '-') {
            continue;
        }
        reply = std::move(m_pending);
        m_pending = SmtpReply{};
        return Result::Reply;
    }
    // Each break above ends here. The failure lasts until reset(), because after a bad line there
    // is no telling where the next reply begins.
    m_failed = true;
    m_buffer.clear();
    m_start = 0;
    m_scan = 0;
    return Result::ProtocolError;
}

std::string printableReply(std::string_view line)
{
    std::string out(line);
    // Blanks are put in before the conversion, while one byte is still one character.
    for (char& c : out) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) {
            c = ' ';
        }
    }
    return cp1252ToUtf8(out);
}

SmtpDialogue::SmtpDialogue(SmtpTransport& transport, SmtpTimeouts timeouts)
    : m_transport(transport), m_timeouts(timeouts)
{
}

bool SmtpDialogue::start(std::string_view hostText, SmtpMessage message)
{
    if (busy()) {
        return false;
    }
    const auto address = parseSmtpHost(hostText);
    if (!address) {
        return false;
    }
    m_message = std::move(message);
    m_parser.reset();
    m_recipient = 0;
    m_mailAccepted = false;
    // Step and timer are set before connectTo(), so a transport that calls connected() from within
    // it finds the right step, and the reply timer started there is not replaced by the connect
    // timer.
    m_step = Step::Connecting;
    m_transport.startTimer(m_timeouts.connectMs);
    m_transport.connectTo(*address);
    return true;
}

void SmtpDialogue::abort()
{
    if (!busy()) {
        return;
    }
    // Going idle first makes failed() ignore a close event that the transport may raise from
    // close().
    m_step = Step::Idle;
    m_transport.stopTimer();
    m_transport.close();
}

// Maps the step to the request number shown in the status lines: 1 open, 2 mail, 3 quit. Idle
// counts as 1, so fail() has to ask before it changes the step.
int SmtpDialogue::request() const
{
    switch (m_step) {
    case Step::Idle:
    case Step::Connecting:
    case Step::Greeting:
    case Step::Helo:
        return 1;
    case Step::MailFrom:
    case Step::Recipient:
    case Step::Data:
    case Step::Message:
        return 2;
    case Step::Quit:
        break;
    }
    return 3;
}

void SmtpDialogue::status(const std::string& line)
{
    if (onStatus) {
        onStatus(line);
    }
}

// The step changes and the timer starts before the write, so a reply that comes during it is
// judged against the new step.
void SmtpDialogue::send(std::string_view command, Step next, int timeoutMs)
{
    status("> " + cp1252ToUtf8(command));
    m_step = next;
    m_transport.startTimer(timeoutMs);
    std::string bytes(command);
    bytes += "\r\n";
    m_transport.write(bytes);
}

void SmtpDialogue::connected()
{
    if (m_step != Step::Connecting) {
        return;
    }
    m_transport.stopTimer();
    // Nothing is sent yet: in SMTP the server speaks first, with its greeting.
    m_step = Step::Greeting;
    m_transport.startTimer(m_timeouts.replyMs);
}

void SmtpDialogue::received(std::string_view bytes)
{
    if (m_step == Step::Idle || m_step == Step::Connecting) {
        return;
    }
    m_parser.feed(bytes);
    SmtpReply r;
    // One read may hold several replies or part of one. Once a reply ends the exchange, the loop
    // stops and what is left in the buffer is not read.
    while (busy()) {
        const SmtpReplyParser::Result result = m_parser.next(r);
        if (result == SmtpReplyParser::Result::NeedMore) {
            return;
        }
        if (result == SmtpReplyParser::Result::ProtocolError) {
            fail(kSmtpProtocolError, "Error: the server's reply breaks the protocol", false);
            return;
        }
        reply(r);
    }
}

void SmtpDialogue::reply(const SmtpReply& r)
{
    m_transport.stopTimer();
    for (const std::string& line : r.lines) {
        status("< " + printableReply(line));
    }
    // Passes the verdict through, and on a refusal has already called fail(), so the caller must
    // just return.
    const auto expect = [&](bool good) {
        if (!good) {
            fail(r.code, "Error: the server replied " + std::to_string(r.code), true);
        }
        return good;
    };
    switch (m_step) {
    case Step::Idle:
    case Step::Connecting:
        return;
    case Step::Greeting:
        if (expect(r.code == 220)) {
            send(kHeloCommand, Step::Helo, m_timeouts.replyMs);
        }
        return;
    case Step::Helo:
        if (expect(r.code == 250)) {
            requestDone(1, kSmtpOk);
            send("MAIL FROM:<" + m_message.from + ">", Step::MailFrom, m_timeouts.replyMs);
        }
        return;
    case Step::MailFrom:
    case Step::Recipient:
        if (!expect(r.code == 250)) {
            return;
        }
        // Only a reply to RCPT advances the count. With two recipients, the 250 to MAIL sends the
        // first, the next 250 the second, and the third 250 sends DATA. One refused recipient
        // fails the whole mail request.
        if (m_step == Step::Recipient) {
            ++m_recipient;
        }
        if (m_recipient < m_message.recipients.size()) {
            send("RCPT TO:<" + m_message.recipients[m_recipient] + ">", Step::Recipient, m_timeouts.replyMs);
        } else {
            send("DATA", Step::Data, m_timeouts.replyMs);
        }
        return;
    case Step::Data:
        if (expect(r.code == 354)) {
            status("> (message: " + std::to_string(composedLineCount(m_message.data)) + " lines)");
            m_step = Step::Message;
            m_transport.startTimer(m_timeouts.messageReplyMs);
            // Written directly, not through send(), which would add another CR LF after the
            // closing dot and trace the whole message as a command.
            m_transport.write(m_message.data);
        }
        return;
    case Step::Message:
        if (expect(r.code == 250)) {
            // Set before QUIT goes out, so a failing or unanswered QUIT still ends as Sent.
            m_mailAccepted = true;
            requestDone(2, kSmtpOk);
            send(kQuitCommand, Step::Quit, m_timeouts.quitMs);
        }
        return;
    case Step::Quit:
        if (expect(r.code >= 200 && r.code <= 299)) {
            requestDone(3, kSmtpOk);
            m_step = Step::Idle;
            m_transport.close();
            finish(m_mailAccepted ? SmtpOutcome::Sent : SmtpOutcome::NotSent);
        }
        return;
    }
}

// A failed mail request on an open connection still says QUIT, and the outcome waits for its
// reply: a 550 to RCPT reports Rq=2 Error=550, then a 221 reports Rq=3 Error=0 and the end is
// NotSent. In the other cases the connection closes at once; a failing QUIT is request 3, so it is
// not sent twice.
void SmtpDialogue::fail(int code, const std::string& text, bool connectionOpen)
{
    m_transport.stopTimer();
    status(text);
    const int req = request();
    requestDone(req, code);
    if (req == 2 && connectionOpen) {
        send(kQuitCommand, Step::Quit, m_timeouts.quitMs);
        return;
    }
    m_step = Step::Idle;
    m_transport.close();
    if (req == 1) {
        finish(SmtpOutcome::UnableToConnect);
    } else {
        finish(m_mailAccepted ? SmtpOutcome::Sent : SmtpOutcome::NotSent);
    }
}

void SmtpDialogue::failed(int code, std::string_view text)
{
    if (!busy()) {
        return;
    }
    fail(code, "Error: " + std::string(text), false);
}

void SmtpDialogue::timedOut()
{
    if (!busy()) {
        return;
    }
    // After the connection is made a timeout leaves it open, so a mail request that runs out of
    // time still gets its QUIT.
    fail(kSmtpTimeout, "Error: no answer in time", m_step != Step::Connecting);
}

void SmtpDialogue::requestDone(int req, int code)
{
    status("RequestDone Rq=" + std::to_string(req) + " Error=" + std::to_string(code));
}

void SmtpDialogue::finish(SmtpOutcome outcome)
{
    if (onFinished) {
        onFinished(outcome);
    }
}

} // namespace quil
