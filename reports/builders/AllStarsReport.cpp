// SPDX-License-Identifier: MIT
#include "reports/builders/AllStarsReport.h"

#include "league/Calendar.h"
#include "league/LeagueData.h"
#include "league/PlayerIndex.h"
#include "league/PlayerTables.h"
#include "league/Positions.h"
#include "league/ProgramState.h"
#include "league/RosterState.h"
#include "league/Rosters.h"
#include "reports/ReportState.h"
#include "reports/ReportWidths.h"
#include "reports/builders/LayoutBuilder.h"
#include "reports/builders/PlayerType.h"
#include "reports/builders/PositionGroups.h"
#include "reports/builders/ReportFormatContext.h"
#include "reports/builders/ReportRow.h"
#include "reports/builders/ReportScopes.h"
#include "reports/builders/ReportTexts.h"
#include "reports/builders/WithSection.h"
#include "scoring/WeekPoints.h"

namespace quil {
namespace {

// Ranks players by their points in the program's current week and writes up to NumPlayers rows for
// each selected position group. Player status, the player index and the owner-limit flags are
// prepared first. Then the weekly points are computed, copied into seasonPoints and used as the
// sort key. The row loop walks the one sorted index again for each group, so all groups share a
// single ranking.
constexpr int kAllStarsType = 4;
constexpr int kFirstListedPlayer = 400;

} // namespace

void BuildAllStarsReport(ReportStreamWriter& writer, OutputKind kind)
{
    const ReportOptions& o = reportState().CurrentReport;
    WithSection(writer, o.NumColumns, o.ColumnSpace, kAllStarsType, kind, [&] {
        const ProgramState& p = program();
        UpdatePlayerStatus(p.CurrentSeason, p.CurrentWeek);
        const PlayerIndexScope index(excludedPlayerSwitches(o));
        const ReportScope scope = EffectiveScope(o);
        FlagPlayersAtOwnerLimit(scope.conference, scope.division);
        for (int week = 1; week <= p.CurrentWeek; ++week) {
            ComputeWeekPoints(p.CurrentSeason, week, false);
        }
        PlayerUnitState& pl = players();
        // The sort below ranks by seasonPoints, so that shared field is filled with one week's
        // points for players 400 and up. It no longer holds a season total after this loop, and
        // code that needs totals has to compute them again.
        for (int player = kFirstListedPlayer; player <= kMaxPlayer; ++player) {
            pl.PlayerFantasy[player].seasonPoints = WeekPoints(p.CurrentSeason, p.CurrentWeek, player);
        }
        SortPlayerIndex(static_cast<int>(PlayerSort::SeasonPoints), true, true);

        const ReportFormatContext c = reportFormatContext();
        // Each optional column depends on the same option as its cell in the row chain below. The
        // two must change together, or later cells land in the wrong column.
        LayoutBuilder()
            .add(0, o.PlayerType == 0 ? 1 : 0, kAlignLeft)
            .add(1, c.Nm, kAlignLeft)
            .add(0, c.P, kAlignLeft, 1, o.IncProTeam)
            .add(1, c.N, kAlignLeft, 1, o.IncFanTeam)
            .add(1, c.Wp, kAlignRight, 1, o.IncWeeklyScores)
            .emit(writer, 1);
        ReportRow row(writer);
        if (kind != OutputKind::Html) {
            row.title(kind, league().LeagueHead.leagueName() + " All Stars for " + seasonWeekText());
            row.text(PlayerTypeLine(o.PlayerType)).line(1, 0, kAlignLeft, true);
        }
        const RosterState& r = rosterState();
        for (const PositionGroup& group : PositionGroups(o)) {
            writer.WriteColumnBreak();
            row.cell(positionById(group.position).name).line(1, 1, kAlignLeft, false);
            int written = 0;
            // The limit counts written rows, not index places. With NumPlayers at 10 and three of
            // the first ten players rejected, the walk goes on to the 13th place or further.
            for (int n = 1; n <= r.PlayerIndexCount && written < o.NumPlayers; ++n) {
                const int player = r.PlayerIndex[n];
                const TPlayerFantasyRec& f = pl.PlayerFantasy[player];
                if (!InPositionGroup(group, o, pl.PlayerData[player].position()) ||
                    ProTeamByeWeek(f.proTeam, p.CurrentSeason) == p.CurrentWeek ||
                    !PassesPlayerType(o.PlayerType, player)) {
                    continue;
                }
                // The roster search runs only when the fantasy team column is shown. A result of 0
                // means no holder and gives an empty cell.
                const int holder = o.IncFanTeam ? FindRosterOfPlayer(player, scope.conference, scope.division) : 0;
                row.cell(AvailabilitySign(player))
                    .cell(c.PlayerName(player))
                    .cell(c.ProName(f.proTeam, c.proTeamFmt), o.IncProTeam)
                    .cell(holder != 0 ? c.TeamName(holder) : "", o.IncFanTeam)
                    .cell(FormatPlayerPoints(false, pl.PlayerFantasy[player].seasonPoints), o.IncWeeklyScores)
                    .row(1);
                ++written;
            }
        }
    });
}

} // namespace quil
