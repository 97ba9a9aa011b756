// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quil {

// What the command that continues an install after a restart is made of.
struct RestartStart
{
    std::filesystem::path installerProgram; // native
    // Started with -e: the main archive's path (the self-extracting program, Windows form).
    std::optional<std::string> selfExtractArchive;
    bool useLoadingProgram = true;
    std::string sourceFolder;
    // The installer's second command-line parameter, when there is one.
    std::optional<std::string> secondParameter;
    bool cleanup = false; // started with -c
};

// The command for the RunOnce value (`"program" -r "-s<folder>"` and so on) and the same pieces as argv
// for the autostart entry, with the native program path first.
struct RestartCommand
{
    std::string command;
    std::vector<std::string> argv;
};

RestartCommand restartCommand(const RestartStart& start);

// Registers the continuation: the RunOnce value "ZuzivuduUnfinished" (replacing an earlier one), then
// the autostart entry "quilinst-continue" named `productName` + " setup", whose TryExec is the installer
// program. Raises IEInstall "Cannot register the install to be run on reboot in the RunOnce key in the
// registry" when either cannot be written.
void registerRestart(const RestartStart& start, std::string_view productName);

} // namespace quil
