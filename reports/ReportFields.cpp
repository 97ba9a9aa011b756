// SPDX-License-Identifier: MIT
#include "reports/ReportFields.h"

#include "core/NumberFormat.h"
#include "core/Utf8Text.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <type_traits>

namespace quil {
namespace {

using K = ReportFieldKind;
using S = ReportDefaultSource;
// The bounds are 64-bit signed so that 16-bit, 32-bit and unsigned values are all compared in one
// type without wrapping.
constexpr std::int64_t kU16 = std::numeric_limits<std::uint16_t>::max();
constexpr std::int64_t kI32Hi = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kColour = 0x00FFFFFF; // 0x00BBGGRR
// Upper limit of the three font sizes in the table; their lower limit is 1, so a size of 0 is out
// of range.
constexpr std::int64_t kMaxFontSize = 144;
// Limits the page height, the page width and the four margins, where 0 is allowed.
constexpr std::int64_t kMaxMeasure = 100; // inches

// One name yields both the text of the row and the pointer to the member, so the two cannot drift
// apart and a misspelt member does not compile. The kind is given by hand and must suit the
// member's type: the functions below call std::get by kind, which throws std::bad_variant_access
// on a mismatch. The position and statistics tables are written out without this macro because
// they have no single simple member to point to.
#define QUIL_FIELD(name, section, key, kind, low, high, source)                                                        \
    ReportField                                                                                                        \
    {                                                                                                                  \
#name, section, key, kind, &ReportOptions::name, low, high, source                                             \
    }
// A yes/no row has the range 0 to 1, which a bool always meets, and takes its default from the
// common set.
#define QUIL_BOOL(name, section, key) QUIL_FIELD(name, section, key, K::Bool, 0, 1, S::Common)

// clang-format off
const ReportField kFields[] = {
    QUIL_FIELD(ReportID, "REPORT", "ReportID", K::Word, 1, kU16, S::Kept),
    QUIL_FIELD(Type, "REPORT", "Type", K::Byte, 1, 20, S::Kept),
    QUIL_FIELD(TypeSeq, "-", "-", K::Byte, 0, 255, S::Common),
    QUIL_FIELD(Description, "REPORT", "Description", K::Text, 0, kDescriptionLength, S::Catalog),
    QUIL_FIELD(HotKeyIndex, "REPORT", "HotKeyIndex", K::Byte, 0, 255, S::Catalog),
    QUIL_BOOL(ShowOptions, "REPORT", "ShowOptions"),
    QUIL_BOOL(UseReportDir, "DELIVERY", "UseReportDir"),
    QUIL_BOOL(Standard, "DELIVERY", "Standard"),
    QUIL_BOOL(StandardFile, "DELIVERY", "StandardFile"),
    QUIL_BOOL(StandardSeason, "DELIVERY", "StandardSeason"),
    QUIL_BOOL(StandardWeek, "DELIVERY", "StandardWeek"),
    QUIL_BOOL(CSVFile, "DELIVERY", "CSVFile"),
    QUIL_BOOL(CSVSeason, "DELIVERY", "CSVSeason"),
    QUIL_BOOL(CSVWeek, "DELIVERY", "CSVWeek"),
    QUIL_BOOL(RTFFile, "DELIVERY", "RTFFile"),
    QUIL_BOOL(RTFSeason, "DELIVERY", "RTFSeason"),
    QUIL_BOOL(RTFWeek, "DELIVERY", "RTFWeek"),
    QUIL_BOOL(HTML, "DELIVERY", "HTML"),
    QUIL_BOOL(HTMLFile, "DELIVERY", "HTMLFile"),
    QUIL_BOOL(HTMLSeason, "DELIVERY", "HTMLSeason"),
    QUIL_BOOL(HTMLWeek, "DELIVERY", "HTMLWeek"),
    QUIL_BOOL(PREFile, "DELIVERY", "PREFile"),
    QUIL_BOOL(PRESeason, "DELIVERY", "PRESeason"),
    QUIL_BOOL(PREWeek, "DELIVERY", "PREWeek"),
    QUIL_BOOL(Formatted, "-", "-"),
    QUIL_FIELD(StandardFileName, "DELIVERY", "StandardFileName", K::Text, 0, 0, S::FileName),
    QUIL_FIELD(CSVFileName, "DELIVERY", "CSVFileName", K::Text, 0, 0, S::FileName),
    QUIL_FIELD(RTFFileName, "DELIVERY", "RTFFileName", K::Text, 0, 0, S::FileName),
    QUIL_FIELD(HTMLFileName, "DELIVERY", "HTMLFileName", K::Text, 0, 0, S::FileName),
    QUIL_FIELD(PREFileName, "DELIVERY", "PREFileName", K::Text, 0, 0, S::FileName),
    QUIL_FIELD(OwnerFolders, "DELIVERY", "OwnerFolders", K::Byte, 0, kAllOwnerFolders, S::Common),
    QUIL_FIELD(NumColumns, "FORMAT", "NumColumns", K::Int, 1, 8, S::Common),
    QUIL_FIELD(ColumnSpace, "FORMAT", "ColumnSpace", K::Int, 0, 255, S::Common),
    QUIL_FIELD(PageHeight, "FORMAT", "PageHeight", K::Double, 0, kMaxMeasure, S::Common),
    QUIL_FIELD(PageWidth, "FORMAT", "PageWidth", K::Double, 0, kMaxMeasure, S::Common),
    QUIL_FIELD(TopMargin, "FORMAT", "TopMargin", K::Double, 0, kMaxMeasure, S::Common),
    QUIL_FIELD(BottomMargin, "FORMAT", "BottomMargin", K::Double, 0, kMaxMeasure, S::Common),
    QUIL_FIELD(LeftMargin, "FORMAT", "LeftMargin", K::Double, 0, kMaxMeasure, S::Common),
    QUIL_FIELD(RightMargin, "FORMAT", "RightMargin", K::Double, 0, kMaxMeasure, S::Common),
    QUIL_FIELD(FontType, "FORMAT", "FontType", K::Text, 0, kFontTypeLength, S::Common),
    QUIL_FIELD(FontSize, "FORMAT", "FontSize", K::Int, 1, kMaxFontSize, S::Common),
    QUIL_FIELD(ConfID, "INCLUDE", "ConfID", K::Byte, 1, 255, S::Common),
    QUIL_FIELD(DivID, "INCLUDE", "DivID", K::Byte, 1, 255, S::Common),
    QUIL_BOOL(IncPos, "INCLUDE", "IncPos"),
    QUIL_BOOL(IncProTeam, "INCLUDE", "IncProTeam"),
    QUIL_BOOL(IncFanTeam, "INCLUDE", "IncFanTeam"),
    QUIL_BOOL(IncDate, "INCLUDE", "IncDate"),
    QUIL_BOOL(IncWeek, "INCLUDE", "IncWeek"),
    QUIL_BOOL(IncRookies, "INCLUDE", "IncRookies"),
    QUIL_BOOL(IncByeWeek, "INCLUDE", "IncByeWeek"),
    QUIL_BOOL(IncSalary, "INCLUDE", "IncSalary"),
    QUIL_BOOL(IncContract, "INCLUDE", "IncContract"),
    QUIL_BOOL(IncKitty, "INCLUDE", "IncKitty"),
    QUIL_BOOL(IncIRStatus, "INCLUDE", "IncIRStatus"),
    QUIL_BOOL(IncProtectStatus, "INCLUDE", "IncProtectStatus"),
    QUIL_BOOL(IncTotalPlayers, "INCLUDE", "IncTotalPlayers"),
    QUIL_FIELD(NameFmt, "INCLUDE", "NameFmt", K::Byte, 0, 9, S::Common),
    QUIL_FIELD(FanTeamFmt, "INCLUDE", "FanTeamFmt", K::Byte, 0, 6, S::Common),
    QUIL_FIELD(ProTeamFmt, "INCLUDE", "ProTeamFmt", K::Byte, 0, 3, S::Common),
    QUIL_BOOL(IncTeamNum, "INCLUDE", "IncTeamNum"),
    QUIL_BOOL(IncTeamName, "INCLUDE", "IncTeamName"),
    QUIL_BOOL(IncOwner, "INCLUDE", "IncOwner"),
    QUIL_BOOL(IncCoOwner, "INCLUDE", "IncCoOwner"),
    QUIL_BOOL(IncAddress, "INCLUDE", "IncAddress"),
    QUIL_BOOL(IncPhone, "INCLUDE", "IncPhone"),
    QUIL_BOOL(IncEmail, "INCLUDE", "IncEmail"),
    QUIL_BOOL(IncComments, "INCLUDE", "IncComments"),
    QUIL_BOOL(IncScores, "STANDINGS", "IncScores"),
    QUIL_BOOL(IncStandings, "STANDINGS", "IncStandings"),
    QUIL_BOOL(IncTransactions, "STANDINGS", "IncTransactions"),
    QUIL_BOOL(IncFanSchedule, "STANDINGS", "IncFanSchedule"),
    QUIL_BOOL(IncProSchedule, "STANDINGS", "IncProSchedule"),
    QUIL_BOOL(IncRecord, "STANDINGS", "IncRecord"),
    QUIL_BOOL(IncDivRecord, "STANDINGS", "IncDivRecord"),
    QUIL_BOOL(IncNonDivRecord, "STANDINGS", "IncNonDivRecord"),
    QUIL_BOOL(IncConfRecord, "STANDINGS", "IncConfRecord"),
    QUIL_BOOL(IncNonConfRecord, "STANDINGS", "IncNonConfRecord"),
    QUIL_BOOL(IncWinPct, "STANDINGS", "IncWinPct"),
    QUIL_BOOL(IncPointsFor, "STANDINGS", "IncPointsFor"),
    QUIL_BOOL(IncPFmax, "STANDINGS", "IncPFmax"),
    QUIL_BOOL(IncPFmin, "STANDINGS", "IncPFmin"),
    QUIL_BOOL(IncPFavg, "STANDINGS", "IncPFavg"),
    QUIL_BOOL(IncPointsAgainst, "STANDINGS", "IncPointsAgainst"),
    QUIL_BOOL(IncPAmax, "STANDINGS", "IncPAmax"),
    QUIL_BOOL(IncPAmin, "STANDINGS", "IncPAmin"),
    QUIL_BOOL(IncPAavg, "STANDINGS", "IncPAavg"),
    QUIL_BOOL(IncStreak, "STANDINGS", "IncStreak"),
    QUIL_BOOL(IncTotalPoints, "STANDINGS", "IncTotalPoints"),
    QUIL_BOOL(IncDraftRound, "STANDINGS", "IncDraftRound"),
    QUIL_BOOL(IncDraftPick, "STANDINGS", "IncDraftPick"),
    QUIL_BOOL(IncDivPF, "STANDINGS", "IncDivPF"),
    QUIL_BOOL(IncConfPF, "STANDINGS", "IncConfPF"),
    QUIL_BOOL(IncStarterTrans, "INCLUDE", "IncStarterTrans"),
    QUIL_BOOL(ExcludeTies, "STANDINGS", "ExcludeTies"),
    QUIL_BOOL(IncBackupPoints, "INCLUDE", "IncBackupPoints"),
    QUIL_BOOL(IncStarterPoints, "INCLUDE", "IncStarterPoints"),
    QUIL_BOOL(IncOffensePoints, "INCLUDE", "IncOffensePoints"),
    QUIL_BOOL(IncDefensePoints, "INCLUDE", "IncDefensePoints"),
    QUIL_BOOL(IncBenchPoints, "INCLUDE", "IncBenchPoints"),
    QUIL_BOOL(IncPotentialPoints, "INCLUDE", "IncPotentialPoints"),
    QUIL_BOOL(IncTeamPoints, "INCLUDE", "IncTeamPoints"),
    QUIL_BOOL(IncTotalTeamPoints, "INCLUDE", "IncTotalTeamPoints"),
    {"PositionOptions", "POSITIONS", "Use/TeamPos/Combine/Quantity", K::Positions, {}, 0, 23, S::FanSeason},
    QUIL_BOOL(SeparatePos, "PLAYERS", "SeparatePos"),
    QUIL_BOOL(SeparateStarters, "PLAYERS", "SeparateStarters"),
    QUIL_BOOL(OnlyStarters, "PLAYERS", "OnlyStarters"),
    QUIL_BOOL(OnlyCurrentRoster, "PLAYERS", "OnlyCurrentRoster"),
    QUIL_BOOL(PotentialPlayers, "PLAYERS", "PotentialPlayers"),
    QUIL_BOOL(IncWeeklyScores, "SCORES", "IncWeeklyScores"),
    QUIL_BOOL(IncCumulativeScores, "SCORES", "IncCumulativeScores"),
    QUIL_BOOL(IncPlayoffs, "SCORES", "IncPlayoffs"),
    QUIL_FIELD(NumPlayers, "PLAYERS", "NumPlayers", K::Int, 0, kI32Hi, S::Common),
    QUIL_FIELD(InfoWidth, "PLAYERS", "InfoWidth", K::Int, 0, kI32Hi, S::Common),
    QUIL_FIELD(PlayerType, "PLAYERS", "PlayerType", K::Byte, 0, 2, S::Common),
    QUIL_FIELD(TimeFrameType, "SCORES", "TimeFrameType", K::Byte, 0, 3, S::Common),
    QUIL_FIELD(PastWeeks, "SCORES", "PastWeeks", K::Word, 0, kU16, S::Common),
    QUIL_FIELD(StartingYear, "SCORES", "StartingYear", K::Word, 0, kU16, S::Common),
    QUIL_FIELD(StartingWeek, "SCORES", "StartingWeek", K::Word, 0, kU16, S::Common),
    QUIL_FIELD(RangeStartYear, "SCORES", "RangeStartYear", K::Word, 0, kU16, S::Common),
    QUIL_FIELD(RangeStartWeek, "SCORES", "RangeStartWeek", K::Word, 0, kU16, S::Common),
    QUIL_FIELD(RangeEndYear, "SCORES", "RangeEndYear", K::Word, 0, kU16, S::Common),
    QUIL_FIELD(RangeEndWeek, "SCORES", "RangeEndWeek", K::Word, 0, kU16, S::Common),
    QUIL_FIELD(FromSeason, "-", "-", K::Word, 0, kU16, S::Common),
    QUIL_FIELD(FromWeek, "-", "-", K::Word, 0, kU16, S::Common),
    QUIL_FIELD(ToSeason, "-", "-", K::Word, 0, kU16, S::Common),
    QUIL_FIELD(ToWeek, "-", "-", K::Word, 0, kU16, S::Common),
    QUIL_FIELD(Date, "SCORES", "Date", K::Word, 0, kU16, S::Common),
    QUIL_FIELD(StartDate, "SCORES", "StartDate", K::Word, 0, kU16, S::Common),
    QUIL_FIELD(EndDate, "SCORES", "EndDate", K::Word, 0, kU16, S::Common),
    QUIL_FIELD(HistoryStartWeek, "SCORES", "HistoryStartWeek", K::Word, 0, kU16, S::Common),
    QUIL_FIELD(HistoryEndWeek, "SCORES", "HistoryEndWeek", K::Word, 0, kU16, S::Common),
    QUIL_BOOL(WinnerFirst, "SCORES", "WinnerFirst"),
    QUIL_BOOL(SkipBlanks, "SCORES", "SkipBlanks"),
    QUIL_BOOL(Compress, "SCORES", "Compress"),
    QUIL_BOOL(IncDetail, "SCORES", "IncDetail"),
    QUIL_BOOL(Below, "SCORES", "Below"),
    QUIL_FIELD(GroupPlayers, "GROUP", "GroupPlayers", K::Byte, 0, 1, S::Common),
    QUIL_FIELD(GroupEntries, "GROUP", "GroupEntries", K::Byte, 0, 1, S::Common),
    QUIL_FIELD(GroupTeam, "GROUP", "GroupTeam", K::Word, 0, kU16, S::Common),
    QUIL_FIELD(GroupWeek, "GROUP", "GroupWeek", K::Byte, 0, 1, S::Common),
    QUIL_FIELD(GroupTeamRoster, "GROUP", "GroupTeamRoster", K::Byte, 0, 1, S::Common),
    QUIL_FIELD(GroupOrder, "GROUP", "GroupOrder", K::Byte, 0, 3, S::Common),
    QUIL_BOOL(IncOpponent, "GROUP", "IncOpponent"),
    QUIL_BOOL(TrimSpaces, "GROUP", "TrimSpaces"),
    QUIL_FIELD(PrimaryColor, "HTML", "PrimaryColor", K::Colour, 0, kColour, S::Common),
    QUIL_FIELD(AltColor, "HTML", "AltColor", K::Colour, 0, kColour, S::Common),
    QUIL_FIELD(HeaderColor, "HTML", "HeaderColor", K::Colour, 0, kColour, S::Common),
    QUIL_FIELD(AltRows, "HTML", "AltRows", K::Byte, 0, 255, S::Common),
    QUIL_FIELD(PrimaryRows, "HTML", "PrimaryRows", K::Byte, 0, 255, S::Common),
    QUIL_FIELD(Template, "HTML", "Template", K::Text, 0, 0, S::Settings),
    QUIL_FIELD(HTMLFontName, "HTML", "HTMLFontName", K::Text, 0, kFontNameLength, S::Common),
    QUIL_FIELD(HeaderFontName, "HTML", "HeaderFontName", K::Text, 0, kFontNameLength, S::Common),
    QUIL_FIELD(HTMLFontSize, "HTML", "HTMLFontSize", K::Int, 1, kMaxFontSize, S::Common),
    QUIL_FIELD(HeaderFontSize, "HTML", "HeaderFontSize", K::Int, 1, kMaxFontSize, S::Common),
    QUIL_FIELD(HTMLFontStyle, "HTML", "HTMLFontStyle", K::Byte, 0, 255, S::Common),
    QUIL_FIELD(HeaderFontStyle, "HTML", "HeaderFontStyle", K::Byte, 0, 255, S::Common),
    QUIL_FIELD(HTMLFontColor, "HTML", "HTMLFontColor", K::Colour, 0, kColour, S::Common),
    QUIL_FIELD(HeaderFontColor, "HTML", "HeaderFontColor", K::Colour, 0, kColour, S::Common),
    QUIL_FIELD(PageColor, "HTML", "PageColor", K::Colour, 0, kColour, S::Common),
    QUIL_FIELD(BorderColor, "HTML", "BorderColor", K::Colour, 0, kColour, S::Common),
    QUIL_FIELD(BorderWidth, "HTML", "BorderWidth", K::Byte, 0, 255, S::Common),
    QUIL_FIELD(CellPadding, "HTML", "CellPadding", K::Byte, 0, 255, S::Common),
    QUIL_FIELD(CellSpacing, "HTML", "CellSpacing", K::Byte, 0, 255, S::Common),
    {"StatColumns", "STATS", "Count/Columns/SortCount/SortKeys", K::StatColumns, {}, 1, kLastStatCategory, S::StatTable},
};
// clang-format on

#undef QUIL_BOOL
#undef QUIL_FIELD

// Eight upper-case digits after a dollar sign: 0x0085C2C2 gives "$0085C2C2". That is nine
// characters and the terminator, within the buffer of 16.
std::string hexColour(std::uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "$%08X", value);
    return text;
}

// Writes one group per array entry, in index order and starting with entry 0, with a space between
// groups. A position in use that is no team unit, with Combine 0 and Quantity 20, reads
// "1,0,0,20". Entries not in use are written too, so a group's place tells its position.
std::string positionsText(const ReportOptions& o)
{
    std::string text;
    for (const ReportPositionOption& p : o.PositionOptions) {
        text += (text.empty() ? "" : " ") + std::to_string(p.Use) + "," + std::to_string(p.TeamPos) + "," +
                std::to_string(p.Combine) + "," + std::to_string(p.Quantity);
    }
    return text;
}

// Writes a bracketed group per position, the columns before the slash and the sort keys after it.
// The default set of position 2 reads "[7,8,5,4,10,14,12,11,1/1,5]" and a set without entries
// "[/]", so empty positions still hold their place.
std::string statColumnsText(const ReportOptions& o)
{
    std::string text;
    for (const ReportStatColumns& s : o.StatColumns) {
        text += text.empty() ? "[" : " [";
        // The second limit keeps the index inside the array when Count is too large. Options can
        // be turned into text before their range has been checked, and the surplus is then left
        // out.
        for (int i = 0; i < s.Count && i < kMaxStatColumns; ++i) {
            text += (i ? "," : "") + std::to_string(s.Columns[static_cast<std::size_t>(i)]);
        }
        text += "/";
        // The sort keys are cut off in the same way, at their own limit.
        for (int i = 0; i < s.SortCount && i < kMaxStatSortKeys; ++i) {
            text += (i ? "," : "") + std::to_string(s.SortKeys[static_cast<std::size_t>(i)]);
        }
        text += "]";
    }
    return text;
}

// Tells whether one position's set is usable: both counts fit their arrays and each id in use lies
// between `low` and `high`, both included. A set with no columns and no sort keys passes.
bool statColumnsInRange(const ReportStatColumns& s, std::int64_t low, std::int64_t high)
{
    // Must come before the loops, which use the counts as array limits without a further test.
    if (s.Count > kMaxStatColumns || s.SortCount > kMaxStatSortKeys) {
        return false;
    }
    // Looks only at the first Count ids. Unused slots may hold 0, which would fail the lower bound
    // of 1.
    for (int i = 0; i < s.Count; ++i) {
        const int id = s.Columns[static_cast<std::size_t>(i)];
        if (id < low || id > high) {
            return false;
        }
    }
    // Sort keys obey the same id range as columns, but nothing here asks that a key is also a
    // column of the set.
    for (int i = 0; i < s.SortCount; ++i) {
        const int id = s.SortKeys[static_cast<std::size_t>(i)];
        if (id < low || id > high) {
            return false;
        }
    }
    return true;
}

} // namespace

