// SPDX-License-Identifier: MIT
#include "owner/Startup.h"

#include "core/UiPort.h"
#include "league/Calendar.h"
#include "league/OwnerArchiveImport.h"
#include "league/PlayerIndex.h"
#include "owner/LeagueOpen.h"
#include "owner/MainWindowView.h"
#include "owner/RegistryKeys.h"
#include "owner/SettingsTable.h"
#include "owner/TeamIdentity.h"
#include "platform/SettingsStore.h"
#include "reports/ReportStorage.h"
#include "scoring/StatsStore.h"

#include <exception>
#include <filesystem>

namespace quil {
namespace {

// A folder's default: its path under the program folder.
std::string fallbackOf(const Setting& setting, const ProgramState& state)
{
    // The two parts are joined as they are, so any separator between them must already be in one
    // of them. ProgramDir must be set before this is called.
    if (setting.type == SettingType::Folder) {
        return state.ProgramDir + std::string(setting.fallback);
    }
    return std::string(setting.fallback);
}

} // namespace

std::string settingsFileMessage(const SettingsFileCheck& check, const std::filesystem::path& file)
{
    switch (check.state) {
    case SettingsFileCheck::State::Sound:
        return {};
    case SettingsFileCheck::State::Damaged:
        return "The settings could not be read, so they were reset.\r" +
               (check.valuesKept > 0
                    ? "The " + std::to_string(check.valuesKept) + " settings that could be read were kept.\r"
                    : std::string()) +
               "The damaged settings file was kept as\r" + check.damagedCopy.string();
    case SettingsFileCheck::State::Unreadable:
        return "The settings file\r" + file.string() + "\rcannot be read (" + check.why +
               "), so the program uses its default settings and cannot save them.";
    }
    return {};
}

void checkSettingsFile(SettingsStore& store)
{
    std::string text;
    try {
        // Recovery may throw; the catch turns that into a warning text, so start-up continues and
        // at most one warning appears.
        text = settingsFileMessage(store.recoverDamagedFile(), store.file());
    } catch (const std::exception& e) {
        text = std::string("The settings could not be read, and the damaged file could not be kept: ") + e.what();
    }
    if (!text.empty()) {
        showWarning(text);
    }
}

std::string joinCommandLine(const std::vector<std::string>& args)
{
    std::string out;
    for (const std::string& a : args) {
        // Compares addresses, not texts, so a later argument equal to the first still gets its
        // blank. The arguments "My" and "League" give "My League"; no arguments give an empty
        // text.
        if (&a != &args.front()) {
            out.push_back(' ');
        }
        out.append(a);
    }
    return out;
}

void readStartupSettings(const SettingsStore& store, ProgramState& state)
{
    SystemSettings& s = state.Settings;
    // Clears everything first, so settings that are not read at start-up hold their initial values
    // and nothing survives from an earlier read.
    s = SystemSettings{};
    for (const Setting* setting : kSettingsTable) {
        if (!setting->readAtStartup) {
            continue;
        }
        std::string value = store.readString(registrySection(setting->section), setting->name);
        if (setting->flag != nullptr) {
            // An empty stored value counts as missing and takes the fallback. After that only the
            // exact text "1" is true; "0" or "yes" is false.
            s.*setting->flag = (value.empty() ? std::string(setting->fallback) : value) == "1";
        } else if (setting->text != nullptr) {
            s.*setting->text = value.empty() ? fallbackOf(*setting, state) : std::move(value);
        }
    }
    // Needs the flag read in the loop above, so it has to come after it. With UseLastSeason set, a
    // current season of 2005 gives 2004.
    state.StatsSeason = static_cast<std::int16_t>(s.UseLastSeason ? state.CurrentSeason - 1 : state.CurrentSeason);
}

std::vector<std::pair<std::string, std::string>> shutdownValues(const SystemSettings& s)
{
    std::vector<std::pair<std::string, std::string>> values;
    for (const Setting* setting : kSettingsTable) {
        if (!setting->writtenAtShutdown) {
            continue;
        }
        // Flags are written as "1" or "0", the form readStartupSettings compares against. A
        // setting with neither a flag nor a text member is left out.
        if (setting->flag != nullptr) {
            values.emplace_back(setting->name, s.*setting->flag ? "1" : "0");
        } else if (setting->text != nullptr) {
            values.emplace_back(setting->name, s.*setting->text);
        }
    }
    return values;
}

// Only a reference to the store is kept, so the store must outlive this object.
Startup::Startup(SettingsStore& store, std::vector<std::string> commandLine)
    : m_store(store), m_commandLine(std::move(commandLine))
{
}

bool Startup::runOnce()
{
    if (m_ran) {
        return false;
    }
    // Set before the work starts, so a further call made while a message is on screen returns
    // false instead of starting over.
    m_ran = true;
    ProgramState& state = program();

    // The order matters: the file is recovered before it is read, and the clean-up below needs the
    // league folder that the read fills in.
    checkSettingsFile(m_store);
    readStartupSettings(m_store, state);
    // An import stopped by a kill leaves its staging folder behind.
    removeLeftoverImportFiles(state.ProgramDir, state.Settings.LeagueDir);

    state.LeagueFileName = joinCommandLine(m_commandLine);
    // Keeps the command line's name apart, because LeagueFileName may be replaced by an automatic
    // choice below and only a name from the command line can lead to the error message.
    const std::string named = state.LeagueFileName;
    SystemSettings& s = state.Settings;
    // A league named on the command line wins over the automatic opening.
    if (state.LeagueFileName.empty() && s.AutoOpenFile) {
        state.LeagueFileName = s.AutoOpenLastLeague ? s.LastLeagueFileName : s.AutoOpenFileName;
    }

    BuildPlayerIndex(true);
    MainWindowView& view = mainWindowView();
    if (OpenLeagueAtStartup()) {
        readTeamIdentity(m_store, state.LeagueFileName, s);
    } else {
        // Opening skips a path that is no file without a word; one the owner named on the command line
        // gets the message File > Open gives for a file it cannot open, not just an empty window.
        std::error_code ec;
        // The error_code overload reports a failed lookup as false instead of throwing, so an
        // unusable path gets the message too.
        if (!named.empty() && !std::filesystem::is_regular_file(named, ec)) {
            showError(kNotALeagueText);
        }
        state.LeagueFileName.clear();
        // With no league open, the date falls back to that of week 1 of the current season.
        state.LeagueDate = calendar().SeasonWeekDates[state.CurrentSeason][1];
        view.createReportMenu();
    }

    view.showOwnerInfo();
    view.refresh();

    if (view.logicalDpi() > kNormalDpi) {
        state.LargeFonts = true;
        showWarning(kLargeFontsWarning);
    }
    return true;
}

void Startup::shutdown()
{
    if (m_shutDown) {
        return;
    }
    // Set before saving, so a second close does not repeat the saves, even if one of them failed.
    m_shutDown = true;
    if (program().LeagueLoaded) {
        // The owner's personal report definitions; a failure is shown and the close goes on.
        SaveReportSettings(true, leagueOpenState().openedFileName);
    }
    SaveStatsOnShutDown(); // shows its own failure; the close goes on
    // The saves above do not depend on the start-up work; the settings below do.
    if (!m_ran) {
        return;
    }
    try {
        m_store.writeStrings(registrySection(kMainSection), shutdownValues(program().Settings));
    } catch (const std::exception& e) {
        showError(std::string("The settings could not be saved: ") + e.what());
    }
}

} // namespace quil
