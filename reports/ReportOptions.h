// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace quil {

// Sizes PositionOptions, while the next constant sizes StatColumns and is two larger. Positions 24
// and 25 therefore index StatColumns but run past the end of PositionOptions, so a loop over both
// tables needs a separate bound for each.
inline constexpr int kPositionOptionCount = 24; // positions 0..23
inline constexpr int kStatColumnPositions = 26; // positions 0..25
inline constexpr int kMaxStatColumns = 20;
inline constexpr int kMaxStatSortKeys = 3;
inline constexpr int kLastStatCategory = 73;
// The limit counts characters, but the strings are UTF-8 and size() counts bytes: 64 two-byte
// characters fit this limit yet give a size() of 128.
inline constexpr std::size_t kDescriptionLength = 64; // characters
inline constexpr std::size_t kFontTypeLength = 30;    // characters
inline constexpr std::size_t kFontNameLength = 64;    // characters

// Bits of ReportOptions::OwnerFolders: the stored paths whose folder the owner chose in this program (a
// file-name button, a save dialog). Only such a folder is used; a definition from the league archive has
// none, and its outputs and template are found by file name in the program's own folders.
enum OwnerFolder : std::uint8_t {
    // Each value is a single bit, so folders combine with OR: standard and PRE together give 1 | 4
    // = 5.
    kOwnerStandardFolder = 1,
    kOwnerHTMLFolder = 2,
    kOwnerPREFolder = 4,
    kOwnerCSVFolder = 8,
    kOwnerRTFFolder = 16,
    kOwnerTemplateFolder = 32,
};
// The sum of the six bits, 1 + 2 + 4 + 8 + 16 + 32. A new OwnerFolder bit must be added here too.
inline constexpr std::uint8_t kAllOwnerFolders = 63;

// The settings of one position. The element doesn't store its position, which is its index in
// PositionOptions, so reordering the array changes what the settings apply to.
struct ReportPositionOption
{
    bool Use = false;
    bool TeamPos = false;
    // Because 0 means no group, position 0 can't be named as the group to join. A value of 3 in
    // element 5 puts position 5 into the group of position 3.
    std::uint8_t Combine = 0; // 0 none, else the position whose group it joins
    std::uint16_t Quantity = 0;

    friend bool operator==(const ReportPositionOption&, const ReportPositionOption&) = default;
};

// The Player Stats columns of one position: up to 20 statistic category ids and up to 3 sort keys.
struct ReportStatColumns
{
    // Must stay within 0 to kMaxStatColumns. The byte itself can hold up to 255, and
    // WriteReportDefinition throws RangeError for a count outside the table.
    std::uint8_t Count = 0;
    std::array<std::uint8_t, kMaxStatColumns> Columns{};
    std::uint8_t SortCount = 0;
    std::array<std::uint8_t, kMaxStatSortKeys> SortKeys{};

    // Compares the whole arrays, not just the counted part: two values with Count 2 and the same
    // first two columns still differ if Columns[5] differs. Clear unused slots when shortening a
    // list.
    friend bool operator==(const ReportStatColumns&, const ReportStatColumns&) = default;
};

