// SPDX-License-Identifier: MIT
#pragma once

#include "core/DayNumber.h"
#include "league/ProgramState.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quil {

class SettingsStore;
struct SettingsFileCheck;

inline constexpr std::string_view kApplicationTitle = "ZELK99 Rosterkeep";
inline constexpr std::string_view kLargeFontsWarning =
    "ZELK may not work properly with your system because it is set for \"Large Fonts\"";

// What the owner is told at start-up about a settings file that could not be read wholly (see
// SettingsStore::recoverDamagedFile); empty when the file was sound.
std::string settingsFileMessage(const SettingsFileCheck& check, const std::filesystem::path& file);
// Recovers a damaged settings file and tells the owner once, in a warning.
void checkSettingsFile(SettingsStore& store);

// The league named by the command line: all parameters joined by single blanks, so that a path with
// blanks passed without quotes still names one file.
std::string joinCommandLine(const std::vector<std::string>& args);

// Zero-fills `Settings` and reads the start-up values of the registry with their defaults (the program
// folder for the folders, "1" alone is true); sets StatsSeason from CurrentSeason and UseLastSeason.
void readStartupSettings(const SettingsStore& store, ProgramState& state);

// The values the shut-down writes, in the order it writes them.
std::vector<std::pair<std::string, std::string>> shutdownValues(const SystemSettings& settings);

// The owner program's start-up work on the main window's first activation, and its shut-down. What it
// shows goes to the main-window view.
class Startup
{
public:
    Startup(SettingsStore& store, std::vector<std::string> commandLine);

    // Settings, the league to open, the owner's team identity, the information text, the refresh and
    // the large-fonts warning. Runs once: later calls do nothing and return false.
    bool runOnce();
    bool hasRun() const
    {
        return m_ran;
    }

    // Saves the personal report definitions when a league is loaded and writes the settings. The
    // settings are written only when the start-up work has read them, so a window closed before its
    // first activation cannot wipe them. Runs once.
    void shutdown();

private:
    SettingsStore& m_store;
    std::vector<std::string> m_commandLine;
    bool m_ran = false;
    bool m_shutDown = false;
};

} // namespace quil
