// SPDX-License-Identifier: MIT
#include "reports/builders/DraftCheatSheetReport.h"

#include "league/Calendar.h"
#include "league/LeagueData.h"
#include "league/PlayerIndex.h"
#include "league/PlayerTables.h"
#include "league/Positions.h"
#include "league/ProgramState.h"
#include "league/RosterState.h"
#include "league/Rosters.h"
#include "reports/ReportState.h"
#include "reports/ReportStream.h"
#include "reports/ReportWidths.h"
#include "reports/builders/LayoutBuilder.h"
#include "reports/builders/PlayerType.h"
#include "reports/builders/PositionGroups.h"
#include "reports/builders/ReportFormatContext.h"
#include "reports/builders/ReportRow.h"
#include "reports/builders/ReportScopes.h"
#include "reports/builders/WithSection.h"
#include "scoring/WeekPoints.h"

#include <algorithm>
#include <functional>
#include <string>

namespace quil {
namespace {

// Ranks players by their points over the definition's time frame and prints numbered rows, either
// as one list or under a heading for each position. The builder computes the totals, sorts the
// shared player index and then hands the rows to a CheatSheet. That object keeps the running row
// number and asks a caller's test which positions belong in the current list. Its layout has to be
// written before its first row.
constexpr int kDraftCheatSheetType = 12;
constexpr int kBySeasonPoints = 5;
// In the single list a new newspaper column starts after this many rows.
constexpr int kRowsPerListColumn = 50;

// Writes the column layout and the player rows for both forms of the sheet. It keeps a reference
// to the options and the writer, so both must outlive it. The row number is shared between players
// and row.
class CheatSheet
{
public:
    CheatSheet(ReportStreamWriter& writer, const ReportOptions& o, bool list)
        : m_writer(writer), m_out(writer), m_o(o), m_c(reportFormatContext()), m_list(list),
          m_salaries(league().LeagueHead.u8(TLeagueHeader::kShowSalaries) != 0)
    {
    }

    void layout() const
    {
        // The number column is one wider from 100 players on, because "100." takes four characters
        // and "99." takes three. The optional columns follow the same conditions as the cells in
        // row and must be changed together with them.
        LayoutBuilder()
            .add(0, m_o.NumPlayers >= 100 ? 4 : 3, kAlignRight)
            .add(0, m_o.PlayerType == 0 ? 1 : 0, kAlignLeft)
            .add(1, m_c.Nm, kAlignLeft)
            .add(0, 3, kAlignLeft, 1, m_list && m_o.IncPos)
            .add(1, m_c.P, kAlignLeft, 1, m_o.IncProTeam)
            .add(1, std::max(m_c.Tp, 3), kAlignRight, 1, m_o.IncCumulativeScores)
            .add(1, 3, kAlignLeft, 1, m_o.IncByeWeek)
            .add(1, 10, kAlignRight, 1, m_salaries)
            .emit(m_writer, 1);
    }

    // The ranked players `take` accepts while fewer than NumPlayers rows are counted, then with
    // IncRookies this season's rookies without points (not limited; a ranked rookie is listed again).
    void players(const std::function<bool(int position)>& take)
    {
        // Each call numbers its rows from 1 again, so every position group has its own ranking and
        // its own limit.
        m_counter = 0;
        const RosterState& r = rosterState();
        // The counter is raised in row, and only for a player who passes the type filter. Rejected
        // players therefore take no place in the limit.
        for (int n = 1; n <= r.PlayerIndexCount && m_counter < m_o.NumPlayers; ++n) {
            const int player = r.PlayerIndex[n];
            if (take(position(player))) {
                row(player, false);
            }
        }
        if (!m_o.IncRookies) {
            return;
        }
        const int season = program().CurrentSeason;
        // The index is walked a second time from the start, and numbering continues: after 20
        // ranked rows the first rookie is "21.".
        for (int n = 1; n <= r.PlayerIndexCount; ++n) {
            const int player = r.PlayerIndex[n];
            if (take(position(player)) && quil::players().PlayerData[player].draftYear() == season &&
                quil::players().PlayerFantasy[player].seasonPoints == 0) {
                row(player, true);
            }
        }
    }

private:
    static int position(int player)
    {
        return quil::players().PlayerData[player].position();
    }

