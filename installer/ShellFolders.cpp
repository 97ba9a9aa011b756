// SPDX-License-Identifier: MIT
#include "installer/ShellFolders.h"

#include "installer/ApiRoutines.h"
#include "installer/InstallerState.h"
#include "installer/Registry.h"
#include "installer/Strings.h"
#include "platform/XdgDirs.h"

namespace quil {
namespace {

// Finds the Windows shell folders through the registry and can fill some of those values from the
// user's XDG folders. The getters share shellFolder, which calls its fallback only for a blank
// value. publishShellFolders writes to the current-user key that the desktop, programs and start
// menu getters read, so once it has run they give the XDG folders instead of the defaults.
constexpr int kCurrentUser = 2;
constexpr int kLocalMachine = 4;

// The value without its trailing backslash; the default (made only when needed) for a blank one.
template <typename Default>
std::string shellFolder(int root, std::string_view key, std::string_view value, Default fallback)
{
    const std::string text = ReadRegString(root, key, value, "");
    return RemoveBackslash(isBlank(text) ? fallback() : text);
}

std::string inWindowsDir(std::string_view name)
{
    return AddBackslash(GetWindowsDir()) + std::string(name);
}

// The drive is the first two characters of the current folder: "C:\GAMES" gives "C:".
std::string currentDrive()
{
    return installer().drives.currentFolder().substr(0, 2);
}

void publish(std::string_view value, const std::filesystem::path& folder)
{
    // A folder that has no Windows form on the mapped drives is skipped, which leaves the registry
    // value as it was.
    const auto windows = installer().drives.toWindows(folder);
    if (!windows) {
        return;
    }
    try {
        WriteRegString(kCurrentUser, kShellFoldersKey, value, *windows);
    } catch (const std::exception&) {
        // The earlier value stays.
    }
}

} // namespace

std::string GetStartMenuDir()
{
    return shellFolder(kCurrentUser, kShellFoldersKey, "Start Menu", [] { return inWindowsDir("Startmen"); });
}

std::string GetProgramsMenuDir()
{
    // The fallback asks GetStartMenuDir, itself a registry lookup, so a registered start menu also
    // moves the default programs folder.
    return shellFolder(kCurrentUser, kShellFoldersKey, "Programs", [] { return GetStartMenuDir() + "\\Programs"; });
}

std::string GetDesktopDir()
{
    return shellFolder(kCurrentUser, kShellFoldersKey, "Desktop", [] { return inWindowsDir("Desktop"); });
}

std::string GetStartupDir()
{
    return shellFolder(kCurrentUser, kShellFoldersKey, "Startup", [] { return inWindowsDir("Startup"); });
}

std::string GetProgramFilesDir()
{
    return shellFolder(kLocalMachine, kCurrentVersionKey, "ProgramFilesDir",
                       [] { return currentDrive() + "\\Program Files"; });
}

std::string GetCommonFilesDir()
{
    return shellFolder(kLocalMachine, kCurrentVersionKey, "CommonFilesDir",
                       [] { return currentDrive() + "\\Program Files\\Common Files"; });
}

void publishShellFolders()
{
    publish("Desktop", xdgDesktopDir());
    const std::filesystem::path applications = xdgDataHome() / "applications";
    publish("Programs", applications);
    publish("Start Menu", applications);
}

} // namespace quil
