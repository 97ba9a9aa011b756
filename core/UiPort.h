// SPDX-License-Identifier: MIT
#pragma once

#include "core/ScopedPort.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quil {

enum class MessageType { Information, Warning, Error, Confirmation };

// Buttons of a message box, and the one the person chose.
enum class Button { Ok, Cancel, Yes, No, Abort, Retry, Ignore };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, AbortRetryIgnore, RetryCancel };

struct FileDialogRequest
{
    std::string title;
    std::string fileName;   // proposed file name or path
    std::string initialDir; // starting folder
    std::string filter;     // "Description|*.EXT|Other|*.X" as the program states it
    std::string defaultExt;
    int filterIndex = 0;         // the filter shown first, from 1; 0 is the first
    bool overwritePrompt = true; // a save dialog asks before choosing an existing file
};

// A save dialog's answer with the filter chosen in it (from 1).
struct SaveDialogAnswer
{
    std::string path;
    int filterIndex = 1;
};

// The one way the core reaches the person at the screen. The windows install a Qt implementation;
// tests and the headless tools install RecordingUi. Texts use "\r" as the line break, as the program
// states them; an implementation turns it into a newline only when it shows the text.
class UiPort
{
public:
    virtual ~UiPort() = default;

    virtual Button messageBox(MessageType type, std::string_view text, Buttons buttons) = 0;
    // Null when the person cancels.
    virtual std::optional<std::string> inputBox(std::string_view caption, std::string_view prompt,
                                                std::string_view initial, bool masked) = 0;
    virtual std::optional<std::string> openFileDialog(const FileDialogRequest& request) = 0;
    virtual std::optional<std::string> saveFileDialog(const FileDialogRequest& request) = 0;
    // The save dialog, also telling which filter was chosen. By default: saveFileDialog, with the filter
    // the request shows first.
    virtual std::optional<SaveDialogAnswer> saveFileDialogWithFilter(const FileDialogRequest& request);
    virtual std::optional<std::string> folderDialog(std::string_view title, std::string_view initialDir) = 0;
    virtual void setBusy(bool busy) = 0;
    virtual void showHelp(int context) = 0;
    // The main window's caption, set by the league opening.
    virtual void setMainCaption(std::string_view caption) = 0;
    // Lets pending window messages run (repaints, a Cancel button) in the middle of long work.
    virtual void processEvents() = 0;
    // The system's warning sound.
    virtual void beep() = 0;
};

// The port's default is headless: it shows nothing and answers every question with its default (Ok,
// Yes, cancel for dialogs). A program installs its own with ScopedPort<UiPort>.
template <> UiPort& defaultPort<UiPort>();

// The port in use.
UiPort& ui();

// Shorthands for the common boxes.
void showError(std::string_view text);
void showWarning(std::string_view text);
void showInformation(std::string_view text);
bool confirm(std::string_view text); // Yes/No; true only on Yes

// Shows the hourglass for its lifetime; nests.
class BusyCursor
{
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// A UI port that records every text and answers from a script. Used by tests and leaguedump.
class RecordingUi : public UiPort
{
public:
    struct Message
    {
        MessageType type;
        std::string text;
    };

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

    // Script: the answers given in order; when a list runs out the default answer is given.
    std::vector<Button> buttonAnswers;
    std::vector<std::optional<std::string>> inputAnswers;
    std::vector<std::optional<std::string>> fileAnswers; // open, save and folder dialogs
    std::vector<int> filterAnswers;                      // filters chosen in save dialogs; else the one shown first

    // Record.
    std::vector<Message> messages;
    std::vector<FileDialogRequest> fileRequests;
    std::vector<int> helpContexts;
    std::string caption;
    int busyDepth = 0;
    int busyShown = 0;       // how many times the hourglass was put up
    int eventsProcessed = 0; // calls of processEvents
    int beeps = 0;

    std::vector<std::string> texts() const;
    void clear();
};

// Installs a RecordingUi for the lifetime of a scope (tests).
class ScopedRecordingUi
{
public:
    ScopedRecordingUi() : m_scope(m_ui)
    {
    }
    RecordingUi* operator->()
    {
        return &m_ui;
    }
    RecordingUi& get()
    {
        return m_ui;
    }

private:
    RecordingUi m_ui;
    ScopedPort<UiPort> m_scope;
};

} // namespace quil
