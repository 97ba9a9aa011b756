// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace quil {

// The Windows facts of the installer's rules, answered from installer().windows and the drive map.
// Failures raise EAPIRoutines with their fixed texts.

// The path itself when it exists and is at most 400 characters long (no 8.3 names); else empty.
std::string GetShortPathName(std::string_view path);
// 0 Win32s, 1 Windows 95/98, 2 Windows NT, 3 Windows NT whose "major.minor" holds "3.5", 4 any other.
int GetWindowsPlatform();
// A new file "batXXXX.tmp" in the temporary folder (mode 0600, created exclusively); deleted again
// unless `keep`, so that the caller gets a free name. The folder (under C:, mode 0700) is checked at
// each use: owned by the user, no symbolic link, no access for others.
std::string GetTempFile(bool keep);
std::string GetTempDir();
// The Windows folder + "\SYSTEM32" (NT) or "\SYSTEM".
std::string GetSystemDir();
std::string GetWindowsDir();

} // namespace quil
