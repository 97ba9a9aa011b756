// SPDX-License-Identifier: MIT
#include "reports/builders/ScoringBreakdownReport.h"

#include "league/Calendar.h"
#include "league/LeagueData.h"
#include "league/PlayerTables.h"
#include "league/Positions.h"
#include "league/ProgramState.h"
#include "league/RosterState.h"
#include "league/Schedule.h"
#include "league/TeamNames.h"
#include "reports/ReportState.h"
#include "reports/ReportStream.h"
#include "reports/ReportWidths.h"
#include "reports/builders/ReportFormatContext.h"
#include "reports/builders/ReportRow.h"
#include "reports/builders/ReportTexts.h"
#include "reports/builders/ScheduleWalks.h"
#include "reports/builders/StatDetailText.h"
#include "reports/builders/TeamHeading.h"
#include "reports/builders/WithSection.h"
#include "scoring/StatsStore.h"
#include "scoring/WeekPoints.h"
#include "scoring/WeekResults.h"

#include <algorithm>
#include <array>
#include <string>

namespace quil {
namespace {

// Writes a block for each fantasy team with its players' points for the week, optional stat
// details and a set of totals. BuildScoringBreakdownReport computes points and results first,
// fixes the column plan once, and then lets a TeamBreakdown write each block from the shared
// roster and result tables. Player, detail and totals rows use three separate layouts, which
// ComputeBreakdownLayout sizes together so that they line up. When teams are grouped by game, the
// week's opponents come first and the remaining teams follow in team order.
constexpr int kScoringBreakdownType = 2;
constexpr int kPlayers = 1;
constexpr int kDetails = 2;
constexpr int kTotals = 3;
constexpr int kRuleDash = 4; // a "-" line above the row

// One team's block: its player rows, detail rows and totals.
class TeamBreakdown
{
public:
    // Keeps references to the writer, the layout, the details and the current report options, so
    // all of them must outlive the object. The report builder creates one object per team and uses
    // it at once.
    TeamBreakdown(ReportStreamWriter& writer, OutputKind kind, const BreakdownLayout& layout,
                  const StatDetailTexts& details, int team)
        : m_writer(writer), m_row(writer), m_kind(kind), m_layout(layout), m_details(details), m_team(team),
          m_o(reportState().CurrentReport), m_c(reportFormatContext())
    {
    }

    void write()
    {
        WriteTeamHeading(m_row, m_o, m_team, 2);
        const TRosterRec& roster = rosterState().Rosters[m_team];
        // Limits the stored count to the size of the slot array. Slots are numbered from 1 while
        // the array starts at 0, hence the slot - 1 in each access.
        const int slots = std::min<int>(roster.count, kRosterSlots);
        const auto starter = [&](int slot) { return roster.slots[static_cast<std::size_t>(slot - 1)].status == 1; };
        // With separate starters, their rows and totals come before the other players. Otherwise
        // the players stay in roster order and the starter totals follow the last of them.
        if (m_o.SeparateStarters) {
            for (int slot = 1; slot <= slots; ++slot) {
                if (starter(slot)) {
                    playerRow(slot);
                }
            }
            starterTotals();
            if (!m_o.OnlyStarters) {
                // A totals row holding only separators stands between the starters and the others.
                // If starters were listed but none of their totals is switched on, this row is the
                // one that takes the "-" line.
                m_writer.ReportLine += "|||";
                totalsRow();
                for (int slot = 1; slot <= slots; ++slot) {
                    if (!starter(slot)) {
                        playerRow(slot);
                    }
                }
            }
        } else {
            for (int slot = 1; slot <= slots; ++slot) {
                if (!m_o.OnlyStarters || starter(slot)) {
                    playerRow(slot);
                }
            }
            starterTotals();
        }
        // These figures come from the stored week result and not from the rows above, so bench or
        // potential points can be printed even when only starters are listed.
        const TWeekResult& r = result();
        total("Bench Points =", r.value(TWeekResult::Bench), m_o.IncBenchPoints);
        total("Backup Points =", r.value(TWeekResult::Reserve), m_o.IncBackupPoints);
        total("Potential Points =", r.value(TWeekResult::BestLineup), m_o.IncPotentialPoints);
        total("Team (Bonus) Points =", r.value(TWeekResult::Adjustment), m_o.IncTeamPoints);
        total("Total Points For =", r.value(TWeekResult::WeekScore), m_o.IncTotalTeamPoints);
    }

private:
    const TWeekResult& result() const
    {
        return weekResults().WeekResults[program().CurrentWeek][m_team];
    }

