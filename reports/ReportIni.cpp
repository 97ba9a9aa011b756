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
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quil {
namespace {

constexpr std::string_view kPositionsKey = "Use/TeamPos/Combine/Quantity";
constexpr std::string_view kStatsKey = "Count/Columns/SortCount/SortKeys";
constexpr std::string_view kTemplateFileKey = "TemplateFile";
constexpr std::size_t kMaxPathBytes = 4096;
constexpr double kMaxMeasure = 100.0;
constexpr std::uint32_t kMaxColour = 0x00FFFFFF;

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
constexpr std::size_t kWrittenColourNames = 16;
static_assert(std::all_of(kColourNames.begin(), kColourNames.end(),
                          [](const ColourName& colour) { return colour.name.starts_with("cl"); }));

// The layout rows with their descriptors, resolved once.
struct ResolvedRow
{
    const ReportIniRow* row;
    const ReportField* field;
};

const std::vector<ResolvedRow>& resolvedLayout()
{
    static const std::vector<ResolvedRow> rows = [] {
        std::vector<ResolvedRow> out;
        for (const ReportIniRow& row : kLayout) {
            const ReportField* field = findReportField(row.field);
            if (field == nullptr) {
                throw RangeError("definition file layout names an unknown field: " + std::string(row.field));
            }
            out.push_back({&row, field});
        }
        return out;
    }();
    return rows;
}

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
    char digits[12];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, position);
    std::string key;
    key.reserve(prefix.size() + static_cast<std::size_t>(end - digits) + 3);
    key += prefix;
    key.append(digits, end);
    return key;
}

// The stat-column key of position p and place j: "Cat2-0A".
std::string placeKey(std::string_view prefix, int position, int place)
{
    constexpr char kHexDigits[] = "0123456789ABCDEF";
    std::string key = positionKey(prefix, position);
    key += '-';
    char hex[8];
    const auto [end, ec] = std::to_chars(hex, hex + sizeof hex, place, 16);
    if (end - hex < 2) {
        key += '0';
    }
    for (const char* c = hex; c != end; ++c) {
        key += *c >= 'a' ? kHexDigits[*c - 'a' + 10] : *c;
    }
    return key;
}

// The keys of one position's stat columns and options, spelled once for every definition read or written.
struct PositionKeys
{
    std::string numCat;
    std::string numSortCat;
    std::array<std::string, kMaxStatColumns> cat;
    std::array<std::string, kMaxStatSortKeys> sortCat;
    std::string use;
    std::string teamPos;
    std::string combine;
    std::string quantity;
};

const PositionKeys& positionKeys(int position)
{
    static const std::array<PositionKeys, kPositionOptionCount> keys = [] {
        std::array<PositionKeys, kPositionOptionCount> all;
        for (int p = 0; p < kPositionOptionCount; ++p) {
            PositionKeys& k = all[static_cast<std::size_t>(p)];
            k.numCat = positionKey("NumCat", p);
            k.numSortCat = positionKey("NumSortCat", p);
            for (int j = 1; j <= kMaxStatColumns; ++j) {
                k.cat[static_cast<std::size_t>(j - 1)] = placeKey("Cat", p, j);
            }
            for (int j = 1; j <= kMaxStatSortKeys; ++j) {
                k.sortCat[static_cast<std::size_t>(j - 1)] = placeKey("SortCat", p, j);
            }
            k.use = positionKey("Use", p);
            k.teamPos = positionKey("TeamPos", p);
            k.combine = positionKey("Combine", p);
            k.quantity = positionKey("Quantity", p);
        }
        return all;
    }();
    return keys[static_cast<std::size_t>(position)];
}

// An integer in its general forms: blanks around it, a sign, or "$" or "0x" and hexadecimal digits.
bool readIntegerForms(std::string_view text, std::int64_t& value)
{
    text = trimBlanks(text);
    int base = 10;
    bool negative = false;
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
    if (text.empty() || text.front() == '-' || text.front() == '+') {
        return false;
    }
    std::uint64_t magnitude = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    if (ec != std::errc{} || end != text.data() + text.size() ||
        magnitude > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return false;
    }
    value = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    return true;
}

// One digit or two, as most values are, read without a branch on their count: -1 for any other text.
inline int readSmallNumber(const char* text, std::size_t size) noexcept
{
    const std::size_t more = size - 1; // 0 or 1 for one digit or two
    if (more >= 2) {
        return -1;
    }
    const unsigned first = static_cast<unsigned char>(text[0]) - unsigned{'0'};
    const unsigned last = static_cast<unsigned char>(text[more]) - unsigned{'0'};
    if (first >= 10 || last >= 10) {
        return -1;
    }
    return static_cast<int>(first + static_cast<unsigned>(more) * (9 * first + last)); // first, or 10 first + last
}

// An integer as the definition files hold it; plain decimal digits, the form every writer uses, are read
// here directly.
inline bool readInteger(std::string_view text, std::int64_t& value)
{
    if (const int small = readSmallNumber(text.data(), text.size()); small >= 0) {
        value = small;
        return true;
    }
    if (!text.empty() && text.size() <= 18) {
        std::int64_t digits = 0;
        std::size_t i = 0;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            digits = digits * 10 + (text[i] - '0');
        }
        if (i == text.size()) {
            value = digits;
            return true;
        }
    }
    return readIntegerForms(text, value);
}

