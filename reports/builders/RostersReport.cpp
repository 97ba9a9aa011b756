// SPDX-License-Identifier: MIT
#include "reports/builders/RostersReport.h"

#include "core/Error.h"
#include "league/Calendar.h"
#include "league/LeagueData.h"
#include "league/PlayerTables.h"
#include "league/Positions.h"
#include "league/ProgramState.h"
#include "league/RosterState.h"
#include "league/Rosters.h"
#include "league/TeamNames.h"
#include "reports/ReportState.h"
#include "reports/ReportStream.h"
#include "reports/ReportWidths.h"
#include "reports/builders/LayoutBuilder.h"
#include "reports/builders/ReportFormatContext.h"
#include "reports/builders/ReportRow.h"
#include "reports/builders/ReportTexts.h"
#include "reports/builders/WithSection.h"
#include "scoring/WeekPoints.h"

#include <string>
#include <vector>

namespace quil {
namespace {

// Writes rosters as one block per team, either for a single team or for all in team order.
// BuildRostersReport first updates player status and, if asked, season totals, then emits the
// layout and title and builds the team order; WriteTeamRoster relies on that work for its rows.
// The column list drives both layout and headings, but the data rows and the salary total repeat
// its order and switches by hand. A column added, moved or switched differently must therefore be
// changed in all of these places.
constexpr int kRostersType = 6;

// The switchable columns in layout order, each with its heading.
struct Column
{
    // A column that is off is absent from the layout, the headings and the rows alike; it is not
    // left blank.
    bool on;
    int gap, width, align;
    const char* heading;
};

// Built once for the layout and again for each team's headings, so both come from the same
// definition. The player column has no switch, which means a row always has at least one cell.
std::vector<Column> rosterColumns(const ReportOptions& o, const ReportFormatContext& c)
{
    return {
        {o.IncPos, 0, 3, kAlignRight, "Pos"},
        {true, 1, c.Nm, kAlignLeft, "Player"},
        {o.IncProTeam, 0, c.P, kAlignLeft, "NFL Team"},
        {o.IncIRStatus, 1, 2, kAlignLeft, "IR"},
        {o.IncProtectStatus, 1, 2, kAlignLeft, "Pr"},
        {o.IncByeWeek, 0, 3, kAlignRight, "Bye"},
        {o.IncCumulativeScores, 0, 8, kAlignRight, "Points"},
        {o.IncSalary, 0, 12, kAlignRight, "Salary"},
        {o.IncContract, 1, 3, kAlignRight, "Yrs"},
        {o.IncDraftRound, 1, 3, kAlignRight, "Rd"},
        {o.IncDraftPick, 1, 3, kAlignRight, "Pk"},
    };
}

// Either option is enough. This decides only whether a total row is written; the salary column
// itself follows IncSalary.
bool salariesInUse()
{
    const TFanSeason& s = league().CurrentFanSeason;
    return s.u8(TFanSeason::kSalaryOption1) != 0 || s.u8(TFanSeason::kSalaryOption2) != 0;
}

// "K" for a player assigned without a pick, the round when drafted, "FA" when picked up.
std::string roundText(const TRosterSlot& s)
{
    // Round 0 with pick 1 is the mark for "K", so it must be tested before the general case, which
    // would print "0". Round 3 with pick 7 gives "3", and 0 with 0 gives "FA".
    if (s.draftRound == 0 && s.draftPick == 1) {
        return "K";
    }
    if (s.draftRound != 0 || s.draftPick != 0) {
        return std::to_string(s.draftRound);
    }
    return "FA";
}

// Empty for the two undrafted marks, 0 with 0 and 0 with 1. Pick 1 of a real round is still shown:
// round 3 with pick 1 gives "1".
std::string pickText(const TRosterSlot& s)
{
    return s.draftRound != 0 || (s.draftPick != 0 && s.draftPick != 1) ? std::to_string(s.draftPick) : "";
}

} // namespace

void WriteTeamRoster(ReportStreamWriter& writer, int team)
{
    const ReportOptions& o = reportState().CurrentReport;
    const ReportFormatContext c = reportFormatContext();
    // Must come before the roster is read below, so that the rows show the rebuilt slots.
    RebuildRosters(team, 0);
    writer.WriteColumnBreak();
    // The id and the slot are different numbers: FantasyTeams and the team name go by slot, while
    // Rosters goes by id. The check after this keeps a failed lookup from being used as an index.
    const int slot = TeamSlotOfId(team);
    requireFantasyTeam(slot, "the team order");
    const TFantasyTeam& t = league().FantasyTeams[slot];
    const TRosterRec& roster = rosterState().Rosters[team];
    ReportRow out(writer);
    // Holds the latest heading line until it is known whether another follows. Each optional line
    // first writes out the one before it without a rule, so the rule under the heading lands on
    // the last line, whichever that is. With the owner on and the player count off, it goes under
    // the owner.
    std::string line = FormatTeamName(slot, c.fanTeamFmt, false);
    if (o.IncOwner) {
        out.cell(line).line(1, 0, kAlignLeft, false);
        const std::string coOwner = t.owner(2, OwnerField::Name);
        line = t.ownerName() + (coOwner.empty() ? "" : " & " + coOwner);
    }
    if (o.IncTotalPlayers) {
        out.cell(line).line(1, 0, kAlignLeft, false);
        line = std::to_string(roster.count) + " Total Players";
    }
    out.cell(line).line(1, 2, kAlignLeft, false);
    for (const Column& column : rosterColumns(o, c)) {
        out.cell(column.heading, column.on);
    }
    out.row(1, 1);

    const int season = program().CurrentSeason;
    double total = 0;
    // A starting value meant to differ from the first player's position, so that his row shows the
    // code. Positions 2, 2, 3 then print code, blank, code. A position that came back later in the
    // roster would print its code again.
    int previous = kTotalsPosition;
    for (int n = 0; n < roster.count; ++n) {
        const TRosterSlot& s = roster.slots[static_cast<std::size_t>(n)];
        const TPlayerFantasyRec& f = players().PlayerFantasy[s.player];
        const int position = players().PlayerData[s.player].position();
        // Added up for every slot, whether or not the salary column is shown.
        total += s.salary;
        out.cell(position != previous ? positionById(position).code + ": " : " ", o.IncPos)
            .cell(c.PlayerName(s.player))
            .cell(c.ProName(f.proTeam, c.proTeamFmt), o.IncProTeam)
            .cell(s.injuredReserve != 0 ? "IR" : "", o.IncIRStatus)
            .cell(s.protectedFlag != 0 ? "Pr" : "", o.IncProtectStatus)
            .cell(std::to_string(ProTeamByeWeek(f.proTeam, season)), o.IncByeWeek)
            .cell(FormatPlayerPoints(true, f.seasonPoints), o.IncCumulativeScores)
            .cell(" $" + FloatToStrW(8, 2, s.salary), o.IncSalary)
            .cell("(" + IntToStrW(s.contract, 1) + ")", o.IncContract)
            .cell(roundText(s), o.IncDraftRound)
            .cell(pickText(s), o.IncDraftPick)
            .row(1);
        previous = position;
    }
    if (salariesInUse()) {
        // Blank cells for the columns ahead of Salary, under the same switches, so that the total
        // falls below the salaries.
        for (const bool on :
             {o.IncPos, true, o.IncProTeam, o.IncIRStatus, o.IncProtectStatus, o.IncByeWeek, o.IncCumulativeScores}) {
            out.cell("", on);
        }
        out.cell("$" + FloatToStrW(8, 2, total), o.IncSalary).cell("", o.IncContract).row(1);
    }
}

void BuildRostersReport(ReportStreamWriter& writer, OutputKind kind, int team)
{
    requireRange(team, 0, kMaxTeams, "roster report team");
    const ReportOptions& o = reportState().CurrentReport;
    WithSection(writer, o.NumColumns, o.ColumnSpace, kRostersType, kind, [&] {
        UpdatePlayerStatus(0, kStatusByDate);
        if (o.IncCumulativeScores) {
            // Runs before any team is written, because the rows take their points from the
            // players' seasonPoints.
            ComputeSeasonTotals(o.FromSeason, o.FromWeek, o.ToSeason, o.ToWeek, o.IncPlayoffs);
        }
        LayoutBuilder layout;
        for (const Column& column : rosterColumns(o, reportFormatContext())) {
            layout.add(column.gap, column.width, column.align, 1, column.on);
        }
        layout.emit(writer, 1);
        ReportRow(writer).title(kind, league().LeagueHead.leagueName() + " Rosters as of " + seasonWeekText());
        // Needed for a single team too, since WriteTeamRoster looks up the team's slot.
        BuildTeamOrder(0);
        if (team != 0) {
            WriteTeamRoster(writer, team);
            return;
        }
        const LeagueData& l = league();
        for (int i = 1; i <= l.TeamOrderCount; ++i) {
            WriteTeamRoster(writer, l.TeamOrder[i]);
        }
    });
}

} // namespace quil
