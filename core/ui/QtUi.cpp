// SPDX-License-Identifier: MIT
#include "core/ui/QtUi.h"

#include "core/CommonTexts.h"

#include "core/ui/FileFilter.h"
#include "core/ui/SharedFileDialogs.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace quil {
namespace {

// Carries port requests to modal Qt boxes and dialogs and translates their results back. Texts
// cross as UTF-8 and paths in the file system's encoding, so the two kinds of conversion must not
// be mixed. The open and save requests all run through fileDialog, which configures either a
// shared dialog or one of its own. The unattended flag is tested before any box or dialog is
// built, so such a run never waits for an answer.
QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// File names are bytes on this system: keep them as the file system gives them.
QString fromPath(std::string_view path)
{
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

std::string toPath(const QString& path)
{
    // The inverse of fromPath, so a chosen path goes back to the core in the encoding that the
    // file system uses.
    return QFile::encodeName(path).toStdString();
}

QMessageBox::StandardButtons standardButtons(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok:
        return QMessageBox::Ok;
    case Buttons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Buttons::AbortRetryIgnore:
        return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case Buttons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// The answer when the box is dismissed without a button, and the unattended answer.
Button cautiousAnswer(Buttons buttons)
{
    // The choice that commits to least wins: No for a Yes/No box, Abort where there is no Cancel.
    // A box with a lone Ok has no other answer.
    switch (buttons) {
    case Buttons::Ok:
        return Button::Ok;
    case Buttons::YesNo:
        return Button::No;
    case Buttons::AbortRetryIgnore:
        return Button::Abort;
    case Buttons::OkCancel:
    case Buttons::YesNoCancel:
    case Buttons::RetryCancel:
        return Button::Cancel;
    }
    return Button::Cancel;
}

Button fromStandard(int clicked, Buttons buttons)
{
    // exec() gives the clicked standard button as an int. Any other value counts as a dismissal,
    // so the set of buttons offered is needed to pick the answer.
    switch (clicked) {
    case QMessageBox::Ok:
        return Button::Ok;
    case QMessageBox::Cancel:
        return Button::Cancel;
    case QMessageBox::Yes:
        return Button::Yes;
    case QMessageBox::No:
        return Button::No;
    case QMessageBox::Abort:
        return Button::Abort;
    case QMessageBox::Retry:
        return Button::Retry;
    case QMessageBox::Ignore:
        return Button::Ignore;
    default:
        return cautiousAnswer(buttons);
    }
}

// Serves both as the window title and as the prefix of the line written in an unattended run.
const char* typeName(MessageType type)
{
    switch (type) {
    case MessageType::Information:
        return "Information";
    case MessageType::Warning:
        return "Warning";
    case MessageType::Error:
        return "Error";
    case MessageType::Confirmation:
        return "Confirm";
    }
    return "Information";
}

QMessageBox::Icon icon(MessageType type)
{
    switch (type) {
    case MessageType::Information:
        return QMessageBox::Information;
    case MessageType::Warning:
        return QMessageBox::Warning;
    case MessageType::Error:
        return QMessageBox::Critical;
    case MessageType::Confirmation:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

} // namespace

void QtUi::setMainWindow(QWidget* window)
{
    // Held through a QPointer, which turns null when the window is destroyed; later boxes then
    // simply have no parent.
    m_main = window;
}

void QtUi::setSharedDialogs(SharedFileDialogs* dialogs)
{
    m_dialogs = dialogs;
    // The interface itself is no QObject, so the cast finds out whether the keeper is one and its
    // destruction can be tracked. The flag remembers the outcome, because a null pointer alone
    // could mean either "never a QObject" or "already destroyed".
    m_dialogsObject = dynamic_cast<QObject*>(dialogs);
    m_dialogsAreObject = m_dialogsObject != nullptr;
}

void QtUi::setUnattended(bool unattended)
{
    m_unattended = unattended;
}

QString QtUi::displayText(std::string_view text)
{
    QString out = fromUtf8(text);
    // The pair must go first: replacing "\r" alone first would turn "\r\n" into two line breaks.
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

QStringList QtUi::nameFilters(std::string_view filter)
{
    QStringList out;
    for (const FileFilterEntry& entry : parseFileFilter(filter)) {
        QStringList patterns;
        for (const std::string& p : entry.patterns) {
            patterns << fromUtf8(caseInsensitivePattern(p));
        }
        // Qt reads the patterns from the parentheses, separated by blanks: "Text|*.T;*.U" becomes
        // "Text (*.[Tt] *.[Uu])".
        out << fromUtf8(entry.description) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return out;
}

Button QtUi::messageBox(MessageType type, std::string_view text, Buttons buttons)
{
    if (m_unattended) {
        std::fprintf(stderr, "%s: %s\n", typeName(type), displayText(text).toUtf8().constData());
        return cautiousAnswer(buttons);
    }
    QMessageBox box(icon(type), QString::fromLatin1(typeName(type)), displayText(text), standardButtons(buttons),
                    m_main);
    box.setTextFormat(Qt::PlainText); // texts name files and leagues: never markup
    box.setObjectName(QStringLiteral("messageBox"));
    return fromStandard(box.exec(), buttons);
}

std::optional<std::string> QtUi::inputBox(std::string_view caption, std::string_view prompt, std::string_view initial,
                                          bool masked)
{
    if (m_unattended) {
        return std::nullopt;
    }
    QInputDialog dialog(m_main);
    dialog.setObjectName(QStringLiteral("inputBox"));
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(fromUtf8(caption));
    dialog.setLabelText(fromUtf8(prompt));
    dialog.setTextEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
    dialog.setTextValue(fromUtf8(initial));
    // Cancelling gives null, while accepting an empty field gives an empty string; callers can
    // tell them apart.
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.textValue().toStdString();
}

std::optional<SaveDialogAnswer> QtUi::fileDialog(const FileDialogRequest& request, bool save)
{
    if (m_unattended) {
        return std::nullopt;
    }
    // Owns the dialog only when no shared one is used, and deletes it on return. A shared dialog
    // stays with its keeper.
    std::unique_ptr<QFileDialog> own;
    QFileDialog* dialog = nullptr;
    // A keeper that was a QObject and is gone must not be called through the plain pointer. One
    // that is not a QObject cannot be tracked, so it has to outlive its use here.
    if (m_dialogs != nullptr && (!m_dialogsAreObject || m_dialogsObject != nullptr)) {
        dialog = save ? m_dialogs->SaveDialog() : m_dialogs->OpenDialog();
    }
    if (dialog == nullptr) {
        own = std::make_unique<QFileDialog>(m_main);
        dialog = own.get();
    }
    // A shared dialog still carries the settings of its last request, so title, modes, options,
    // filters, suffix and file name are set anew, even when they are empty.
    dialog->setWindowTitle(fromUtf8(request.title));
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // AnyFile lets the person name a file that does not exist yet; opening requires an existing
    // one.
    dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog->setOption(QFileDialog::HideNameFilterDetails, true);
    dialog->setOption(QFileDialog::DontConfirmOverwrite, save && !request.overwritePrompt);
    const QStringList filters = nameFilters(request.filter);
    if (filters.isEmpty()) {
        dialog->setNameFilter(QString());
    } else {
        dialog->setNameFilters(filters);
        // The request counts from 1 and the list from 0. With three filters, 3 selects position 2,
        // while 0 or 4 falls back to the first.
        const qsizetype shown =
            request.filterIndex >= 1 && request.filterIndex <= filters.size() ? request.filterIndex - 1 : 0;
        dialog->selectNameFilter(filters[shown]);
    }
    QString ext = fromUtf8(request.defaultExt);
    // ".TXT" and "TXT" give the same suffix.
    if (ext.startsWith(QLatin1Char('.'))) {
        ext.remove(0, 1);
    }
    dialog->setDefaultSuffix(ext);
    const QString file = fromPath(request.fileName);
    QString dir = fromPath(request.initialDir);
    // A stated folder wins; otherwise the folder of the proposed path is used. "/d/a.txt" without
    // a folder opens "/d" with "a.txt" proposed.
    if (dir.isEmpty() && !file.isEmpty()) {
        dir = QFileInfo(file).absolutePath();
    }
    // With neither a folder nor a file name the dialog keeps the directory it has, which for a
    // shared one can be that of an earlier request.
    if (!dir.isEmpty()) {
        dialog->setDirectory(dir);
    }
    dialog->selectFile(file.isEmpty() ? QString() : QFileInfo(file).fileName());
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    // indexOf gives -1 for an unknown filter and for an empty list; adding 1 makes that 0, and the
    // maximum below lifts it to 1.
    const int chosen = static_cast<int>(filters.indexOf(dialog->selectedNameFilter())) + 1;
    return SaveDialogAnswer{toPath(dialog->selectedFiles().constFirst()), std::max(chosen, 1)};
}

std::optional<std::string> QtUi::openFileDialog(const FileDialogRequest& request)
{
    const auto answer = fileDialog(request, false);
    return answer ? std::optional(answer->path) : std::nullopt;
}

std::optional<SaveDialogAnswer> QtUi::saveFileDialogWithFilter(const FileDialogRequest& request)
{
    return fileDialog(request, true);
}

std::optional<std::string> QtUi::saveFileDialog(const FileDialogRequest& request)
{
    const auto answer = fileDialog(request, true);
    return answer ? std::optional(answer->path) : std::nullopt;
}

std::optional<std::string> QtUi::folderDialog(std::string_view title, std::string_view initialDir)
{
    if (m_unattended) {
        return std::nullopt;
    }
    const QString dir = QFileDialog::getExistingDirectory(m_main, fromUtf8(title), fromPath(initialDir));
    // Qt reports a cancelled folder choice as an empty string.
    if (dir.isEmpty()) {
        return std::nullopt;
    }
    return toPath(dir);
}

void QtUi::setBusy(bool busy)
{
    // Qt stacks override cursors, so each one put up needs its own restore: after true, true,
    // false the hourglass still shows. The counter keeps a surplus false from removing a cursor
    // that other code has set.
    if (busy) {
        ++m_busy;
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (m_busy > 0) {
        --m_busy;
        QGuiApplication::restoreOverrideCursor();
    }
}

void QtUi::showHelp(int)
{
    // The program ships no help file yet: Help says so, as a command not built yet does.
    messageBox(MessageType::Information, kNotAvailableText, Buttons::Ok);
}

void QtUi::setMainCaption(std::string_view caption)
{
    // Does nothing before a main window is set or after it has been destroyed.
    if (m_main) {
        m_main->setWindowTitle(fromUtf8(caption));
    }
}

void QtUi::processEvents()
{
    // Event handlers run inside this call, so a caller in the middle of long work must expect them
    // to change state or to call back into the program.
    QCoreApplication::processEvents();
}

void QtUi::beep()
{
    QApplication::beep();
}

} // namespace quil
