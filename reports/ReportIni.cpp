// SPDX-License-Identifier: MIT
// Report definition files: the layout of their sections and keys, and the value forms.
#include "reports/ReportIni.h"

#include "core/AsciiCase.h"
#include "core/Error.h"
#include "core/IniDocument.h"
#include "core/NumberFormat.h"
#include "core/Utf8Text.h"
#include "reports/ReportCatalog.h"
#include "reports/ReportFields.h"
#include "reports/ReportState.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quil {
namespace {

// Converts ReportOptions to and from the sectioned key and value text of a definition file. One
// table, kLayout, drives both directions: resolvedLayout() ties its rows to field descriptors,
// WriteReportDefinition walks them to produce text, and readDefinition walks them to fill an
// entry. Reading first puts the defaults of the report type into the entry, then lays the readable
// values over them, and validates last. Keys present in the file are first sorted into
// DefinitionTexts through the fixed table of keyTable(). Both directions ask
// reportIniSectionWritten which sections a type has, so they stay in step.
constexpr std::string_view kPositionsKey = "Use/TeamPos/Combine/Quantity";
// This key and the one above stand in the layout for whole groups of per-position keys. The
// field's kind selects the code that expands them, and the combined text itself is not written to
// a file.
constexpr std::string_view kStatsKey = "Count/Columns/SortCount/SortKeys";
constexpr std::string_view kTemplateFileKey = "TemplateFile";
// Bounds the texts whose descriptor gives no character limit; readText ignores a longer one.
constexpr std::size_t kMaxPathBytes = 4096;
// Upper limit accepted by readIniMeasure; the lower one is zero.
constexpr double kMaxMeasure = 100.0;
// Largest colour number accepted by readIniColour: three bytes, with nothing in the fourth.
constexpr std::uint32_t kMaxColour = 0x00FFFFFF;

// Makes a row whose key and field name are spelled alike. Rows where they differ, such as the
// second one for Template, are written out in full. The order of rows is the order of writing and
// reading, and the rows of one section must stay together or its heading would be written twice.
#define QUIL_ROW(section, key)                                                                                         \
    ReportIniRow                                                                                                       \
    {                                                                                                                  \
        section, #key, #key                                                                                            \
    }

// clang-format off
constexpr ReportIniRow kLayout[] = {
    QUIL_ROW("REPORT", ReportID), QUIL_ROW("REPORT", Type), QUIL_ROW("REPORT", Description),
    QUIL_ROW("REPORT", HotKeyIndex), QUIL_ROW("REPORT", ShowOptions),

    QUIL_ROW("INCLUDE", ConfID), QUIL_ROW("INCLUDE", DivID), QUIL_ROW("INCLUDE", IncPos),
    QUIL_ROW("INCLUDE", IncProTeam), QUIL_ROW("INCLUDE", IncFanTeam), QUIL_ROW("INCLUDE", IncByeWeek),
    QUIL_ROW("INCLUDE", IncSalary), QUIL_ROW("INCLUDE", IncContract), QUIL_ROW("INCLUDE", IncKitty),
    QUIL_ROW("INCLUDE", IncIRStatus), QUIL_ROW("INCLUDE", IncProtectStatus), QUIL_ROW("INCLUDE", IncTotalPlayers),
    QUIL_ROW("INCLUDE", NameFmt), QUIL_ROW("INCLUDE", FanTeamFmt), QUIL_ROW("INCLUDE", ProTeamFmt),
    QUIL_ROW("INCLUDE", IncDate), QUIL_ROW("INCLUDE", IncWeek), QUIL_ROW("INCLUDE", IncRookies),
    QUIL_ROW("INCLUDE", IncTeamNum), QUIL_ROW("INCLUDE", IncTeamName), QUIL_ROW("INCLUDE", IncOwner),
    QUIL_ROW("INCLUDE", IncCoOwner), QUIL_ROW("INCLUDE", IncAddress), QUIL_ROW("INCLUDE", IncPhone),
    QUIL_ROW("INCLUDE", IncEmail), QUIL_ROW("INCLUDE", IncComments), QUIL_ROW("INCLUDE", IncStarterPoints),
    QUIL_ROW("INCLUDE", IncOffensePoints), QUIL_ROW("INCLUDE", IncDefensePoints),
    QUIL_ROW("INCLUDE", IncBenchPoints), QUIL_ROW("INCLUDE", IncPotentialPoints),
    QUIL_ROW("INCLUDE", IncTeamPoints), QUIL_ROW("INCLUDE", IncTotalTeamPoints),
    QUIL_ROW("INCLUDE", IncStarterTrans), QUIL_ROW("INCLUDE", IncBackupPoints),

    QUIL_ROW("PLAYERS", SeparatePos), QUIL_ROW("PLAYERS", SeparateStarters), QUIL_ROW("PLAYERS", OnlyStarters),
    QUIL_ROW("PLAYERS", OnlyCurrentRoster), QUIL_ROW("PLAYERS", PotentialPlayers), QUIL_ROW("PLAYERS", NumPlayers),
    QUIL_ROW("PLAYERS", InfoWidth), QUIL_ROW("PLAYERS", PlayerType),

    QUIL_ROW("SCORES", IncWeeklyScores), QUIL_ROW("SCORES", IncCumulativeScores), QUIL_ROW("SCORES", TimeFrameType),
    QUIL_ROW("SCORES", PastWeeks), QUIL_ROW("SCORES", StartingYear), QUIL_ROW("SCORES", StartingWeek),
    QUIL_ROW("SCORES", RangeStartYear), QUIL_ROW("SCORES", RangeStartWeek), QUIL_ROW("SCORES", RangeEndYear),
    QUIL_ROW("SCORES", RangeEndWeek), QUIL_ROW("SCORES", Date), QUIL_ROW("SCORES", StartDate),
    QUIL_ROW("SCORES", EndDate), QUIL_ROW("SCORES", HistoryStartWeek), QUIL_ROW("SCORES", HistoryEndWeek),
    QUIL_ROW("SCORES", WinnerFirst), QUIL_ROW("SCORES", SkipBlanks), QUIL_ROW("SCORES", Compress),
    QUIL_ROW("SCORES", IncDetail), QUIL_ROW("SCORES", Below), QUIL_ROW("SCORES", IncPlayoffs),

    QUIL_ROW("GROUP", GroupPlayers), QUIL_ROW("GROUP", GroupEntries), QUIL_ROW("GROUP", GroupTeam),
    QUIL_ROW("GROUP", GroupWeek), QUIL_ROW("GROUP", GroupTeamRoster), QUIL_ROW("GROUP", GroupOrder),
    QUIL_ROW("GROUP", IncOpponent), QUIL_ROW("GROUP", TrimSpaces),

    QUIL_ROW("STANDINGS", IncScores), QUIL_ROW("STANDINGS", IncStandings), QUIL_ROW("STANDINGS", IncTransactions),
    QUIL_ROW("STANDINGS", IncFanSchedule), QUIL_ROW("STANDINGS", IncProSchedule), QUIL_ROW("STANDINGS", IncRecord),
    QUIL_ROW("STANDINGS", IncDivRecord), QUIL_ROW("STANDINGS", IncNonDivRecord),
    QUIL_ROW("STANDINGS", IncConfRecord), QUIL_ROW("STANDINGS", IncNonConfRecord),
    QUIL_ROW("STANDINGS", IncWinPct), QUIL_ROW("STANDINGS", IncPointsFor), QUIL_ROW("STANDINGS", IncPFmax),
    QUIL_ROW("STANDINGS", IncPFmin), QUIL_ROW("STANDINGS", IncPFavg), QUIL_ROW("STANDINGS", IncPointsAgainst),
    QUIL_ROW("STANDINGS", IncPAmax), QUIL_ROW("STANDINGS", IncPAmin), QUIL_ROW("STANDINGS", IncPAavg),
    QUIL_ROW("STANDINGS", IncStreak), QUIL_ROW("STANDINGS", IncTotalPoints), QUIL_ROW("STANDINGS", IncDraftRound),
    QUIL_ROW("STANDINGS", IncDraftPick), QUIL_ROW("STANDINGS", IncDivPF), QUIL_ROW("STANDINGS", IncConfPF),
    QUIL_ROW("STANDINGS", ExcludeTies),

    ReportIniRow{"STATS", kStatsKey, "StatColumns"},
    ReportIniRow{"POSITIONS", kPositionsKey, "PositionOptions"},

    QUIL_ROW("FORMAT", NumColumns), QUIL_ROW("FORMAT", ColumnSpace), QUIL_ROW("FORMAT", PageHeight),
    QUIL_ROW("FORMAT", PageWidth), QUIL_ROW("FORMAT", TopMargin), QUIL_ROW("FORMAT", BottomMargin),
    QUIL_ROW("FORMAT", LeftMargin), QUIL_ROW("FORMAT", RightMargin), QUIL_ROW("FORMAT", FontType),
    QUIL_ROW("FORMAT", FontSize),

    QUIL_ROW("HTML", Template), ReportIniRow{"HTML", kTemplateFileKey, "Template"},
    QUIL_ROW("HTML", PrimaryColor), QUIL_ROW("HTML", PrimaryRows), QUIL_ROW("HTML", AltColor),
    QUIL_ROW("HTML", AltRows), QUIL_ROW("HTML", HeaderColor), QUIL_ROW("HTML", PageColor),
    QUIL_ROW("HTML", BorderWidth), QUIL_ROW("HTML", CellPadding), QUIL_ROW("HTML", CellSpacing),
    QUIL_ROW("HTML", BorderColor), QUIL_ROW("HTML", HTMLFontName), QUIL_ROW("HTML", HTMLFontSize),
    QUIL_ROW("HTML", HTMLFontStyle), QUIL_ROW("HTML", HTMLFontColor), QUIL_ROW("HTML", HeaderFontName),
    QUIL_ROW("HTML", HeaderFontSize), QUIL_ROW("HTML", HeaderFontStyle), QUIL_ROW("HTML", HeaderFontColor),

    QUIL_ROW("DELIVERY", UseReportDir), QUIL_ROW("DELIVERY", Standard), QUIL_ROW("DELIVERY", StandardFile),
    QUIL_ROW("DELIVERY", StandardSeason), QUIL_ROW("DELIVERY", StandardWeek), QUIL_ROW("DELIVERY", HTML),
    QUIL_ROW("DELIVERY", HTMLFile), QUIL_ROW("DELIVERY", HTMLSeason), QUIL_ROW("DELIVERY", HTMLWeek),
    QUIL_ROW("DELIVERY", PREFile), QUIL_ROW("DELIVERY", PRESeason), QUIL_ROW("DELIVERY", PREWeek),
    QUIL_ROW("DELIVERY", CSVFile), QUIL_ROW("DELIVERY", CSVSeason), QUIL_ROW("DELIVERY", CSVWeek),
    QUIL_ROW("DELIVERY", RTFFile), QUIL_ROW("DELIVERY", RTFSeason), QUIL_ROW("DELIVERY", RTFWeek),
    QUIL_ROW("DELIVERY", StandardFileName), QUIL_ROW("DELIVERY", HTMLFileName), QUIL_ROW("DELIVERY", PREFileName),
    QUIL_ROW("DELIVERY", CSVFileName), QUIL_ROW("DELIVERY", RTFFileName), QUIL_ROW("DELIVERY", OwnerFolders),
};
// clang-format on

#undef QUIL_ROW

struct ColourName
{
    std::string_view name;
    // Red sits in the lowest byte and blue in the third: clRed is 0x0000FF and clBlue is 0xFF0000.
    std::uint32_t value;
};

// The 16 standard colours, written by name; then names only read.
constexpr std::array<ColourName, 22> kColourNames = {{
    {"clBlack", 0x000000},  {"clMaroon", 0x000080},  {"clGreen", 0x008000},      {"clOlive", 0x008080},
    {"clNavy", 0x800000},   {"clPurple", 0x800080},  {"clTeal", 0x808000},       {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0}, {"clRed", 0x0000FF},     {"clLime", 0x00FF00},       {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},   {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00},       {"clWhite", 0xFFFFFF},
    {"clLtGray", 0xC0C0C0}, {"clDkGray", 0x808080},  {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},  {"clMedGray", 0xA4A0A0},
}};
// Limits the search of iniColourText to the leading entries. Later names are aliases or extras:
// clLtGray reads as 0xC0C0C0 and is written back as clSilver, while clCream is written back as a
// number. A new name for reading belongs after these entries.
constexpr std::size_t kWrittenColourNames = 16;

// The layout rows with their descriptors, resolved once.
struct ResolvedRow
{
    // Points into kLayout, which lives as long as the program.
    const ReportIniRow* row;
    // Not null: resolvedLayout() throws before it would store a row without a descriptor.
    const ReportField* field;
};

// Looks up the descriptors by name on first use and keeps them. Positions in this vector also
// index DefinitionTexts::rows and are stored in KeySlot::row, so the three must keep the same
// order.
const std::vector<ResolvedRow>& resolvedLayout()
{
    static const std::vector<ResolvedRow> rows = [] {
        std::vector<ResolvedRow> out;
        for (const ReportIniRow& row : kLayout) {
            const ReportField* field = findReportField(row.field);
            if (field == nullptr) {
                // A misspelled field in the layout fails the first read or write as a whole
                // instead of silently dropping a key. The static stays unset after a throw, so the
                // next call tries again.
                throw RangeError("definition file layout names an unknown field: " + std::string(row.field));
            }
            out.push_back({&row, field});
        }
        return out;
    }();
    return rows;
}

// Strips spaces and tabs alone from both ends; other control characters stay and make a number
// unreadable. The result is a view into the caller's text.
std::string_view trimBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// A key of position p: "NumCat2".
std::string positionKey(std::string_view prefix, int position)
{
    return std::string(prefix) + std::to_string(position);
}

// The stat-column key of position p and place j: "Cat2-0A", the place as two upper-case hexadecimal digits.
std::string placeKey(std::string_view prefix, int position, int place)
{
    constexpr char kHexDigits[] = "0123456789ABCDEF";
    // Two digits have room for places up to 255. Place 10 gives "0A" and place 31 gives "1F".
    return positionKey(prefix, position) + "-" + kHexDigits[place / 16] + kHexDigits[place % 16];
}

// An integer in its forms: blanks around it, a sign, or "$" or "0x" and hexadecimal digits.
bool readInteger(std::string_view text, std::int64_t& value)
{
    text = trimBlanks(text);
    int base = 10;
    bool negative = false;
    // A sign and a hexadecimal prefix exclude each other: "-$10" loses its sign, and "$10" then
    // fails as decimal digits.
    if (text.starts_with("$")) {
        text.remove_prefix(1);
        base = 16;
    } else if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
        base = 16;
    } else if (text.starts_with("-") || text.starts_with("+")) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Refuses a lone sign or prefix and a second sign, as in "$", "--5" or "$-5".
    if (text.empty() || text.front() == '-' || text.front() == '+') {
        return false;
    }
    std::uint64_t magnitude = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    // The digits must run to the end of the text, so "12a" fails. The magnitude may not exceed the
    // largest signed 64-bit value, which keeps the negation below from overflowing. On failure the
    // caller's value is left as it was.
    if (ec != std::errc{} || end != text.data() + text.size() ||
        magnitude > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return false;
    }
    value = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    return true;
}

