// SPDX-License-Identifier: MIT
// The SMTP exchange without a socket: host texts, the reply parser and the requests' outcomes.
#include "owner/SmtpDialogue.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace quil {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

// Plays the server against the SMTP dialogue and checks what it writes, times and reports. Host
// texts and the reply parser are first tested alone with tables of input. The later tests share a
// fixture that joins the dialogue to a recording transport: a test calls start, then connected,
// then hands in each server reply through received, and timedOut or failed takes the place of a
// reply where the server goes silent or the connection closes. Written commands are drained
// between steps, so each comparison sees just what the last event caused.
TEST(SmtpHostTest, hostAndPortTexts)
{
    struct Case
    {
        const char* text;
        std::optional<SmtpAddress> address;
    };
    // An absent port gives 25, and blanks around the text are dropped. A bare "::1" is read whole
    // as an address, so an IPv6 address needs brackets only when a port follows. A colon must be
    // followed by a complete number in port range: 99999 is above 65535, and "25x", "0" and an
    // empty port all give no address.
    const Case cases[] = {
        {"mail.example.net", SmtpAddress{"mail.example.net", 25}},
        {" 127.0.0.1:2525 ", SmtpAddress{"127.0.0.1", 2525}},
        {"[::1]:2525", SmtpAddress{"::1", 2525}},
        {"[::1]", SmtpAddress{"::1", 25}},
        {"::1", SmtpAddress{"::1", 25}},
        {"", std::nullopt},
        {"host:99999", std::nullopt},
        {"host:0", std::nullopt},
        {"host:", std::nullopt},
        {"host:25x", std::nullopt},
        {":25", std::nullopt},
        {"[::1]x", std::nullopt},
        {"[]:25", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseSmtpHost(c.text), c.address) << c.text;
    }
}

TEST(SmtpReplyParserTest, repliesFromAnySplitOfTheBytes)
{
    const std::string bytes = "220 ready\r\n250-first\r\n250-second\r\n250 last\n354 go on\r\n";
    // One-byte chunks part each CR from its LF and split every code, while the full length
    // delivers all replies in a single feed. The text also holds one line ended by a bare LF,
    // which must count as a line end.
    for (std::size_t chunk : {std::size_t{1}, std::size_t{3}, bytes.size()}) {
        SmtpReplyParser parser;
        std::vector<SmtpReply> replies;
        for (std::size_t at = 0; at < bytes.size(); at += chunk) {
            parser.feed(std::string_view(bytes).substr(at, chunk));
            SmtpReply r;
            // One feed may complete no reply or several, so the parser is drained until it has no
            // further reply. With the whole text fed at once, this loop runs three times after a
            // single feed.
            while (parser.next(r) == SmtpReplyParser::Result::Reply) {
                replies.push_back(r);
            }
        }
        // Five lines make three replies, because "250-" continues a reply and "250 " ends it. The
        // check is an ASSERT since the indexes below need three elements.
        ASSERT_EQ(replies.size(), 3u) << chunk;
        EXPECT_EQ(replies[0].code, 220);
        EXPECT_THAT(replies[1].lines, ElementsAre("250-first", "250-second", "250 last"));
        EXPECT_EQ(replies[2].code, 354);
    }
}

TEST(SmtpReplyParserTest, protocolErrors)
{
    // Builds 101 continuation lines and one closing line, each well formed, so only the number of
    // lines in one reply can be the reason for the error.
    const std::string many = [] {
        std::string s;
        for (int i = 0; i < 101; ++i) {
            s += "250-x\r\n";
        }
        return s + "250 y\r\n";
    }();
    // The second text has no line end at all, so the parser must give up on an overlong line
    // without waiting for its end. The last one changes its code from 250 to 251 inside a single
    // reply.
    const std::string cases[] = {
        "220 " + std::string(5000, 'x') + "\r\n",
        std::string(5000, 'x'),
        many,
        "22 short\r\n",
        "2x0 letters\r\n",
        "220?what\r\n",
        "250-one\r\n251 other code\r\n",
    };
    for (const std::string& bytes : cases) {
        SmtpReplyParser parser;
        parser.feed(bytes);
        SmtpReply r;
        EXPECT_EQ(parser.next(r), SmtpReplyParser::Result::ProtocolError) << bytes.substr(0, 40);
    }
    SmtpReplyParser parser;
    parser.feed("250\r\n");
    SmtpReply r;
    EXPECT_EQ(parser.next(r), SmtpReplyParser::Result::Reply) << "a bare code is a whole reply";
    // Each control byte turns into one blank, so the text keeps its length of 8 characters.
    EXPECT_EQ(printableReply("250 a\tb\x01"), "250 a b ");
}

