// SPDX-License-Identifier: MIT
// The line-up e-mail dialog against a real SMTP server (aiosmtpd, started here on 127.0.0.1) and a
// scripted fake server that replies, stays silent or closes at any step.
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

#include "tests/support/LineupFixture.h"

#include "core/Clock.h"
#include "core/UiPort.h"
#include "owner/LineupMessage.h"
#include "tests/workspace/ScriptedDialogRunner.h"
#include "tests/workspace/WidgetLookup.h"
#include "workspace/TwMail.h"

#include <QCheckBox>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>

#include <gmock/gmock.h>

namespace quil::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Opens the line-up mail dialog from a script, lets it send to a server on the local machine, and
// checks the bytes that arrive, the message boxes, the status trace and the stored settings. One
// peer is a Python process that reports each finished connection as a line of JSON; the other
// lives in this process and plays a list of replies. Dialog and in-process server share one
// thread, so both advance while the event loop is pumped, which waitFor does. The fixture prepares
// the league data, and a test passes a function to run, which drives the dialog and returns its
// result.
constexpr SmtpTimeouts kShortTimeouts{200, 200, 200, 200};

// Runs the event loop until `done` or about four seconds have passed.
template <typename F> bool waitFor(F done)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 4000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return done();
}

// aiosmtpd on 127.0.0.1, port 0, run by the system's own python3.
class SmtpPeer
{
public:
    // Starts the script and waits for its first line, "PORT n". If that does not come, a failure
    // is recorded and port stays 0, because a fatal assertion cannot be used in a constructor;
    // tests check the port before they go on.
    explicit SmtpPeer(bool refuseRecipients = false)
    {
        QStringList args{QStringLiteral(QUIL_TESTDATA_DIR "/workspace/smtp_peer.py")};
        if (refuseRecipients) {
            args << QStringLiteral("--refuse-rcpt");
        }
        m_process.start(QStringLiteral("/usr/bin/python3"), args);
        const std::string first = readLine();
        if (first.rfind("PORT ", 0) != 0) {
            ADD_FAILURE() << "the SMTP peer did not start: " << first
                          << " (it needs /usr/bin/python3 and the Debian package python3-aiosmtpd)";
            return;
        }
        port = std::stoi(first.substr(5));
    }
    // Closing the script's standard input is the request to end. If it is still running after
    // three seconds it is killed and waited for, so that the process object is not destroyed over
    // a live child.
    ~SmtpPeer()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(1000);
        }
    }
    std::string host() const
    {
        return "127.0.0.1:" + std::to_string(port);
    }
    // The record of the next connection that ended.
    QJsonObject nextConnection()
    {
        const std::string line = readLine();
        return QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
    }

    int port = 0;

private:
    std::string readLine()
    {
        // Waits through the event loop, which also keeps the dialog's own socket moving. A process
        // that has ended stops the wait early, and the line read is then empty.
        waitFor([this] { return m_process.canReadLine() || m_process.state() == QProcess::NotRunning; });
        return str(QString::fromUtf8(m_process.readLine()).trimmed());
    }

    QProcess m_process;
};

std::string dataOf(const QJsonObject& connection)
{
    // The message travels as hex inside the JSON, so bytes that are not valid UTF-8, such as 0x80
    // or 0xc9, arrive unchanged.
    return QByteArray::fromHex(connection.value(QStringLiteral("data")).toString().toLatin1()).toStdString();
}

std::vector<std::string> recipientsOf(const QJsonObject& connection)
{
    std::vector<std::string> out;
    for (const QJsonValue& r : connection.value(QStringLiteral("rcpt")).toArray()) {
        // Each recipient is itself an array, with the address as its first element.
        out.push_back(str(r.toArray().at(0).toString()));
    }
    return out;
}

