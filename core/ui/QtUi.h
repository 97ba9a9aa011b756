// SPDX-License-Identifier: MIT
#pragma once

#include "core/UiPort.h"

#include <QFileDialog>
#include <QPointer>
#include <QString>

class QWidget;

namespace quil {

class SharedFileDialogs;

// The UI port on Qt Widgets: modal boxes and dialogs over the main window.
class QtUi : public UiPort
{
public:
    // The main window: the parent of boxes and dialogs and the target of setMainCaption.
    void setMainWindow(QWidget* window);
    // The shared open and save dialogs the requests use (made on the first request); without them each
    // request gets its own. A QObject keeper is dropped when it is destroyed.
    void setSharedDialogs(SharedFileDialogs* dialogs);
    // For a run with nobody at the screen (a test tool, a shut-down by signal): boxes are written to
    // standard error and answered with their cautious default (OK, No or Cancel); input boxes and file
    // dialogs are cancelled. Nothing waits for a person.
    void setUnattended(bool unattended);

    Button messageBox(MessageType type, std::string_view text, Buttons buttons) override;
    std::optional<std::string> inputBox(std::string_view caption, std::string_view prompt, std::string_view initial,
                                        bool masked) override;
    std::optional<std::string> openFileDialog(const FileDialogRequest& request) override;
    std::optional<std::string> saveFileDialog(const FileDialogRequest& request) override;
    std::optional<SaveDialogAnswer> saveFileDialogWithFilter(const FileDialogRequest& request) override;
    std::optional<std::string> folderDialog(std::string_view title, std::string_view initialDir) override;
    void setBusy(bool busy) override;
    void showHelp(int context) override;
    void setMainCaption(std::string_view caption) override;
    void processEvents() override;
    void beep() override;

    // The text as a box shows it: "\r\n" and "\r" become line breaks.
    static QString displayText(std::string_view text);
    // The program's filter as Qt name filters whose patterns ignore case; the patterns themselves are
    // hidden from the person, who sees the descriptions.
    static QStringList nameFilters(std::string_view filter);

private:
    std::optional<SaveDialogAnswer> fileDialog(const FileDialogRequest& request, bool save);

    QPointer<QWidget> m_main;
    SharedFileDialogs* m_dialogs = nullptr;
    QPointer<QObject> m_dialogsObject;
    bool m_dialogsAreObject = false;
    bool m_unattended = false;
    int m_busy = 0;
};

} // namespace quil