// One report definition. Strings are UTF-8; colours are 0x00BBGGRR.
struct ReportOptions
{
    std::uint16_t ReportID = 0;
    // Also decides which sections a definition file has: type 14 has both [STATS] and [POSITIONS],
    // type 4 only the latter, and type 1 has [STANDINGS].
    std::uint8_t Type = 0;
    std::uint8_t TypeSeq = 0;
    std::string Description;
    std::uint8_t HotKeyIndex = 0;
    bool ShowOptions = false;
    bool UseReportDir = false;
    bool Standard = false;
    bool StandardFile = false;
    bool StandardSeason = false;
    bool StandardWeek = false;
    bool CSVFile = false;
    bool CSVSeason = false;
    bool CSVWeek = false;
    bool RTFFile = false;
    bool RTFSeason = false;
    bool RTFWeek = false;
    bool HTML = false;
    bool HTMLFile = false;
    bool HTMLSeason = false;
    bool HTMLWeek = false;
    bool PREFile = false;
    bool PRESeason = false;
    bool PREWeek = false;
    bool Formatted = false;
    std::string StandardFileName;
    std::string CSVFileName;
    std::string RTFFileName;
    std::string HTMLFileName;
    std::string PREFileName;
    // Kept apart from the paths, so assigning a file name or Template leaves its bit unchanged.
    // Code that replaces a path must set or clear the matching bit as well.
    std::uint8_t OwnerFolders = 0; // OwnerFolder bits
    // The zeros here and below are only starting values. ReadReportDefinition first applies the
    // type's defaults and then the file's keys, and it keeps the result within bounds; direct
    // assignment to a field checks nothing.
    std::int32_t NumColumns = 0;
    std::int32_t ColumnSpace = 0;
    // Entry equality compares these measures exactly, so even a tiny rounding difference makes two
    // entries unequal.
    double PageHeight = 0;
    double PageWidth = 0;
    double TopMargin = 0;
    double BottomMargin = 0;
    double LeftMargin = 0;
    double RightMargin = 0;
    std::string FontType;
    std::int32_t FontSize = 0;
    std::uint8_t ConfID = 0;
    std::uint8_t DivID = 0;
    bool IncPos = false;
    bool IncProTeam = false;
    bool IncFanTeam = false;
    bool IncDate = false;
    bool IncWeek = false;
    bool IncRookies = false;
    bool IncByeWeek = false;
    bool IncSalary = false;
    bool IncContract = false;
    bool IncKitty = false;
    bool IncIRStatus = false;
    bool IncProtectStatus = false;
    bool IncTotalPlayers = false;
    std::uint8_t NameFmt = 0;
    std::uint8_t FanTeamFmt = 0;
    std::uint8_t ProTeamFmt = 0;
    bool IncTeamNum = false;
    bool IncTeamName = false;
    bool IncOwner = false;
    bool IncCoOwner = false;
    bool IncAddress = false;
    bool IncPhone = false;
    bool IncEmail = false;
    bool IncComments = false;
    bool IncScores = false;
    bool IncStandings = false;
    bool IncTransactions = false;
    bool IncFanSchedule = false;
    bool IncProSchedule = false;
    bool IncRecord = false;
    bool IncDivRecord = false;
    bool IncNonDivRecord = false;
    bool IncConfRecord = false;
    bool IncNonConfRecord = false;
    bool IncWinPct = false;
    bool IncPointsFor = false;
    bool IncPFmax = false;
    bool IncPFmin = false;
    bool IncPFavg = false;
    bool IncPointsAgainst = false;
    bool IncPAmax = false;
    bool IncPAmin = false;
    bool IncPAavg = false;
    bool IncStreak = false;
    bool IncTotalPoints = false;
    bool IncDraftRound = false;
    bool IncDraftPick = false;
    bool IncDivPF = false;
    bool IncConfPF = false;
    bool IncStarterTrans = false;
    bool ExcludeTies = false;
    bool IncBackupPoints = false;
    bool IncStarterPoints = false;
    bool IncOffensePoints = false;
    bool IncDefensePoints = false;
    bool IncBenchPoints = false;
    bool IncPotentialPoints = false;
    bool IncTeamPoints = false;
    bool IncTotalTeamPoints = false;
    std::array<ReportPositionOption, kPositionOptionCount> PositionOptions{};
    bool SeparatePos = false;
    bool SeparateStarters = false;
    bool OnlyStarters = false;
    bool OnlyCurrentRoster = false;
    bool PotentialPlayers = false;
    bool IncWeeklyScores = false;
    bool IncCumulativeScores = false;
    bool IncPlayoffs = false;
    std::int32_t NumPlayers = 0;
    std::int32_t InfoWidth = 0;
    std::uint8_t PlayerType = 0;
    std::uint8_t TimeFrameType = 0;
    // The period fields are unsigned 16-bit values. A difference such as 3 - 5 is computed as the
    // int -2, but storing it back in one of them gives 65534.
    std::uint16_t PastWeeks = 0;
    std::uint16_t StartingYear = 0;
    std::uint16_t StartingWeek = 0;
    std::uint16_t RangeStartYear = 0;
    std::uint16_t RangeStartWeek = 0;
    std::uint16_t RangeEndYear = 0;
    std::uint16_t RangeEndWeek = 0;
    std::uint16_t FromSeason = 0;
    std::uint16_t FromWeek = 0;
    std::uint16_t ToSeason = 0;
    std::uint16_t ToWeek = 0;
    std::uint16_t Date = 0;
    std::uint16_t StartDate = 0;
    std::uint16_t EndDate = 0;
    std::uint16_t HistoryStartWeek = 0;
    std::uint16_t HistoryEndWeek = 0;
    bool WinnerFirst = false;
    bool SkipBlanks = false;
    bool Compress = false;
    bool IncDetail = false;
    bool Below = false;
    std::uint8_t GroupPlayers = 0;
    std::uint8_t GroupEntries = 0;
    std::uint16_t GroupTeam = 0;
    std::uint8_t GroupWeek = 0;
    std::uint8_t GroupTeamRoster = 0;
    std::uint8_t GroupOrder = 0;
    bool IncOpponent = false;
    bool TrimSpaces = false;
    // Red is the low byte, the reverse of HTML order: 0x00123456 has red 56, green 34 and blue 12,
    // which HTML writes as 563412.
    std::uint32_t PrimaryColor = 0;
    std::uint32_t AltColor = 0;
    std::uint32_t HeaderColor = 0;
    std::uint8_t AltRows = 0;
    std::uint8_t PrimaryRows = 0;
    std::string Template;
    std::string HTMLFontName;
    std::string HeaderFontName;
    std::int32_t HTMLFontSize = 0;
    std::int32_t HeaderFontSize = 0;
    std::uint8_t HTMLFontStyle = 0;
    std::uint8_t HeaderFontStyle = 0;
    std::uint32_t HTMLFontColor = 0;
    std::uint32_t HeaderFontColor = 0;
    std::uint32_t PageColor = 0;
    std::uint32_t BorderColor = 0;
    std::uint8_t BorderWidth = 0;
    std::uint8_t CellPadding = 0;
    std::uint8_t CellSpacing = 0;
    std::array<ReportStatColumns, kStatColumnPositions> StatColumns{};

    // An entry with ReportID 0 or Type 0 is empty.
    bool isEmpty() const
    {
        // One zero is enough, so ReportID 12 with Type 0 is empty, as is a default-constructed
        // entry. ReadReportDefinition returns nothing, so this is how a caller learns that a file
        // had no usable id or type.
        return ReportID == 0 || Type == 0;
    }

    // Covers every field, including those the entry's type does not write: two type 1 entries that
    // differ only in StatColumns are unequal, although neither has a [STATS] section.
    friend bool operator==(const ReportOptions&, const ReportOptions&) = default;
};

} // namespace quil
