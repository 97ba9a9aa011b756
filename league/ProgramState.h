// SPDX-License-Identifier: MIT
#pragma once

#include "core/DayNumber.h"

#include <cstdint>
#include <string>

namespace quil {

// The program's settings record (one instance, `Settings`).
struct SystemSettings
{
    std::string LeagueDir;
    std::string ReportDir;
    std::string OwnerFileDir;
    std::string TemplateDir;
    std::string PictureDir;
    std::string SMTPhost;
    std::string Email;
    bool AutoOpenFile = false;
    std::string AutoOpenFileName;
    bool AutoOpenLastLeague = false;
    std::string LastLeagueFileName;
    bool ShowSpaces = false;
    bool ShowTabs = false;
    bool ShowParagraphs = false;
    std::uint8_t ReportType = 0;
    bool HideNoTeam = false;
    bool UseLastSeason = false;
    std::uint8_t FanTeamFormat = 0;
    std::int16_t TeamID = 0;
    std::string TeamPassword;

    friend bool operator==(const SystemSettings&, const SystemSettings&) = default;
};

// Program-wide state shared by every subsystem: the calendar position, the open league and the settings.
struct ProgramState
{
    // Calendar position.
    std::int16_t CurrentSeason = 1999;
    std::uint8_t CurrentWeek = 1;
    DayNumber LeagueDate = kNoDate;
    std::int16_t StatsSeason = 1999;
    // The team id the line-up window shows (its team list sets it; the e-mail reads it).
    std::int16_t CurrentTeam = 1;

    // The open league.
    std::string LeagueFileName;
    bool LeagueLoaded = false;
    bool MemoryLeagueOpen = false;
    // The line-up window's OK notes the league as changed (memory only: the owner program writes no archive).
    bool LeagueChanged = false;

    // Start-up.
    std::string ProgramDir; // with a trailing separator
    bool LargeFonts = false;
    std::string LastFindText;

    SystemSettings Settings;
};

// The one program-wide instance.
ProgramState& program();

} // namespace quil