// Checks the range of the storage type before narrowing, so "300" for an 8-bit field gives no
// value instead of wrapping to 44. The field's own bounds are not looked at here;
// ValidateReportEntry deals with them after the whole entry is read.
template <typename T> std::optional<T> readStored(std::string_view text)
{
    std::int64_t value = 0;
    if (!readInteger(text, value) || value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max()) {
        return std::nullopt;
    }
    return static_cast<T>(value);
}

// A text field as read: control characters blanked, cut to its length; a path too long keeps the default.
// Read in place, into the field's own storage.
void readText(std::string_view text, std::string& target, const ReportField& field)
{
    // A zero upper bound means the descriptor sets no character limit. Such a text is dropped
    // whole when too long, because a shortened path would name something else.
    if (field.high == 0 && text.size() > kMaxPathBytes) {
        return;
    }
    target.assign(text);
    for (char& c : target) {
        const auto b = static_cast<unsigned char>(c);
        // Bytes from 0x80 up are left alone, so multi-byte UTF-8 characters survive.
        if (b < 0x20 || b == 0x7F) {
            c = ' ';
        }
    }
    // The bound counts characters while resize counts bytes, so firstCharacters supplies the byte
    // length to keep.
    if (field.high > 0) {
        target.resize(firstCharacters(target, static_cast<std::size_t>(field.high)).size());
    }
}

