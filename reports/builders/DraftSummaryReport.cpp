// SPDX-License-Identifier: MIT
#include "reports/builders/DraftSummaryReport.h"

#include "core/Error.h"
#include "league/DraftHistory.h"
#include "league/LeagueData.h"
#include "league/PlayerTables.h"
#include "league/Positions.h"
#include "league/ProgramState.h"
#include "league/Rosters.h"
#include "league/TeamNames.h"
#include "reports/ReportState.h"
#include "reports/ReportStream.h"
#include "reports/ReportWidths.h"
#include "reports/builders/LayoutBuilder.h"
#include "reports/builders/ReportFormatContext.h"
#include "reports/builders/ReportRow.h"
#include "reports/builders/WithSection.h"

#include <algorithm>
#include <string>

namespace quil {
namespace {

// Prints the current season's draft picks for one conference, with a heading and a newspaper
// column for each round. The number of rounds comes from the season record and is limited to what
// the draft board can hold. BuildDraftBoard then fills the shared board, and the loops read it by
// round and by place within the round. The optional cells follow the same options as the layout
// columns.
constexpr int kDraftSummaryType = 11;
constexpr int kConferences = 8;

// The draft rounds the season gives the conference, within the board's size.
int roundsOfConference(int conference)
{
    // The check comes before the offset is computed. Conference 0 would give -1, which turns into
    // a huge unsigned value.
    requireRange(conference, 1, kConferences, "draft summary conference");
    const TFanSeason& s = league().CurrentFanSeason;
    // The values are two bytes each and start with conference 1, so conference 3 is read 4 bytes
    // after the start.
    const int rounds = s.i16(TFanSeason::kDraftBoardValues + 2 * static_cast<std::size_t>(conference - 1));
    // A negative value becomes 0 and prints no rounds. A value above kDraftRounds is cut so that
    // the loop stays on the board.
    return std::clamp(rounds, 0, kDraftRounds);
}

} // namespace

void BuildDraftSummaryReport(ReportStreamWriter& writer, OutputKind kind)
{
    const ReportOptions& o = reportState().CurrentReport;
    WithSection(writer, o.NumColumns, o.ColumnSpace, kDraftSummaryType, kind, [&] {
        const ReportFormatContext c = reportFormatContext();
        if (o.IncProTeam) {
            // The pro teams as the main window shows them, whatever week a command left the status at.
            UpdatePlayerStatus(0, kStatusByDate);
        }
        LayoutBuilder()
            .add(0, 4, kAlignRight)
            .add(0, c.N, kAlignLeft, 1, o.IncFanTeam)
            .add(0, 3, kAlignRight, 1, o.IncPos)
            .add(1, c.Nm, kAlignLeft)
            .add(0, c.P, kAlignLeft, 1, o.IncProTeam)
            .add(0, 10, kAlignRight, 1, o.IncSalary)
            .add(1, 3, kAlignRight, 1, o.IncContract)
            .emit(writer, 1);
        // This call also validates ConfID, so it goes ahead of BuildDraftBoard, which uses the
        // same number.
        const int rounds = roundsOfConference(o.ConfID);
        BuildDraftBoard(o.ConfID);
        const TFanSeason& season = league().CurrentFanSeason;
        ReportRow out(writer);
        if (kind != OutputKind::Html) {
            out.title(kind, std::to_string(program().CurrentSeason) + " Draft Pick Summary for " +
                                league().LeagueHead.leagueName());
            // The conference is named only when the league has several and keeps them separate.
            if (season.conferenceCount() > 1 && season.separateConferences()) {
                writer.ReportLine = "Conference #" + std::to_string(o.ConfID) + ": " + season.conferenceName(o.ConfID);
                out.line(1, 0, kAlignLeft, true);
            }
        }
        for (int r = 1; r <= rounds; ++r) {
            writer.WriteColumnBreak();
            out.cell("Round #" + std::to_string(r) + " Picks").line(1, 1, 1, false);
            const TDraftRound& round = draft().DraftBoard[r];
            // Places count from 1, and j is also the printed pick number. An empty place is
            // skipped without renumbering: if place 3 is open, the row after "# 2" is "# 4".
            for (int j = 1; j <= round.count; ++j) {
                const TDraftPick& pick = round.picks[j];
                // A place the board counts but nobody has picked yet (a draft in progress).
                if (pick.team == 0 && pick.player == 0) {
                    continue;
                }
                out.cell("#" + IntToStrW(j, 2) + ": ");
                // The optional names and codes are looked up inside conditions, so a hidden column
                // costs no lookup. The cells collect in one row, which the final row call ends.
                if (o.IncFanTeam) {
                    out.cell(c.TeamName(TeamSlotOfId(pick.team)));
                }
                if (o.IncPos) {
                    out.cell(positionById(players().PlayerData[pick.player].position()).code);
                }
                out.cell(c.PlayerName(pick.player));
                if (o.IncProTeam) {
                    out.cell(c.ProName(players().PlayerFantasy[pick.player].proTeam, c.proTeamFmt));
                }
                out.cell(" $" + FloatToStrW(8, 2, pick.salary), o.IncSalary)
                    .cell("(" + IntToStrW(pick.contract, 1) + ")", o.IncContract)
                    .row(1);
            }
        }
    });
}

} // namespace quil