// Gives a view of the constant table in its written order; it stays valid for the whole run, so
// callers may keep pointers to rows.
std::span<const ReportField> reportFields()
{
    return kFields;
}

// Searches row by row for an exact match, upper and lower case included. It compares the member's
// name, not the key: the position table is found as "PositionOptions", not as
// "Use/TeamPos/Combine/Quantity". Rows with "-" as section and key, such as TypeSeq, are found as
// well. An unknown name gives null.
const ReportField* findReportField(std::string_view name)
{
    for (const ReportField& field : kFields) {
        if (field.name == name) {
            return &field;
        }
    }
    return nullptr;
}

// Chooses the text in two stages. Kinds whose text cannot be told from the C++ type are handled
// first; the rest go through the visitor, which decides by the type of the member. The value is
// written as it stands, in range or not.
std::string reportFieldText(const ReportOptions& options, const ReportField& field)
{
    switch (field.kind) {
    case K::Positions:
        return positionsText(options);
    case K::StatColumns:
        return statColumnsText(options);
    case K::Colour:
        // A colour is stored as a plain 32-bit number, so without this case the visitor would
        // print it in decimal.
        return hexColour(options.*std::get<std::uint32_t ReportOptions::*>(field.ref));
    default:
        break;
    }
    // The compiler builds this visitor once for each pointer type the variant can hold, so a new
    // type added to `ref` must fit one of the branches below.
    return std::visit(
        [&options](auto member) -> std::string {
            using M = decltype(member);
            // A row without a member pointer gives an empty text. The two rows written that way
            // have returned above by their kind.
            if constexpr (std::is_same_v<M, std::monostate>) {
                return {};
            } else {
                const auto& value = options.*member;
                using V = std::remove_cvref_t<decltype(value)>;
                // Tested before the general number branch, because std::to_string would accept a
                // bool and give "1" or "0".
                if constexpr (std::is_same_v<V, bool>) {
                    return value ? "true" : "false";
                } else if constexpr (std::is_same_v<V, double>) {
                    return FormatFixed(value, 4);
                } else if constexpr (std::is_same_v<V, std::string>) {
                    return value;
                } else {
                    // Byte-sized members are widened to int by the call, so a Type of 14 gives
                    // "14" and not the character with that code.
                    return std::to_string(value);
                }
            }
        },
        field.ref);
}