// A value of the field's form, as its type holds it; none when it does not read. Texts are read by readText.
template <typename V> std::optional<V> readValue(std::string_view text, const ReportField& field)
{
    if constexpr (std::is_same_v<V, bool>) {
        return readIniBoolean(text);
    } else if constexpr (std::is_same_v<V, double>) {
        return readIniMeasure(text);
    } else {
        // Tested before the plain integers because a colour may also be given by name; the storage
        // type alone does not tell the two apart.
        if (field.kind == ReportFieldKind::Colour) {
            const auto colour = readIniColour(text);
            return colour ? std::optional<V>(static_cast<V>(*colour)) : std::nullopt;
        }
        return readStored<V>(text);
    }
}

// Visits the member pointer of the descriptor to reach the member with its real type. A text that
// does not read leaves the member unchanged, which is how a default survives a damaged value.
void readField(std::string_view text, ReportOptions& entry, const ReportField& field)
{
    std::visit(
        [&](auto member) {
            using M = decltype(member);
            // A descriptor without a member pointer has no single value to fill. readDefinition
            // handles the stat columns and position options through their own functions.
            if constexpr (std::is_same_v<M, std::monostate>) {
                return;
            } else {
                auto& target = entry.*member;
                using V = std::remove_cvref_t<decltype(target)>;
                // Texts take their own path since readText may decide to keep the old value and
                // writes straight into the field.
                if constexpr (std::is_same_v<V, std::string>) {
                    readText(text, target, field);
                } else if (const auto value = readValue<V>(text, field)) {
                    target = *value;
                }
            }
        },
        field.ref);
}

