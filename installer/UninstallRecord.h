// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace quil {

// The product's uninstall record below HKEY_LOCAL_MACHINE, which the uninstall program reads.
inline constexpr std::string_view kUninstallKeys = "\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
// The "Files" subkeys an entry may go to: "Files", then "Files1" to "Files15".
inline constexpr int kUninstallFileKeys = 16;

// The product's uninstall key.
std::string uninstallKey(std::string_view productName);

// Records an installed file as the next "File<n>" of the first "Files" subkey that takes it, the value
// and the new "Entries" written in one change. When no subkey takes it, the last failure is raised
// (EIRCannotWriteValue): an entry is never lost without a word.
void addUninstallFileEntry(std::string_view key, std::string_view windowsPath);

// Records an ActiveX server under the "ActiveX" subkey: the path, ";", then "1" for a program registered
// by starting it and "0" for a library. Raises EIRCannotWriteValue.
void addUninstallActiveXEntry(std::string_view key, std::string_view windowsPath, bool program);

// "DisplayName" = the product name and "UninstallString" = the quoted program path, a blank and the
// product name (both trimmed). Raises EIRCannotWriteValue.
void writeUninstallProgram(std::string_view key, std::string_view productName, std::string_view programPath);

} // namespace quil