// A transport that records what the dialogue asks and lets the test play the server.
class FakeTransport : public SmtpTransport
{
public:
    void connectTo(const SmtpAddress& address) override
    {
        // Only the request is noted. The connection counts as made when the test itself calls
        // connected.
        events.push_back("connect " + address.host + ":" + std::to_string(address.port));
    }
    void write(std::string_view bytes) override
    {
        // Appends, so that bytes sent in several writes during one step still read as one text.
        written += bytes;
    }
    void close() override
    {
        events.push_back("close");
    }
    void startTimer(int ms) override
    {
        timer = ms;
    }
    void stopTimer() override
    {
        timer = 0;
    }
    std::vector<std::string> events;
    std::string written;
    // Holds the last timeout started, or 0 once stopped. No time passes here: a test calls
    // timedOut itself.
    int timer = 0;
};

class SmtpDialogueTest : public ::testing::Test
{
protected:
    SmtpDialogueTest()
    {
        dialogue.onStatus = [this](const std::string& line) { status.push_back(line); };
        // Outcomes go into a list and not a single value, so an exchange that finished twice would
        // show up as two entries.
        dialogue.onFinished = [this](SmtpOutcome o) { outcomes.push_back(o); };
    }
    // Two recipients give the exchange two RCPT steps. The message already carries its closing dot
    // line.
    bool start()
    {
        return dialogue.start(
            "mail.example.net",
            {"owner@example.net", {"commish@example.org", "owner@example.net"}, "Password:x\r\n.\r\n"});
    }
    // Commands written since the last call.
    std::string commands()
    {
        std::string out = transport.written;
        transport.written.clear();
        return out;
    }

    // The transport and the timeouts stand before the dialogue because members are built in
    // declaration order and the dialogue is built from both.
    FakeTransport transport;
    // Four different values let the timer tell the phase: 1 while connecting, 2 after the
    // connection, 3 after the message, 4 after QUIT.
    SmtpTimeouts timeouts{1, 2, 3, 4};
    SmtpDialogue dialogue{transport, timeouts};
    std::vector<std::string> status;
    std::vector<SmtpOutcome> outcomes;
};

TEST_F(SmtpDialogueTest, theWholeExchange)
{
    ASSERT_TRUE(start());
    EXPECT_THAT(transport.events, ElementsAre("connect mail.example.net:25"));
    EXPECT_EQ(transport.timer, 1);
    // The refused second start must leave the running exchange as it is; the steps below go on
    // from it.
    EXPECT_FALSE(start()) << "one exchange at a time";
    dialogue.connected();
    EXPECT_EQ(transport.timer, 2);
    dialogue.received("220 hi\r\n");
    EXPECT_EQ(commands(), "HELO ZELK\r\n");
    dialogue.received("250 ok\r\n");
    EXPECT_EQ(commands(), "MAIL FROM:<owner@example.net>\r\n");
    dialogue.received("250 ok\r\n");
    EXPECT_EQ(commands(), "RCPT TO:<commish@example.org>\r\n");
    dialogue.received("250 ok\r\n");
    EXPECT_EQ(commands(), "RCPT TO:<owner@example.net>\r\n");
    dialogue.received("250 ok\r\n");
    EXPECT_EQ(commands(), "DATA\r\n");
    dialogue.received("354 go\r\n");
    // The message goes out exactly as it was given to start, closing dot included.
    EXPECT_EQ(commands(), "Password:x\r\n.\r\n");
    EXPECT_EQ(transport.timer, 3);
    dialogue.received("250 queued\r\n");
    EXPECT_EQ(commands(), "QUIT\r\n");
    EXPECT_EQ(transport.timer, 4);
    dialogue.received("221 bye\r\n");
    EXPECT_THAT(outcomes, ElementsAre(SmtpOutcome::Sent));
    EXPECT_FALSE(dialogue.busy());
    // Request 1 covers the greeting and HELO, request 2 everything from MAIL to the message, and
    // request 3 the QUIT.
    EXPECT_THAT(status, Contains("RequestDone Rq=1 Error=0"));
    EXPECT_THAT(status, Contains("RequestDone Rq=2 Error=0"));
    EXPECT_THAT(status, Contains("RequestDone Rq=3 Error=0"));
    // The closing dot is not counted, so the two written lines are reported as 1.
    EXPECT_THAT(status, Contains("> (message: 1 lines)"));
    // The message holds a password line, so the status may give its line count but none of its
    // text.
    for (const std::string& line : status) {
        EXPECT_EQ(line.find("Password"), std::string::npos) << line;
    }
}

