// SPDX-License-Identifier: MIT
#include "installer/OpenFolderDialog.h"

#include "core/UiPort.h"
#include "installer/Exceptions.h"
#include "installer/InstallerState.h"
#include "installer/InstallerView.h"
#include "installer/Translation.h"
#include "installer/WizardPages.h"

#include <system_error>

namespace quil {
namespace fs = std::filesystem;

namespace {

// The native folder a typed or stored text names, or empty.
fs::path nativeOf(std::string_view text)
{
    if (text.empty()) {
        return {};
    }
    // The text is brought to destination form first. A result starting with '/' is already native
    // and is only tidied, without touching the disk; anything else goes through the drive mapping,
    // and a path with no mapping comes back empty.
    const std::string windows = destinationFromTyped(text);
    if (!windows.empty() && windows.front() == '/') {
        return fs::path(windows).lexically_normal();
    }
    return installer().drives.toNative(windows).value_or(fs::path());
}

bool isFolder(const fs::path& path)
{
    // The error code overload turns a failed lookup into false instead of an exception.
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// Makes the folder with every missing parent; false when it cannot be made.
bool makeFolder(const fs::path& folder)
{
    std::error_code ec;
    fs::create_directories(folder, ec);
    // The return value of create_directories is not used because it is also false for a folder
    // that already exists; testing the result makes an existing folder count as success.
    return !ec && isFolder(folder);
}

} // namespace

bool TOpenFolderDialog::Execute()
{
    return installerView().browseFolder(*this);
}

fs::path TOpenFolderDialog::initialSelection() const
{
    fs::path folder = nativeOf(Directory);
    // Climbs one level at a time: with only /home/a present, /home/a/b/c gives /home/a. The root
    // is its own parent, so that test ends the loop when even the root is no folder.
    while (!folder.empty() && !isFolder(folder)) {
        const fs::path parent = folder.parent_path();
        if (parent == folder) {
            return {};
        }
        folder = parent;
    }
    return folder;
}

void TOpenFolderDialog::start()
{
    m_typing = false;
    m_current = initialSelection();
    // The edit shows the destination itself, which need not exist yet.
    const fs::path destination = nativeOf(Directory);
    if (!destination.empty()) {
        m_current = destination;
    }
    // A Directory with no native form is shown unchanged, while the current path stays empty and
    // so keeps OK disabled.
    m_editText = !destination.empty() ? destination.string() : Directory;
}

void TOpenFolderDialog::select(const fs::path& folder)
{
    m_current = folder;
    // While the person types, the edit keeps their text, so a tree selection following typePath()
    // cannot rewrite it.
    if (!m_typing) {
        m_editText = folder.string();
    }
}

fs::path TOpenFolderDialog::typePath(std::string_view text)
{
    m_typing = true;
    m_editText = std::string(text);
    m_current = nativeOf(text);
    return isFolder(m_current) ? m_current : fs::path();
}

bool TOpenFolderDialog::newFolder()
{
    if (ShowPathEdit && !isFolder(nativeOf(m_editText))) {
        return false;
    }
    const std::optional<std::string> name =
        ui().inputBox(translateText(kNewFolderCaption), translateText(kNewFolderPrompt), "", false);
    if (!name || name->empty()) {
        return false;
    }
    // One new folder below the current path, never a path elsewhere.
    const fs::path leaf(*name);
    // "a/b" and "/tmp" are refused for having a parent path; "." and ".." have none and need their
    // own tests.
    if (leaf.has_parent_path() || leaf.filename() != leaf || *name == "." || *name == "..") {
        showError(formatMessage(translateText(kCannotCreateFolder), {*name}));
        return false;
    }
    const fs::path folder = m_current / leaf;
    if (!makeFolder(folder)) {
        showError(formatMessage(translateText(kCannotCreateFolder), {folder.string()}));
        return false;
    }
    // Cleared before select(), which would otherwise leave the old text in the edit.
    m_typing = false;
    select(folder);
    return true;
}

bool TOpenFolderDialog::confirm()
{
    const fs::path chosen = m_current;
    if (chosen.empty() || !makeFolder(chosen)) {
        showError(formatMessage(translateText(kCannotCreateFolder), {ShowPathEdit ? m_editText : chosen.string()}));
        return false;
    }
    Directory = installer().drives.toWindows(chosen).value_or(chosen.string());
    return true;
}

} // namespace quil