// Tests one field and changes nothing. What `low` and `high` limit depends on the kind: the value
// itself for numbers, the length for texts, Combine for positions and each id for statistics
// columns.
bool reportFieldInRange(const ReportOptions& options, const ReportField& field)
{
    switch (field.kind) {
    case K::Positions:
        for (const ReportPositionOption& p : options.PositionOptions) {
            // Only Combine is limited here, and for every entry, used or not: 23 passes and 24
            // fails. Use, TeamPos and Quantity are not tested.
            if (p.Combine < field.low || p.Combine > field.high) {
                return false;
            }
        }
        return true;
    case K::StatColumns:
        for (const ReportStatColumns& s : options.StatColumns) {
            // A single bad set makes the whole field fail, since the table is one field for all
            // positions.
            if (!statColumnsInRange(s, field.low, field.high)) {
                return false;
            }
        }
        return true;
    case K::Double: {
        const double value = options.*std::get<double ReportOptions::*>(field.ref);
        // Infinity and NaN are out of range. Both ends count as inside, so a margin of 100 passes
        // and 100.5 fails.
        return std::isfinite(value) && value >= static_cast<double>(field.low) &&
               value <= static_cast<double>(field.high);
    }
    case K::Text:
        // An upper bound of 0 means no length limit, as for the file names and the template path.
        // Other texts are measured in characters, not bytes, so a letter that takes two bytes in
        // UTF-8 counts once. The lower bound is not used for texts.
        return field.high == 0 || characterCount(options.*std::get<std::string ReportOptions::*>(field.ref)) <=
                                      static_cast<std::size_t>(field.high);
    default:
        break;
    }
    return std::visit(
        [&](auto member) -> bool {
            using M = decltype(member);
            // These types were dealt with by kind above, but the visitor is still compiled for
            // them, and a string could not be cast to a number in the other branch.
            if constexpr (std::is_same_v<M, std::monostate> || std::is_same_v<M, double ReportOptions::*> ||
                          std::is_same_v<M, std::string ReportOptions::*>) {
                return true;
            } else {
                // Widening first keeps an unsigned colour positive: 0x01000000 is compared as
                // 16777216 and fails against the limit 0x00FFFFFF.
                const std::int64_t value = static_cast<std::int64_t>(options.*member);
                return value >= field.low && value <= field.high;
            }
        },
        field.ref);
}

// Copies a single field and leaves the rest of `to` alone, so a caller can go through
// reportFields() and choose field by field. The value is not checked; reportFieldInRange has to be
// asked separately.
void copyReportField(ReportOptions& to, const ReportOptions& from, const ReportField& field)
{
    switch (field.kind) {
    case K::Positions:
        // The table is copied as a whole: positions cannot be taken over one at a time through
        // this function.
        to.PositionOptions = from.PositionOptions;
        return;
    case K::StatColumns:
        // Counts, columns and sort keys travel together, so a count cannot end up beside the ids
        // of another set.
        to.StatColumns = from.StatColumns;
        return;
    default:
        break;
    }
    std::visit(
        [&](auto member) {
            // One member pointer serves both objects, so the types always agree. A row without a
            // pointer has nothing to copy here, and the check keeps that case compiling.
            if constexpr (!std::is_same_v<decltype(member), std::monostate>) {
                to.*member = from.*member;
            }
        },
        field.ref);
}

} // namespace quil