// A boolean as the writer spells it ("TRUE" or "FALSE"), read before the general forms; none for any other text.
inline std::optional<bool> readWrittenBoolean(std::string_view text) noexcept
{
    if (text == "TRUE") {
        return true;
    }
    if (text == "FALSE") {
        return false;
    }
    return std::nullopt;
}

// A boolean in any of its forms, the writer's read here.
inline std::optional<bool> readBoolean(std::string_view text)
{
    const auto written = readWrittenBoolean(text);
    return written ? written : readIniBoolean(text);
}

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
    if (field.high == 0 && text.size() > kMaxPathBytes) {
        return;
    }
    target.assign(text);
    for (char& c : target) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) {
            c = ' ';
        }
    }
    if (field.high > 0) {
        target.resize(firstCharacters(target, static_cast<std::size_t>(field.high)).size());
    }
}

// A value of the field's form, as its type holds it; none when it does not read. Texts are read by readText.
template <typename V> std::optional<V> readValue(std::string_view text, const ReportField& field)
{
    if constexpr (std::is_same_v<V, bool>) {
        return readBoolean(text);
    } else if constexpr (std::is_same_v<V, double>) {
        return readIniMeasure(text);
    } else {
        if (field.kind == ReportFieldKind::Colour) {
            const auto colour = readIniColour(text);
            return colour ? std::optional<V>(static_cast<V>(*colour)) : std::nullopt;
        }
        return readStored<V>(text);
    }
}

template <typename V> bool withinBounds(V value, const ReportField& field)
{
    if constexpr (std::is_same_v<V, bool>) {
        return true;
    } else if constexpr (std::is_same_v<V, double>) {
        return value >= static_cast<double>(field.low) && value <= static_cast<double>(field.high);
    } else {
        return static_cast<std::int64_t>(value) >= field.low && static_cast<std::int64_t>(value) <= field.high;
    }
}

void readField(std::string_view text, ReportOptions& entry, const ReportField& field)
{
    std::visit(
        [&](auto member) {
            using M = decltype(member);
            if constexpr (std::is_same_v<M, std::monostate>) {
                return;
            } else {
                auto& target = entry.*member;
                using V = std::remove_cvref_t<decltype(target)>;
                if constexpr (std::is_same_v<V, std::string>) {
                    readText(text, target, field);
                } else if (const auto value = readValue<V>(text, field)) {
                    target = *value;
                }
            }
        },
        field.ref);
}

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
                    return std::to_string(value);
                }
            }
        },
        field.ref);
}

void writeStats(IniWriter& out, const ReportOptions& entry)
{
    for (int p = 0; p < kPositionOptionCount; ++p) {
        const ReportStatColumns& s = entry.StatColumns[static_cast<std::size_t>(p)];
        if (s.Count > kMaxStatColumns || s.SortCount > kMaxStatSortKeys) {
            throw RangeError("stat column count outside its table at position " + std::to_string(p));
        }
        const PositionKeys& keys = positionKeys(p);
        out.value(keys.numCat, std::to_string(s.Count));
        for (int j = 1; j <= s.Count; ++j) {
            const auto at = static_cast<std::size_t>(j - 1);
            out.value(keys.cat[at], std::to_string(s.Columns[at]));
        }
        out.value(keys.numSortCat, std::to_string(s.SortCount));
        for (int j = 1; j <= s.SortCount; ++j) {
            const auto at = static_cast<std::size_t>(j - 1);
            out.value(keys.sortCat[at], std::to_string(s.SortKeys[at]));
        }
    }
}

void writePositions(IniWriter& out, const ReportOptions& entry)
{
    for (int p = 0; p < kPositionOptionCount; ++p) {
        const ReportPositionOption& o = entry.PositionOptions[static_cast<std::size_t>(p)];
        const PositionKeys& keys = positionKeys(p);
        out.value(keys.use, o.Use ? "TRUE" : "FALSE");
        out.value(keys.teamPos, o.TeamPos ? "TRUE" : "FALSE");
        out.value(keys.combine, std::to_string(o.Combine));
        out.value(keys.quantity, std::to_string(o.Quantity));
    }
}

// --- Reading: one pass over the text ---
//
// The type that decides which sections count is in [REPORT], which may stand anywhere in the file, so the
// pass first puts the value of every key the reader knows into its slot, and the fields are then read from
// the slots. A slot keeps the first value of its key in the first section of its name, as a lookup in the
// document would find it.

// Outside every section the reader knows (or in a repeated one): lines there are passed over.
constexpr int kNoSection = -1;

struct SectionName
{
    std::string_view name;
    std::uint32_t typeMask; // bit t set when a definition of type t has the section
    std::size_t firstSlot;  // of the key the writer puts first in the section
    std::size_t endSlot;    // one past its last key; the section's keys fill the slots between
};

// The key slots: one per layout row (the two rows that stand for a whole section unused), then the stat
// column keys of every position, then the position option keys.
constexpr std::size_t kStatSlotsPerPosition = 2 + kMaxStatColumns + kMaxStatSortKeys;
constexpr std::size_t kFirstStatSlot = std::size(kLayout);
constexpr std::size_t kFirstPositionSlot = kFirstStatSlot + kPositionOptionCount * kStatSlotsPerPosition;
constexpr std::size_t kSlotCount = kFirstPositionSlot + kPositionOptionCount * 4;

