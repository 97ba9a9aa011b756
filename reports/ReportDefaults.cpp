// SPDX-License-Identifier: MIT
// The defaults of a report definition by type, and the standard list.
#include "league/LeagueData.h"
#include "league/ProgramState.h"
#include "reports/ReportCatalog.h"
#include "reports/ReportState.h"

#include <initializer_list>

namespace quil {
namespace {

// applyCommonDefaults fills the position entries 1 to 22, both included; another entry of
// PositionOptions keeps what a new ReportOptions holds.
constexpr int kFirstDefaultPosition = 1;
constexpr int kLastDefaultPosition = 22;
constexpr std::uint16_t kDefaultQuantity = 20;

// Builds one column set and copies it to each listed position, so the positions share a layout but
// not an object. The lists must stay within kMaxStatColumns and kMaxStatSortKeys entries.
void setStatColumns(ReportOptions& o, std::initializer_list<int> positions, std::initializer_list<int> columns,
                    std::initializer_list<int> sortKeys)
{
    ReportStatColumns s;
    for (int id : columns) {
        // Count is both the next free index and the final length, which needs a new
        // ReportStatColumns to start at 0.
        s.Columns[s.Count++] = static_cast<std::uint8_t>(id);
    }
    for (int id : sortKeys) {
        s.SortKeys[s.SortCount++] = static_cast<std::uint8_t>(id);
    }
    for (int p : positions) {
        o.StatColumns[static_cast<std::size_t>(p)] = s;
    }
}

// Every set here ends with column 1 and sorts by 1 first, then by a second id that is also one of
// its columns, such as 5 for position 2. Positions not named, such as 1 and 19, keep their initial
// set.
void applyStatColumnDefaults(ReportOptions& o)
{
    setStatColumns(o, {2}, {7, 8, 5, 4, 10, 14, 12, 11, 1}, {1, 5});
    setStatColumns(o, {3, 14}, {14, 12, 11, 18, 16, 15, 1}, {1, 12});
    setStatColumns(o, {4, 5}, {18, 16, 15, 14, 12, 11, 1}, {1, 16});
    setStatColumns(o, {6}, {26, 27, 28, 29, 30, 31, 1}, {1, 28});
    setStatColumns(o, {10}, {63, 62, 61, 64, 60, 45, 43, 1}, {1, 61});
    setStatColumns(o, {11, 12, 13, 15, 16, 17, 18}, {52, 53, 54, 45, 47, 43, 44, 1}, {1, 52});
}

std::string templatePath()
{
    std::string dir = program().Settings.TemplateDir;
    // An empty folder must not gain a slash, or the name would point at the root. "web" gives
    // "web/template.htm", and an empty folder gives plain "template.htm".
    if (!dir.empty() && dir.back() != '/' && dir.back() != '\\') {
        dir += '/';
    }
    return dir + "template.htm";
}

// Has to run before applyTypeDefaults, which overrides some of these values: TimeFrameType 3
// becomes 2 for types 2 and 3, and NumPlayers 50 becomes 5 for type 4.
void applyCommonDefaults(ReportOptions& o)
{
    o.ShowOptions = true;
    o.ConfID = 1;
    o.DivID = 1;
    o.ProTeamFmt = 3;
    o.FanTeamFmt = 4;
    o.NumPlayers = 50;
    // The position options follow the current season's settings, so one report type can get
    // different defaults in another league.
    const TFanSeason& season = league().CurrentFanSeason;
    for (int p = kFirstDefaultPosition; p <= kLastDefaultPosition; ++p) {
        ReportPositionOption& option = o.PositionOptions[static_cast<std::size_t>(p)];
        option.Use = season.positionSetting(p, PositionSetting::InUse) != 0;
        option.TeamPos = season.positionSetting(p, PositionSetting::TeamUnit) != 0;
        option.Combine = season.positionSetting(p, PositionSetting::CountsAs);
        option.Quantity = kDefaultQuantity;
    }
    o.TimeFrameType = 3;
    o.PastWeeks = 1;
    o.StartingYear = 1998;
    o.StartingWeek = 1;
    o.RangeStartYear = 1998;
    o.RangeStartWeek = 1;
    o.RangeEndYear = 1998;
    o.RangeEndWeek = 17;
    applyStatColumnDefaults(o);
    o.TopMargin = o.BottomMargin = o.LeftMargin = o.RightMargin = 0.75;
    o.FontSize = 9;
    o.NumColumns = 1;
    o.ColumnSpace = 2;
    o.Template = templatePath();
    // Colours are 0x00BBGGRR: this one has blue 85 and green and red C2, all hexadecimal.
    o.PrimaryColor = 0x0085C2C2;
    o.AltColor = 0x00C7E2E2;
    o.HeaderColor = 0x00C0C0C0;
    o.AltRows = 2;
    o.PrimaryRows = 2;
    o.HTMLFontName = "Arial";
    o.HeaderFontName = "Arial";
    o.HTMLFontSize = 10;
    o.HeaderFontSize = 12;
    o.HTMLFontStyle = 0;
    o.HeaderFontStyle = 1;
    o.HTMLFontColor = 0;
    o.HeaderFontColor = 0;
    o.PageColor = 0x00FFFFFF;
    o.BorderColor = 0x00FFFFFF;
    o.BorderWidth = 1;
    o.CellPadding = 1;
    o.CellSpacing = 1;
    o.Standard = true;
}

// Changes only what differs from the common defaults. Types 15 and 16 have no case and keep the
// common set as it is.
void applyTypeDefaults(ReportOptions& o)
{
    switch (o.Type) {
    case 1:
        o.IncScores = o.IncStandings = o.IncTransactions = o.IncFanSchedule = o.IncProSchedule = true;
        o.IncRecord = o.IncPointsFor = o.IncPointsAgainst = true;
        break;
    case 2:
        o.IncProTeam = o.IncPos = o.IncDetail = o.IncTeamNum = o.IncTeamName = o.IncOwner = true;
        o.IncWeeklyScores = o.IncStarterPoints = o.IncPotentialPoints = true;
        o.TimeFrameType = 2;
        o.InfoWidth = 40;
        break;
    case 3:
        o.IncPos = o.IncTeamNum = o.IncTeamName = o.IncOwner = o.IncWeeklyScores = o.IncCumulativeScores = true;
        o.TimeFrameType = 2;
        o.HistoryStartWeek = 1;
        o.HistoryEndWeek = 5;
        break;
    case 4:
        o.IncProTeam = o.IncWeeklyScores = true;
        o.NumPlayers = 5;
        break;
    case 5:
        o.IncProTeam = o.IncPos = o.IncTeamNum = o.IncTeamName = o.IncOwner = true;
        break;
    case 6:
        o.IncProTeam = o.IncPos = o.IncOwner = o.IncTotalPlayers = true;
        break;
    case 7:
        o.IncProTeam = o.IncPos = o.IncWeek = true;
        o.InfoWidth = 56;
        break;
    case 8:
    case 20:
        o.IncWeek = true;
        break;
    case 9:
        o.IncAddress = o.IncPhone = o.IncEmail = true;
        break;
    case 10:
        o.ShowOptions = false;
        break;
    case 11: {
        const TFanSeason& season = league().CurrentFanSeason;
        o.IncProTeam = o.IncFanTeam = o.IncPos = true;
        // The two salary options and the contract option of the season settings.
        o.IncSalary = season.u8(TFanSeason::kSalaryOption1) != 0 || season.u8(TFanSeason::kSalaryOption2) != 0;
        o.IncContract = season.u8(TFanSeason::kSalaryOption3) != 0;
        break;
    }
    case 12:
        o.IncProTeam = o.IncPos = o.IncCumulativeScores = true;
        break;
    case 13:
        o.IncFanTeam = o.IncPos = true;
        break;
    case 14:
        o.IncProTeam = o.IncCumulativeScores = true;
        o.FanTeamFmt = 0;
        break;
    case 17:
    case 19:
        o.ProTeamFmt = 0;
        break;
    case 18:
        o.ShowOptions = false;
        o.NameFmt = 3;
        break;
    default:
        break;
    }
}

// Steps 2..5 on one entry that is not empty.
void resetEntry(ReportOptions& o)
{
    const std::uint16_t id = o.ReportID;
    const std::uint8_t type = o.Type;
    // Replacing the whole value clears every earlier setting, so the id and type are saved first
    // and put back.
    o = ReportOptions{};
    o.ReportID = id;
    o.Type = type;
    const ReportTypeInfo* info = reportTypeInfo(type);
    // An unknown type ends here as a cleared entry that holds just its id and type.
    if (info == nullptr) {
        return;
    }
    applyCommonDefaults(o);
    const std::string key(info->Key);
    o.StandardFileName = key + ".txt";
    o.HTMLFileName = key + ".htm";
    // Both page outputs share one name: type 1 gets "Standings.htm" for each of them.
    o.PREFileName = o.HTMLFileName;
    o.CSVFileName = key + ".csv";
    o.RTFFileName = key + ".rtf";
    o.Description = std::string(info->DisplayName);
    applyTypeDefaults(o);
    o.HotKeyIndex = info->HotKeyIndex;
}

} // namespace

// An unknown type gives an untouched ReportOptions, and the requested id is then ignored.
ReportOptions DefaultReportOptions(int type, std::uint16_t reportId)
{
    ReportOptions o;
    if (reportTypeInfo(type) == nullptr) {
        return o;
    }
    // Id 0 is replaced by 1 while the entry is filled; the caller's own id, 0 included, is written
    // back at the end.
    o.ReportID = reportId == 0 ? static_cast<std::uint16_t>(1) : reportId;
    o.Type = static_cast<std::uint8_t>(type);
    resetEntry(o);
    o.ReportID = reportId;
    return o;
}

// Builds the defaults of a type on first use and copies them from then on. Season settings changed
// later do not reach a type already built in this object. A type outside m_byType makes at() throw
// std::out_of_range.
void ReportDefaultsByType::assign(ReportOptions& entry, int type, std::uint16_t reportId)
{
    std::unique_ptr<ReportOptions>& defaults = m_byType.at(static_cast<std::size_t>(type));
    if (!defaults) {
        defaults = std::make_unique<ReportOptions>(DefaultReportOptions(type));
    }
    entry = *defaults; // no field but the id depends on it
    entry.ReportID = reportId;
}

void SetReportDefaults(int index)
{
    AllReportOptions& list = reportState().ReportList;
    // Index 0 means every definition from 1 to reportCount(); another index resets that one entry.
    // With a count of 0 the loop does not run.
    const int first = index == 0 ? 1 : index;
    const int last = index == 0 ? reportCount() : index;
    for (int n = first; n <= last; ++n) {
        if (!list[n].isEmpty()) {
            resetEntry(list[n]);
        }
    }
}

void CreateDefaultReports()
{
    AllReportOptions& list = reportState().ReportList;
    list.reset();
    for (int n = 1; n <= kReportTypeCount; ++n) {
        list[n].ReportID = static_cast<std::uint16_t>(n);
        list[n].Type = static_cast<std::uint8_t>(n);
    }
    // The count must be set before the reset, because SetReportDefaults(0) visits entries only up
    // to reportCount(). Ids and types come earlier still, since the reset builds each entry from
    // them.
    setReportCount(kReportTypeCount);
    SetReportDefaults(0);
}

} // namespace quil
