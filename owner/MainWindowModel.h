// SPDX-License-Identifier: MIT
#pragma once

#include "core/CommonTexts.h"
#include "core/DayNumber.h"
#include "league/ProgramState.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quil {

class SettingsStore;
struct TFanSeason;

inline constexpr std::string_view kVersionText = "ZELK 1999 Rosterkeep - Version A";
inline constexpr std::string_view kNoLeagueText = "(none)";
inline constexpr std::string_view kScoresRecalculatedText = "The Stored Scores will be Recalculated.";
inline constexpr std::string_view kIncorrectOwnerPasswordText = "Incorrect Team Owner Password.";
inline constexpr std::string_view kIncorrectPasswordText = "Incorrect Team Password";
inline constexpr std::string_view kPasswordCaption = "Enter Team Password";
inline constexpr std::string_view kPasswordPrompt = "Password:";
inline constexpr std::string_view kOwnerInfoFileName = "OwnerInf.RTF";
inline constexpr std::string_view kFileNotFoundText = "File Not Found: ";
// The season whose labels keep the normal colours.
inline constexpr int kHomeSeason = 1999;
inline constexpr int kLastNextSeason = 2000;      // Next Season does nothing from here on
inline constexpr int kFirstPreviousSeason = 1990; // Previous Season does nothing from here down

// Which commands the state allows. Toolbar buttons follow their menu items.
struct CommandStates
{
    bool openLeague = false;
    bool setupMenu = false; // and the date panel
    bool modifyReport = false;
    bool seasonTasks = false;
    bool starters = false;
    bool statsChecker = false;
    bool viewStats = false;
    bool viewMenu = false;
    bool browsePlayers = false;
    bool reports = false;
    bool resetLeague = false;
    bool kittyButton = false;
    bool salary = false;

    friend bool operator==(const CommandStates&, const CommandStates&) = default;
};

// Every text and look of the main window's labels.
struct MainWindowTexts
{
    std::string season;         // "1999", or " 1998 " for any other season
    bool homeSeasonLook = true; // button-face colours; otherwise the dark window-frame colours
    std::string week;           // "Week #n", "PreSeason" or "PostSeason"
    bool weekInSeason = true;   // 14 pt plain; otherwise 12 pt underlined
    std::string version;
    std::string league; // league and commissioner, or "(none)"
    bool useCommishVisible = false;
    std::string today;           // "mm/dd/yyyy"
    std::string leagueDate;      // "mm/dd/yyyy"
    bool leagueInMemory = false; // otherwise the window shows the program's own caption

    friend bool operator==(const MainWindowTexts&, const MainWindowTexts&) = default;
};

// The command states for a calendar position and season settings.
CommandStates commandStates(const ProgramState& state, const TFanSeason& season);
// The labels for the program's state and the open league; `today` from the clock.
MainWindowTexts mainWindowTexts(const ProgramState& state, bool useCommishReports, DayNumber today);

// The main window's behaviour without widgets: the week, season and date commands, the league
// commands, the Starters password gate and the Preferences tail. The window binds its widgets to these
// and shows what the main-window view is asked; the windows of other commands open through the view.
class MainWindowModel
{
public:
    explicit MainWindowModel(SettingsStore& store);

    MainWindowTexts texts() const;
    CommandStates states() const;

    // Commands. Each shows its own failure and leaves the program running.
    void nextWeek();
    void previousWeek();
    void nextSeason();
    void previousSeason();
    // The owner picked a date (or a command set the date field with its handler attached).
    void leagueDateChanged(DayNumber picked);
    void openLeague();
    void importOwnerZip();
    void preferences();
    void starters();
    void viewStats();
    // Stats Checker: the week's points computed again and the window over them.
    void statsChecker();
    void browsePlayers();
    void recalculateScores();

    // The password gate alone: true when the line-up window may open.
    bool passwordGate();

private:
    void weekChanged();
    void changeSeason(int delta);
    void afterLeagueOpen();
    bool passwordMatches(int teamId) const;

    SettingsStore& m_store;
};

// The clamp of picked dates: the league-year start of 1990 to the day before that of 2001.
DayNumber clampLeagueDate(DayNumber day);

// The information text file in the program folder, found without regard to case; empty when missing.
std::string findOwnerInfo(const std::string& programDir);

} // namespace quil
