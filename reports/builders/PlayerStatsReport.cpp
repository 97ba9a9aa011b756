// SPDX-License-Identifier: MIT
#include "reports/builders/PlayerStatsReport.h"

#include "league/Calendar.h"
#include "league/LeagueData.h"
#include "league/PlayerTables.h"
#include "league/Positions.h"
#include "league/ProgramState.h"
#include "league/Rosters.h"
#include "league/TeamNames.h"
#include "reports/ReportState.h"
#include "reports/ReportWidths.h"
#include "reports/builders/LayoutBuilder.h"
#include "reports/builders/PlayerType.h"
#include "reports/builders/PositionGroups.h"
#include "reports/builders/ReportFormatContext.h"
#include "reports/builders/ReportRow.h"
#include "reports/builders/ReportScopes.h"
#include "reports/builders/WithSection.h"
#include "scoring/PlayerStatTotals.h"
#include "scoring/ScoringDefinitions.h"
#include "scoring/StatCategories.h"
#include "scoring/StatsReportList.h"
#include "scoring/WeekPoints.h"

#include <algorithm>
#include <string>
#include <vector>

namespace quil {
namespace {

// Ranks players by position over a range of weeks and prints the chosen statistic columns for
// each. The build function first brings statuses, owner-limit flags, season points, statistic
// totals and rosters up to date, in that order, and then handles one position group at a time:
// build the sorted list, write the layout and headings, write the rows. The layout and the rows
// are produced separately from the same options, so a column added to one must be added to the
// other at the same place and under the same condition. PlayerStatsCell() only formats totals that
// are already computed.
constexpr int kPlayerStatsType = 14;
constexpr std::size_t kHeadingLength = 5;

// The stored count is capped at kMaxStatColumns so that it cannot lead past the array; a count of
// zero gives an empty list. The layout and the rows both call this, which keeps their columns in
// step.
std::vector<int> statColumns(const ReportStatColumns& s)
{
    std::vector<int> ids;
    for (int n = 0; n < std::min<int>(s.Count, kMaxStatColumns); ++n) {
        ids.push_back(s.Columns[static_cast<std::size_t>(n)]);
    }
    return ids;
}

// An id outside the category table yields an empty category instead of an invalid access. It is
// static, so the returned reference stays valid after the call.
const TStatCategory& category(int id)
{
    static const TStatCategory kNone{};
    return id >= 1 && id <= kStatCategoryCount ? StatCategories()[id] : kNone;
}

// The two heading lines of a category column: before "~" and at most five characters after it.
std::pair<std::string, std::string> headings(int id)
{
    const std::string_view header = category(id).header;
    const std::size_t tilde = header.find('~');
    // "Pass~Yards" would give "Pass" above "Yards". A header without "~" goes wholly to the lower
    // line, cut to five characters, so "Fumbles" would read "Fumbl".
    if (tilde == std::string_view::npos) {
        return {"", std::string(header.substr(0, kHeadingLength))};
    }
    return {std::string(header.substr(0, tilde)), std::string(header.substr(tilde + 1, kHeadingLength))};
}

LayoutBuilder groupLayout(const ReportOptions& o, const ReportFormatContext& c, const PositionGroup& group)
{
    const bool decimals = scoringDefinitions().ScoringSettings.decimalsAllowed();
    LayoutBuilder layout;
    // The rank column needs a third digit only once 100 or more players can be listed. The
    // availability column gets width 0 unless all player types are shown, but remains a column
    // because each row writes its sign.
    layout.add(0, o.NumPlayers > 99 ? 3 : 2, kAlignRight)
        .add(0, o.PlayerType == 0 ? 1 : 0, kAlignLeft)
        .add(1, c.Nm, kAlignLeft, 1, true, "", positionById(group.position).name)
        .add(1, c.P, kAlignLeft, 1, o.IncProTeam, "", "NFL")
        .add(1, 3, kAlignCentre, 1, o.IncByeWeek, "", "Bye")
        .add(1, c.N, kAlignLeft, 1, o.IncFanTeam, "Fantasy", "Team");
    for (const int id : statColumns(o.StatColumns[static_cast<std::size_t>(group.position)])) {
        const auto [upper, lower] = headings(id);
        // Ids 1 and 2 hold points and take the width for total points, at least 3 so that the
        // column stays readable in leagues with small totals.
        if (id == 1 || id == 2) {
            layout.add(1, std::max(c.Tp, 3), kAlignRight, 1, true, upper, lower);
        } else if (id == 72) {
            // Without decimals the whole digits of a week's points, the point and two decimals.
            layout.add(1, c.Wp + (decimals ? 2 : 3), kAlignRight, 1, true, upper, lower);
        } else {
            layout.add(0, 5, kAlignRight, 1, true, upper, lower);
        }
    }
    return layout;
}

// Each name is followed by a slash and the last slash becomes a blank: keys named A and B read
// "Sort by:A/B ".
std::string sortLine(const std::vector<std::uint8_t>& sortIds)
{
    if (sortIds.empty()) {
        return "Sort by ";
    }
    std::string text = "Sort by:";
    for (const int id : sortIds) {
        text += std::string(category(id).name) + "/";
    }
    text.back() = ' ';
    return text;
}

} // namespace

// Expects the totals and season points of the time frame to be in place. Ids 1 and 72 draw on
// season points, the rest on the accumulated totals.
std::string PlayerStatsCell(int id, int player)
{
    const TPlayerStatTotals& t = playerStats().PlayerStatTotals[player];
    const double seasonPoints = players().PlayerFantasy[player].seasonPoints;
    // The clamp keeps the lookup inside the totals for any id; one outside the range reads the
    // first or last slot.
    const double v = t.at(std::clamp(id, 0, kStatTotalCategories));
    switch (id) {
    case 1:
        return FormatPlayerPoints(true, seasonPoints);
    case 2:
        return FormatPlayerPoints(true, t.starterPoints);
    case 9:
    case 28:
    case 31:
        // These totals carry two implied decimals: 6300 becomes 63 and gets the percent sign.
        return FloatToStrW(3, 0, v / 100) + "%";
    case 6:
    case 13:
    case 17:
    case 20:
    case 34:
    case 37:
    case 40:
        // Also scaled by 100, but shown with one decimal: 1240 becomes 12.4.
        return FloatToStrW(2, 1, v / 100);
    case 54:
        // Individuals (manual players included) count half sacks, team units whole ones.
        return player < kFirstManualPlayer ? FloatToStrW(2, 0, v) : FloatToStrW(3, 1, v / 2);
    case 72:
        // Total 71 is the divisor, so zero is caught first and printed as "0". With 120 season
        // points and a divisor of 8 the cell shows 15.00.
        return t.at(71) != 0 ? FloatToStrW(reportFormatContext().Wt, 2, seasonPoints / t.at(71)) : "0";
    default:
        // The cast cuts off any fraction rather than rounding it.
        return std::to_string(static_cast<long long>(v));
    }
}

void BuildPlayerStatsReport(ReportStreamWriter& writer, OutputKind kind)
{
    // Not const, because the sort keys are written back into the report options below.
    ReportOptions& o = reportState().CurrentReport;
    WithSection(writer, o.NumColumns, o.ColumnSpace, kPlayerStatsType, kind, [&] {
        const TFanSeason& fan = league().CurrentFanSeason;
        const ReportScope scope = EffectiveScope(o);
        ReportRow row(writer);
        if (kind != OutputKind::Html) {
            row.text(league().LeagueHead.leagueName() + " Player Stats").line(1, 0, kAlignLeft, true);
            const int ownership = fan.u8(TFanSeason::kOwnershipScope);
            if (ownership == 1 || ownership == 2) {
                std::string line;
                if (fan.conferenceCount() > 1) {
                    line = "Conference: " + fan.conferenceName(scope.conference);
                }
                if (ownership == 2) {
                    line += " / Division: " + fan.divisionName(scope.conference, scope.division);
                }
                row.text(line).line(1, 0, kAlignLeft, true);
            }
            row.text("(from " + std::to_string(o.FromSeason) + " Week #" + std::to_string(o.FromWeek) + " through " +
                     std::to_string(o.ToSeason) + " Week #" + std::to_string(o.ToWeek) + ")")
                .line(1, 2, kAlignLeft, true);
            row.text(PlayerTypeLine(o.PlayerType)).line(1, 0, kAlignLeft, true);
        }
        UpdatePlayerStatus(0, kStatusByDate);
        // The flags follow the same conference and division as the roster lookup below, so the
        // availability sign and the fantasy team column speak of the same part of the league.
        FlagPlayersAtOwnerLimit(scope.conference, scope.division);
        const StatsRange range{o.FromSeason, o.FromWeek, o.ToSeason, o.ToWeek, o.IncPlayoffs};
        // Provides the season points that PlayerStatsCell() reads; the next call covers the same
        // range for the other statistics.
        ComputeSeasonTotals(range.fromSeason, range.fromWeek, range.toSeason, range.toWeek, range.includePostseason);
        AccumulatePlayerStats(range, StatsScope{scope.conference, scope.division});
        // Comes before the rows ask FindRosterOfPlayer() who holds a player.
        RebuildRosters(0, 0);
        // Needs a name so that it lasts through the group loop; a temporary would end with this
        // statement.
        const PositionOrderScope displayOrder;
        const ReportFormatContext c = reportFormatContext();
        const PlayerUnitState& pl = players();
        for (const PositionGroup& group : PositionGroups(o)) {
            ReportStatColumns& columns = o.StatColumns[static_cast<std::size_t>(group.position)];
            StatsListOptions options;
            for (std::size_t q = 0; q < options.use.size(); ++q) {
                options.use[q] = o.PositionOptions[q].Use;
                options.teamPos[q] = o.PositionOptions[q].TeamPos;
            }
            // The stored key count is capped in the same way as the column count.
            for (int k = 0; k < std::min<int>(columns.SortCount, kMaxStatSortKeys); ++k) {
                options.sortIds.push_back(columns.SortKeys[static_cast<std::size_t>(k)]);
            }
            BuildStatsReportList(group.position, options);
            // The keys held in `options` after the call go back into the report options, and the
            // sort line prints those same keys.
            for (std::size_t k = 0; k < options.sortIds.size(); ++k) {
                columns.SortKeys[k] = options.sortIds[k];
            }
            // Built anew for each group, since each position has its own statistic columns and
            // heading name.
            const LayoutBuilder layout = groupLayout(o, c, group);
            layout.emit(writer, 1);
            writer.WriteColumnBreak();
            row.cell(sortLine(options.sortIds)).line(1, 0, kAlignLeft, false);
            layout.headingRows(writer, 1, 2);
            // Counts printed rows, not list entries, and serves as the rank. With a limit of 10
            // and three of the first 13 entries filtered out, ten rows ranked 1 to 10 appear.
            int written = 0;
            for (const TStatsReportEntry& entry : playerStats().StatsReportList) {
                // Tested before anything is written, so a limit of 0 leaves only the headings.
                if (written >= o.NumPlayers) {
                    break;
                }
                const int player = entry.player;
                if (!InPositionGroup(group, o, pl.PlayerData[player].position()) ||
                    !PassesPlayerType(o.PlayerType, player)) {
                    continue;
                }
                ++written;
                const TPlayerFantasyRec& f = pl.PlayerFantasy[player];
                // The lookup is skipped when the team column is off. A result of 0 means nobody
                // holds the player and prints dashes; any other number is checked before it is
                // used for a team name.
                const int holder = o.IncFanTeam ? FindRosterOfPlayer(player, scope.conference, scope.division) : 0;
                if (holder != 0) {
                    requireFantasyTeam(holder, "a roster");
                }
                // The conditions on these cells repeat those in groupLayout(); if they differed,
                // the values would slide under the wrong headings.
                row.cell(std::to_string(written))
                    .cell(AvailabilitySign(player))
                    .cell(c.PlayerName(player))
                    .cell(c.ProName(f.proTeam, c.proTeamFmt), o.IncProTeam)
                    .cell(std::to_string(ProTeamByeWeek(f.proTeam, program().CurrentSeason)), o.IncByeWeek)
                    .cell(holder != 0 ? FormatTeamName(holder, c.fanTeamFmt, true) : "-----", o.IncFanTeam);
                for (const int id : statColumns(columns)) {
                    row.cell(PlayerStatsCell(id, player));
                }
                row.row(1);
            }
        }
    });
}

} // namespace quil
