// SPDX-License-Identifier: MIT
#include "workspace/TwMail.h"

#include "core/Clock.h"
#include "core/UiPort.h"
#include "league/LeagueData.h"
#include "league/ProgramState.h"
#include "owner/LineupMessage.h"
#include "workspace/DialogRunner.h"
#include "workspace/SmtpClient.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quil {
namespace {

// Lets the user edit the line-up message and send it by SMTP, or copy it to the clipboard.
// ShowSendLineup fills the fields and runs the dialog; sfSendClick checks the addresses, composes
// the message and starts the client. From then on the client reports back through two callbacks:
// one appends trace lines to sfStatus, the other ends in exchangeEnded. The message and the trace
// share one place, with one shown while the other is hidden. setSending switches the buttons and
// the busy cursor, and must be turned off again on each way out of an exchange.
QString qtext(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string utf8(const QString& text)
{
    return text.toStdString();
}

QLineEdit* edit(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromUtf8(name));
    return e;
}

QPushButton* button(QWidget* parent, const char* name, const char* caption)
{
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromUtf8(name));
    // A QDialog makes its push buttons auto-default, so Enter in a line edit could press one of
    // them. With this off, Enter in the subject field starts nothing.
    b->setAutoDefault(false);
    return b;
}

QLabel* note(QWidget* parent, const char* text)
{
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    // Plain text keeps Qt from guessing that a caption is rich text.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    QFont f = l->font();
    f.setItalic(true);
    l->setFont(f);
    return l;
}

} // namespace

TwMail::TwMail(SmtpTimeouts timeouts, QWidget* parent)
    : QDialog(parent), m_client(std::make_unique<SmtpClient>(timeouts))
{
    setObjectName(QStringLiteral("TwMail"));
    setWindowTitle(qtext(kSendLineupCaption));
    setMinimumSize(600, 460);
    resize(680, 520);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    auto* fields = new QFormLayout;
    sfSMTPhost = edit(this, "sfSMTPhost");
    sfFrom = edit(this, "sfFrom");
    sfTo = edit(this, "sfTo");
    sfSubject = edit(this, "sfSubject");
    fields->addRow(QStringLiteral("SMTP Host:"), sfSMTPhost);
    fields->addRow(QStringLiteral("From:"), sfFrom);
    fields->addRow(QStringLiteral("To:"), sfTo);
    fields->addRow(QStringLiteral("Subject:"), sfSubject);
    outer->addLayout(fields);

    sfMessage = new QPlainTextEdit(this);
    sfMessage->setObjectName(QStringLiteral("sfMessage"));
    sfMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Without wrapping, each line on screen is one line of the message as it will be sent.
    sfMessage->setLineWrapMode(QPlainTextEdit::NoWrap);
    sfStatus = new QPlainTextEdit(this);
    sfStatus->setObjectName(QStringLiteral("sfStatus"));
    sfStatus->setReadOnly(true);
    sfStatus->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    sfStatus->setPlainText(qtext(kStatusFirstLine));
    // The trace stays hidden until the first send, when it takes the message's place.
    sfStatus->setVisible(false);
    outer->addWidget(sfMessage, 1);
    outer->addWidget(sfStatus, 1);

    auto* sendRow = new QHBoxLayout;
    sfSend = button(this, "sfSend", "Send Message");
    sendRow->addWidget(sfSend);
    sendRow->addWidget(note(this, "(You must be online before you can send the message)"), 1);
    outer->addLayout(sendRow);
    auto* copyRow = new QHBoxLayout;
    sfCopy = new QCheckBox(QStringLiteral("Send a Copy to Yourself"), this);
    sfCopy->setObjectName(QStringLiteral("sfCopy"));
    copyRow->addWidget(sfCopy);
    copyRow->addWidget(note(this, "(Use this option as a Test when you send your first message from within ZELK)"), 1);
    outer->addLayout(copyRow);

    auto* buttons = new QHBoxLayout;
    sfCopyClipboard = button(this, "sfCopyClipboard", "Copy LineUp to Clipboard");
    buttons->addWidget(sfCopyClipboard);
    buttons->addStretch(1);
    m_ok = button(this, "OKBtn", "OK");
    QPushButton* cancel = button(this, "CancelBtn", "Cancel");
    QPushButton* help = button(this, "HelpBtn", "&Help");
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    outer->addLayout(buttons);

    connect(sfSend, &QPushButton::clicked, this, &TwMail::sfSendClick);
    connect(sfCopyClipboard, &QPushButton::clicked, this, &TwMail::sfCopyClipboardClick);
    // OK does not send. It only closes the dialog, and ShowSendLineup then keeps the host and the
    // sender.
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &TwMail::reject);
    connect(help, &QPushButton::clicked, this, &TwMail::HelpBtnClick);

    SmtpDialogue& dialogue = m_client->dialogue();
    // Both callbacks hold this dialog's pointer, so the client must not call them once the widgets
    // are gone; see the destructor.
    dialogue.onStatus = [this](const std::string& line) { sfStatus->appendPlainText(qtext(line)); };
    dialogue.onFinished = [this](SmtpOutcome outcome) { exchangeEnded(outcome); };
}

void TwMail::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Typing starts in the message, not in the SMTP host at the top.
    sfMessage->setFocus();
}

