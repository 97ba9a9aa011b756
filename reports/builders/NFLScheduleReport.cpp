// SPDX-License-Identifier: MIT
#include "reports/builders/NFLScheduleReport.h"

#include "core/Error.h"
#include "league/Calendar.h"
#include "league/ProTeams.h"
#include "league/ProgramState.h"
#include "league/WeekMatchups.h"
#include "reports/ReportState.h"
#include "reports/ReportStream.h"
#include "reports/builders/LayoutBuilder.h"
#include "reports/builders/ReportFormatContext.h"
#include "reports/builders/ReportRow.h"
#include "reports/builders/WithSection.h"

#include <string>
#include <vector>

namespace quil {
namespace {

// Prints the pro games of the current season either week by week or as one schedule per team. Both
// forms draw on BuildWeekMatchups(), which leaves one week's games in shared state to be read
// through weekMatchups(). The weekly form reads each week right after building it, while the team
// form needs all weeks for each team and so keeps copies of them.
constexpr int kNFLScheduleType = 17;
constexpr int kLastRegularProWeek = 17;

std::string weekText(int week)
{
    return "Week #" + std::to_string(week);
}

void writeByWeek(ReportStreamWriter& writer, const ReportOptions& o, const ReportFormatContext& c)
{
    LayoutBuilder().add(2, c.P, kAlignLeft).add(0, 4, kAlignCentre).add(0, c.P, kAlignLeft).emit(writer, 1);
    const int season = program().CurrentSeason;
    // A GroupWeek of 1 narrows the loop to the current week; any other value runs from week 1 to
    // 17.
    const int first = o.GroupWeek == 1 ? program().CurrentWeek : 1;
    const int last = o.GroupWeek == 1 ? program().CurrentWeek : kLastRegularProWeek;
    ReportRow out(writer);
    for (int w = first; w <= last; ++w) {
        writer.WriteColumnBreak();
        out.cell(weekText(w)).line(1, 0, kAlignLeft, false);
        // Has to come before weekMatchups() is read, because it fills that state for week `w`.
        BuildWeekMatchups(season, w);
        const WeekMatchupsState& m = weekMatchups();
        std::vector<std::string> byes;
        for (int team = 1; team <= kMaxProTeam; ++team) {
            const TWeekMatchup& game = m.WeekMatchups[team];
            // Each game is entered under both teams, so only the visitor's entry is printed. If
            // team 3 plays at team 8, entry 3 has opponent 8 and home 0 and gives the row, while
            // entry 8 gives none. Opponent 0 means the team is idle.
            if (game.opponent == 0) {
                byes.push_back(c.ProName(team, c.proTeamFmt));
            } else if (game.home == 0) {
                out.cell(c.ProName(team, c.proTeamFmt)).cell("at").cell(c.ProName(game.opponent, c.proTeamFmt)).row(1);
            }
        }
        // Idle teams are collected during the loop so that they follow the games; a week without
        // any gets no bye heading.
        if (!byes.empty()) {
            out.cell("Bye Teams").line(1, 0, kAlignLeft, false);
            WriteNamePairs(writer, 1, byes);
        }
    }
}

void writeByTeam(ReportStreamWriter& writer, const ReportOptions& o, const ReportFormatContext& c)
{
    // The second column has five characters beyond the team name, of which " at " takes four.
    LayoutBuilder().add(1, 8, kAlignRight).add(0, c.P + 5, kAlignLeft).emit(writer, 1);
    // The team chooser lists "All Teams" (0) and then the pro teams.
    requireRange(o.GroupTeam, 0, kMaxProTeam, "NFL schedule team");
    const int first = o.GroupTeam == 0 ? 1 : o.GroupTeam;
    const int last = o.GroupTeam == 0 ? kMaxProTeam : o.GroupTeam;
    const int season = program().CurrentSeason;
    // Every week's games once, rather than once per team.
    std::vector<WeekMatchupsState> weeks(calendar().WeeksPerSeason[season] + 1u);
    // The vector has one element more than the season has weeks, so the week number is the index
    // and element 0 stays unused.
    for (std::size_t w = 1; w < weeks.size(); ++w) {
        BuildWeekMatchups(season, static_cast<int>(w));
        // The copy is needed because the next BuildWeekMatchups() call replaces the shared state.
        weeks[w] = weekMatchups();
    }
    ReportRow out(writer);
    for (int team = first; team <= last; ++team) {
        writer.WriteColumnBreak();
        out.cell(c.ProName(team, c.proTeamFmt) + " " + std::to_string(season) + " Schedule")
            .line(1, 0, kAlignLeft, false);
        for (int w = 1; w < static_cast<int>(weeks.size()); ++w) {
            const TWeekMatchup& game = weeks[static_cast<std::size_t>(w)].WeekMatchups[team];
            // A week without an opponent counts as a bye only up to week 17. In later weeks an
            // idle team gets no row at all.
            if (game.opponent != 0) {
                out.cell(weekText(w))
                    .cell((game.home != 0 ? " " : " at ") + c.ProName(game.opponent, c.proTeamFmt))
                    .row(1);
            } else if (w <= kLastRegularProWeek) {
                out.cell(weekText(w)).cell(" * Bye *").row(1);
            }
        }
    }
}

} // namespace

void BuildNFLScheduleReport(ReportStreamWriter& writer, OutputKind kind)
{
    const ReportOptions& o = reportState().CurrentReport;
    WithSection(writer, o.NumColumns, o.ColumnSpace, kNFLScheduleType, kind, [&] {
        const ReportFormatContext c = reportFormatContext();
        // A GroupEntries of 1 selects the weekly form, and any other value the team form.
        if (o.GroupEntries == 1) {
            writeByWeek(writer, o, c);
        } else {
            writeByTeam(writer, o, c);
        }
    });
}

} // namespace quil