// The counterpart of readField: what it returns for a boolean, number or colour is in a form the
// readers accept. Texts are returned unaltered, as blanking and cutting happen on reading.
std::string fieldText(const ReportOptions& entry, const ReportField& field)
{
    return std::visit(
        [&](auto member) -> std::string {
            using M = decltype(member);
            if constexpr (std::is_same_v<M, std::monostate>) {
                return {};
            } else {
                const auto& value = entry.*member;
                using V = std::remove_cvref_t<decltype(value)>;
                if constexpr (std::is_same_v<V, bool>) {
                    return value ? "TRUE" : "FALSE";
                } else if constexpr (std::is_same_v<V, double>) {
                    return FormatScientific23(value);
                } else if constexpr (std::is_same_v<V, std::string>) {
                    return value;
                } else if (field.kind == ReportFieldKind::Colour) {
                    return iniColourText(static_cast<std::uint32_t>(value));
                } else {
                    // Integers of 8 bits are promoted here, so they come out as digits and not as
                    // a character.
                    return std::to_string(value);
                }
            }
        },
        field.ref);
}

// For each position, writes a count followed by that many places, first for the columns and then
// for the sort keys. Places past the count are not written.
void writeStats(IniWriter& out, const ReportOptions& entry)
{
    for (int p = 0; p < kPositionOptionCount; ++p) {
        const ReportStatColumns& s = entry.StatColumns[static_cast<std::size_t>(p)];
        // Checked before the loops because a count beyond its array would make them read past its
        // end. The exception abandons the whole definition.
        if (s.Count > kMaxStatColumns || s.SortCount > kMaxStatSortKeys) {
            throw RangeError("stat column count outside its table at position " + std::to_string(p));
        }
        out.value(positionKey("NumCat", p), std::to_string(s.Count));
        for (int j = 1; j <= s.Count; ++j) {
            // Places in key names start at 1 and array indexes at 0: for position 2, "Cat2-01"
            // holds Columns[0].
            out.value(placeKey("Cat", p, j), std::to_string(s.Columns[static_cast<std::size_t>(j - 1)]));
        }
        out.value(positionKey("NumSortCat", p), std::to_string(s.SortCount));
        for (int j = 1; j <= s.SortCount; ++j) {
            out.value(placeKey("SortCat", p, j), std::to_string(s.SortKeys[static_cast<std::size_t>(j - 1)]));
        }
    }
}

