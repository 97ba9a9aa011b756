// SPDX-License-Identifier: MIT
#include "reports/builders/FantasyScheduleReport.h"

#include "league/LeagueData.h"
#include "league/ProgramState.h"
#include "league/Schedule.h"
#include "reports/ReportState.h"
#include "reports/ReportStream.h"
#include "reports/ReportWidths.h"
#include "reports/builders/LayoutBuilder.h"
#include "reports/builders/ReportFormatContext.h"
#include "reports/builders/ReportRow.h"
#include "reports/builders/ReportTexts.h"
#include "reports/builders/ScheduleWalks.h"
#include "reports/builders/WithSection.h"
#include "scoring/WeekResults.h"

#include <algorithm>
#include <string>
#include <vector>

namespace quil {
namespace {

// Lists the fantasy games week by week, visitor first, and can add scores and the teams without a
// game. The week range is worked out once from the season and the current week. Within each week
// the game loop marks both teams as playing, and the bye loop afterwards lists those left
// unmarked.
constexpr int kFantasyScheduleType = 13;

} // namespace

void BuildFantasyScheduleReport(ReportStreamWriter& writer, OutputKind kind)
{
    const ReportOptions& o = reportState().CurrentReport;
    WithSection(writer, o.NumColumns, o.ColumnSpace, kFantasyScheduleType, kind, [&] {
        const ReportFormatContext c = reportFormatContext();
        const bool scores = o.IncWeeklyScores;
        // The score columns are two wider than a team score to make room for the parentheses.
        LayoutBuilder()
            .add(2, c.N, kAlignLeft)
            .add(0, c.Wt + 2, kAlignLeft, 1, scores)
            .add(0, 4, kAlignCentre)
            .add(0, c.N, kAlignLeft)
            .add(0, c.Wt + 2, kAlignLeft, 1, scores)
            .emit(writer, 1);
        const TFanSeason& season = league().CurrentFanSeason;
        // The schedule and the results hold weeks 1..22 only.
        const int first = std::max<int>(1, season.firstWeek());
        // The list runs to the later of the last regular week and the current week. With a last
        // regular week of 14, current week 5 gives 14 and current week 16 gives 16. If the first
        // week lies beyond the result, no week is printed.
        const int last =
            std::min<int>(kResultWeeks, std::max<int>(season.u8(TFanSeason::kLastRegularWeek), program().CurrentWeek));
        const auto score = [&](int week, int team) {
            return "(" + FormatTeamPoints(false, weekScore(week, team)) + ")";
        };
        ReportRow out(writer);
        for (int w = first; w <= last; ++w) {
            writer.WriteColumnBreak();
            out.cell("Week #" + std::to_string(w)).line(1, 0, kAlignLeft, false);
            // Created anew for each week, so marks do not carry over. Teams count from 1, hence
            // the extra place.
            std::vector<bool> playing(static_cast<std::size_t>(kMaxTeams) + 1);
            for (const TScheduleGame* game : GamesWithBothTeams(w)) {
                // The first team of a game is the home team and the second the visitor, the
                // reverse of the print order.
                const int visitor = game->second;
                const int home = game->first;
                playing[static_cast<std::size_t>(visitor)] = playing[static_cast<std::size_t>(home)] = true;
                out.cell(c.TeamName(visitor))
                    .cell(score(w, visitor), scores)
                    .cell("at")
                    .cell(c.TeamName(home))
                    .cell(score(w, home), scores)
                    .row(1);
            }
            if (!o.IncByeWeek) {
                continue;
            }
            for (int team = 1; team <= season.teamsInUse(); ++team) {
                if (!playing[static_cast<std::size_t>(team)]) {
                    // The empty cell fills the "at" column, which puts "Bye" where the opponent's
                    // name would be.
                    out.cell(c.TeamName(team)).cell(score(w, team), scores).cell("").cell("Bye").row(1);
                }
            }
        }
    });
}

} // namespace quil