    void starterTotals()
    {
        const TWeekResult& r = result();
        total("Starter Points =", r.value(TWeekResult::Lineup), m_o.IncStarterPoints);
        total("Offensive Points =", r.value(TWeekResult::Offense), m_o.IncOffensePoints);
        total("Defensive Points =", r.value(TWeekResult::Defense), m_o.IncDefensePoints);
    }

    void total(const char* label, float value, bool when)
    {
        // A total that is switched off writes nothing and leaves m_afterPlayers set, so the "-"
        // line goes to the next total that is printed.
        if (when) {
            m_row.cell(label).cell(FormatTeamPoints(false, value)).cell("").cell("");
            totalsRow();
        }
    }

    // A row of the totals table: the first after player rows takes a "-" line above it.
    void totalsRow()
    {
        m_row.row(kTotals, m_afterPlayers ? kRuleDash : 0);
        m_afterPlayers = false;
    }

    // The sheet entry of the slot; a slot the sheet lacks shows no points and no flags.
    TLineupEntry sheetEntry(int slot) const
    {
        const TLineupPoints& sheet = weekResults().LineupPoints[m_team];
        // Entries are matched by their slot number, not by their position in the sheet, and the
        // count is limited to the entries the sheet can hold.
        for (int n = 1; n <= std::min<int>(sheet.count, kLineupEntries); ++n) {
            if (sheet.entry(n).slot == slot) {
                return sheet.entry(n);
            }
        }
        return TLineupEntry{};
    }

    // With PotentialPlayers on, the sheet flags decide: 1 or 3 gives the starter sign, 2 gives
    // "!", anything else a blank. With it off, the roster status decides. The starter sign is
    // itself a blank when starters have their own block, since their place already marks them.
    std::string signText(const TRosterSlot& s, const TLineupEntry& entry) const
    {
        const std::string sign = m_o.SeparateStarters ? " " : "*";
        if (m_o.PotentialPlayers) {
            if (entry.flags == 1 || entry.flags == 3) {
                return sign;
            }
            return entry.flags == 2 ? "!" : " ";
        }
        return s.status == 1 ? sign : " ";
    }

    std::string byeText(int proTeam) const
    {
        const ProgramState& p = program();
        const int bye = ProTeamByeWeek(proTeam, p.StatsSeason);
        // For a bye in week 7 this gives "Bye" in week 7, "BNW" in week 6 and nothing in other
        // weeks.
        if (bye == p.CurrentWeek) {
            return "Bye";
        }
        return bye == p.CurrentWeek + 1 ? "BNW" : "";
    }

