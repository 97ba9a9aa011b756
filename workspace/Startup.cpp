// SPDX-License-Identifier: MIT
#include "workspace/Startup.h"

#include "league/Calendar.h"

#include "core/MainWindowPort.h"
#include "core/UiPort.h"
#include "league/Calendar.h"
#include "league/LeagueData.h"
#include "league/LeagueOpen.h"
#include "league/OwnerArchiveImport.h"
#include "league/PlayerIndex.h"
#include "league/Rosters.h"
#include "platform/SettingsStore.h"
#include "scoring/StatsStore.h"
#include "workspace/RegistryKeys.h"
#include "workspace/TeamIdentity.h"

#include <exception>

namespace quil {
namespace {

// Takes the program through its one start-up and its one shut-down. runOnce repairs and reads the
// settings, picks a league file, opens it and brings the shared program state and the main window
// into line with the result; shutdown saves what the session changed. Both work on the same
// program() state, and the hooks let a caller replace or leave out single steps. A failure to
// read, open or save is shown to the user and the sequence goes on.
std::string readOr(const SettingsStore& store, std::string_view name, const std::string& fallback)
{
    // A stored empty text counts as unset, so an emptied folder setting comes back as its default.
    std::string value = store.readString(registrySection(kMainSection), name);
    return value.empty() ? fallback : value;
}

bool readFlag(const SettingsStore& store, std::string_view name)
{
    // Just the text "1" is on, the form flag() writes; "true" or "yes" would read as off.
    return store.readString(registrySection(kMainSection), name) == "1";
}

std::string flag(bool on)
{
    return on ? "1" : "0";
}

} // namespace

std::string settingsFileMessage(const SettingsFileCheck& check, const std::filesystem::path& file)
{
    switch (check.state) {
    case SettingsFileCheck::State::Sound:
        return {};
    case SettingsFileCheck::State::Damaged:
        // The message uses \r as its line break. The line with the count is left out when no value
        // could be kept.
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
    // An exception from the recovery becomes the warning's text, so start-up continues. An empty
    // text means there is nothing to tell.
    std::string text;
    try {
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
        // space. An unquoted path split by the shell into "My" and "League.dat" is joined again as
        // "My League.dat"; a run of several spaces comes back as one.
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
    // Starts from defaults, so nothing from an earlier read remains.
    s = SystemSettings{};
    s.SMTPhost = readOr(store, "SMTPhost", {});
    s.Email = readOr(store, "Email", {});
    s.LeagueDir = readOr(store, "LeagueDir", state.ProgramDir);
    s.ReportDir = readOr(store, "ReportDir", state.ProgramDir);
    // The parts are joined without a separator, so ProgramDir must end in a slash: "/opt/quil/"
    // gives "/opt/quil/Template/".
    s.TemplateDir = readOr(store, "TemplateDir", state.ProgramDir + "Template/");
    s.OwnerFileDir = readOr(store, "OwnerFileDir", state.ProgramDir);

    // CurrentSeason must be set before this call. With the flag on, a CurrentSeason of 5 gives a
    // StatsSeason of 4.
    state.StatsSeason = state.CurrentSeason;
    if (readFlag(store, "UseLastSeason")) {
        s.UseLastSeason = true;
        state.StatsSeason = static_cast<std::int16_t>(state.CurrentSeason - 1);
    }

    s.AutoOpenFile = readFlag(store, "AutoOpenFile");
    s.AutoOpenLastLeague = readFlag(store, "AutoOpenLastLeague");
    s.AutoOpenFileName = readOr(store, "AutoOpenFileName", {});
    s.LastLeagueFileName = readOr(store, "LastLeagueFileName", {});
}

// The names and the "1"/"0" form must match what readStartupSettings looks for, or a setting is
// lost at the next start.
std::vector<std::pair<std::string, std::string>> shutdownValues(const SystemSettings& s)
{
    return {
        {"SMTPhost", s.SMTPhost},
        {"Email", s.Email},
        {"LeagueDir", s.LeagueDir},
        {"ReportDir", s.ReportDir},
        {"TemplateDir", s.TemplateDir},
        {"OwnerFileDir", s.OwnerFileDir},
        {"AutoOpenFile", flag(s.AutoOpenFile)},
        {"AutoOpenFileName", s.AutoOpenFileName},
        {"AutoOpenLastLeague", flag(s.AutoOpenLastLeague)},
        {"LastLeagueFileName", s.LastLeagueFileName},
        {"ShowSpaces", flag(s.ShowSpaces)},
        {"ShowTabs", flag(s.ShowTabs)},
        {"ShowParagraphs", flag(s.ShowParagraphs)},
        {"UseLastSeason", flag(s.UseLastSeason)},
    };
}

Startup::Startup(SettingsStore& store, std::vector<std::string> commandLine)
    : m_store(store), m_commandLine(std::move(commandLine))
{
    // These steps have defaults; a caller may replace or clear them, as each is tested before its
    // call.
    hooks.selectSeason = [](int season) { SelectSeason(season); };
    hooks.buildPlayerIndex = [] { BuildPlayerIndex(true); };
    hooks.updatePlayerStatus = [](DayNumber date) { UpdatePlayerStatus(date, kStatusByDate); };
    hooks.leagueHeaderDate = [] { return league().LeagueHead.leagueDate(); };
    hooks.saveSeasonStats = SaveStatsOnShutDown;
}

bool Startup::openLeague()
{
    // An exception counts as a league that did not open, so runOnce takes its path without a
    // league.
    try {
        return hooks.openLeague ? hooks.openLeague() : OpenLeague();
    } catch (const std::exception& e) {
        showError(e.what());
        return false;
    }
}

bool Startup::runOnce()
{
    if (m_ran) {
        return false;
    }
    // Set before the work, so a call arriving while start-up still runs returns false too.
    // shutdown also reads it to decide whether the settings may be saved.
    m_ran = true;
    ProgramState& state = program();

    // The repair comes before the read, so the values below come from the recovered file.
    checkSettingsFile(m_store);
    readStartupSettings(m_store, state);
    // An import stopped by a kill leaves its staging folder behind.
    removeLeftoverImportFiles(state.ProgramDir, state.Settings.LeagueDir);

    state.LeagueFileName = joinCommandLine(m_commandLine);
    SystemSettings& s = state.Settings;
    // A league named on the command line wins. Otherwise AutoOpenFile must be on, and
    // AutoOpenLastLeague just chooses between the last league and the fixed file.
    if (state.LeagueFileName.empty() && s.AutoOpenFile) {
        state.LeagueFileName = s.AutoOpenLastLeague ? s.LastLeagueFileName : s.AutoOpenFileName;
    }

    if (hooks.buildPlayerIndex) {
        hooks.buildPlayerIndex();
    }
    if (openLeague()) {
        if (hooks.updatePlayerStatus) {
            // Uses the date the state holds at this point; the header's date replaces it further
            // down, after the season is selected.
            hooks.updatePlayerStatus(state.LeagueDate);
        }
        mainWindowPort().reportMenu();
        if (hooks.selectSeason) {
            hooks.selectSeason(state.CurrentSeason);
        }
        if (hooks.leagueHeaderDate) {
            state.LeagueDate = hooks.leagueHeaderDate();
        }
        readTeamIdentity(m_store, state.LeagueFileName, s);
    } else {
        // Clears the name of the file that failed to open, and takes the date from entry 1 of the
        // current season's weeks.
        state.LeagueFileName.clear();
        state.LeagueDate = calendar().SeasonWeekDates[state.CurrentSeason][1];
        mainWindowPort().reportMenu();
    }

    if (hooks.showOwnerInfo) {
        hooks.showOwnerInfo();
    }
    mainWindowPort().refresh();

    // Without the hook the normal value is used, so no warning appears.
    const double dpi = hooks.logicalDpi ? hooks.logicalDpi() : kNormalDpi;
    if (dpi > kNormalDpi) {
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
    // Set first, so a repeated close saves nothing twice.
    m_shutDown = true;
    if (program().LeagueLoaded && hooks.saveReportSettings) {
        try {
            hooks.saveReportSettings();
        } catch (const std::exception& e) {
            showError(e.what());
        }
    }
    if (hooks.saveSeasonStats) {
        hooks.saveSeasonStats(); // shows its own failure; the close goes on
    }
    // If start-up never ran, the settings in memory were not read from the store, and writing them
    // would overwrite the user's stored values.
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
