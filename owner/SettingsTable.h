// SPDX-License-Identifier: MIT
#pragma once

#include "league/ProgramState.h"
#include "owner/RegistryKeys.h"

#include <array>
#include <string_view>

namespace quil {

// Every setting of the owner program, declared once: its section of the program's registry key, its
// name, its type and its default. The start-up reads and the shut-down writes through this table (and
// Preferences will); nothing else spells a setting's name.
enum class SettingType {
    Text,   // as stored
    Folder, // a folder; its default lies under the program folder
    Flag,   // "1" on, anything else off
    Number, // a decimal integer
};

struct Setting
{
    std::string_view section; // empty: the section of the window the value belongs to
    std::string_view name;    // for a per-league value, the ending after the league file's base name
    SettingType type;
    // The default: a text as it stands, a folder's path under the program folder ("" the folder itself),
    // a flag "0" or "1"; empty for a number (no value).
    std::string_view fallback;
    // The member of `SystemSettings` it fills, if any (one of the two).
    std::string SystemSettings::*text = nullptr;
    bool SystemSettings::*flag = nullptr;
    bool readAtStartup = false;
    bool writtenAtShutdown = false;
};

namespace settings {

using enum SettingType;

// QuillanMain: the program's settings, in the order the shut-down writes them.
inline constexpr Setting SMTPhost{kMainSection, "SMTPhost", Text, "", &SystemSettings::SMTPhost, nullptr, true, true};
inline constexpr Setting Email{kMainSection, "Email", Text, "", &SystemSettings::Email, nullptr, true, true};
inline constexpr Setting LeagueDir{kMainSection, "LeagueDir", Folder, "", &SystemSettings::LeagueDir,
                                   nullptr,      true,        true};
inline constexpr Setting ReportDir{kMainSection, "ReportDir", Folder, "", &SystemSettings::ReportDir,
                                   nullptr,      true,        true};
inline constexpr Setting TemplateDir{kMainSection, "TemplateDir", Folder, "Template/", &SystemSettings::TemplateDir,
                                     nullptr,      true,          true};
inline constexpr Setting OwnerFileDir{kMainSection, "OwnerFileDir", Folder, "", &SystemSettings::OwnerFileDir,
                                      nullptr,      true,           true};
inline constexpr Setting AutoOpenFile{
    kMainSection, "AutoOpenFile", Flag, "0", nullptr, &SystemSettings::AutoOpenFile, true, true};
inline constexpr Setting AutoOpenFileName{
    kMainSection, "AutoOpenFileName", Text, "", &SystemSettings::AutoOpenFileName, nullptr, true, true};
inline constexpr Setting AutoOpenLastLeague{
    kMainSection, "AutoOpenLastLeague", Flag, "0", nullptr, &SystemSettings::AutoOpenLastLeague, true, true};
inline constexpr Setting LastLeagueFileName{
    kMainSection, "LastLeagueFileName", Text, "", &SystemSettings::LastLeagueFileName, nullptr, true, true};
// Written at shut-down, never read back.
inline constexpr Setting ShowSpaces{kMainSection, "ShowSpaces", Flag, "0", nullptr, &SystemSettings::ShowSpaces,
                                    false,        true};
inline constexpr Setting ShowTabs{kMainSection, "ShowTabs", Flag, "0", nullptr, &SystemSettings::ShowTabs, false, true};
inline constexpr Setting ShowParagraphs{
    kMainSection, "ShowParagraphs", Flag, "0", nullptr, &SystemSettings::ShowParagraphs, false, true};
inline constexpr Setting UseLastSeason{
    kMainSection, "UseLastSeason", Flag, "0", nullptr, &SystemSettings::UseLastSeason, true, true};

// Read where they are used.
inline constexpr Setting ScrambleKey{kMainSection, "ScrambleKey", Text, "vqmrz"}; // the team password's key
// Per league: the league file's base name + ".TID" (the owner's team slot) and + ".CID" (the scrambled
// team password), written by Preferences.
inline constexpr Setting LeagueTeamId{kMainSection, ".TID", Number, ""};
inline constexpr Setting LeagueTeamPassword{kMainSection, ".CID", Text, ""};
// Each window's placement, in its own section ("QuillanMain" for the main window).
inline constexpr Setting WindowState{{}, "WindowState", Number, "0"}; // 0 normal, 1 minimised, 2 maximised
inline constexpr Setting WindowLeft{{}, "WindowLeft", Number, ""};
inline constexpr Setting WindowTop{{}, "WindowTop", Number, ""};
inline constexpr Setting WindowWidth{{}, "WindowWidth", Number, ""};
inline constexpr Setting WindowHeight{{}, "WindowHeight", Number, ""};

} // namespace settings

// Every setting, the program's in their shut-down order first.
inline constexpr std::array<const Setting*, 22> kSettingsTable = {
    &settings::SMTPhost,           &settings::Email,
    &settings::LeagueDir,          &settings::ReportDir,
    &settings::TemplateDir,        &settings::OwnerFileDir,
    &settings::AutoOpenFile,       &settings::AutoOpenFileName,
    &settings::AutoOpenLastLeague, &settings::LastLeagueFileName,
    &settings::ShowSpaces,         &settings::ShowTabs,
    &settings::ShowParagraphs,     &settings::UseLastSeason,
    &settings::ScrambleKey,        &settings::LeagueTeamId,
    &settings::LeagueTeamPassword, &settings::WindowState,
    &settings::WindowLeft,         &settings::WindowTop,
    &settings::WindowWidth,        &settings::WindowHeight,
};

} // namespace quil
