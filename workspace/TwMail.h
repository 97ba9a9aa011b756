// SPDX-License-Identifier: MIT
#pragma once

#include "owner/SmtpDialogue.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace quil {

class BusyCursor;
class SmtpClient;

// "Send Lineup to Commissioner": the fixed line-up message, editable, sent by SMTP to the commissioner
// with its trace in a status list, or copied to the clipboard for another mail program.
class TwMail : public QDialog
{
    Q_OBJECT

public:
    explicit TwMail(SmtpTimeouts timeouts = {}, QWidget* parent = nullptr);
    ~TwMail() override;

    void sfSendClick();
    void sfCopyClipboardClick();
    void HelpBtnClick();
    bool sending() const;

public slots:
    // Cancel, Escape and the close box end a running exchange without a word.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void exchangeEnded(SmtpOutcome outcome);
    void setSending(bool on);

    std::unique_ptr<SmtpClient> m_client;
    std::unique_ptr<BusyCursor> m_busy;

    QLineEdit* sfSMTPhost = nullptr;
    QLineEdit* sfFrom = nullptr;
    QLineEdit* sfTo = nullptr;
    QLineEdit* sfSubject = nullptr;
    QPlainTextEdit* sfMessage = nullptr;
    QPlainTextEdit* sfStatus = nullptr;
    QCheckBox* sfCopy = nullptr;
    QPushButton* sfSend = nullptr;
    QPushButton* sfCopyClipboard = nullptr;
    QPushButton* m_ok = nullptr;

    friend void ShowSendLineup(QWidget* parent, SmtpTimeouts timeouts);
};

// Fills the dialog from the settings, the league and CurrentTeam's line-up, runs it, and on OK keeps
// the SMTP host and the sender's address as typed.
void ShowSendLineup(QWidget* parent = nullptr, SmtpTimeouts timeouts = {});

} // namespace quil
