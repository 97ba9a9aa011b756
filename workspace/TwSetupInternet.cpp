// SPDX-License-Identifier: MIT
#include "workspace/TwSetupInternet.h"

#include "core/UiPort.h"
#include "league/ProgramState.h"
#include "workspace/DialogRunner.h"
#include "workspace/FormState.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

namespace quil {
namespace {

// Builds and runs a one-tab dialog for the SMTP host and e-mail address in the program's settings.
// FormCreate copies both settings into the fields, and only OKBtnClick copies them back, so Cancel
// drops what was typed. The window's placement takes another path, through the SettingsStore: it
// is restored at the end of FormCreate and saved by ShowSetupInternet once the dialog has closed,
// whichever button closed it.
struct MailProgramHint
{
    const char* name;
    const char* hint;
};

// Where each mail program names the outgoing server.
constexpr MailProgramHint kMailProgramHints[] = {
    {"NetScape Communicator", "Its mail server preferences name the outgoing (SMTP) mail server."},
    {"Microsoft Outlook", "The server settings of its mail account name the outgoing (SMTP) mail server."},
    {"Eudora Pro", "Its options for sending mail name the outgoing (SMTP) mail server."},
    {"Microsoft Internet Mail", "The properties of its mail account name the outgoing (SMTP) mail server."},
};

QString qtext(std::string_view utf8)
{
    // The size is passed because a string_view need not end in a null character.
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QLabel* plainLabel(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    // Without this QLabel guesses the format and could take text that looks like markup as rich
    // text.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    return l;
}

} // namespace

TwSetupInternet::TwSetupInternet(SettingsStore& storage, QWidget* parent) : QDialog(parent), m_storage(storage)
{
    FormCreate();
}

TwSetupInternet::~TwSetupInternet() = default;

void TwSetupInternet::FormCreate()
{
    setObjectName(QStringLiteral("TwSetupInternet"));
    setWindowTitle(qtext(kSetupInternetCaption));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);

    sfNotebook = new QTabWidget(this);
    sfNotebook->setObjectName(QStringLiteral("sfNotebook"));
    // Made without a parent; addTab() below hands it to the notebook, which then owns it and the
    // widgets on it.
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("sfEmailPage"));
    auto* layout = new QVBoxLayout(page);
    auto* fields = new QFormLayout;
    sfSMTPhost = new QLineEdit(page);
    sfSMTPhost->setObjectName(QStringLiteral("sfSMTPhost"));
    sfEmail = new QLineEdit(page);
    sfEmail->setObjectName(QStringLiteral("sfEmail"));
    fields->addRow(QStringLiteral("Outgoing SMTP Mail Server:"), sfSMTPhost);
    fields->addRow(QStringLiteral("Your Email Address:"), sfEmail);
    layout->addLayout(fields);

    QLabel* heading = plainLabel(QStringLiteral("If you don't know your SMTP Mail Server, you can find it in the "
                                                "following Software Packages:"),
                                 page);
    // font() gives the label's font to copy from, so the changed copy has to be set back to show.
    QFont underlined = heading->font();
    underlined.setUnderline(true);
    heading->setFont(underlined);
    layout->addWidget(heading);
    for (const MailProgramHint& h : kMailProgramHints) {
        QLabel* name = plainLabel(QString::fromUtf8(h.name), page);
        QFont bold = name->font();
        bold.setBold(true);
        name->setFont(bold);
        layout->addWidget(name);
        layout->addWidget(plainLabel(QString::fromUtf8(h.hint), page));
    }
    layout->addWidget(plainLabel(QStringLiteral("*** Note for America Online (AOL) users ***"), page));
    layout->addWidget(plainLabel(QStringLiteral("AOL users won't be able to use the email features of ZELK.  You will "
                                                "have to send email messages from within AOL."),
                                 page));
    layout->addStretch(1);
    sfNotebook->addTab(page, QStringLiteral("Your &Email"));
    outer->addWidget(sfNotebook, 1);

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKBtn"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    help->setObjectName(QStringLiteral("HelpBtn"));
    // Push buttons in a dialog are auto-default unless told otherwise, and one with the focus
    // would then take Enter. With this off, Enter means OK even when Cancel or Help has the focus.
    for (QPushButton* b : {ok, cancel, help}) {
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    ok->setDefault(true);
    outer->addLayout(row);
    // OK goes through OKBtnClick so that the settings are written before the dialog is accepted;
    // Cancel goes straight to reject().
    connect(ok, &QPushButton::clicked, this, &TwSetupInternet::OKBtnClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, &TwSetupInternet::HelpBtnClick);

    const ProgramState& p = program();
    sfSMTPhost->setText(qtext(p.Settings.SMTPhost));
    sfEmail->setText(qtext(p.Settings.Email));
    // Comes last, when the widgets and layouts of the window are in place.
    restoreFormState(*this, m_storage, kSetupInternetSection);
}

void TwSetupInternet::OKBtnClick()
{
    ProgramState& p = program();
    // No trimming or checking: an empty field stores an empty string. toStdString() gives UTF-8,
    // which qtext() reads back, so a letter such as 'ü' survives the round trip.
    p.Settings.SMTPhost = sfSMTPhost->text().toStdString();
    p.Settings.Email = sfEmail->text().toStdString();
    accept();
}

void TwSetupInternet::HelpBtnClick()
{
    // Neither accepts nor rejects, so the dialog stays open with the typed text.
    ui().showHelp(kSetupInternetHelpContext);
}

void ShowSetupInternet(int /*page: the dialog has one*/, SettingsStore& storage, QWidget* parent)
{
    // Declared outside the block so that the window outlives it, while `busy` ends with the block
    // and covers the building of the window but not the time the user spends in it.
    std::unique_ptr<TwSetupInternet> window;
    {
        BusyCursor busy;
        window = std::make_unique<TwSetupInternet>(storage, parent);
    }
    // The result isn't needed: OKBtnClick has already stored the texts if OK was pressed. The
    // placement is saved either way, while the window still exists.
    runDialog(*window);
    saveFormState(*window, storage, kSetupInternetSection);
}

} // namespace quil
