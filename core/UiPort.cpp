// SPDX-License-Identifier: MIT
#include "core/UiPort.h"

#include <algorithm>

namespace quil {
namespace {

// The answer when nobody is there to ask: HeadlessUi gives it to every question, RecordingUi once
// its scripted buttons are used up.
Button defaultAnswer(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok:
    case Buttons::OkCancel:
        return Button::Ok;
    case Buttons::YesNo:
    case Buttons::YesNoCancel:
        return Button::Yes;
    // Neither set with a Retry button answers Retry, so a caller that repeats on Retry comes to an
    // end unattended.
    case Buttons::AbortRetryIgnore:
        return Button::Abort;
    case Buttons::RetryCancel:
        return Button::Cancel;
    }
    return Button::Ok;
}

// Takes the oldest answer off a script, or gives none when it is used up, leaving the fallback to
// the caller.
template <typename T> std::optional<T> next(std::vector<T>& script)
{
    if (script.empty()) {
        return std::nullopt;
    }
    // Moved out before the erase, which ends the front element.
    T answer = std::move(script.front());
    script.erase(script.begin());
    return answer;
}

// Shows nothing, keeps nothing and gives every question its default answer.
class HeadlessUi : public UiPort
{
public:
    Button messageBox(MessageType, std::string_view, Buttons buttons) override
    {
        return defaultAnswer(buttons);
    }
    std::optional<std::string> inputBox(std::string_view, std::string_view, std::string_view, bool) override
    {
        return std::nullopt;
    }
    std::optional<std::string> openFileDialog(const FileDialogRequest&) override
    {
        return std::nullopt;
    }
    std::optional<std::string> saveFileDialog(const FileDialogRequest&) override
    {
        return std::nullopt;
    }
    std::optional<std::string> folderDialog(std::string_view, std::string_view) override
    {
        return std::nullopt;
    }
    void setBusy(bool) override
    {
    }
    void showHelp(int) override
    {
    }
    void setMainCaption(std::string_view) override
    {
    }
    void processEvents() override
    {
    }
    void beep() override
    {
    }
};

} // namespace

// The plain dialog returns only a path, so the filter reported is the one requested, raised to at
// least 1: a filterIndex of 0 gives 1.
std::optional<SaveDialogAnswer> UiPort::saveFileDialogWithFilter(const FileDialogRequest& request)
{
    const std::optional<std::string> path = saveFileDialog(request);
    if (!path) {
        return std::nullopt;
    }
    return SaveDialogAnswer{*path, std::max(request.filterIndex, 1)};
}

template <> UiPort& defaultPort<UiPort>()
{
    static HeadlessUi headless;
    return headless;
}

// Looked up at each call, so a ScopedPort<UiPort> takes effect at once; a reference kept beyond
// that scope would still name the old implementation.
UiPort& ui()
{
    return port<UiPort>();
}

void showError(std::string_view text)
{
    ui().messageBox(MessageType::Error, text, Buttons::Ok);
}

void showWarning(std::string_view text)
{
    ui().messageBox(MessageType::Warning, text, Buttons::Ok);
}

void showInformation(std::string_view text)
{
    ui().messageBox(MessageType::Information, text, Buttons::Ok);
}

// With HeadlessUi in use this is true, so unattended runs go ahead.
bool confirm(std::string_view text)
{
    return ui().messageBox(MessageType::Confirmation, text, Buttons::YesNo) == Button::Yes;
}

// Constructor and destructor each look up the port, so a ScopedPort<UiPort> must not begin or end
// within a BusyCursor's life, or on and off reach different implementations.
BusyCursor::BusyCursor()
{
    ui().setBusy(true);
}

BusyCursor::~BusyCursor()
{
    ui().setBusy(false);
}

Button RecordingUi::messageBox(MessageType type, std::string_view text, Buttons buttons)
{
    messages.push_back({type, std::string(text)});
    return next(buttonAnswers).value_or(defaultAnswer(buttons));
}

std::optional<std::string> RecordingUi::inputBox(std::string_view, std::string_view, std::string_view, bool)
{
    // A script entry may itself be empty, standing for a cancelled box; a used-up script gives the
    // same result.
    return next(inputAnswers).value_or(std::nullopt);
}

std::optional<std::string> RecordingUi::openFileDialog(const FileDialogRequest& request)
{
    fileRequests.push_back(request);
    // Open, save and folder dialogs draw on this one script, so its answers must stand in the
    // order the dialogs are called.
    return next(fileAnswers).value_or(std::nullopt);
}

std::optional<std::string> RecordingUi::saveFileDialog(const FileDialogRequest& request)
{
    fileRequests.push_back(request);
    return next(fileAnswers).value_or(std::nullopt);
}

std::optional<SaveDialogAnswer> RecordingUi::saveFileDialogWithFilter(const FileDialogRequest& request)
{
    // This call records the request and takes the path. A cancelled dialog returns before a filter
    // answer is used up.
    const std::optional<std::string> path = saveFileDialog(request);
    if (!path) {
        return std::nullopt;
    }
    return SaveDialogAnswer{*path, next(filterAnswers).value_or(std::max(request.filterIndex, 1))};
}

std::optional<std::string> RecordingUi::folderDialog(std::string_view title, std::string_view initialDir)
{
    fileRequests.push_back({std::string(title), {}, std::string(initialDir), {}, {}});
    return next(fileAnswers).value_or(std::nullopt);
}

void RecordingUi::setBusy(bool busy)
{
    if (busy) {
        // Depth is what is busy now, shown the running total: on, on, off leaves 1 and 2.
        ++busyDepth;
        ++busyShown;
    } else if (busyDepth > 0) {
        // An off without an on is ignored, so the depth stays at 0 or above.
        --busyDepth;
    }
}

void RecordingUi::showHelp(int context)
{
    helpContexts.push_back(context);
}

void RecordingUi::setMainCaption(std::string_view text)
{
    caption = text;
}

void RecordingUi::processEvents()
{
    ++eventsProcessed;
}

std::vector<std::string> RecordingUi::texts() const
{
    std::vector<std::string> out;
    for (const Message& m : messages) {
        out.push_back(m.text);
    }
    return out;
}

void RecordingUi::beep()
{
    ++beeps;
}

// Unused scripted answers go together with the recordings, so fill the scripts after this call.
void RecordingUi::clear()
{
    *this = RecordingUi{};
}

} // namespace quil