// A server that answers each step from a script: a reply, "silence", or "close"; it records the bytes.
class FakeSmtpServer
{
public:
    // The script advances one step when a client connects and one step for each command line or
    // finished message. With `bytewise` set, replies go out one byte at a time.
    explicit FakeSmtpServer(std::vector<std::string> script, bool bytewise = false)
        : m_script(std::move(script)), m_bytewise(bytewise)
    {
        // Port 0 lets the system pick a free port, which host() then reads back. Listening starts
        // here, so the address can be used as soon as the object exists.
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                ++connections;
                m_socket = s;
                QObject::connect(s, &QTcpSocket::readyRead, [this] { read(); });
                // The signal comes whichever side closed, so a "close" step sets this too. It
                // tells that the client hung up only when the script has no such step.
                QObject::connect(s, &QTcpSocket::disconnected, [this] { closedByClient = true; });
                // In SMTP the server speaks first, so the greeting is played on connection, before
                // any command is read.
                act();
            }
        });
    }
    std::string host() const
    {
        return "127.0.0.1:" + std::to_string(m_server.serverPort());
    }
    // The command lines received, without the message.
    std::vector<std::string> commands;
    // The raw bytes of the conversation, message included, with the doubled dots still in place.
    std::string received;
    int connections = 0;
    bool closedByClient = false;

private:
    // Plays the next step of the script. Once the script has run out the server stays mute but
    // keeps reading and recording.
    void act()
    {
        if (m_next >= m_script.size() || m_socket == nullptr) {
            return;
        }
        const std::string action = m_script[m_next++];
        // Silence uses up its step, so the next command is answered by the step after it. That is
        // how a client that gives up waiting for a reply to MAIL can still get "221 bye" for its
        // QUIT.
        if (action == "silence") {
            return;
        }
        if (action == "close") {
            m_socket->disconnectFromHost();
            return;
        }
        // Set before the reply is written: in bytewise mode the loop below runs events, and the
        // client's message may arrive in the middle of it. A refusal of DATA leaves this false, so
        // the QUIT that follows is read as a command.
        m_inData = action.rfind("354", 0) == 0;
        if (m_bytewise) {
            for (const char c : action) {
                m_socket->write(&c, 1);
                m_socket->flush();
                // Running events after each byte gives the client the chance to read the reply in
                // fragments.
                QCoreApplication::processEvents();
            }
        } else {
            m_socket->write(action.data(), static_cast<qint64>(action.size()));
        }
    }
    void read()
    {
        const QByteArray bytes = m_socket->readAll();
        received.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        // TCP keeps no line boundaries. A partial line waits here for the next read, and several
        // lines in one read are taken apart by the loop.
        m_pending.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        for (;;) {
            if (m_inData) {
                // Looks for the line with a single dot that ends the message. A dot line of the
                // text itself is sent doubled, and "\r\n..\r\n" does not contain this pattern, so
                // it cannot end the message early.
                const std::size_t end = m_pending.find("\r\n.\r\n");
                if (end == std::string::npos) {
                    return;
                }
                m_pending.erase(0, end + 5);
                m_inData = false;
                // A placeholder that keeps the message's place in the order of commands without
                // its text.
                commands.emplace_back("(message)");
            } else {
                const std::size_t end = m_pending.find("\r\n");
                if (end == std::string::npos) {
                    return;
                }
                commands.push_back(m_pending.substr(0, end));
                // The line is removed before act runs, because act may process events and enter
                // read again, which must not find the same line twice.
                m_pending.erase(0, end + 2);
            }
            act();
        }
    }

    QTcpServer m_server;
    QTcpSocket* m_socket = nullptr;
    std::vector<std::string> m_script;
    // Position in the script. It is not reset for a new connection, so one server plays its script
    // once over all its connections.
    std::size_t m_next = 0;
    bool m_bytewise;
    bool m_inData = false;
    std::string m_pending;
};

// The replies in order: greeting, HELO, MAIL, one RCPT, DATA, message, QUIT. A second recipient
// would shift them, and the fault table counts on these positions.
const std::vector<std::string> kGoodScript = {"220 fake\r\n",  "250 hello\r\n",  "250 ok\r\n", "250 ok\r\n",
                                              "354 go on\r\n", "250 queued\r\n", "221 bye\r\n"};

class LineupMailWindowTest : public LineupTest
{
protected:
    void SetUp() override
    {
        LineupTest::SetUp();
        program().CurrentTeam = 3;
        program().Settings.SMTPhost = "smtp.example.net";
        program().Settings.Email = "owner@example.net";
        // The clock is set to a fixed time because the message is later compared byte for byte
        // with a stored text.
        clock.setNowUtc(kGoldenNow);
    }

