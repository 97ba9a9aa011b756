// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace quil {

// What the installer's rules ask of Windows, stated here since no Windows is asked: the platform id
// (0 Win32s, 1 Windows 95/98, 2 Windows NT, 3 another platform; any other value is invalid), the version and the
// Windows folder. Tests set other values in code.
struct WindowsFacts
{
    static constexpr int kWin32s = 0;
    static constexpr int kWindows9x = 1;
    static constexpr int kWindowsNT = 2;
    static constexpr int kOtherPlatform = 3;

    int platformId = kWindowsNT;
    int majorVersion = 4;
    int minorVersion = 0;
    std::string windowsDir = "C:\\WINDOWS";
};

} // namespace quil