// Writes four keys for each position, with the position's index as suffix; readPositions takes
// them up by the same names.
void writePositions(IniWriter& out, const ReportOptions& entry)
{
    for (int p = 0; p < kPositionOptionCount; ++p) {
        const ReportPositionOption& o = entry.PositionOptions[static_cast<std::size_t>(p)];
        out.value(positionKey("Use", p), o.Use ? "TRUE" : "FALSE");
        out.value(positionKey("TeamPos", p), o.TeamPos ? "TRUE" : "FALSE");
        out.value(positionKey("Combine", p), std::to_string(o.Combine));
        out.value(positionKey("Quantity", p), std::to_string(o.Quantity));
    }
}

// A definition file can hold about 1,650 keys, most of them the 24 positions' stat columns, and a file holds
// a few hundred of them: the reader walks the keys present once, each handed to what it fills (the first key
// of a name wins), rather than looking up every key a definition could hold.

// The texts of one position's keys in [STATS] and [POSITIONS].
struct PositionTexts
{
    // An empty optional means that the key is absent, which differs from a key present with empty
    // text. The views in this struct borrow text, so it must not outlive the IniDocument it was
    // filled from.
    std::optional<std::string_view> count;
    // Index 0 holds the text of place 1; sortKeys below is laid out the same way.
    std::array<std::optional<std::string_view>, kMaxStatColumns> columns;
    std::optional<std::string_view> sortCount;
    std::array<std::optional<std::string_view>, kMaxStatSortKeys> sortKeys;
    std::optional<std::string_view> use;
    std::optional<std::string_view> teamPos;
    std::optional<std::string_view> combine;
    std::optional<std::string_view> quantity;
};

// The texts of a definition file by what they fill: one for each layout row, and the per-position keys.
struct DefinitionTexts
{
    // Indexed like resolvedLayout(). The rows for stat columns and positions stay empty, since
    // their texts go to the positions below.
    std::vector<std::optional<std::string_view>> rows;
    std::array<PositionTexts, kPositionOptionCount> positions;
};

// Which of a position's keys a key is.
enum class PositionKey : std::uint8_t {
    None, // a layout row's own key
    Count,
    Column,
    SortCount,
    SortKey,
    Use,
    TeamPos,
    Combine,
    Quantity,
};

// What one key fills: a layout row's text, or one of a position's texts (a place counted from 1).
struct KeySlot
{
    // Used by slotText just when the part is None; for a position's key it still records the row
    // that produced it.
    std::size_t row = 0;
    PositionKey part = PositionKey::None;
    int position = 0;
    int place = 0;
};

// The keys of one section, folded to lower case.
struct SectionKeys
{
    std::string_view section;
    // Lookups must fold the file's key with lowerAscii first, as the names were folded on
    // insertion.
    std::unordered_map<std::string, KeySlot> keys;
};

struct KeyTable
{
    std::vector<SectionKeys> sections; // in layout order
    // Row of the TemplateFile key, remembered so that reading Template can consult it without a
    // search.
    std::size_t templateFileRow = 0;
};

// Every key a definition can hold, made once from the layout. The table is fixed, so a file's keys only
// look entries up in it and cannot make its buckets grow.
const KeyTable& keyTable()
{
    static const KeyTable table = [] {
        KeyTable out;
        const std::vector<ResolvedRow>& layout = resolvedLayout();
        for (std::size_t row = 0; row < layout.size(); ++row) {
            const ReportIniRow& r = *layout[row].row;
            // Groups rows by section name in order of first appearance.
            auto section = std::find_if(out.sections.begin(), out.sections.end(),
                                        [&](const SectionKeys& s) { return s.section == r.section; });
            if (section == out.sections.end()) {
                // insert may move the vector's elements, so the iterator is taken from its result;
                // the lambda below relies on it being current.
                section = out.sections.insert(out.sections.end(), SectionKeys{r.section, {}});
            }
            auto add = [&](const std::string& key, PositionKey part, int position, int place) {
                // emplace keeps an existing entry, so if two names folded to the same key the one
                // added first would stay.
                section->keys.emplace(lowerAscii(key), KeySlot{row, part, position, place});
            };
            if (r.key == kTemplateFileKey) {
                out.templateFileRow = row;
            }
            // The combined row becomes the real keys: for each position a count key,
            // kMaxStatColumns column keys, a sort count key and kMaxStatSortKeys sort keys. The
            // names come from the same helpers as in writeStats, so a change of prefix must be
            // made in both places.
            if (layout[row].field->kind == ReportFieldKind::StatColumns) {
                for (int p = 0; p < kPositionOptionCount; ++p) {
                    add(positionKey("NumCat", p), PositionKey::Count, p, 0);
                    for (int j = 1; j <= kMaxStatColumns; ++j) {
                        add(placeKey("Cat", p, j), PositionKey::Column, p, j);
                    }
                    add(positionKey("NumSortCat", p), PositionKey::SortCount, p, 0);
                    for (int j = 1; j <= kMaxStatSortKeys; ++j) {
                        add(placeKey("SortCat", p, j), PositionKey::SortKey, p, j);
                    }
                }
            } else if (layout[row].field->kind == ReportFieldKind::Positions) {
                for (int p = 0; p < kPositionOptionCount; ++p) {
                    add(positionKey("Use", p), PositionKey::Use, p, 0);
                    add(positionKey("TeamPos", p), PositionKey::TeamPos, p, 0);
                    add(positionKey("Combine", p), PositionKey::Combine, p, 0);
                    add(positionKey("Quantity", p), PositionKey::Quantity, p, 0);
                }
            } else {
                add(std::string(r.key), PositionKey::None, 0, 0);
            }
        }
        return out;
    }();
    return table;
}