constexpr std::size_t numCatSlot(int position)
{
    return kFirstStatSlot + static_cast<std::size_t>(position) * kStatSlotsPerPosition;
}
constexpr std::size_t catSlot(int position, int place)
{
    return numCatSlot(position) + static_cast<std::size_t>(place);
}
constexpr std::size_t numSortCatSlot(int position)
{
    return numCatSlot(position) + 1 + kMaxStatColumns;
}
constexpr std::size_t sortCatSlot(int position, int place)
{
    return numSortCatSlot(position) + static_cast<std::size_t>(place);
}
constexpr std::size_t positionSlot(int position, int option)
{
    return kFirstPositionSlot + static_cast<std::size_t>(position) * 4 + static_cast<std::size_t>(option);
}

// Up to eight bytes of a name as one word with the case of its letters folded (bit 5 set on every byte;
// the comparison then tells apart the other bytes that fold alike).
std::uint64_t foldedWord(const char* at, std::size_t size) noexcept
{
    std::uint64_t word = 0;
    std::memcpy(&word, at, std::min<std::size_t>(size, 8));
    return word | 0x2020202020202020ULL;
}

// A key's hash within its section: its first, middle and last eight bytes (they overlap in a key shorter
// than 24) and its length.
std::uint32_t keyHash(int section, std::string_view key) noexcept
{
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ULL;
    std::uint64_t h = (static_cast<std::uint64_t>(section) << 8 | key.size()) * kMultiplier;
    h = (h ^ foldedWord(key.data(), key.size())) * kMultiplier;
    if (key.size() > 8) {
        const std::size_t tail = key.size() - 8;
        h = (h ^ (h >> 29) ^ foldedWord(key.data() + tail / 2, 8)) * kMultiplier;
        h = (h ^ (h >> 29) ^ foldedWord(key.data() + tail, 8)) * kMultiplier;
    }
    return static_cast<std::uint32_t>(h >> 32);
}

// Every key the reader knows: its name and section by slot, and an open-addressed table over them that
// never changes after it is built, so that a key of the file costs one probe sequence whose length the
// table alone bounds, whatever the file holds. A file written in the reader's order needs no probe: each
// key is compared with the one after the key found last.
class KeyTable
{
public:
    KeyTable()
    {
        for (std::size_t row = 0; row < std::size(kLayout); ++row) {
            if (kLayout[row].key != kStatsKey && kLayout[row].key != kPositionsKey) {
                add(row, kLayout[row].section, kLayout[row].key);
            }
        }
        for (int p = 0; p < kPositionOptionCount; ++p) {
            const PositionKeys& k = positionKeys(p);
            add(numCatSlot(p), "STATS", k.numCat);
            for (int j = 1; j <= kMaxStatColumns; ++j) {
                add(catSlot(p, j), "STATS", k.cat[static_cast<std::size_t>(j - 1)]);
            }
            add(numSortCatSlot(p), "STATS", k.numSortCat);
            for (int j = 1; j <= kMaxStatSortKeys; ++j) {
                add(sortCatSlot(p, j), "STATS", k.sortCat[static_cast<std::size_t>(j - 1)]);
            }
            add(positionSlot(p, 0), "POSITIONS", k.use);
            add(positionSlot(p, 1), "POSITIONS", k.teamPos);
            add(positionSlot(p, 2), "POSITIONS", k.combine);
            add(positionSlot(p, 3), "POSITIONS", k.quantity);
        }
        for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
            if (m_sectionOf[slot] == kNoSection) {
                continue;
            }
            SectionName& section = m_sections[static_cast<std::size_t>(m_sectionOf[slot])];
            if (section.endSlot != slot) { // from the first key's slot on, one after another
                throw RangeError("definition file keys of a section in slots apart: " + std::string(m_keys[slot]));
            }
            section.endSlot = slot + 1;
        }
        std::size_t size = 16;
        while (size < 2 * kSlotCount) {
            size *= 2;
        }
        m_table.assign(size, Probe{});
        for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
            if (m_sectionOf[slot] == kNoSection) {
                continue;
            }
            const std::uint32_t hash = keyHash(m_sectionOf[slot], m_keys[slot]);
            std::size_t at = hash & (size - 1);
            while (m_table[at].slot != kEmpty) {
                at = (at + 1) & (size - 1);
            }
            m_table[at] = {hash, static_cast<std::uint16_t>(slot)};
        }
    }

    // The section of that name (letters compared without case), or kNoSection.
    int section(std::string_view name) const noexcept
    {
        for (std::size_t s = 0; s < m_sections.size(); ++s) {
            if (m_sections[s].name.size() == name.size() && equalsNoCase(m_sections[s].name, name)) {
                return static_cast<int>(s);
            }
        }
        return kNoSection;
    }

    std::uint32_t sectionTypes(int section) const noexcept
    {
        return m_sections[static_cast<std::size_t>(section)].typeMask;
    }

    std::size_t firstSlot(int section) const noexcept
    {
        return m_sections[static_cast<std::size_t>(section)].firstSlot;
    }

    std::size_t endSlot(int section) const noexcept
    {
        return m_sections[static_cast<std::size_t>(section)].endSlot;
    }

    // The length of "key=" when the line at `text` begins with the slot's key as the writer spells it and "="
    // right after it; else 0 (a key in other case is left to the general line). The text must have
    // kKeyLineBytes bytes from there: its first 16 are compared whatever the key's length.
    std::size_t keyLineAt(std::size_t slot, const char* text) const noexcept
    {
        const std::size_t length = m_lineLengths[slot];
        if (!m_head[slot].matches(text, length)) {
            return 0;
        }
        return length <= kKeyBytes || m_tail[slot].matches(text + kKeyBytes, length - kKeyBytes) ? length : 0;
    }

    static constexpr std::size_t kKeyLineBytes = 32;

    // The slot of a key of the section, or kNoSlot.
    std::size_t slot(int section, std::string_view key) const noexcept
    {
        if (key.size() > kLongestKey) {
            return kNoSlot;
        }
        const std::uint32_t hash = keyHash(section, key);
        const std::size_t mask = m_table.size() - 1;
        for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
            const Probe& probe = m_table[at];
            if (probe.slot == kEmpty) {
                return kNoSlot;
            }
            if (probe.hash == hash && m_sectionOf[probe.slot] == section && equalsNoCase(m_keys[probe.slot], key)) {
                return probe.slot;
            }
        }
    }

    static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);

