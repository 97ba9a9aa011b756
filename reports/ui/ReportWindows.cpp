// SPDX-License-Identifier: MIT
#include "reports/ui/ReportWindows.h"

#include "reports/ReportState.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace quil {
namespace {

QString fromPath(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

} // namespace

QFont reportFixedFont(int points)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    for (const char* family : {"Courier New", "Liberation Mono", "Cousine"}) {
        if (QFontDatabase::hasFamily(QString::fromLatin1(family))) {
            font = QFont(QString::fromLatin1(family));
            break;
        }
    }
    if (points > 0) {
        font.setPointSize(points);
    }
    return font;
}

TwReportViewer::TwReportViewer(const std::filesystem::path& textFile, int fontSize, QWidget* parent)
    : QDialog(parent), m_text(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("wReportViewer"));
    setWindowTitle(QStringLiteral("ZELK Report"));
    setModal(true);
    m_text->setObjectName(QStringLiteral("reportViewerText"));
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setFont(reportFixedFont(fontSize));
    QFile file(fromPath(textFile));
    if (file.open(QIODevice::ReadOnly)) {
        m_text->setPlainText(QString::fromUtf8(file.readAll()));
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(buttons);
    resize(640, 480);
}

TwReportOK::TwReportOK(const std::filesystem::path& path, QWidget* parent) : QDialog(parent), m_link(new QLabel(this))
{
    setObjectName(QStringLiteral("TwReportOK"));
    setWindowTitle(QStringLiteral("Report File Created"));
    setModal(true);
    auto* label = new QLabel(QStringLiteral("The Report File was Created:"), this);
    m_link->setObjectName(QStringLiteral("reportFileLink"));
    const QString shown = fromPath(path);
    m_link->setText(
        QStringLiteral("<a href=\"%1\">%2</a>")
            .arg(QUrl::fromLocalFile(shown).toString(QUrl::FullyEncoded).toHtmlEscaped(), shown.toHtmlEscaped()));
    m_link->setTextFormat(Qt::RichText);
    m_link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    m_link->setFocusPolicy(Qt::StrongFocus);
    connect(m_link, &QLabel::linkActivated, this, [path] { reportDelivery().OpenDesktopFile(path); });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_link);
    layout->addWidget(buttons);
}

void QtReportDelivery::ShowReportViewer(const std::filesystem::path& textFile)
{
    TwReportViewer viewer(textFile, reportState().CurrentReport.FontSize);
    viewer.exec();
}

void QtReportDelivery::ShowReportFileCreated(const std::filesystem::path& path)
{
    TwReportOK note(path);
    note.exec();
}

void QtReportDelivery::OpenDesktopFile(const std::filesystem::path& file)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(fromPath(file)));
}

} // namespace quil
