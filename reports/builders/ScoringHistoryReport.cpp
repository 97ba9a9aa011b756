// SPDX-License-Identifier: MIT
#include "reports/builders/ScoringHistoryReport.h"

#include "core/UiPort.h"
#include "league/Calendar.h"
#include "league/LeagueData.h"
#include "league/PackedName.h"
#include "league/PlayerTables.h"
#include "league/Positions.h"
#include "league/ProgramState.h"
#include "league/RosterState.h"
#include "league/Rosters.h"
#include "league/TeamNames.h"
#include "reports/ReportState.h"
#include "reports/ReportWidths.h"
#include "reports/builders/LayoutBuilder.h"
#include "reports/builders/ReportFormatContext.h"
#include "reports/builders/ReportRow.h"
#include "reports/builders/ReportTexts.h"
#include "reports/builders/TeamHeading.h"
#include "reports/builders/WithSection.h"
#include "scoring/WeekPoints.h"

#include <algorithm>
#include <array>
#include <vector>

namespace quil {
namespace {

// Writes one table per fantasy team: the players it held over a range of weeks, with a points
// column for each week. BuildScoringHistoryReport settles the range, collects the holdings,
// computes the points, emits the layouts and then writes team after team. Collecting replays
// rosters into the shared rosterState, so the holdings are copied into a TeamHistoryTable before
// WriteTeamHistory rebuilds that same state for a single team. The rows refer to layouts 1 and 2,
// which have to be emitted before them.
constexpr int kScoringHistoryType = 3;
constexpr int kHistoryWeeks = 22;

// One player a team held in the time frame, with his line-up status of each week (0 when not held).
struct TeamHistoryEntry
{
    int player = 0;
    std::array<std::uint8_t, kHistoryWeeks + 1> status{}; // [week]; 0 unused
};

using TeamHistoryTable = std::vector<std::vector<TeamHistoryEntry>>; // [team]

// True when b belongs before a: the lower display order comes first and the packed name breaks
// ties. Entries that compare equal give false, so the sort never swaps them back and forth and
// comes to an end.
bool outOfOrder(const TeamHistoryEntry& a, const TeamHistoryEntry& b)
{
    const PlayerUnitState& p = players();
    const int orderA = positionDisplayOrder(p.PlayerData[a.player].position());
    const int orderB = positionDisplayOrder(p.PlayerData[b.player].position());
    return orderB < orderA || (orderB == orderA && ComparePackedNames(p.PlayerData[a.player].packedName(),
                                                                      p.PlayerData[b.player].packedName()) > 0);
}

// Passes over neighbouring pairs until one swaps nothing: one team's few dozen entries.
void SortTeamHistory(std::vector<TeamHistoryEntry>& entries)
{
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (std::size_t i = 0; i + 1 < entries.size(); ++i) {
            if (outOfOrder(entries[i], entries[i + 1])) {
                std::swap(entries[i], entries[i + 1]);
                swapped = true;
            }
        }
    }
}

// Every team's players of weeks first..last, from one all-team roster replay per week.
TeamHistoryTable CollectTeamHistory(int teams, int first, int last)
{
    // Team numbers start at 1, so list 0 stays empty and 12 teams need 13 lists.
    TeamHistoryTable table(static_cast<std::size_t>(teams + 1));
    const int season = program().CurrentSeason;
    for (int week = first; week <= last; ++week) {
        // Each replay overwrites the one before, so the statuses of a week are copied out before
        // the next week is rebuilt.
        RebuildRosters(0, calendar().SeasonWeekDates[season][week]);
        for (int team = 1; team <= teams; ++team) {
            std::vector<TeamHistoryEntry>& entries = table[static_cast<std::size_t>(team)];
            const TRosterRec& roster = rosterState().Rosters[team];
            for (int k = 0; k < std::min<int>(roster.count, kRosterSlots); ++k) {
                const TRosterSlot& slot = roster.slots[static_cast<std::size_t>(k)];
                auto it = std::find_if(entries.begin(), entries.end(),
                                       [&](const TeamHistoryEntry& e) { return e.player == slot.player; });
                // A player is listed once however often he comes and goes: held in weeks 1 and 3,
                // he has one entry whose status[2] stays 0. The iterator is taken anew because
                // push_back may move the entries.
                if (it == entries.end()) {
                    entries.push_back({slot.player, {}});
                    it = entries.end() - 1;
                }
                it->status[static_cast<std::size_t>(week)] = slot.status;
            }
        }
    }
    for (std::vector<TeamHistoryEntry>& entries : table) {
        SortTeamHistory(entries);
    }
    return table;
}

// Searches rosterState as it stands, so the caller has to rebuild this team's roster first.
bool onRoster(int team, int player)
{
    const TRosterRec& roster = rosterState().Rosters[team];
    for (int k = 0; k < std::min<int>(roster.count, kRosterSlots); ++k) {
        if (roster.slots[static_cast<std::size_t>(k)].player == player) {
            return true;
        }
    }
    return false;
}

void WriteTeamHistory(ReportStreamWriter& writer, const std::vector<TeamHistoryEntry>& entries, int team, int first,
                      int last)
{
    const ReportOptions& o = reportState().CurrentReport;
    const ReportFormatContext c = reportFormatContext();
    const ProgramState& p = program();
    writer.WriteColumnBreak();
    ReportRow row(writer);
    WriteTeamHeading(row, o, team, 2);
    row.cell("Player/Week");
    for (int week = first; week <= last; ++week) {
        // The blank stands above the sign that ends each points cell, which keeps the week number
        // over the digits.
        row.cell(std::to_string(week) + " ");
    }
    row.row(2, 1);
    // Collecting left the rosters at the last replayed week; onRoster needs them rebuilt for this
    // team.
    RebuildRosters(team, 0);
    for (const TeamHistoryEntry& e : entries) {
        if (o.OnlyCurrentRoster && !onRoster(team, e.player)) {
            continue;
        }
        const TPlayerFantasyRec& f = players().PlayerFantasy[e.player];
        const int bye = ProTeamByeWeek(f.proTeam, p.CurrentSeason);
        row.cell(positionById(players().PlayerData[e.player].position()).code + ":", o.IncPos)
            .cell(c.PlayerName(e.player))
            .cell(c.ProName(f.proTeam, c.proTeamFmt), o.IncProTeam);
        for (int week = first; week <= last; ++week) {
            const bool started = e.status[static_cast<std::size_t>(week)] == 1;
            // The sign is one character in all four cases, so the columns stay aligned: B or b in
            // the bye week, * or a blank in other weeks, the first of each pair for a starter
            // (status 1).
            const char* sign = week == bye ? (started ? "B" : "b") : (started ? "*" : " ");
            row.cell(FormatPlayerPoints(false, WeekPoints(p.StatsSeason, week, e.player)) + sign);
        }
        row.row(1);
    }
    if (o.IncTotalPoints) {
        // Layout 2 again, whose first cell covers all identity columns, so the totals fall under
        // their weeks.
        row.cell("Total Points = ");
        for (int week = first; week <= last; ++week) {
            row.cell(FormatTeamPoints(false, weekScore(week, team)));
        }
        row.row(2, 4);
    }
}

} // namespace

