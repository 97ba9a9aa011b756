// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quil {

// The private folder the loader unpacked `program` into: <cache>/quil/setup-XXXXXX, a real folder
// holding the program directly; none for a program anywhere else.
std::optional<std::filesystem::path> loaderFolderOf(const std::filesystem::path& program);

// Whether the pending continuation starts `program`: its copy must then stay until that start.
bool keptForContinuation(const std::filesystem::path& program);

// Removes an installer copy: the loader's whole folder, else the program file and its folder when that is
// then empty. Never throws.
void removeInstallerCopy(const std::filesystem::path& program);

// The end of every run: with -c (and without -d) the copy goes unless a continuation still needs it.
void finishInstallerCopy(const std::filesystem::path& program, const std::vector<std::string>& commandLine);

// After the product's files are gone: when no replacement is queued any more, the continuation that would
// have finished them goes too (the RunOnce value, the autostart entry, its run record and its installer
// copy). Never throws.
void dropIdleContinuation();

} // namespace quil