TEST_F(SmtpDialogueTest, faultsAndTheirOutcomes)
{
    struct Case
    {
        const char* what;
        int replies;       // good replies before the fault (greeting, HELO, MAIL, RCPT, RCPT, DATA, message)
        std::string fault; // "silence", "close", or a reply
        std::string doneLine;
        SmtpOutcome outcome;
        // True where a fault hits request 2 while the connection still stands. After a close, or a
        // fault in request 1, no QUIT is written.
        bool quitSent;
    };
    // The error number is the server's own code, or 1003 for a close, 1004 for silence and 1005
    // for a malformed reply. In "RCPT 550" the three good replies answer the greeting, HELO and
    // MAIL steps, so the 550 meets the first RCPT.
    const std::vector<Case> cases = {
        {"greeting silence", 0, "silence", "RequestDone Rq=1 Error=1004", SmtpOutcome::UnableToConnect, false},
        {"greeting close", 0, "close", "RequestDone Rq=1 Error=1003", SmtpOutcome::UnableToConnect, false},
        {"greeting 554", 0, "554 no\r\n", "RequestDone Rq=1 Error=554", SmtpOutcome::UnableToConnect, false},
        {"HELO 501", 1, "501 no\r\n", "RequestDone Rq=1 Error=501", SmtpOutcome::UnableToConnect, false},
        {"MAIL silence", 2, "silence", "RequestDone Rq=2 Error=1004", SmtpOutcome::NotSent, true},
        {"RCPT close", 3, "close", "RequestDone Rq=2 Error=1003", SmtpOutcome::NotSent, false},
        {"RCPT 550", 3, "550 no such user\r\n", "RequestDone Rq=2 Error=550", SmtpOutcome::NotSent, true},
        {"DATA 503", 5, "503 no\r\n", "RequestDone Rq=2 Error=503", SmtpOutcome::NotSent, true},
        {"message 552", 6, "552 too big\r\n", "RequestDone Rq=2 Error=552", SmtpOutcome::NotSent, true},
        {"a 5000-byte reply line", 0, "220 " + std::string(5000, 'x'), "RequestDone Rq=1 Error=1005",
         SmtpOutcome::UnableToConnect, false},
    };
    // Six entries match the largest reply count in the table, 6 for "message 552". A row with a
    // larger count needs another entry here.
    const char* good[] = {"220 hi\r\n", "250 ok\r\n", "250 ok\r\n", "250 ok\r\n", "250 ok\r\n", "354 go\r\n"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All rows share one dialogue and transport, so what the previous row recorded has to go
        // first.
        status.clear();
        outcomes.clear();
        transport.events.clear();
        ASSERT_TRUE(start());
        dialogue.connected();
        for (int i = 0; i < c.replies; ++i) {
            dialogue.received(good[i]);
        }
        // Throws away the commands of the accepted steps, leaving only those that follow the
        // fault.
        commands();
        if (c.fault == "silence") {
            dialogue.timedOut();
        } else if (c.fault == "close") {
            dialogue.failed(kSmtpConnectionClosed, "closed");
        } else {
            dialogue.received(c.fault);
        }
        EXPECT_THAT(status, Contains(c.doneLine));
        if (c.quitSent) {
            EXPECT_EQ(commands(), "QUIT\r\n");
            // Answers the QUIT so that the exchange is over before the checks below and the next
            // row's start.
            dialogue.received("221 bye\r\n");
        } else {
            EXPECT_EQ(commands(), "");
        }
        EXPECT_THAT(outcomes, ElementsAre(c.outcome));
        EXPECT_FALSE(dialogue.busy());
        EXPECT_THAT(transport.events, Contains("close"));
    }
}

TEST_F(SmtpDialogueTest, quitFaultsStillReportTheMessageSent)
{
    // The loop variable is a std::string because the comparisons below must compare text and not
    // pointers.
    for (const std::string fault : {"silence", "close", "500 what\r\n"}) {
        SCOPED_TRACE(fault);
        status.clear();
        outcomes.clear();
        ASSERT_TRUE(start());
        dialogue.connected();
        // Seven good replies include the one that accepts the message, so the fault falls on the
        // QUIT.
        for (const char* r :
             {"220 hi\r\n", "250 ok\r\n", "250 ok\r\n", "250 ok\r\n", "250 ok\r\n", "354 go\r\n", "250 queued\r\n"}) {
            dialogue.received(r);
        }
        if (fault == "silence") {
            dialogue.timedOut();
        } else if (fault == "close") {
            dialogue.failed(kSmtpConnectionClosed, "closed");
        } else {
            dialogue.received(fault);
        }
        EXPECT_THAT(outcomes, ElementsAre(SmtpOutcome::Sent));
        // The failed QUIT is not reported as a success of request 3, although the outcome remains
        // Sent.
        EXPECT_THAT(status, Not(Contains("RequestDone Rq=3 Error=0")));
    }
}

TEST_F(SmtpDialogueTest, abortEndsSilentlyAndLateEventsAreIgnored)
{
    // An empty or unusable host is refused before the transport is asked for anything.
    EXPECT_FALSE(dialogue.start("", {}));
    EXPECT_FALSE(dialogue.start("host:99999", {}));
    EXPECT_TRUE(transport.events.empty());
    ASSERT_TRUE(start());
    dialogue.connected();
    dialogue.abort();
    // Matches the full list, so abort closes the connection exactly once.
    EXPECT_THAT(transport.events, ElementsAre("connect mail.example.net:25", "close"));
    dialogue.received("220 hi\r\n");
    dialogue.timedOut();
    dialogue.failed(kSmtpConnectionClosed, "closed");
    EXPECT_TRUE(outcomes.empty());
    // A greeting that still counted after the abort would have produced a HELO here.
    EXPECT_EQ(commands(), "");
}

} // namespace
} // namespace quil
