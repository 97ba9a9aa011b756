// SPDX-License-Identifier: MIT
#include "reports/builders/NFLInjuriesReport.h"

#include "league/Calendar.h"
#include "league/PlayerNameFormat.h"
#include "league/PlayerTables.h"
#include "league/Positions.h"
#include "league/ProTeams.h"
#include "league/Rosters.h"
#include "reports/ReportState.h"
#include "reports/ReportStream.h"
#include "reports/builders/LayoutBuilder.h"
#include "reports/builders/PositionGroups.h"
#include "reports/builders/ProTeamPlayers.h"
#include "reports/builders/ReportFormatContext.h"
#include "reports/builders/ReportRow.h"
#include "reports/builders/ReportScopes.h"
#include "reports/builders/WithSection.h"

#include <string>

namespace quil {
namespace {

// Writes one section with a heading for each pro team and its injured players beneath it. Player
// statuses are refreshed first, then the player index is set up and sorted by position, and only
// then are the players gathered into one list per team. The row loop prints a position code where
// the position changes, so it depends on each team's list keeping equal positions together.
constexpr int kNFLInjuriesType = 19;
constexpr int kByPosition = 2;
constexpr int kInjuredReserve = 5;

} // namespace

void BuildNFLInjuriesReport(ReportStreamWriter& writer, OutputKind kind)
{
    const ReportOptions& o = reportState().CurrentReport;
    WithSection(writer, o.NumColumns, o.ColumnSpace, kNFLInjuriesType, kind, [&] {
        const ReportFormatContext c = reportFormatContext();
        // Runs before the filter below reads `health`, so that the list shows the injuries as of
        // the league date.
        UpdatePlayerStatus(0, kStatusByDate);
        const PlayerIndexScope index(excludedPlayerSwitches(o));
        SortPlayerIndex(kByPosition, true, true);
        ReportRow out(writer);
        out.title(kind, "Injury Report for each NFL Team by Position");
        LayoutBuilder()
            .add(0, 3, kAlignLeft)
            .add(0, c.Nm, kAlignLeft)
            .add(0, 10, kAlignLeft)
            .add(0, 10, kAlignLeft)
            .emit(writer, 1);
        writer.WriteColumnBreak();
        const ProTeamPlayers injured = PlayersByProTeam([&](int player) {
            const TPlayerFantasyRec& f = players().PlayerFantasy[player];
            return f.health != 0 && PositionIncluded(o, f.position);
        });
        for (int team = 1; team <= kMaxProTeam; ++team) {
            out.cell(ProTeamName(team, kFullName, false)).line(1, 1, kAlignLeft, false);
            // -1 matches no position, so a team's first player gets a position code even when the
            // previous team ended on the same position.
            int previous = -1;
            for (const int player : injured[static_cast<std::size_t>(team)]) {
                const TPlayerFantasyRec& f = players().PlayerFantasy[player];
                // Positions 1, 1, 3 in a row give a code, an empty cell and a code.
                out.cell(f.position != previous ? positionById(f.position).code + ":" : "")
                    .cell(FormatPlayerName(player, c.nameFmt, true))
                    .cell(InjuryStatusName(f.health))
                    .cell(" (" + BodyPartName(f.bodyPart) + ")", f.health != kInjuredReserve && f.bodyPart != 0)
                    .row(1);
                previous = f.position;
            }
            writer.WriteColumnBreak();
        }
    });
}

} // namespace quil