// Maps a slot to the optional it fills. The slot must come from keyTable(), which guarantees that
// its row, position and place are within the arrays.
std::optional<std::string_view>& slotText(DefinitionTexts& texts, const KeySlot& slot)
{
    PositionTexts& position = texts.positions[static_cast<std::size_t>(slot.position)];
    // For a place of 0 this wraps to a huge index, which does no harm because the Column and
    // SortKey branches alone use it and their places start at 1.
    const auto place = static_cast<std::size_t>(slot.place - 1);
    switch (slot.part) {
    case PositionKey::None:
        // A layout row's own key leaves the switch for the row lookup at the end.
        break;
    case PositionKey::Count:
        return position.count;
    case PositionKey::Column:
        return position.columns[place];
    case PositionKey::SortCount:
        return position.sortCount;
    case PositionKey::SortKey:
        return position.sortKeys[place];
    case PositionKey::Use:
        return position.use;
    case PositionKey::TeamPos:
        return position.teamPos;
    case PositionKey::Combine:
        return position.combine;
    case PositionKey::Quantity:
        return position.quantity;
    }
    return texts.rows[slot.row];
}

// Every known key of the file's sections, the first of each name.
DefinitionTexts definitionTexts(const IniDocument& document)
{
    const KeyTable& table = keyTable();
    DefinitionTexts texts;
    // Gives every layout row an empty optional, so that slotText can index by row and an absent
    // key reads as absent.
    texts.rows.resize(resolvedLayout().size());
    for (const SectionKeys& section : table.sections) {
        for (const auto& [key, value] : document.entries(section.section)) {
            // Keys match without regard to ASCII case, and a key the table does not know is
            // skipped.
            const auto found = section.keys.find(lowerAscii(key));
            if (found != section.keys.end()) {
                std::optional<std::string_view>& text = slotText(texts, found->second);
                // Tests presence, not content: a first key with empty text still blocks a later
                // one of the same name.
                if (!text) {
                    text = value;
                }
            }
        }
    }
    return texts;
}

// The ids of one list of stat columns: a count in 0..N replaces the default's, and each place takes the id
// written there when it is a category, else the default's id there.
template <std::size_t N>
void readIds(std::optional<std::string_view> countText,
             const std::array<std::optional<std::string_view>, N>& placeTexts, std::uint8_t& count,
             std::array<std::uint8_t, N>& ids)
{
    const auto value = countText ? readIniInteger(*countText) : std::nullopt;
    // Without a usable count the whole list keeps its defaults, even if the file holds readable
    // places.
    if (!value || *value < 0 || *value > static_cast<std::int64_t>(N)) {
        return;
    }
    // Copied before the ids are cleared, since the loop falls back on the old id of a place.
    const std::array<std::uint8_t, N> defaults = ids;
    count = static_cast<std::uint8_t>(*value);
    // Leaves zeros beyond the count, so a shortened list keeps no old ids. With defaults 5, 7, 9
    // and a file giving count 2 and just place 2 as 4, the result is 5, 4, 0.
    ids.fill(0);
    for (std::size_t j = 0; j < count; ++j) {
        ids[j] = defaults[j];
        if (placeTexts[j]) {
            const auto read = readIniInteger(*placeTexts[j]);
            if (read && *read >= 1 && *read <= kLastStatCategory) {
                ids[j] = static_cast<std::uint8_t>(*read);
            }
        }
    }
}

// Columns and sort keys are read independently: a bad count in one list leaves the other's values
// in force.
void readStats(const DefinitionTexts& texts, ReportOptions& entry)
{
    for (std::size_t p = 0; p < texts.positions.size(); ++p) {
        ReportStatColumns& s = entry.StatColumns[p];
        const PositionTexts& t = texts.positions[p];
        readIds(t.count, t.columns, s.Count, s.Columns);
        readIds(t.sortCount, t.sortKeys, s.SortCount, s.SortKeys);
    }
}