    void playerRow(int slot)
    {
        const TRosterSlot& s = rosterState().Rosters[m_team].slots[static_cast<std::size_t>(slot - 1)];
        const int player = s.player;
        const TLineupEntry entry = sheetEntry(slot);
        const TPlayerFantasyRec& f = players().PlayerFantasy[player];
        // The cells follow the order and the option flags of l.players in ComputeBreakdownLayout.
        // The detail text is the last column there, so it is added afterwards.
        m_row.cell(positionById(players().PlayerData[player].position()).code + ":", m_o.IncPos)
            .cell(m_c.PlayerName(player))
            .cell(m_c.ProName(f.proTeam, m_c.proTeamFmt), m_o.IncProTeam)
            .cell(s.injuredReserve != 0 ? "IR" : "", m_o.IncIRStatus)
            .cell(s.protectedFlag != 0 ? "Pr" : "", m_o.IncProtectStatus)
            .cell(FormatPlayerPoints(false, entry.points), m_o.IncWeeklyScores)
            .cell(signText(s, entry), !m_o.OnlyStarters)
            .cell("(" + FormatPlayerPoints(true, f.seasonPoints) + ")", m_o.IncCumulativeScores)
            .cell(byeText(f.proTeam), m_o.IncByeWeek);
        m_afterPlayers = true;
        if (!m_o.IncDetail) {
            m_row.row(kPlayers);
            return;
        }
        const std::string detail = m_details.text(player);
        // HTML takes the detail in one piece, as does plain text when it fits: at an InfoWidth of
        // 40, a text of 40 is kept whole and one of 41 is split in two.
        const bool whole = m_kind == OutputKind::Html || static_cast<int>(detail.size()) <= m_o.InfoWidth;
        const auto [first, rest] = whole ? std::pair{detail, std::string()} : SplitDetailText(detail, m_o.InfoWidth);
        if (m_o.Below) {
            m_row.cell("").row(kPlayers);
            // A player without details gets no empty detail row below the name.
            if (detail.empty()) {
                return;
            }
            m_row.cell(first).row(kDetails);
            if (!whole) {
                m_row.cell(rest).row(kDetails);
            }
            return;
        }
        m_row.cell(first).row(kPlayers);
        if (!whole) {
            // Fills all columns but the last with blanks, so the rest of the text continues under
            // its first part: with 6 columns, 5 blanks come before it.
            for (int c = 1; c < m_layout.players.count(); ++c) {
                m_row.cell("");
            }
            m_row.cell(rest).row(kPlayers);
        }
    }