private:
    static constexpr std::size_t kLongestKey = 24;
    static constexpr std::uint16_t kEmpty = 0xFFFF;
    static_assert(kSlotCount < kEmpty);

    struct Probe
    {
        std::uint32_t hash = 0;
        std::uint16_t slot = kEmpty;
    };

    static constexpr std::size_t kKeyBytes = 16;

    // Sixteen bytes of "key=" as the writer spells it, zero past its end.
    struct KeyBytes
    {
        alignas(16) std::array<char, kKeyBytes> bytes{};

        // Whether the text's first `length` bytes (16 at most counted) are these.
        bool matches(const char* text, std::size_t length) const noexcept
        {
            const std::uint32_t wanted = length >= kKeyBytes ? 0xFFFFU : (1U << length) - 1;
#if defined(__SSE2__)
            const __m128i found = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
            const __m128i same = _mm_cmpeq_epi8(found, _mm_load_si128(reinterpret_cast<const __m128i*>(bytes.data())));
            const auto equal = static_cast<std::uint32_t>(_mm_movemask_epi8(same));
#else
            std::uint32_t equal = 0;
            for (std::size_t i = 0; i < kKeyBytes; ++i) {
                equal |= static_cast<std::uint32_t>(text[i] == bytes[i]) << i;
            }
#endif
            return (equal & wanted) == wanted;
        }
    };

    // Sixteen bytes of "key=" from `from`.
    static KeyBytes keyBytes(std::string_view line, std::size_t from)
    {
        KeyBytes out;
        for (std::size_t i = 0; from + i < line.size() && i < kKeyBytes; ++i) {
            out.bytes[i] = line[from + i];
        }
        return out;
    }

    void add(std::size_t slot, std::string_view section, std::string_view key)
    {
        if (key.size() > kLongestKey) {
            throw RangeError("definition file key longer than the reader's table allows: " + std::string(key));
        }
        int index = kNoSection;
        for (std::size_t s = 0; s < m_sections.size(); ++s) {
            if (m_sections[s].name == section) {
                index = static_cast<int>(s);
            }
        }
        if (index == kNoSection) {
            index = static_cast<int>(m_sections.size());
            m_sections.push_back({section, sectionTypeMask(section), slot, slot});
        }
        m_sectionOf[slot] = index;
        m_keys[slot] = key;
        static_assert(kLongestKey < kKeyLineBytes);
        const std::string line = std::string(key) + "=";
        m_head[slot] = keyBytes(line, 0);
        m_tail[slot] = keyBytes(line, kKeyBytes);
        m_lineLengths[slot] = static_cast<std::uint8_t>(line.size());
    }

    static std::uint32_t sectionTypeMask(std::string_view section)
    {
        std::uint32_t mask = 0;
        for (int type = 1; type <= kReportTypeCount; ++type) {
            if (reportIniSectionWritten(section, type)) {
                mask |= 1U << type;
            }
        }
        return mask;
    }

    std::vector<SectionName> m_sections;
    std::array<int, kSlotCount> m_sectionOf = filledWithNoSection();
    std::array<std::string_view, kSlotCount> m_keys{}; // views of the layout's and positionKeys' static names
    // "key=" of every slot: its first 16 bytes apart from the rest, so that a file's keys, most of them
    // shorter, are compared with half as much of the table.
    std::array<KeyBytes, kSlotCount> m_head{};
    std::array<KeyBytes, kSlotCount> m_tail{};
    std::array<std::uint8_t, kSlotCount> m_lineLengths{};
    std::vector<Probe> m_table;

    static std::array<int, kSlotCount> filledWithNoSection()
    {
        std::array<int, kSlotCount> sections{};
        sections.fill(kNoSection);
        return sections;
    }
};

const KeyTable& keyTable()
{
    static const KeyTable table;
    return table;
}

class LineEnds;

// The first value of every known key, or none.
class SlotValues
{
public:
    explicit SlotValues(std::string_view text);

    std::optional<std::string_view> operator[](std::size_t slot) const noexcept
    {
        const Value& v = m_values[slot];
        if (v.begin == 0) {
            return std::nullopt;
        }
        return std::string_view(m_text.data() + (v.begin - 1), v.size); // a value the scan found in the text
    }

    // The slot's value when it is one decimal digit or two; -1 for any other, or none.
    int smallNumber(std::size_t slot) const noexcept
    {
        const Value& v = m_values[slot];
        return v.size - 1 < 2 ? readSmallNumber(m_text.data() + (v.begin - 1), v.size) : -1;
    }

private:
    struct Value
    {
        std::uint32_t begin = 0; // offset + 1; 0 for a key the text does not hold
        std::uint32_t size = 0;
    };

