// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quil {

inline constexpr std::string_view kFolderBrowserTitle = "Select Destination Folder";
inline constexpr std::string_view kNewFolderButton = "&New Folder";
inline constexpr std::string_view kNewFolderCaption = "New Folder";
inline constexpr std::string_view kNewFolderPrompt = "Folder name:";
inline constexpr std::string_view kCannotCreateFolder = "Cannot create the folder %s";

// The folder browser's rules: a folder tree over the native file system and a path edit. The view shows
// the tree and the edit and reports the person's selections, typing and buttons here.
class TOpenFolderDialog
{
public:
    // The initial and the chosen folder, in Windows form.
    std::string Directory;
    bool ShowNewFolderButton = true;
    bool ShowPathEdit = true;

    // Runs the browser through the installer's view; true when a folder was confirmed.
    bool Execute();

    // The browser's state while it runs.
    // The folder the tree starts on: Directory, or its nearest existing parent (native).
    std::filesystem::path initialSelection() const;
    // The path the browser stands on now (native), and the path edit's text.
    const std::filesystem::path& currentPath() const noexcept
    {
        return m_current;
    }
    const std::string& pathEditText() const noexcept
    {
        return m_editText;
    }
    // OK is enabled while the browser stands on a path; the new-folder button shows only then.
    bool okEnabled() const noexcept
    {
        return !m_current.empty();
    }
    bool newFolderVisible() const noexcept
    {
        return ShowNewFolderButton && okEnabled();
    }

    // Starts with the edit showing the destination, which becomes the current path. The view selects
    // initialSelection() in its tree without reporting that selection through select().
    void start();
    // The tree selected a folder: it is the current path, and fills the edit unless the person is typing.
    void select(const std::filesystem::path& folder);
    // The person typed into the path edit (a native path, "~/...", or a Windows path); the typed folder
    // is the current path. Gives the folder for the tree to select when it exists, else empty.
    std::filesystem::path typePath(std::string_view text);
    // Typing ended (the edit lost the focus).
    void stopTyping() noexcept
    {
        m_typing = false;
    }
    // Asks for a name (the UI port), creates the folder under the current path and selects it; false when
    // the person cancelled or it could not be made (the box said so).
    bool newFolder();
    // OK: the current path is created with all missing parents and becomes Directory. A path that cannot
    // be made shows "Cannot create the folder <path>" and gives false: the browser stays open.
    bool confirm();

private:
    std::filesystem::path m_current;
    std::string m_editText;
    bool m_typing = false;
};

} // namespace quil