    ReportStreamWriter& m_writer;
    ReportRow m_row;
    OutputKind m_kind;
    const BreakdownLayout& m_layout;
    const StatDetailTexts& m_details;
    int m_team;
    const ReportOptions& m_o;
    ReportFormatContext m_c;
    // Set by playerRow and cleared by totalsRow, so of several totals in a row only the first is
    // ruled off from the players.
    bool m_afterPlayers = false;
};

} // namespace

BreakdownLayout ComputeBreakdownLayout(const ReportOptions& o, const ReportFormatContext& c)
{
    BreakdownLayout l;
    const bool below = o.IncDetail && o.Below;
    l.players.add(0, 3, kAlignLeft, 1, o.IncPos)
        .add(1, c.Nm, kAlignLeft)
        .add(0, c.P, kAlignLeft, 1, o.IncProTeam)
        .add(1, 2, kAlignLeft, 1, o.IncIRStatus)
        .add(1, 2, kAlignLeft, 1, o.IncProtectStatus)
        .add(1, c.Wp, kAlignRight, 1, o.IncWeeklyScores)
        .add(0, 1, kAlignLeft, 1, !o.OnlyStarters)
        .add(1, c.Tp + 2, kAlignRight, 1, o.IncCumulativeScores)
        .add(1, 3, kAlignLeft, 1, o.IncByeWeek)
        .add(1, o.InfoWidth, kAlignLeft, 1, o.IncDetail && !o.Below);
    // Width of the columns up to the weekly points, each with its leading space. With c.Nm at 20,
    // c.P at 4 and all options on, that is 3 + 21 + 4 + 3 + 3 = 34, and identity below counts the
    // same 5 columns for the totals label to span.
    l.A = (o.IncPos ? 3 : 0) + c.Nm + 1 + (o.IncProTeam ? c.P : 0) + (o.IncIRStatus ? 3 : 0) +
          (o.IncProtectStatus ? 3 : 0);
    l.identity = int{o.IncPos} + 1 + int{o.IncProTeam} + int{o.IncIRStatus} + int{o.IncProtectStatus};
    l.K = o.IncWeeklyScores ? c.Wp : 0;
    l.B = (o.OnlyStarters ? 0 : 1) + (o.IncCumulativeScores ? c.Tp + 3 : 0) + (o.IncByeWeek ? 4 : 0) +
          (o.IncDetail && !o.Below ? o.InfoWidth + 1 : 0);
    // With weekly points shown, a row is A + 1 + K + B wide, and the detail column starts 2 in.
    // For A 34, K 6 and B 12 that leaves 51 of 53 characters.
    const int rowWidth = l.A + l.K + l.B - 1;
    if (below && rowWidth < o.InfoWidth) {
        // Details wider than the row push out its last column: an InfoWidth of 60 against 51 adds
        // 9. The totals layout gets the same 9 in its last column, which keeps the three layouts
        // equally wide.
        l.widening = o.InfoWidth - rowWidth;
        l.players.widenLast(l.widening);
    }
    if (below) {
        l.details.emplace();
        const int span = l.players.count() - (o.IncPos ? 1 : 0);
        l.details->add(2, std::max<int>(o.InfoWidth, rowWidth), kAlignLeft, span);
    }
    // The totals column is at least as wide as a team total, whether or not the weekly column is shown.
    l.totals.add(0, l.A - 1, kAlignRight, l.identity)
        .add(1, std::max(l.K + 1, c.Wt), kAlignRight)
        .add(0, l.B + l.widening, kAlignLeft);
    return l;
}

void BuildScoringBreakdownReport(ReportStreamWriter& writer, OutputKind kind)
{
    const ReportOptions& o = reportState().CurrentReport;
    WithSection(writer, o.NumColumns, o.ColumnSpace, kScoringBreakdownType, kind, [&] {
        const ProgramState& p = program();
        for (int week = 1; week <= p.CurrentWeek; ++week) {
            ComputeWeekPoints(p.CurrentSeason, week, false);
        }
        ComputeWeekResults(p.CurrentWeek);
        if (o.IncCumulativeScores) {
            ComputeSeasonTotals(o.FromSeason, o.FromWeek, o.ToSeason, o.ToWeek, o.IncPlayoffs);
            // The details describe the season whose points the rows show.
            LoadSeasonStats(p.StatsSeason, false);
        }
        const BreakdownLayout layout = ComputeBreakdownLayout(o, reportFormatContext());
        layout.players.emit(writer, kPlayers);
        // The detail layout exists only when details are shown below the player, the one case in
        // which playerRow writes rows of that kind.
        if (layout.details) {
            layout.details->emit(writer, kDetails);
        }
        layout.totals.emit(writer, kTotals);
        ReportRow(writer).title(kind, league().LeagueHead.leagueName() + " Scoring Breakdown for " + seasonWeekText());
        // Created after the season's stats are loaded above, and shared by all team blocks.
        const StatDetailTexts details;
        const auto block = [&](int team) { TeamBreakdown(writer, kind, layout, details, team).write(); };
        std::array<bool, kMaxTeams + 1> written{};
        if (o.GroupTeamRoster == 1) {
            for (const TScheduleGame* game : GamesWithAnyTeam(p.CurrentWeek)) {
                for (const int team : {game->second, game->first}) {
                    // The break is written for an unset team too, so each game takes two column
                    // steps and the following pairs stay side by side.
                    writer.WriteColumnBreak();
                    if (team != 0) {
                        block(team);
                        written[static_cast<std::size_t>(team)] = true;
                    }
                }
            }
        }
        BuildTeamOrder(0);
        for (int n = 1; n <= league().TeamOrderCount; ++n) {
            const int team = league().TeamOrder[n];
            requireFantasyTeam(team, "the team order");
            // Skips the teams already written with their games. Without grouping nothing is
            // marked, so this loop writes the whole team order.
            if (!written[static_cast<std::size_t>(team)]) {
                writer.WriteColumnBreak();
                block(team);
            }
        }
    });
}

} // namespace quil