TwMail::~TwMail()
{
    // The destructor's body runs while the members and child widgets still exist, so the exchange
    // is stopped before anything its callbacks use is destroyed.
    m_client->abort();
}

bool TwMail::sending() const
{
    return m_client->busy();
}

// Sending and OK are off during an exchange, while Cancel stays on so that the user can stop it.
// The busy cursor lives as long as m_busy holds it.
void TwMail::setSending(bool on)
{
    sfSend->setEnabled(!on);
    m_ok->setEnabled(!on);
    if (on) {
        m_busy = std::make_unique<BusyCursor>();
    } else {
        m_busy.reset();
    }
}

void TwMail::sfSendClick()
{
    // The button is disabled during an exchange, but this method is public and can be called
    // without it.
    if (m_client->busy()) {
        return;
    }
    // Each address goes into the envelope as it stands: one that is not a single mailbox could add a
    // recipient or a parameter there, so nothing is sent.
    const std::string to = utf8(sfTo->text());
    const std::string from = utf8(sfFrom->text());
    if (!isMailbox(to)) {
        showError(std::string(kCommishAddressInvalidText) + to);
        return;
    }
    if (!isMailbox(from)) {
        showError(std::string(kFromAddressInvalidText) + from);
        return;
    }
    // The view changes only after both addresses have passed, so a refused address leaves the
    // message in sight.
    sfMessage->setVisible(false);
    sfStatus->setVisible(true);
    sfStatus->setPlainText(qtext(kStatusFirstLine));

    LineupMail mail;
    mail.from = from;
    mail.to = to;
    mail.subject = utf8(sfSubject->text());
    mail.body = utf8(sfMessage->toPlainText());
    SmtpMessage message;
    // mail keeps the addresses as typed for composeLineupMessage, while the envelope gets what
    // mailAddress returns for them.
    message.from = mailAddress(mail.from);
    message.recipients.push_back(mailAddress(mail.to));
    // The copy is one more envelope recipient. mail is not changed, so the composed message is
    // given only the commissioner as its To.
    if (sfCopy->isChecked()) {
        message.recipients.push_back(message.from);
    }
    message.data = composeLineupMessage(mail, port<Clock>().nowUtc());

    // Set before start: if the exchange ended within that call, a later setSending(true) would
    // leave the buttons off and the cursor busy.
    setSending(true);
    if (!m_client->start(utf8(sfSMTPhost->text()), std::move(message))) {
        // A start that fails is reported through the same path as a connection that fails, which
        // also undoes setSending.
        exchangeEnded(SmtpOutcome::UnableToConnect);
    }
}

void TwMail::exchangeEnded(SmtpOutcome outcome)
{
    // The buttons and the cursor come back first, so the box shown below does not appear under a
    // busy cursor.
    setSending(false);
    switch (outcome) {
    case SmtpOutcome::UnableToConnect:
        showInformation(kUnableToConnectText);
        break;
    case SmtpOutcome::Sent:
        showInformation(kMessageSentText);
        // Only a sent message brings the message text back. After the other two outcomes the trace
        // stays in view, and Send can be pressed again.
        sfStatus->setVisible(false);
        sfMessage->setVisible(true);
        break;
    case SmtpOutcome::NotSent:
        showWarning(kNotSentText);
        break;
    }
}

void TwMail::reject()
{
    if (m_client->busy()) {
        m_client->abort();
        // The cursor and buttons are restored here, before the dialog closes, whatever abort
        // itself reports.
        setSending(false);
    }
    QDialog::reject();
}

void TwMail::sfCopyClipboardClick()
{
    QGuiApplication::clipboard()->setText(sfMessage->toPlainText());
    showInformation(kCopiedToClipboardText);
}

void TwMail::HelpBtnClick()
{
    ui().showHelp(kSendLineupHelpContext);
}

void ShowSendLineup(QWidget* parent, SmtpTimeouts timeouts)
{
    // Declared outside the block, so the dialog outlives the busy cursor. The cursor covers
    // building and filling only and is gone before runDialog waits for the user.
    std::unique_ptr<TwMail> dialog;
    {
        BusyCursor busy;
        dialog = std::make_unique<TwMail>(timeouts, parent);
        const ProgramState& p = program();
        dialog->sfSMTPhost->setText(qtext(p.Settings.SMTPhost));
        dialog->sfFrom->setText(qtext(p.Settings.Email));
        dialog->sfTo->setText(qtext(withoutControls(league().LeagueHead.commissionerEmail())));
        dialog->sfSubject->setText(qtext(lineupSubject()));
        QStringList lines;
        for (const std::string& line : BuildLineupMessage()) {
            lines.push_back(qtext(line));
        }
        // The lines are joined with a single line feed, which the edit turns into one paragraph
        // each.
        dialog->sfMessage->setPlainText(lines.join(QLatin1Char('\n')));
    }
    // Only the host and the sender are stored; changes to the recipient, subject and message go
    // with the dialog. Cancel stores nothing, even after a successful send.
    if (runDialog(*dialog) == QDialog::Accepted) {
        ProgramState& p = program();
        p.Settings.SMTPhost = utf8(dialog->sfSMTPhost->text());
        p.Settings.Email = utf8(dialog->sfFrom->text());
    }
}

} // namespace quil