    void row(int player, bool rookie)
    {
        // This test must stay ahead of the counter, or filtered players would leave gaps in the
        // numbering.
        if (!PassesPlayerType(m_o.PlayerType, player)) {
            return;
        }
        ++m_counter;
        const TPlayerFantasyRec& f = quil::players().PlayerFantasy[player];
        // Rookies show their draft round in the points column, so round 3 reads "R:3".
        const std::string points = rookie ? "R:" + std::to_string(quil::players().PlayerData[player].draftRound())
                                          : FormatPlayerPoints(true, f.seasonPoints);
        m_out.cell(std::to_string(m_counter) + ".")
            .cell(AvailabilitySign(player))
            .cell(m_c.PlayerName(player))
            .cell(positionById(position(player)).code, m_list && m_o.IncPos)
            .cell(m_c.ProName(f.proTeam, m_c.proTeamFmt), m_o.IncProTeam)
            .cell(points, m_o.IncCumulativeScores)
            .cell("(" + std::to_string(ProTeamByeWeek(f.proTeam, program().CurrentSeason)) + ")", m_o.IncByeWeek)
            .cell(FloatToStrW(5, 2, f.predefinedSalary), m_salaries)
            .row(1);
        // The break falls after rows 50, 100 and so on. Rookie rows count too, and the position
        // form never breaks here.
        if (m_list && m_counter % kRowsPerListColumn == 0) {
            m_writer.WriteColumnBreak();
        }
    }

    ReportStreamWriter& m_writer;
    ReportRow m_out;
    const ReportOptions& m_o;
    ReportFormatContext m_c;
    bool m_list;
    bool m_salaries;
    int m_counter = 0;
};

} // namespace

void BuildDraftCheatSheetReport(ReportStreamWriter& writer, OutputKind kind)
{
    const ReportOptions& o = reportState().CurrentReport;
    WithSection(writer, o.NumColumns, o.ColumnSpace, kDraftCheatSheetType, kind, [&] {
        const PlayerIndexScope index(excludedPlayerSwitches(o));
        UpdatePlayerStatus(0, kStatusByDate);
        FlagPlayersAtOwnerLimit(o.ConfID, o.DivID);
        // The totals have to be in place before the sort and before any row, since both depend on
        // the season points.
        ComputeSeasonTotals(o.FromSeason, o.FromWeek, o.ToSeason, o.ToWeek, o.IncPlayoffs);
        // The season totals reset a sort by points: the sort is forced.
        SortPlayerIndex(kBySeasonPoints, true, true);
        ReportRow out(writer);
        if (kind != OutputKind::Html) {
            out.text("Draft Cheat Sheet for " + league().LeagueHead.leagueName()).line(1, 0, kAlignLeft, true);
            out.text("(based on Player Point Values from " + std::to_string(o.FromSeason) + " Week #" +
                     std::to_string(o.FromWeek) + " through " + std::to_string(o.ToSeason) + " Week #" +
                     std::to_string(o.ToWeek) + ")")
                .line(1, 2, kAlignLeft, true);
            out.text(PlayerTypeLine(o.PlayerType)).line(1, 0, kAlignLeft, true);
        }
        CheatSheet sheet(writer, o, !o.SeparatePos);
        sheet.layout();
        // In the single list one call takes all included positions, and the position column can be
        // shown because there is no heading to tell them apart.
        if (!o.SeparatePos) {
            writer.WriteColumnBreak();
            sheet.players([&](int position) { return PositionIncluded(o, position); });
            return;
        }
        // A named object, so the position order it sets up lasts through the whole loop until the
        // callback ends.
        const PositionOrderScope order;
        for (const PositionGroup& group : PositionGroups(o)) {
            writer.WriteColumnBreak();
            out.cell(positionById(group.position).name).line(1, 1, kAlignLeft, false);
            sheet.players([&](int position) { return InPositionGroup(group, o, position); });
        }
    });
}

} // namespace quil
