// SPDX-License-Identifier: MIT
#include "reports/ui/ReportWindows.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace quil {
namespace {

// Shows the user that a report file was written and opens files through the desktop. The delivery
// runs the note as a modal dialog; a click on its link goes back through reportDelivery() to
// OpenDesktopFile, which hands a file URL to the desktop. The font function stands apart from this
// path.
QString fromPath(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

} // namespace

QFont reportFixedFont(int points)
{
    // The system's fixed font is the fallback; the first family found in the list replaces it. The
    // size is set last because the replacement is a new font, and 0 or less keeps that font's own
    // size.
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

TwReportOK::TwReportOK(const std::filesystem::path& path, QWidget* parent) : QDialog(parent), m_link(new QLabel(this))
{
    setObjectName(QStringLiteral("TwReportOK"));
    setWindowTitle(QStringLiteral("Report File Created"));
    setModal(true);
    auto* label = new QLabel(QStringLiteral("The Report File was Created:"), this);
    m_link->setObjectName(QStringLiteral("reportFileLink"));
    const QString shown = fromPath(path);
    // Both texts go into one arg() call, which fills the markers in a single pass. With chained
    // calls, a "%20" in the encoded URL could be taken for a marker.
    m_link->setText(
        QStringLiteral("<a href=\"%1\">%2</a>")
            .arg(QUrl::fromLocalFile(shown).toString(QUrl::FullyEncoded).toHtmlEscaped(), shown.toHtmlEscaped()));
    m_link->setTextFormat(Qt::RichText);
    m_link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    m_link->setFocusPolicy(Qt::StrongFocus);
    // The path is captured by value because the link is activated after the constructor's
    // reference parameter may be gone.
    connect(m_link, &QLabel::linkActivated, this, [path] { reportDelivery().OpenDesktopFile(path); });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_link);
    layout->addWidget(buttons);
}

void QtReportDelivery::ShowReportFileCreated(const std::filesystem::path& path)
{
    TwReportOK note(path);
    // Blocks until the note is closed, so the dialog can live on the stack.
    note.exec();
}

void QtReportDelivery::OpenDesktopFile(const std::filesystem::path& file)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(fromPath(file)));
}

} // namespace quil