void BuildScoringHistoryReport(ReportStreamWriter& writer, OutputKind kind)
{
    ReportOptions& o = reportState().CurrentReport;
    WithSection(writer, o.NumColumns, o.ColumnSpace, kScoringHistoryType, kind, [&] {
        const ProgramState& p = program();
        // A reversed range starts over at week 1: 10 to 4 becomes 1 to 4. o refers to the current
        // report, so the new FromWeek is stored in its options.
        if (o.ToWeek < o.FromWeek) {
            o.FromWeek = 1;
        }
        // Weeks outside 1..22 (a definition file's range) hold no statuses, points or dates.
        const int first = std::max<int>(o.FromWeek, 1);
        const int last = std::min<int>(o.ToWeek, kHistoryWeeks);
        const int teams = std::min<int>(league().CurrentFanSeason.teamsInUse(), kMaxTeams);
        const TeamHistoryTable history = CollectTeamHistory(teams, first, last);
        {
            // The points have to be computed for the whole range before the team rows read them.
            // The block ends the busy cursor once that is done.
            const BusyCursor busy;
            for (int week = first; week <= last; ++week) {
                ComputeWeekPoints(p.StatsSeason, week, false);
            }
        }
        const ReportFormatContext c = reportFormatContext();
        // One character more than the number, for the sign. Player points and team totals share
        // the columns, so the team width is taken when totals are shown.
        const int weekWidth = (o.IncTotalPoints ? c.Wt : c.Wp) + 1;
        LayoutBuilder players;
        players.add(0, 3, kAlignLeft, 1, o.IncPos).add(1, c.Nm, kAlignLeft).add(0, c.P, kAlignLeft, 1, o.IncProTeam);
        const int identity = players.count();
        // Has to equal the player layout's columns before the weeks, the gap of 1 at the name
        // included: with Nm 20 and P 4 and both options on, 3 + 20 + 1 + 4 = 28.
        const int identityWidth = (o.IncPos ? 3 : 0) + c.Nm + 1 + (o.IncProTeam ? c.P : 0);
        LayoutBuilder heading;
        heading.add(0, identityWidth, kAlignLeft, identity);
        for (int week = first; week <= last; ++week) {
            players.add(1, weekWidth, kAlignRight);
            heading.add(1, weekWidth, kAlignRight);
        }
        players.emit(writer, 1);
        heading.emit(writer, 2);
        ReportRow(writer).title(kind, league().LeagueHead.leagueName() + " Scoring History");
        BuildTeamOrder(0);
        for (int n = 1; n <= league().TeamOrderCount; ++n) {
            const int team = league().TeamOrder[n];
            requireFantasyTeam(team, "the team order");
            const std::vector<TeamHistoryEntry> none;
            // A team number above the collected range gets its heading and totals without player
            // rows.
            WriteTeamHistory(writer, team <= teams ? history[static_cast<std::size_t>(team)] : none, team, first, last);
        }
    });
}

} // namespace quil
