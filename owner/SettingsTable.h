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
    std::string_view section{}; // empty: the section of the window the value belongs to
    std::string_view name;      // for a per-league value, the ending after the league file's base name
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
inline constexpr Setting SMTPhost{.section = kMainSection,
                                  .name = "SMTPhost",
                                  .type = Text,
                                  .fallback = "",
                                  .text = &SystemSettings::SMTPhost,
                                  .readAtStartup = true,
                                  .writtenAtShutdown = true};
inline constexpr Setting Email{.section = kMainSection,
                               .name = "Email",
                               .type = Text,
                               .fallback = "",
                               .text = &SystemSettings::Email,
                               .readAtStartup = true,
                               .writtenAtShutdown = true};
inline constexpr Setting LeagueDir{.section = kMainSection,
                                   .name = "LeagueDir",
                                   .type = Folder,
                                   .fallback = "",
                                   .text = &SystemSettings::LeagueDir,
                                   .readAtStartup = true,
                                   .writtenAtShutdown = true};
inline constexpr Setting ReportDir{.section = kMainSection,
                                   .name = "ReportDir",
                                   .type = Folder,
                                   .fallback = "",
                                   .text = &SystemSettings::ReportDir,
                                   .readAtStartup = true,
                                   .writtenAtShutdown = true};
inline constexpr Setting TemplateDir{.section = kMainSection,
                                     .name = "TemplateDir",
                                     .type = Folder,
                                     .fallback = "Template/",
                                     .text = &SystemSettings::TemplateDir,
                                     .readAtStartup = true,
                                     .writtenAtShutdown = true};
inline constexpr Setting OwnerFileDir{.section = kMainSection,
                                      .name = "OwnerFileDir",
                                      .type = Folder,
                                      .fallback = "",
                                      .text = &SystemSettings::OwnerFileDir,
                                      .readAtStartup = true,
                                      .writtenAtShutdown = true};
inline constexpr Setting AutoOpenFile{.section = kMainSection,
                                      .name = "AutoOpenFile",
                                      .type = Flag,
                                      .fallback = "0",
                                      .flag = &SystemSettings::AutoOpenFile,
                                      .readAtStartup = true,
                                      .writtenAtShutdown = true};
inline constexpr Setting AutoOpenFileName{.section = kMainSection,
                                          .name = "AutoOpenFileName",
                                          .type = Text,
                                          .fallback = "",
                                          .text = &SystemSettings::AutoOpenFileName,
                                          .readAtStartup = true,
                                          .writtenAtShutdown = true};
inline constexpr Setting AutoOpenLastLeague{.section = kMainSection,
                                            .name = "AutoOpenLastLeague",
                                            .type = Flag,
                                            .fallback = "0",
                                            .flag = &SystemSettings::AutoOpenLastLeague,
                                            .readAtStartup = true,
                                            .writtenAtShutdown = true};
inline constexpr Setting LastLeagueFileName{.section = kMainSection,
                                            .name = "LastLeagueFileName",
                                            .type = Text,
                                            .fallback = "",
                                            .text = &SystemSettings::LastLeagueFileName,
                                            .readAtStartup = true,
                                            .writtenAtShutdown = true};
// Written at shut-down, never read back.
inline constexpr Setting ShowSpaces{.section = kMainSection,
                                    .name = "ShowSpaces",
                                    .type = Flag,
                                    .fallback = "0",
                                    .flag = &SystemSettings::ShowSpaces,
                                    .writtenAtShutdown = true};
inline constexpr Setting ShowTabs{.section = kMainSection,
                                  .name = "ShowTabs",
                                  .type = Flag,
                                  .fallback = "0",
                                  .flag = &SystemSettings::ShowTabs,
                                  .writtenAtShutdown = true};
inline constexpr Setting ShowParagraphs{.section = kMainSection,
                                        .name = "ShowParagraphs",
                                        .type = Flag,
                                        .fallback = "0",
                                        .flag = &SystemSettings::ShowParagraphs,
                                        .writtenAtShutdown = true};
inline constexpr Setting UseLastSeason{.section = kMainSection,
                                       .name = "UseLastSeason",
                                       .type = Flag,
                                       .fallback = "0",
                                       .flag = &SystemSettings::UseLastSeason,
                                       .readAtStartup = true,
                                       .writtenAtShutdown = true};

// Read where they are used.
inline constexpr Setting ScrambleKey{
    .section = kMainSection, .name = "ScrambleKey", .type = Text, .fallback = "vqmrz"}; // the team password's key
// Per league: the league file's base name + ".TID" (the owner's team slot) and + ".CID" (the scrambled
// team password), written by Preferences.
inline constexpr Setting LeagueTeamId{.section = kMainSection, .name = ".TID", .type = Number, .fallback = ""};
inline constexpr Setting LeagueTeamPassword{.section = kMainSection, .name = ".CID", .type = Text, .fallback = ""};
// Each window's placement, in its own section ("QuillanMain" for the main window).
inline constexpr Setting WindowState{
    .name = "WindowState", .type = Number, .fallback = "0"}; // 0 normal, 1 minimised, 2 maximised
inline constexpr Setting WindowLeft{.name = "WindowLeft", .type = Number, .fallback = ""};
inline constexpr Setting WindowTop{.name = "WindowTop", .type = Number, .fallback = ""};
inline constexpr Setting WindowWidth{.name = "WindowWidth", .type = Number, .fallback = ""};
inline constexpr Setting WindowHeight{.name = "WindowHeight", .type = Number, .fallback = ""};

// The report viewer's recent files, newest first: section "TwReport", "File1".."File9"; an empty or
// missing value ends the list. Read and written by the viewer.
inline constexpr std::string_view kReportViewerSection = "TwReport";
inline constexpr Setting ReportFile1{.section = kReportViewerSection, .name = "File1", .type = Text, .fallback = ""};
inline constexpr Setting ReportFile2{.section = kReportViewerSection, .name = "File2", .type = Text, .fallback = ""};
inline constexpr Setting ReportFile3{.section = kReportViewerSection, .name = "File3", .type = Text, .fallback = ""};
inline constexpr Setting ReportFile4{.section = kReportViewerSection, .name = "File4", .type = Text, .fallback = ""};
inline constexpr Setting ReportFile5{.section = kReportViewerSection, .name = "File5", .type = Text, .fallback = ""};
inline constexpr Setting ReportFile6{.section = kReportViewerSection, .name = "File6", .type = Text, .fallback = ""};
inline constexpr Setting ReportFile7{.section = kReportViewerSection, .name = "File7", .type = Text, .fallback = ""};
inline constexpr Setting ReportFile8{.section = kReportViewerSection, .name = "File8", .type = Text, .fallback = ""};
inline constexpr Setting ReportFile9{.section = kReportViewerSection, .name = "File9", .type = Text, .fallback = ""};
inline constexpr std::array<const Setting*, 9> kReportRecentFiles = {
    &ReportFile1, &ReportFile2, &ReportFile3, &ReportFile4, &ReportFile5,
    &ReportFile6, &ReportFile7, &ReportFile8, &ReportFile9,
};

} // namespace settings

// Every setting, the program's in their shut-down order first.
inline constexpr std::array<const Setting*, 31> kSettingsTable = {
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
    &settings::ReportFile1,        &settings::ReportFile2,
    &settings::ReportFile3,        &settings::ReportFile4,
    &settings::ReportFile5,        &settings::ReportFile6,
    &settings::ReportFile7,        &settings::ReportFile8,
    &settings::ReportFile9,
};

} // namespace quil