    // Where the scan stands: the section whose keys are read, the sections seen, and the slot after the key
    // kept last (a file in the writer's order has it next). Passed by value, so that the line loop keeps it
    // in registers.
    struct Scan
    {
        int current = kNoSection;
        std::uint32_t sectionsSeen = 0;
        std::size_t expected = 0;
    };

    // A line of the text: its first byte and its LF (or the text's end).
    struct Line
    {
        std::size_t pos;
        std::size_t next;
    };

    // Keeps the values of the lines from `pos` on that stand as the writer puts them: each begins with the
    // key expected next, "=" right after it and a value without blanks or a quote before it. Gives the first
    // other line, or one past the text's end. Out of line and on copies of the scan's state, so that the
    // loop keeps all of it in registers.
    [[gnu::noinline]] Line keepWriterLines(std::size_t pos, LineEnds& lineEnds, Scan& scan) noexcept;
    // Passes over the lines from `pos` on outside the sections read, where only a section's header counts.
    // Gives the first header, or one past the text's end.
    [[gnu::noinline]] Line passOverLines(std::size_t pos, LineEnds& lineEnds) const noexcept;
    // Any other line.
    [[gnu::noinline]] Scan readLine(std::size_t pos, std::size_t next, Scan scan) noexcept;
    Scan keep(std::size_t slot, std::size_t eq, std::size_t e, Scan scan) noexcept;

    std::string_view m_text;
    std::array<Value, kSlotCount> m_values{};
};

// Bit i set where block[i] is LF, for the 64 bytes at `block`.
std::uint64_t newlineBits(const char* block) noexcept
{
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    std::uint64_t bits = 0;
    for (int i = 0; i < 4; ++i) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * i));
        const auto found = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lf)));
        bits |= static_cast<std::uint64_t>(found) << (16 * i);
    }
    return bits;
#else
    std::uint64_t bits = 0;
    for (int i = 0; i < 64; ++i) {
        bits |= static_cast<std::uint64_t>(block[i] == '\n') << i;
    }
    return bits;
#endif
}

// The LFs of a text in order, found 64 bytes at a time: the end of a line is the next bit of a mask, not
// the end of a search that has to wait for the line's start.
class LineEnds
{
public:
    explicit LineEnds(std::string_view text) noexcept : m_data(text.data()), m_size(text.size())
    {
        m_bits = blockBits();
    }

    // The offset of the next LF, or the text's size when none is left.
    std::size_t next() noexcept
    {
        while (m_bits == 0) {
            if (m_size - m_block <= kBlock) {
                return m_size;
            }
            m_block += kBlock;
            m_bits = blockBits();
        }
        const std::size_t at = m_block + static_cast<std::size_t>(std::countr_zero(m_bits));
        m_bits &= m_bits - 1;
        return at;
    }

private:
    static constexpr std::size_t kBlock = 64;

    std::uint64_t blockBits() const noexcept
    {
        return m_size - m_block >= kBlock ? newlineBits(m_data + m_block)
                                          : tailBits(m_data + m_block, m_size - m_block);
    }

    // The bits of the text's last block, shorter than a block: byte by byte, once per text, and without a
    // call that would take the line loop's registers.
    static std::uint64_t tailBits(const char* block, std::size_t size) noexcept
    {
        std::uint64_t bits = 0;
        for (std::size_t i = 0; i < size; ++i) {
            bits |= static_cast<std::uint64_t>(block[i] == '\n') << i;
        }
        return bits;
    }

    const char* m_data;
    std::size_t m_size;
    std::size_t m_block = 0;
    std::uint64_t m_bits = 0;
};

// The bytes that may begin a value that iniLineValue changes: blanks before it, or a quote around it.
constexpr std::array<bool, 256> kValueFormed = [] {
    std::array<bool, 256> formed{};
    formed[' '] = formed['\t'] = formed['"'] = formed['\''] = true;
    return formed;
}();

SlotValues::SlotValues(std::string_view text) : m_text(text)
{
    require(text.size() < std::numeric_limits<std::uint32_t>::max(), ErrorCode::TooLarge, "INI text too large");
    Scan scan;
    LineEnds lineEnds(text);
    for (std::size_t pos = 0; pos < text.size();) {
        const Line line =
            scan.current == kNoSection ? passOverLines(pos, lineEnds) : keepWriterLines(pos, lineEnds, scan);
        if (line.pos >= text.size()) {
            break;
        }
        scan = readLine(line.pos, line.next, scan);
        pos = line.next + 1;
    }
}

SlotValues::Line SlotValues::keepWriterLines(std::size_t pos, LineEnds& lineEnds, Scan& scan) noexcept
{
    const KeyTable& table = keyTable();
    const char* const data = m_text.data();
    const std::size_t size = m_text.size();
    LineEnds ends = lineEnds;
    std::size_t expected = scan.expected;
    const int current = scan.current;
    const std::size_t endSlot = table.endSlot(current);
    Line line{pos, 0};
    for (; line.pos < size; line.pos = line.next + 1) {
        line.next = ends.next();
        // "key=" of the expected key from the line's first byte: read without a lookup.
        if (expected >= endSlot || size - line.pos < KeyTable::kKeyLineBytes) {
            break;
        }
        const std::size_t keyLength = table.keyLineAt(expected, data + line.pos);
        const std::size_t begin = line.pos + keyLength;
        if (keyLength == 0 || m_values[expected].begin != 0 || kValueFormed[static_cast<unsigned char>(data[begin])]) {
            break;
        }
        // A value without blanks or a quote before it is the rest of the line as it stands.
        std::size_t end = data[line.next - 1] == '\r' ? line.next - 1 : line.next; // the "=" stops both steps back
        while (data[end - 1] == ' ' || data[end - 1] == '\t') {
            --end;
        }
        m_values[expected] = {static_cast<std::uint32_t>(begin + 1), static_cast<std::uint32_t>(end - begin)};
        ++expected;
    }
    lineEnds = ends;
    scan.expected = expected;
    return line;
}

