// SPDX-License-Identifier: MIT
#include "reports/builders/StartingLineupsReport.h"

#include "league/LeagueData.h"
#include "league/PlayerNameFormat.h"
#include "league/PlayerTables.h"
#include "league/Positions.h"
#include "league/ProgramState.h"
#include "league/RosterState.h"
#include "league/Rosters.h"
#include "league/Schedule.h"
#include "league/TeamNames.h"
#include "reports/ReportState.h"
#include "reports/ReportWidths.h"
#include "reports/builders/LayoutBuilder.h"
#include "reports/builders/ReportFormatContext.h"
#include "reports/builders/ReportRow.h"
#include "reports/builders/ReportTexts.h"
#include "reports/builders/ScheduleWalks.h"
#include "reports/builders/TeamHeading.h"
#include "reports/builders/WithSection.h"

#include <algorithm>

namespace quil {
namespace {

// Prints each team's line-up of the current week, starters first and backups below, with optional
// position, pro team, salary and a blank to fill in scores. BuildStartingLineupsReport emits the
// layout and chooses the order of teams, either game by game or by the team order. For each team
// it starts a new column and calls writeTeamLineup, which rebuilds that team's roster in the
// shared rosterState and reads it from there.
constexpr int kStartingLineupsType = 5;
constexpr int kLineupNameWidth = 24;

void writeTeamLineup(ReportStreamWriter& writer, int team)
{
    const ReportOptions& o = reportState().CurrentReport;
    const ReportFormatContext c = reportFormatContext();
    requireFantasyTeam(team, "the starting line-ups");
    // Has to come before the roster is read below, since Rosters holds whatever the last rebuild
    // left.
    RebuildRosters(team, 0);
    ReportRow row(writer);
    WriteTeamHeading(row, o, team, 1);
    const TRosterRec& roster = rosterState().Rosters[team];
    const int slots = std::min<int>(roster.count, kRosterSlots);
    double total = 0;
    // Writes one player and adds his salary to the total, also when the salary column is off. The
    // cells follow the layout's columns in order and under the same options.
    const auto lineupRow = [&](const TRosterSlot& s) {
        total += s.salary;
        row.cell(positionById(players().PlayerData[s.player].position()).code + ":", o.IncPos)
            .cell(FormatPlayerName(s.player, o.NameFmt, true))
            .cell(c.ProName(players().PlayerFantasy[s.player].proTeam, c.proTeamFmt), o.IncProTeam)
            .cell(" $" + FloatToStrW(8, 2, s.salary), o.IncSalary)
            .cell("_____", o.IncWeeklyScores)
            .row(1);
    };
    // Starters are written in slot order while the highest status is noted, then one pass per
    // status writes the backups. Statuses 1, 3, 1, 2 print slots 0 and 2, then slot 3, then slot
    // 1. A status of 0 is not printed.
    int highest = 0;
    for (int k = 0; k < slots; ++k) {
        const TRosterSlot& s = roster.slots[static_cast<std::size_t>(k)];
        if (s.status == 1) {
            lineupRow(s);
        } else {
            highest = std::max<int>(highest, s.status);
        }
    }
    if (highest > 1) {
        row.cell("Backups").line(1, 1, kAlignLeft, false);
        for (int status = 2; status <= highest; ++status) {
            for (int k = 0; k < slots; ++k) {
                if (roster.slots[static_cast<std::size_t>(k)].status == status) {
                    lineupRow(roster.slots[static_cast<std::size_t>(k)]);
                }
            }
        }
    }
    const TFanSeason& fan = league().CurrentFanSeason;
    if (fan.u8(TFanSeason::kSalaryOption1) != 0 || fan.u8(TFanSeason::kSalaryOption2) != 0) {
        // The empty cells take the same options as the player rows, which keeps the total under
        // the salaries.
        row.cell("", o.IncPos).cell("").cell("", o.IncProTeam).cell("$" + FloatToStrW(8, 2, total), o.IncSalary).row(1);
    }
}

} // namespace

void BuildStartingLineupsReport(ReportStreamWriter& writer, OutputKind kind)
{
    const ReportOptions& o = reportState().CurrentReport;
    WithSection(writer, o.NumColumns, o.ColumnSpace, kStartingLineupsType, kind, [&] {
        const ReportFormatContext c = reportFormatContext();
        LayoutBuilder()
            .add(0, 3, kAlignLeft, 1, o.IncPos)
            .add(1, kLineupNameWidth, kAlignLeft)
            .add(0, c.P, kAlignLeft, 1, o.IncProTeam)
            .add(0, 12, kAlignRight, 1, o.IncSalary)
            .add(1, 5, kAlignLeft, 1, o.IncWeeklyScores)
            .emit(writer, 1);
        ReportRow(writer).title(kind, league().LeagueHead.leagueName() + " Starting Line-Ups for " + seasonWeekText());
        // Opponents are printed next to each other here, and a team without a game in the list
        // does not appear. The return leaves just the lambda, so WithSection still finishes the
        // section.
        if (o.GroupTeamRoster == 1) {
            for (const TScheduleGame* game : GamesWithBothTeams(program().CurrentWeek)) {
                for (const int team : {game->first, game->second}) {
                    writer.WriteColumnBreak();
                    writeTeamLineup(writer, team);
                }
            }
            return;
        }
        BuildTeamOrder(0);
        for (int n = 1; n <= league().TeamOrderCount; ++n) {
            writer.WriteColumnBreak();
            writeTeamLineup(writer, league().TeamOrder[n]);
        }
    });
}

} // namespace quil
