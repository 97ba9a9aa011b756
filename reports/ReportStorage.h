// SPDX-License-Identifier: MIT
#pragma once

#include "core/Bytes.h"
#include "reports/ReportState.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quil {

class ZipReader;

inline constexpr std::uint64_t kDefinitionMemberCap = 1u << 20;
inline constexpr std::uint64_t kPersonalArchiveCap = 4u << 20;
inline constexpr std::string_view kPersonalArchiveExtension = ".RK9";

inline constexpr std::string_view kReportSettingsCorruptText =
    "Report Settings file is Corrupt.  Some data may be missing.";
inline constexpr std::string_view kPersonalUnreadableText = "Personal Report Settings could not be Read:\r";
inline constexpr std::string_view kCommishUsedInsteadText =
    "\rThe Commissioner's Reports are used instead.  The file will be kept as\r";
inline constexpr std::string_view kDamagedSuffix = ".bad";
inline constexpr std::string_view kUnableToSavePersonalText = "Unable to Save Personal Report Settings:\r";
inline constexpr std::string_view kErrorSavingReportText = "Error Saving Report Options for:";
inline constexpr std::string_view kSettingsMayBeResetText = "Some Report Settings may be Reset to the Defaults.";

// Reads the definition members of an archive into entries 1, 2, ... of the list, each as soon as it is
// inflated (one member's bytes held at a time), by ReadReportDefinition from the entry as it stands. The
// members are "REP" + n + ".ini" (any case, n = 1..50 in decimal without a leading zero, no folder part) in
// ascending n, the first entry of each n. A member that cannot be read (a folder, a link, encrypted, an
// unknown method, over 1 MiB, damaged) is passed over: `failed` counts them, `reason` says why the first
// failed.
struct DefinitionsRead
{
    int count = 0; // the members read
    int failed = 0;
    std::string reason;
};
DefinitionsRead ReadDefinitionMembers(const ZipReader& zip, AllReportOptions& list);

// Entries 1..ReportCount of ReportList to their defaults, then entry j read from definition text j; a
// repeated id takes the smallest unused one. Each text is parsed just before its entry is read from it.
void LoadReportFiles(std::span<const std::string_view> texts);

// "REP" + n + ".ini" with its bytes, for n = 1..count of the list. An entry that cannot be written shows
// its error and is left out; the files after it are numbered on.
std::vector<std::pair<std::string, Bytes>> SaveReportFiles(const AllReportOptions& list, int count);

// The owner report archive's name beside a league: the league file's extension replaced by ".RK9".
std::filesystem::path PersonalArchivePath(const std::filesystem::path& leaguePath);

// false: the commissioner's definitions from the league archive; true: the owner's from the report
// archive beside `leaguePath`. The result is the active list (ReportList with ReportCount).
void LoadReportSettings(bool fromOwnerArchive, const ZipReader& leagueZip, const std::string& leaguePath);

// The opening's step: the commissioner's list, then the owner's, each kept as its copy; the owner's list
// is the active one.
void LoadReportDefinitionLists(const ZipReader& leagueZip, const std::string& leaguePath);

// Writes the owner's personal list to the report archive beside the league in memory (`leaguePath`, empty
// for none: nothing is written). The active list and the switch are not changed. False, with the error
// shown, when the archive could not be written.
bool SaveReportSettings(bool toOwnerArchive, const std::string& leaguePath);

} // namespace quil