void readPositions(const DefinitionTexts& texts, ReportOptions& entry)
{
    for (std::size_t p = 0; p < texts.positions.size(); ++p) {
        ReportPositionOption& o = entry.PositionOptions[p];
        const PositionTexts& t = texts.positions[p];
        // Each of the four values falls back by itself: an unreadable or oversized one keeps the
        // default already in the entry. A Combine of "300" does not fit its 8 bits and is ignored,
        // while the Quantity beside it is still read.
        if (t.use) {
            o.Use = readIniBoolean(*t.use).value_or(o.Use);
        }
        if (t.teamPos) {
            o.TeamPos = readIniBoolean(*t.teamPos).value_or(o.TeamPos);
        }
        if (t.combine) {
            o.Combine = readStored<std::uint8_t>(*t.combine).value_or(o.Combine);
        }
        if (t.quantity) {
            o.Quantity = readStored<std::uint16_t>(*t.quantity).value_or(o.Quantity);
        }
    }
}

// One definition read; its type's defaults made here, or taken from those made for many definitions. The
// fields are read in layout order; the entry is then validated, which puts back the defaults of whatever
// lies outside its bounds.
void readDefinition(std::string_view utf8Text, ReportOptions& entry, ReportDefaultsByType* defaults)
{
    // Must stay alive until the fields are read, as the collected texts are views that depend on
    // it.
    const IniDocument document(utf8Text);
    // The entry's incoming id and type serve as fallbacks when the file lacks them or they do not
    // read, so both are picked up before the entry is overwritten.
    std::uint16_t id = entry.ReportID;
    if (const auto text = document.value("REPORT", "ReportID")) {
        id = readStored<std::uint16_t>(*text).value_or(id);
    }
    // Kept at 64 bits until the range check below, so that an oversized number cannot turn into a
    // valid type by narrowing.
    std::int64_t type = entry.Type;
    if (const auto text = document.value("REPORT", "Type")) {
        type = readIniInteger(*text).value_or(type);
    }
    // Without an id and a known type there are no defaults to start from, so the entry is reset
    // and nothing more is read. A file that states an id of 0 ends here too, since 0 reads as a
    // number and does not trigger the fallback.
    if (id == 0 || type < 1 || type > kReportTypeCount) {
        entry = ReportOptions{};
        return;
    }
    // Comes before the field loop, because the defaults fill the entry and would wipe out values
    // read earlier.
    if (defaults != nullptr) {
        defaults->assign(entry, static_cast<int>(type), id);
    } else {
        entry = DefaultReportOptions(static_cast<int>(type), id);
    }

    const DefinitionTexts texts = definitionTexts(document);
    const std::vector<ResolvedRow>& layout = resolvedLayout();
    for (std::size_t i = 0; i < layout.size(); ++i) {
        const ReportIniRow& row = *layout[i].row;
        const ReportField& field = *layout[i].field;
        // Skips sections the type does not have, even if the file contains them. ID and type are
        // settled above, and the TemplateFile row is consulted when the loop reaches Template.
        if (!reportIniSectionWritten(row.section, entry.Type) || field.source == ReportDefaultSource::Kept ||
            row.key == kTemplateFileKey) {
            continue;
        }
        if (field.kind == ReportFieldKind::StatColumns) {
            readStats(texts, entry);
        } else if (field.kind == ReportFieldKind::Positions) {
            readPositions(texts, entry);
        } else {
            std::optional<std::string_view> text = texts.rows[i];
            // Presence decides: an empty TemplateFile value also replaces the one under Template.
            if (field.name == "Template" && texts.rows[keyTable().templateFileRow]) {
                text = texts.rows[keyTable().templateFileRow]; // "TemplateFile" overrides "Template"
            }
            if (text) {
                readField(*text, entry, field);
            }
        }
    }
    // A file may hold an empty description, which would overwrite the default; the catalog's
    // display name steps in. The catalog entry is used without a null check because the type was
    // tested against kReportTypeCount above.
    if (entry.Description.empty()) {
        entry.Description = std::string(reportTypeInfo(entry.Type)->DisplayName);
    }
    // Last, because the readers check form and storage range but leave most descriptor bounds
    // unchecked; the empty description is filled in before it.
    ValidateReportEntry(entry);
}

} // namespace

// The view covers a constant table, so it stays valid for the whole run.
std::span<const ReportIniRow> ReportIniLayout()
{
    return kLayout;
}

// Tells whether a report type has a section; sections not named here belong to all types. Writer
// and reader share the answer, so a type added here gains the section both ways. The comparison is
// case-sensitive and expects the spelling of the layout.
bool reportIniSectionWritten(std::string_view section, int type)
{
    if (section == "STANDINGS") {
        return type == 1 || type == 3 || type == 6;
    }
    if (section == "STATS") {
        return type == 14;
    }
    if (section == "POSITIONS") {
        return type == 4 || type == 10 || type == 12 || type == 14 || type == 16;
    }
    return true;
}