SlotValues::Line SlotValues::passOverLines(std::size_t pos, LineEnds& lineEnds) const noexcept
{
    const char* const data = m_text.data();
    const std::size_t size = m_text.size();
    LineEnds ends = lineEnds;
    Line line{pos, 0};
    for (; line.pos < size; line.pos = line.next + 1) {
        line.next = ends.next();
        std::size_t first = line.pos;
        while (first < line.next && (data[first] == ' ' || data[first] == '\t')) {
            ++first;
        }
        if (first < line.next && data[first] == '[') {
            break;
        }
    }
    lineEnds = ends;
    return line;
}

// The value of a key line whose "=" is at eq and whose trimmed end is e, unless its slot has one.
SlotValues::Scan SlotValues::keep(std::size_t slot, std::size_t eq, std::size_t e, Scan scan) noexcept
{
    if (m_values[slot].begin != 0) {
        return scan; // a later key of the same name
    }
    scan.expected = slot + 1;
    const std::string_view value = iniLineValue(std::string_view(m_text.data() + eq + 1, e - eq - 1));
    m_values[slot] = {static_cast<std::uint32_t>(value.data() - m_text.data() + 1),
                      static_cast<std::uint32_t>(value.size())};
    return scan;
}

// Any line from pos to its LF at next (or the text's end).
SlotValues::Scan SlotValues::readLine(std::size_t pos, std::size_t next, Scan scan) noexcept
{
    const KeyTable& table = keyTable();
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    const char* const data = m_text.data();
    std::size_t b = pos;
    std::size_t e = (next > pos && data[next - 1] == '\r') ? next - 1 : next;
    while (b < e && isBlank(data[b])) {
        ++b;
    }
    while (e > b && isBlank(data[e - 1])) {
        --e;
    }
    if (b == e) {
        return scan;
    }
    if (data[b] == '[') {
        // "[name]", the name trimmed; "[" without "]" starts no section. Of a repeated section only the
        // first is read.
        const void* close = std::memchr(data + b + 1, ']', e - b - 1);
        scan.current = kNoSection;
        if (close != nullptr) {
            std::size_t nb = b + 1;
            std::size_t ne = static_cast<std::size_t>(static_cast<const char*>(close) - data);
            while (nb < ne && isBlank(data[nb])) {
                ++nb;
            }
            while (ne > nb && isBlank(data[ne - 1])) {
                --ne;
            }
            const int section = table.section(std::string_view(data + nb, ne - nb));
            if (section != kNoSection && (scan.sectionsSeen & (1U << section)) == 0) {
                scan.sectionsSeen |= 1U << section;
                scan.current = section;
                scan.expected = table.firstSlot(section); // the key a file in the writer's order has next
            }
        }
        return scan;
    }
    if (scan.current == kNoSection) {
        return scan;
    }
    // Any other key line: the key is the text before the first "=", trimmed.
    std::size_t eq = b; // keys are short: a loop finds the "=" sooner than a call
    while (eq < e && data[eq] != '=') {
        ++eq;
    }
    if (eq == e) {
        return scan;
    }
    std::size_t ke = eq;
    while (ke > b && isBlank(data[ke - 1])) {
        --ke;
    }
    if (ke == b) {
        return scan;
    }
    const std::size_t slot = table.slot(scan.current, std::string_view(data + b, ke - b));
    return slot != KeyTable::kNoSlot ? keep(slot, eq, e, scan) : scan;
}

// Ids of one list of stat columns: a count in 0..N replaces the default's, and each place takes the id
// written there when it is a category, else the default's id there. False when a place is then left
// without a category (the default's list is shorter): the position keeps its defaults whole.
template <std::size_t N>
bool readIds(const SlotValues& values, std::size_t countSlot, std::uint8_t& count, std::array<std::uint8_t, N>& ids)
{
    const auto stored = values[countSlot];
    std::int64_t value = 0;
    if (!stored || !readInteger(*stored, value) || value < 0 || value > static_cast<std::int64_t>(N)) {
        return true;
    }
    const auto isCategory = [](std::int64_t id) { return id >= 1 && id <= kLastStatCategory; };
    // In place: a place's default is read before its id is written there.
    bool categories = true;
    for (std::size_t j = 0; j < static_cast<std::size_t>(value); ++j) {
        const std::size_t slot = countSlot + 1 + j;
        std::int64_t id = values.smallNumber(slot); // as the writer puts every id
        if (id < 0) {
            const auto text = values[slot];
            if (!text || !readInteger(*text, id)) {
                id = 0; // no category
            }
        }
        if (isCategory(id)) {
            ids[j] = static_cast<std::uint8_t>(id);
        } else {
            categories = categories && isCategory(ids[j]);
        }
    }
    std::fill(ids.begin() + value, ids.end(), std::uint8_t{0}); // places past the count hold nothing
    count = static_cast<std::uint8_t>(value);
    return categories;
}

