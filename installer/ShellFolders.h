// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace quil {

inline constexpr std::string_view kShellFoldersKey =
    "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
inline constexpr std::string_view kCurrentVersionKey = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion";

// The shell's folders, read from the registry without a trailing backslash; a missing, unreadable or
// blank value gives the default.
std::string GetStartMenuDir();    // else the Windows folder + "\Startmen"
std::string GetProgramsMenuDir(); // else the start menu + "\Programs"
std::string GetDesktopDir();      // else the Windows folder + "\Desktop"
std::string GetStartupDir();      // else the Windows folder + "\Startup"
std::string GetProgramFilesDir(); // else the current drive + "\Program Files"
std::string GetCommonFilesDir();  // else the current drive + "\Program Files\Common Files"

// Publishes the user's folders as the shell's: "Desktop" is the XDG desktop folder, "Programs" and
// "Start Menu" the applications folder of the XDG data folder, each in its Windows form. A refused
// write leaves the value as it was; nothing else is published.
void publishShellFolders();

} // namespace quil