// Accepts what readInteger does, with no range beyond the 64-bit one; callers apply their own
// limits.
std::optional<std::int64_t> readIniInteger(std::string_view text)
{
    std::int64_t value = 0;
    if (!readInteger(text, value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<bool> readIniBoolean(std::string_view text)
{
    const std::string_view trimmed = trimBlanks(text);
    if (equalsNoCase(trimmed, "TRUE")) {
        return true;
    }
    if (equalsNoCase(trimmed, "FALSE")) {
        return false;
    }
    // Numbers count as well: "-1" and "$1" are true, "0" is false. Other words, such as "yes",
    // give no value.
    if (const auto value = readIniInteger(trimmed)) {
        return *value != 0;
    }
    return std::nullopt;
}

std::optional<double> readIniMeasure(std::string_view text)
{
    std::string digits(trimBlanks(text));
    const std::size_t comma = digits.find(',');
    // A single comma is taken as the decimal sign when there is no point: "0,75" becomes 0.75.
    // "1,234.5" and "1,2,3" keep their commas and fail in the parse below.
    if (digits.find('.') == std::string::npos && comma != std::string::npos &&
        digits.find(',', comma + 1) == std::string::npos) {
        digits[comma] = '.'; // the decimal comma read as a point
    }
    std::string_view number = digits;
    // from_chars does not accept a leading plus sign, so it is removed first.
    if (number.starts_with("+")) {
        number.remove_prefix(1);
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    // from_chars also reads exponents, "inf" and "nan", hence the finite test. "2.5E+000" gives
    // 2.5, while "5in", "-1" and "100.5" give no value.
    if (ec != std::errc{} || end != number.data() + number.size() || !std::isfinite(value) || value < 0 ||
        value > kMaxMeasure) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::uint32_t> readIniColour(std::string_view text)
{
    const std::string_view trimmed = trimBlanks(text);
    // Searches the entire table, including the names that are read but not written, without regard
    // to case.
    for (const ColourName& colour : kColourNames) {
        if (equalsNoCase(trimmed, colour.name)) {
            return colour.value;
        }
    }
    // Not a known name, so it must be a number in decimal or hexadecimal: "255" and "$000000FF"
    // both give the value of clRed.
    const auto value = readIniInteger(trimmed);
    if (!value || *value < 0 || *value > kMaxColour) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(*value);
}

std::string iniColourText(std::uint32_t colour)
{
    // The first match wins within the leading names, whose values all differ, so a colour has a
    // single written form.
    for (std::size_t i = 0; i < kWrittenColourNames; ++i) {
        if (kColourNames[i].value == colour) {
            return std::string(kColourNames[i].name);
        }
    }
    char text[16];
    // A colour without a written name becomes "$" and eight digits, a form readInteger takes back:
    // 0x123456 gives "$00123456". Nine characters and the terminator fit the buffer.
    std::snprintf(text, sizeof text, "$%08X", colour);
    return text;
}

std::string WriteReportDefinition(const ReportOptions& entry)
{
    IniWriter out;
    // Starts empty, so the first row written opens its section.
    std::string_view section;
    for (const ResolvedRow& resolved : resolvedLayout()) {
        const ReportIniRow& row = *resolved.row;
        // Tested before the heading is written, so a section the type lacks leaves no empty
        // heading behind.
        if (!reportIniSectionWritten(row.section, entry.Type)) {
            continue;
        }
        // Only the owner's archive carries the mark, and only where a folder was chosen.
        if (resolved.field->ref == ReportFieldRef(&ReportOptions::OwnerFolders) && entry.OwnerFolders == 0) {
            continue;
        }
        // A heading is written when the section changes from the previous written row, which
        // relies on the layout keeping a section's rows together.
        if (row.section != section) {
            section = row.section;
            out.section(section);
        }
        switch (resolved.field->kind) {
        case ReportFieldKind::StatColumns:
            // One row stands for many keys here, so the helper writes them all and the row's own
            // key is not used.
            writeStats(out, entry);
            break;
        case ReportFieldKind::Positions:
            writePositions(out, entry);
            break;
        case ReportFieldKind::Double:
            out.number(row.key, fieldText(entry, *resolved.field));
            break;
        default:
            // The template path goes out twice, under Template and under the TemplateFile key,
            // because two layout rows name that field.
            out.value(row.key, fieldText(entry, *resolved.field));
            break;
        }
    }
    return out.text();
}

// Makes the type's defaults anew on each call. The entry's ReportID and Type should be set
// beforehand if the text may lack them.
void ReadReportDefinition(std::string_view utf8Text, ReportOptions& entry)
{
    readDefinition(utf8Text, entry, nullptr);
}

// Takes the type's defaults from the caller's store, for reading many definitions in a row;
// parsing, fallbacks and validation are the same as in the other overload.
void ReadReportDefinition(std::string_view utf8Text, ReportOptions& entry, ReportDefaultsByType& defaults)
{
    readDefinition(utf8Text, entry, &defaults);
}

// Reads a single value outside a definition. An unreadable text leaves the field as it was, and no
// validation follows, so checking the field's bounds is left to the caller. Stat columns and
// position options cannot be read this way.
void readReportIniValue(std::string_view text, ReportOptions& entry, const ReportField& field)
{
    readField(text, entry, field);
}

} // namespace quil