void readStats(const SlotValues& values, ReportOptions& entry)
{
    for (int p = 0; p < kPositionOptionCount; ++p) {
        ReportStatColumns& s = entry.StatColumns[static_cast<std::size_t>(p)];
        const ReportStatColumns defaults = s;
        const bool columns = readIds(values, numCatSlot(p), s.Count, s.Columns);
        const bool sortKeys = readIds(values, numSortCatSlot(p), s.SortCount, s.SortKeys);
        if (!columns || !sortKeys) {
            s = defaults;
        }
    }
}

// The options of every position; a position whose group lies past the last position keeps its defaults
// whole.
void readPositions(const SlotValues& values, ReportOptions& entry, const ReportField& field)
{
    for (int p = 0; p < kPositionOptionCount; ++p) {
        ReportPositionOption& o = entry.PositionOptions[static_cast<std::size_t>(p)];
        const ReportPositionOption defaults = o;
        if (const auto text = values[positionSlot(p, 0)]) {
            o.Use = readBoolean(*text).value_or(o.Use);
        }
        if (const auto text = values[positionSlot(p, 1)]) {
            o.TeamPos = readBoolean(*text).value_or(o.TeamPos);
        }
        if (const auto text = values[positionSlot(p, 2)]) {
            o.Combine = readStored<std::uint8_t>(*text).value_or(o.Combine);
        }
        if (const auto text = values[positionSlot(p, 3)]) {
            o.Quantity = readStored<std::uint16_t>(*text).value_or(o.Quantity);
        }
        if (o.Combine > field.high) {
            o = defaults;
        }
    }
}

// A field the reader fills from one key: its member, its descriptor, its slot and the types whose files
// have its section.
template <typename V> struct FieldRow
{
    V ReportOptions::*member;
    const ReportField* field;
    std::size_t slot;
    std::uint32_t typeMask; // bit t set when a definition of type t has the row's section
};

// The fields a definition is read into, grouped by their type so that each group is read by one loop
// without a dispatch per field (they are independent of each other, so the order does not matter). The
// kept id and type are read first, apart; "TemplateFile" is read with "Template", which it overrides.
struct ReadPlan
{
    std::size_t reportIdSlot = 0;
    std::size_t typeSlot = 0;
    std::size_t templateFileSlot = 0;
    std::uint32_t statsTypes = 0;
    std::uint32_t positionsTypes = 0;
    const ReportField* positions = nullptr;
    std::tuple<std::vector<FieldRow<bool>>, std::vector<FieldRow<std::uint8_t>>, std::vector<FieldRow<std::uint16_t>>,
               std::vector<FieldRow<std::int32_t>>, std::vector<FieldRow<std::uint32_t>>, std::vector<FieldRow<double>>>
        groups;
    std::vector<FieldRow<std::string>> texts;

    void add(const ReportField& field, std::size_t slot, std::uint32_t typeMask)
    {
        std::visit(
            [&](auto member) {
                using M = decltype(member);
                if constexpr (std::is_same_v<M, std::string ReportOptions::*>) {
                    texts.push_back({member, &field, slot, typeMask});
                } else if constexpr (!std::is_same_v<M, std::monostate>) {
                    using V = std::remove_cvref_t<decltype(std::declval<ReportOptions&>().*member)>;
                    std::get<std::vector<FieldRow<V>>>(groups).push_back({member, &field, slot, typeMask});
                }
            },
            field.ref);
    }
};

const ReadPlan& readPlan()
{
    static const ReadPlan plan = [] {
        ReadPlan out;
        const KeyTable& table = keyTable();
        for (std::size_t row = 0; row < std::size(kLayout); ++row) {
            if (kLayout[row].key == kTemplateFileKey) {
                out.templateFileSlot = row;
            }
        }
        const std::vector<ResolvedRow>& resolved = resolvedLayout();
        for (std::size_t row = 0; row < resolved.size(); ++row) {
            const ReportIniRow& layout = *resolved[row].row;
            const ReportField& field = *resolved[row].field;
            const std::uint32_t typeMask = table.sectionTypes(table.section(layout.section));
            if (layout.key == "ReportID") {
                out.reportIdSlot = row;
            } else if (layout.key == "Type") {
                out.typeSlot = row;
            }
            if (field.source == ReportDefaultSource::Kept || layout.key == kTemplateFileKey) {
                continue;
            }
            if (field.kind == ReportFieldKind::StatColumns) {
                out.statsTypes = typeMask;
            } else if (field.kind == ReportFieldKind::Positions) {
                out.positionsTypes = typeMask;
                out.positions = &field;
            } else {
                out.add(field, row, typeMask);
            }
        }
        return out;
    }();
    return plan;
}

// The values of one group of fields, each kept only when it reads and lies within its field's bounds.
// Validating the entry after would put back only the defaults that a field out of bounds keeps anyway, so
// the entry read needs no validation.
template <typename V>
void readRows(const std::vector<FieldRow<V>>& rows, const SlotValues& values, std::uint32_t typeBit,
              ReportOptions& entry)
{
    for (const FieldRow<V>& row : rows) {
        if ((row.typeMask & typeBit) == 0) {
            continue;
        }
        if (const auto text = values[row.slot]) {
            if (const auto value = readValue<V>(*text, *row.field); value && withinBounds(*value, *row.field)) {
                entry.*row.member = *value;
            }
        }
    }
}