    template <typename T> static T* child(QWidget& w, const char* name)
    {
        T* c = w.findChild<T*>(QString::fromUtf8(name));
        // Records a failure with the widget's name. A fatal assertion is not possible in a
        // function that returns a value.
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    static void setText(TwMail& m, const char* field, const std::string& text)
    {
        child<QLineEdit>(m, field)->setText(QString::fromStdString(text));
    }
    static std::vector<std::string> status(TwMail& m)
    {
        std::vector<std::string> out;
        // Splitting keeps empty parts, so even an empty status gives one line and the result has a
        // first element.
        for (const QString& line : child<QPlainTextEdit>(m, "sfStatus")->toPlainText().split(QLatin1Char('\n'))) {
            out.push_back(str(line));
        }
        return out;
    }
    // Sends to `host` and waits for the end of the exchange.
    static void send(TwMail& m, const std::string& host)
    {
        setText(m, "sfSMTPhost", host);
        // The click runs the handler at once. If the dialog refuses to send, no exchange is under
        // way and the wait below returns immediately; otherwise the wait pumps the events that
        // carry the exchange.
        child<QPushButton>(m, "sfSend")->click();
        EXPECT_TRUE(waitFor([&m] { return !m.sending(); })) << "the exchange ended";
    }
    // Opens the dialog through ShowSendLineup; `script` drives it and gives the result.
    void run(const std::function<int(TwMail&)>& script, SmtpTimeouts timeouts = {})
    {
        // The runner has to exist while ShowSendLineup runs. The cast to a reference throws if
        // some other kind of dialog is opened, so a script cannot drive the wrong one.
        ScriptedDialogRunner runner([&script](QDialog& d) { return script(dynamic_cast<TwMail&>(d)); });
        ShowSendLineup(nullptr, timeouts);
    }
    // After every exchange: normal cursor, Send and OK usable again.
    void expectIdle(TwMail& m)
    {
        EXPECT_EQ(ui.get().busyDepth, 0);
        EXPECT_TRUE(child<QPushButton>(m, "sfSend")->isEnabled());
        EXPECT_TRUE(child<QPushButton>(m, "OKBtn")->isEnabled());
        EXPECT_FALSE(m.sending());
    }
};

TEST_F(LineupMailWindowTest, theDialogIsFilledFromTheSettingsTheLeagueAndTheLineup)
{
    run([this](TwMail& m) {
        EXPECT_EQ(str(m.windowTitle()), "Send Lineup to Commissioner");
        EXPECT_EQ(str(child<QLineEdit>(m, "sfSMTPhost")->text()), "smtp.example.net");
        EXPECT_EQ(str(child<QLineEdit>(m, "sfFrom")->text()), "owner@example.net");
        EXPECT_EQ(str(child<QLineEdit>(m, "sfTo")->text()), "commish@example.org");
        EXPECT_EQ(str(child<QLineEdit>(m, "sfSubject")->text()), "Wk#5 Lineup for Bears");
        const std::string message = str(child<QPlainTextEdit>(m, "sfMessage")->toPlainText());
        // The first 24 characters are the heading with its line break, and the last 36 below are
        // the final player line with the break before it. The message therefore ends without a
        // line break.
        EXPECT_EQ(message.substr(0, 24), "Week #5 Starting LineUp\n");
        EXPECT_EQ(message.substr(message.size() - 36), "\nPlayerID:1005 (McDonald-Smith,John)");
        // isVisibleTo asks whether the widget would show if the dialog did, so the answer does not
        // depend on the dialog being on screen.
        EXPECT_FALSE(child<QPlainTextEdit>(m, "sfStatus")->isVisibleTo(&m));
        EXPECT_EQ(str(child<QCheckBox>(m, "sfCopy")->text()), "Send a Copy to Yourself");
        EXPECT_EQ(str(child<QPushButton>(m, "sfSend")->text()), "Send Message");
        EXPECT_EQ(str(child<QPushButton>(m, "sfCopyClipboard")->text()), "Copy LineUp to Clipboard");

        child<QPushButton>(m, "sfCopyClipboard")->click();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), child<QPlainTextEdit>(m, "sfMessage")->toPlainText());
        EXPECT_EQ(texts(), std::vector<std::string>{std::string(kCopiedToClipboardText)});
        child<QPushButton>(m, "HelpBtn")->click();
        EXPECT_THAT(ui.get().helpContexts, ElementsAre(12200));
        // These edits reach the settings because the script returns Accepted. The checks after run
        // read them back.
        setText(m, "sfSMTPhost", "mail.example.net:2525");
        setText(m, "sfFrom", "pat@example.net");
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(program().Settings.SMTPhost, "mail.example.net:2525");
    EXPECT_EQ(program().Settings.Email, "pat@example.net");
}

TEST_F(LineupMailWindowTest, theGoldenMessageReachesTheServerByteForByte)
{
    SmtpPeer peer;
    ASSERT_NE(peer.port, 0);
    run([&](TwMail& m) {
        send(m, peer.host());
        const QJsonObject c = peer.nextConnection();
        EXPECT_EQ(str(c.value(QStringLiteral("helo")).toString()), "ZELK");
        EXPECT_EQ(str(c.value(QStringLiteral("mail_from")).toString()), "owner@example.net");
        EXPECT_THAT(recipientsOf(c), ElementsAre("commish@example.org"));
        EXPECT_TRUE(c.value(QStringLiteral("quit")).toBool());
        // The server's content is the message without its final "." line.
        const std::string_view golden = kGoldenLineupMessage;
        // The stored text ends with the closing dot and its line break, three bytes that belong to
        // the protocol and not to the content. The line break before the dot stays.
        EXPECT_EQ(dataOf(c), golden.substr(0, golden.size() - 3));
        EXPECT_EQ(texts(), std::vector<std::string>{"Message Sent."});
        const std::vector<std::string> lines = status(m);
        EXPECT_EQ(lines.front(), "Status/Error Messages...");
        // The trace numbers three requests. Judging by the fault table below, 1 covers greeting
        // and HELO, 2 runs from MAIL to the end of the message, and 3 is QUIT.
        for (const char* done : {"RequestDone Rq=1 Error=0", "RequestDone Rq=2 Error=0", "RequestDone Rq=3 Error=0"}) {
            EXPECT_THAT(lines, Contains(done));
        }
        for (const std::string& line : lines) {
            EXPECT_EQ(line.find("tiger7"), std::string::npos) << "the trace never shows the password";
        }
        EXPECT_FALSE(child<QPlainTextEdit>(m, "sfStatus")->isVisibleTo(&m));
        EXPECT_TRUE(child<QPlainTextEdit>(m, "sfMessage")->isVisibleTo(&m));
        expectIdle(m);
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(program().Settings.SMTPhost, "smtp.example.net") << "Cancel after a successful send stores nothing";
}

TEST_F(LineupMailWindowTest, wireVariants)
{
    fantasyTeam(3, 3, 12, "\u00c9quipe", "Jos\u00e9 Ruiz");
    // The euro sign exists in windows-1252, as byte 0x80, but not in Latin-1, so it tells the two
    // encodings apart.
    league().LeagueHead.setText(TLeagueHeader::kLeagueName, 60, "Lakeside \u20ac");
    SmtpPeer peer;
    ASSERT_NE(peer.port, 0);
    run([&](TwMail& m) {
        child<QCheckBox>(m, "sfCopy")->setChecked(true);
        send(m, peer.host());
        QJsonObject c = peer.nextConnection();
        // The copy adds the owner to the envelope as a second recipient, while the To header
        // checked next still names the commissioner alone.
        EXPECT_THAT(recipientsOf(c), ElementsAre("commish@example.org", "owner@example.net"));
        std::string data = dataOf(c);
        EXPECT_THAT(data, HasSubstr("\r\nTo: commish@example.org\r\nComments: Version A\r\n"));
        // In the header just the word with the accented letter becomes an encoded word, with 0xC9
        // written as =C9. The body below carries the same letter as a raw byte, hence the 8bit
        // encoding.
        EXPECT_THAT(data, HasSubstr("Subject: [ZELK] Wk#5 Lineup for =?windows-1252?Q?=C9quipe?=\r\n"));
        EXPECT_THAT(data, HasSubstr("League=Lakeside \x80\r\nTeam=12. \xc9quipe\r\nOwner=Jos\xe9 Ruiz\r\n"));
        EXPECT_THAT(data, HasSubstr("Content-Transfer-Encoding: 8bit\r\n"));

        child<QCheckBox>(m, "sfCopy")->setChecked(false);
        QString text = child<QPlainTextEdit>(m, "sfMessage")->toPlainText();
        text.replace(QStringLiteral("--- do not modify the following lines ---\n"), QString());
        // The message has no line break at its end, so the addition starts with one. It brings
        // lines that begin with dots and one line of 1200 characters.
        text += QStringLiteral("\n.\n.x\n..y\n") + QString(1200, QLatin1Char('z'));
        child<QPlainTextEdit>(m, "sfMessage")->setPlainText(text);
        send(m, peer.host());
        c = peer.nextConnection();
        data = dataOf(c);
        EXPECT_THAT(data, Not(HasSubstr("do not modify")));
        // This server removes the doubled dots, so the lines come back as typed. The long line is
        // cut after 998 characters, which with its line break makes 1000 bytes, the limit for a
        // line in SMTP.
        EXPECT_THAT(data, HasSubstr("\r\n.\r\n.x\r\n..y\r\n" + std::string(998, 'z') + "\r\n"));
        expectIdle(m);
        return int(QDialog::Rejected);
    });
}

TEST_F(LineupMailWindowTest, aRefusedRecipientThenASecondSendThatSucceeds)
{
    SmtpPeer refusing(true);
    SmtpPeer accepting;
    ASSERT_NE(refusing.port, 0);
    ASSERT_NE(accepting.port, 0);
    run([&](TwMail& m) {
        send(m, refusing.host());
        const QJsonObject c = refusing.nextConnection();
        // The client still says goodbye after the recipient is refused, rather than just dropping
        // the connection.
        EXPECT_TRUE(c.value(QStringLiteral("quit")).toBool());
        EXPECT_THAT(status(m), Contains("RequestDone Rq=2 Error=550"));
        EXPECT_EQ(texts(), std::vector<std::string>{"The Message was not Sent."});
        EXPECT_EQ(ui.get().messages.back().type, MessageType::Warning);
        EXPECT_TRUE(child<QPlainTextEdit>(m, "sfStatus")->isVisibleTo(&m));
        expectIdle(m);
        // Emptied so that the check after the second send sees that send's box alone.
        ui.get().clear();
        send(m, accepting.host());
        EXPECT_EQ(texts(), std::vector<std::string>{"Message Sent."});
        EXPECT_THAT(status(m), Not(Contains("RequestDone Rq=2 Error=550"))) << "the status restarts";
        return int(QDialog::Rejected);
    });
}

// A commissioner's address from the league that is not one mailbox would add a recipient (who would
// get the team's password) or parameters to the envelope: the dialog says so and sends nothing.
TEST_F(LineupMailWindowTest, aCommissionersAddressThatIsNoMailboxSendsNothing)
{
    // In turn: a line break that would start a new header, a closing bracket followed by
    // parameters, a second address in brackets, an empty text, and a letter outside ASCII.
    const std::string addresses[] = {"commish@example.org\r\nBcc: x@example.com",
                                     "commish@x.example> NOTIFY=SUCCESS ORCPT=rfc822;evil@attacker.example",
                                     "commish@x.example>,<evil@attacker.example", "", "caf\u00e9@x.example"};
    for (const std::string& address : addresses) {
        league().LeagueHead.setText(TLeagueHeader::kCommissionerEmail, 80, address);
        FakeSmtpServer server(kGoodScript);
        ui.get().clear();
        run([&](TwMail& m) {
            // The box quotes what the field shows, so the expected text is read from there and not
            // taken from `address`, whose first case contains a line break.
            const std::string shown = str(child<QLineEdit>(m, "sfTo")->text());
            send(m, server.host());
            EXPECT_EQ(texts(), std::vector<std::string>{"The Commissioner's Email Address is not Valid:\r" + shown});
            EXPECT_TRUE(child<QPlainTextEdit>(m, "sfMessage")->isVisibleTo(&m));
            expectIdle(m);
            return int(QDialog::Rejected);
        });
        EXPECT_EQ(server.connections, 0) << address;
    }

    // The owner's own address must be one too; a good pair then sends one recipient and one To header.
    league().LeagueHead.setText(TLeagueHeader::kCommissionerEmail, 80, "commish@example.org");
    // The carriage return in the team's name must be gone from the subject, which is checked below
    // as "Bears".
    fantasyTeam(3, 3, 12, "Be\rars", "Pat Ortiz");
    FakeSmtpServer server(kGoodScript);
    ui.get().clear();
    run([&](TwMail& m) {
        setText(m, "sfFrom", "me@example.net, you@example.net");
        send(m, server.host());
        EXPECT_EQ(texts(), std::vector<std::string>{"Your Email Address (From:) is not Valid:\rme@example.net, "
                                                    "you@example.net"});
        EXPECT_EQ(server.connections, 0);
        ui.get().clear();
        setText(m, "sfFrom", "owner@example.net");
        EXPECT_EQ(str(child<QLineEdit>(m, "sfSubject")->text()), "Wk#5 Lineup for Bears");
        // The same server can serve this send: the refused attempt made no connection, so its
        // script still stands at the greeting.
        send(m, server.host());
        EXPECT_EQ(std::count_if(server.commands.begin(), server.commands.end(),
                                [](const std::string& c) { return c.rfind("RCPT TO:", 0) == 0; }),
                  1);
        EXPECT_THAT(server.commands, Contains("RCPT TO:<commish@example.org>"));
        EXPECT_THAT(server.received, HasSubstr("\r\nTo: commish@example.org\r\n"));
        return int(QDialog::Rejected);
    });
}

TEST_F(LineupMailWindowTest, dotsAreDoubledOnTheWire)
{
    FakeSmtpServer server(kGoodScript);
    run([&](TwMail& m) {
        child<QPlainTextEdit>(m, "sfMessage")->setPlainText(QStringLiteral(".\n.x\n..y"));
        send(m, server.host());
        // This server leaves the doubling in place, so the wire form is visible: "." becomes "..",
        // ".x" becomes "..x" and "..y" becomes "...y". The blank line ends the headers, and the
        // lone dot ends the message.
        EXPECT_THAT(server.received, HasSubstr("\r\n\r\n..\r\n..x\r\n...y\r\n.\r\n"));
        EXPECT_THAT(server.commands, ElementsAre("HELO ZELK", "MAIL FROM:<owner@example.net>",
                                                 "RCPT TO:<commish@example.org>", "DATA", "(message)", "QUIT"));
        return int(QDialog::Rejected);
    });
}

// One row of the fault table: the step that fails, how, and what the dialog ends with.
struct FaultCase
{
    // Also used as the name of the generated test case, so it must consist of letters, digits and
    // underscores and be unique in the table.
    const char* name;
    int goodReplies;   // replies before the fault: greeting, HELO, MAIL, RCPT, DATA, message, QUIT
    const char* fault; // "silence", "close" or a reply
    const char* requestDone;
    const char* box; // the box shown, "" for none
    // Whether the server received QUIT. In the table it is false for faults before MAIL and where
    // the server closed before QUIT, and true where request 2 failed with the connection still
    // open.
    bool quitSent;
};

class LineupMailFaultTest : public LineupMailWindowTest, public ::testing::WithParamInterface<FaultCase>
{
};

TEST_P(LineupMailFaultTest, endsWithTheOutcomeOfItsStep)
{
    const FaultCase& c = GetParam();
    // Takes the good replies up to the failing step, then adds the fault and a goodbye. For
    // rcpt550 that gives greeting, HELO and MAIL accepted, 550 for RCPT and 221 for QUIT.
    std::vector<std::string> script(kGoodScript.begin(), kGoodScript.begin() + c.goodReplies);
    // "huge" is not sent as written but stands for a greeting line of more than 5000 characters,
    // too long to spell out in the table.
    script.emplace_back(std::string(c.fault) == "huge" ? "220 " + std::string(5000, 'x') + "\r\n" : c.fault);
    script.emplace_back("221 bye\r\n");
    FakeSmtpServer server(script);
    run(
        [&](TwMail& m) {
            send(m, server.host());
            EXPECT_THAT(status(m), Contains(c.requestDone));
            if (*c.box != 0) {
                EXPECT_EQ(texts(), std::vector<std::string>{c.box});
            } else {
                EXPECT_TRUE(texts().empty());
            }
            const bool quit =
                std::find(server.commands.begin(), server.commands.end(), "QUIT") != server.commands.end();
            EXPECT_EQ(quit, c.quitSent);
            // With fewer than two good replies the greeting or HELO was not accepted, so the
            // client must not have gone on to MAIL.
            if (c.goodReplies < 2) {
                EXPECT_THAT(server.commands, Not(Contains("MAIL FROM:<owner@example.net>")));
            }
            expectIdle(m);
            return int(QDialog::Rejected);
        },
        kShortTimeouts);
}

// Each step meets silence (1004), a closed connection (1003) and a refusal, which is reported
// under the server's own code; the overlong line gives 1005. A fault at QUIT still ends with
// "Message Sent.", because the server has already accepted the message by then.
INSTANTIATE_TEST_SUITE_P(
    Steps, LineupMailFaultTest,
    ::testing::Values(
        FaultCase{"greetingSilence", 0, "silence", "RequestDone Rq=1 Error=1004", "Unable to Connect", false},
        FaultCase{"greetingClose", 0, "close", "RequestDone Rq=1 Error=1003", "Unable to Connect", false},
        FaultCase{"greeting554", 0, "554 go away\r\n", "RequestDone Rq=1 Error=554", "Unable to Connect", false},
        FaultCase{"heloSilence", 1, "silence", "RequestDone Rq=1 Error=1004", "Unable to Connect", false},
        FaultCase{"heloClose", 1, "close", "RequestDone Rq=1 Error=1003", "Unable to Connect", false},
        FaultCase{"helo501", 1, "501 bad\r\n", "RequestDone Rq=1 Error=501", "Unable to Connect", false},
        FaultCase{"mailSilence", 2, "silence", "RequestDone Rq=2 Error=1004", "The Message was not Sent.", true},
        FaultCase{"mailClose", 2, "close", "RequestDone Rq=2 Error=1003", "The Message was not Sent.", false},
        FaultCase{"mail553", 2, "553 no\r\n", "RequestDone Rq=2 Error=553", "The Message was not Sent.", true},
        FaultCase{"rcptSilence", 3, "silence", "RequestDone Rq=2 Error=1004", "The Message was not Sent.", true},
        FaultCase{"rcptClose", 3, "close", "RequestDone Rq=2 Error=1003", "The Message was not Sent.", false},
        FaultCase{"rcpt550", 3, "550 no such user\r\n", "RequestDone Rq=2 Error=550", "The Message was not Sent.",
                  true},
        FaultCase{"dataSilence", 4, "silence", "RequestDone Rq=2 Error=1004", "The Message was not Sent.", true},
        FaultCase{"dataClose", 4, "close", "RequestDone Rq=2 Error=1003", "The Message was not Sent.", false},
        FaultCase{"data554", 4, "554 no\r\n", "RequestDone Rq=2 Error=554", "The Message was not Sent.", true},
        FaultCase{"messageSilence", 5, "silence", "RequestDone Rq=2 Error=1004", "The Message was not Sent.", true},
        FaultCase{"messageClose", 5, "close", "RequestDone Rq=2 Error=1003", "The Message was not Sent.", false},
        FaultCase{"message552", 5, "552 too big\r\n", "RequestDone Rq=2 Error=552", "The Message was not Sent.", true},
        FaultCase{"quitSilence", 6, "silence", "RequestDone Rq=3 Error=1004", "Message Sent.", true},
        FaultCase{"quitClose", 6, "close", "RequestDone Rq=3 Error=1003", "Message Sent.", true},
        FaultCase{"quit500", 6, "500 what\r\n", "RequestDone Rq=3 Error=500", "Message Sent.", true},
        FaultCase{"hugeReplyLine", 0, "huge", "RequestDone Rq=1 Error=1005", "Unable to Connect", false}),
    [](const ::testing::TestParamInfo<FaultCase>& row) { return std::string(row.param.name); });

TEST_F(LineupMailWindowTest, connectionsThatCannotStartOrAreRefused)
{
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    const std::string refused = "127.0.0.1:" + std::to_string(closed.serverPort());
    // Listening and closing again yields a port number that was free a moment ago, so connecting
    // to it should be refused at once.
    closed.close();
    run(
        [&](TwMail& m) {
            // An empty host, and a port beyond 65535, the highest there is. Both must end with the
            // same box as a failed connection and leave the dialog usable.
            for (const std::string& host : {std::string(), std::string("host:99999")}) {
                SCOPED_TRACE(host);
                ui.get().clear();
                send(m, host);
                EXPECT_EQ(texts(), std::vector<std::string>{"Unable to Connect"});
                expectIdle(m);
            }
            ui.get().clear();
            send(m, refused);
            EXPECT_THAT(status(m), Contains("RequestDone Rq=1 Error=1002"));
            EXPECT_EQ(texts(), std::vector<std::string>{"Unable to Connect"});
            expectIdle(m);
            return int(QDialog::Rejected);
        },
        kShortTimeouts);
}

TEST_F(LineupMailWindowTest, multiLineAndByteByByteRepliesAreRead)
{
    std::vector<std::string> script = kGoodScript;
    // A hyphen after the code means that more lines follow, and a blank marks the last. The client
    // must wait for "220 ready" before it sends HELO, or the later replies would no longer match
    // their commands.
    script[0] = "220-fake\r\n220-still greeting\r\n220 ready\r\n";
    script[1] = "250-hello\r\n250 SIZE 1000\r\n";
    FakeSmtpServer server(script, true);
    run([&](TwMail& m) {
        send(m, server.host());
        EXPECT_EQ(texts(), std::vector<std::string>{"Message Sent."});
        // Each line of a multi-line reply is traced separately, including those that do not finish
        // it.
        EXPECT_THAT(status(m), Contains("< 220-still greeting"));
        return int(QDialog::Rejected);
    });
}

TEST_F(LineupMailWindowTest, aSecondSendWhileOneRunsAndCancelWhileWaiting)
{
    // The silence after HELO keeps the exchange open, so the dialog can be examined while it is
    // sending.
    FakeSmtpServer server({"220 fake\r\n", "silence"});
    run(
        [&](TwMail& m) {
            setText(m, "sfSMTPhost", server.host());
            setText(m, "sfFrom", "changed@example.net");
            // Clicked directly, not through the fixture's send, which would wait for an end that
            // does not come by itself.
            child<QPushButton>(m, "sfSend")->click();
            EXPECT_TRUE(waitFor([&] { return !server.commands.empty(); }));
            EXPECT_TRUE(m.sending());
            EXPECT_FALSE(child<QPushButton>(m, "sfSend")->isEnabled());
            EXPECT_FALSE(child<QPushButton>(m, "OKBtn")->isEnabled());
            EXPECT_EQ(ui.get().busyDepth, 1);
            // A disabled button ignores click(), so the handler is called directly to check that
            // it also refuses a second exchange.
            m.sfSendClick();
            QCoreApplication::processEvents();
            EXPECT_EQ(server.connections, 1) << "no second connection";
            // Cancel must abort the running exchange: the socket closes, no box appears and the
            // busy count returns to 0. The result it leaves in the dialog is what the script
            // returns.
            child<QPushButton>(m, "CancelBtn")->click();
            EXPECT_TRUE(waitFor([&] { return server.closedByClient; })) << "the socket is closed";
            EXPECT_TRUE(texts().empty()) << "no box";
            EXPECT_EQ(ui.get().busyDepth, 0);
            return m.result();
        },
        SmtpTimeouts{});
    // The address typed into the dialog was not stored, since it ended by Cancel.
    EXPECT_EQ(program().Settings.Email, "owner@example.net");
}

// Pictures for a person, not a test: scripts/screenshots.sh runs it (CTest leaves every screenshot case
// out) and writes the dialog before and after a refused send to QUIL_SCREENSHOT_DIR.
TEST_F(LineupMailWindowTest, screenshotForALook)
{
    const QString folder = qEnvironmentVariable("QUIL_SCREENSHOT_DIR");
    ASSERT_FALSE(folder.isEmpty()) << "scripts/screenshots.sh sets QUIL_SCREENSHOT_DIR";
    // The 550 answers RCPT and the last reply answers QUIT, so the second picture shows the dialog
    // after a failed send, with the status visible.
    FakeSmtpServer server({"220 fake\r\n", "250 hello\r\n", "250 ok\r\n", "550 no such user\r\n", "221 bye\r\n"});
    run([&](TwMail& m) {
        m.show();
        EXPECT_TRUE(m.grab().save(folder + QStringLiteral("/lineup-mail.png")));
        send(m, server.host());
        EXPECT_TRUE(m.grab().save(folder + QStringLiteral("/lineup-mail-sent.png")));
        return int(QDialog::Rejected);
    });
}

} // namespace
} // namespace quil::test
