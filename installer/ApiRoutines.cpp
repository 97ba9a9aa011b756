// SPDX-License-Identifier: MIT
#include "installer/ApiRoutines.h"

#include "installer/Exceptions.h"
#include "installer/InstallerState.h"
#include "installer/Strings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>

namespace fs = std::filesystem;

namespace quil {
namespace {

// Answers the installer's questions about Windows from the facts recorded in installer().windows,
// and maps paths to native ones through the drive map. GetTempFile chains the pieces: GetTempDir
// names the folder, safeTempFolder creates and vets it, and only then is a file made in it.
// Missing or out-of-range facts end in EAPIRoutines, while GetShortPathName answers a bad path
// with an empty string.
constexpr std::size_t kMaxPath = 400;

[[noreturn]] void cannotCreateTemp()
{
    throw EAPIRoutines("Cannot create a temporary file");
}

// A platform id outside this range counts as a failed query, so GetWindowsPlatform and
// GetSystemDir throw instead of choosing a default.
bool validFacts(const WindowsFacts& w)
{
    return w.platformId >= WindowsFacts::kWin32s && w.platformId <= WindowsFacts::kOtherPlatform;
}

// The temporary folder, made 0700 when missing; none when it is not safe to use.
std::optional<fs::path> safeTempFolder(const std::string& windowsPath)
{
    const std::optional<fs::path> native = installer().drives.toNative(windowsPath);
    if (!native) {
        return std::nullopt;
    }
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as present and no folder is
    // created through it; the lstat test below then refuses it.
    if (!fs::exists(fs::symlink_status(*native, ec))) {
        fs::create_directories(*native, ec);
        if (ec) {
            return std::nullopt;
        }
        // create_directories leaves a mode that depends on the umask, often 0755, which the test
        // below would refuse. An error here needs no handling, as that test reads the real mode.
        fs::permissions(*native, fs::perms::owner_all, ec);
    }
    struct stat st
    {
    };
    // Group and other bits must all be clear: 0750 leaves 050 under the mask and is refused, 0700
    // leaves 0.
    if (::lstat(native->c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
        (st.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        return std::nullopt;
    }
    return native;
}

} // namespace

std::string GetShortPathName(std::string_view path)
{
    if (path.empty() || path.size() > kMaxPath) {
        return {};
    }
    const std::optional<fs::path> native = installer().drives.toNative(path);
    std::error_code ec;
    if (!native || !fs::exists(*native, ec)) {
        return {};
    }
    return std::string(path);
}

int GetWindowsPlatform()
{
    const WindowsFacts& w = installer().windows;
    if (!validFacts(w)) {
        throw EAPIRoutines("Could not get information about the current version of Windows");
    }
    switch (w.platformId) {
    case WindowsFacts::kWin32s:
        return 0;
    case WindowsFacts::kWindows9x:
        return 1;
    case WindowsFacts::kOtherPlatform:
        return 4;
    default: {
        // Version 3 and 51 gives "3.51", which holds "3.5" and yields 3; 4 and 0 gives "4.0" and
        // yields 2.
        const std::string version = std::to_string(w.majorVersion) + "." + std::to_string(w.minorVersion);
        return version.find("3.5") != std::string::npos ? 3 : 2;
    }
    }
}

std::string GetWindowsDir()
{
    const WindowsFacts& w = installer().windows;
    if (w.windowsDir.empty()) {
        throw EAPIRoutines("Could not retrieve the windows directory from windows");
    }
    return w.windowsDir;
}

std::string GetSystemDir()
{
    const WindowsFacts& w = installer().windows;
    if (w.windowsDir.empty() || !validFacts(w)) {
        throw EAPIRoutines("Could not retrieve the system directroy from windows");
    }
    return RemoveBackslash(w.windowsDir) + (w.platformId == WindowsFacts::kWindowsNT ? "\\SYSTEM32" : "\\SYSTEM");
}

std::string GetTempDir()
{
    const std::string dir = installer().windows.windowsDir;
    if (dir.empty()) {
        cannotCreateTemp();
    }
    return RemoveBackslash(dir) + "\\TEMP";
}

std::string GetTempFile(bool keep)
{
    const std::string folder = GetTempDir();
    const std::optional<fs::path> native = safeTempFolder(folder);
    if (!native) {
        cannotCreateTemp();
    }
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[16];
        // The mask keeps the number to four hex digits, so the name takes 11 characters and a
        // terminator, within the 16 bytes.
        std::snprintf(name, sizeof name, "bat%04X.tmp", static_cast<unsigned>(rd() & 0xFFFF));
        const fs::path file = *native / name;
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            // Only a name already taken is worth another draw; a different error would recur, so
            // it ends the search at once.
            if (errno == EEXIST) {
                continue;
            }
            cannotCreateTemp();
        }
        ::close(fd);
        if (!keep) {
            ::unlink(file.c_str());
        }
        return folder + "\\" + name;
    }
    cannotCreateTemp();
}

} // namespace quil