// One definition read; its type's defaults made here, or taken from those made for many definitions.
void readDefinition(std::string_view utf8Text, ReportOptions& entry, ReportDefaultsByType* defaults)
{
    const SlotValues values(utf8Text);
    const ReadPlan& plan = readPlan();
    std::uint16_t id = entry.ReportID;
    if (const auto text = values[plan.reportIdSlot]) {
        id = readStored<std::uint16_t>(*text).value_or(id);
    }
    std::int64_t type = entry.Type;
    if (const auto text = values[plan.typeSlot]) {
        type = readIniInteger(*text).value_or(type);
    }
    if (id == 0 || type < 1 || type > kReportTypeCount) {
        entry = ReportOptions{};
        return;
    }
    if (defaults != nullptr) {
        defaults->assign(entry, static_cast<int>(type), id);
    } else {
        entry = DefaultReportOptions(static_cast<int>(type), id);
    }

    const std::uint32_t typeBit = 1U << entry.Type;
    std::apply([&](const auto&... rows) { (readRows(rows, values, typeBit, entry), ...); }, plan.groups);
    for (const FieldRow<std::string>& row : plan.texts) {
        if ((row.typeMask & typeBit) == 0) {
            continue;
        }
        auto text = values[row.slot];
        if (row.member == &ReportOptions::Template) {
            if (const auto file = values[plan.templateFileSlot]) {
                text = file;
            }
        }
        if (text) {
            readText(*text, entry.*row.member, *row.field); // cut to the field's length as it is read
        }
    }
    if ((plan.statsTypes & typeBit) != 0) {
        readStats(values, entry);
    }
    if ((plan.positionsTypes & typeBit) != 0) {
        readPositions(values, entry, *plan.positions);
    }
    if (entry.Description.empty()) {
        entry.Description = std::string(reportTypeInfo(entry.Type)->DisplayName);
    }
}

} // namespace

std::span<const ReportIniRow> ReportIniLayout()
{
    return kLayout;
}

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
    if (const auto written = readWrittenBoolean(text)) {
        return written;
    }
    const std::string_view trimmed = trimBlanks(text);
    if (equalsNoCase(trimmed, "TRUE")) {
        return true;
    }
    if (equalsNoCase(trimmed, "FALSE")) {
        return false;
    }
    if (const auto value = readIniInteger(trimmed)) {
        return *value != 0;
    }
    return std::nullopt;
}

std::optional<double> readIniMeasure(std::string_view text)
{
    std::string_view digits = trimBlanks(text);
    std::array<char, 64> shortCopy;
    std::string longCopy;
    if (digits.find('.') == std::string_view::npos) {
        const std::size_t comma = digits.find(',');
        if (comma != std::string_view::npos && digits.find(',', comma + 1) == std::string_view::npos) {
            // The decimal comma read as a point, in a copy (on the stack for a number of usual length).
            char* copy = shortCopy.data();
            if (digits.size() > shortCopy.size()) {
                longCopy.assign(digits);
                copy = longCopy.data();
            } else {
                std::memcpy(copy, digits.data(), digits.size());
            }
            copy[comma] = '.';
            digits = std::string_view(copy, digits.size());
        }
    }
    if (digits.starts_with("+")) {
        digits.remove_prefix(1);
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc{} || end != digits.data() + digits.size() || !std::isfinite(value) || value < 0 ||
        value > kMaxMeasure) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::uint32_t> readIniColour(std::string_view text)
{
    const std::string_view trimmed = trimBlanks(text);
    if (trimmed.starts_with('c') || trimmed.starts_with('C')) { // every name begins with "cl" (checked above)
        for (const ColourName& colour : kColourNames) {
            if (colour.name.size() == trimmed.size() && equalsNoCase(trimmed, colour.name)) {
                return colour.value;
            }
        }
    }
    const auto value = readIniInteger(trimmed);
    if (!value || *value < 0 || *value > kMaxColour) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(*value);
}

std::string iniColourText(std::uint32_t colour)
{
    for (std::size_t i = 0; i < kWrittenColourNames; ++i) {
        if (kColourNames[i].value == colour) {
            return std::string(kColourNames[i].name);
        }
    }
    char text[16];
    std::snprintf(text, sizeof text, "$%08X", colour);
    return text;
}

std::string WriteReportDefinition(const ReportOptions& entry)
{
    IniWriter out;
    std::string_view section;
    for (const ResolvedRow& resolved : resolvedLayout()) {
        const ReportIniRow& row = *resolved.row;
        if (!reportIniSectionWritten(row.section, entry.Type)) {
            continue;
        }
        // Only the owner's archive carries the mark, and only where a folder was chosen.
        if (resolved.field->ref == ReportFieldRef(&ReportOptions::OwnerFolders) && entry.OwnerFolders == 0) {
            continue;
        }
        if (row.section != section) {
            section = row.section;
            out.section(section);
        }
        switch (resolved.field->kind) {
        case ReportFieldKind::StatColumns:
            writeStats(out, entry);
            break;
        case ReportFieldKind::Positions:
            writePositions(out, entry);
            break;
        case ReportFieldKind::Double:
            out.number(row.key, fieldText(entry, *resolved.field));
            break;
        default:
            out.value(row.key, fieldText(entry, *resolved.field));
            break;
        }
    }
    return out.text();
}

void ReadReportDefinition(std::string_view utf8Text, ReportOptions& entry)
{
    readDefinition(utf8Text, entry, nullptr);
}

void ReadReportDefinition(std::string_view utf8Text, ReportOptions& entry, ReportDefaultsByType& defaults)
{
    readDefinition(utf8Text, entry, &defaults);
}

void readReportIniValue(std::string_view text, ReportOptions& entry, const ReportField& field)
{
    readField(text, entry, field);
}

} // namespace quil
