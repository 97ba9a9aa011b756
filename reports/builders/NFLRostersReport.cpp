// SPDX-License-Identifier: MIT
#include "reports/builders/NFLRostersReport.h"

#include "league/Calendar.h"
#include "league/PlayerNameFormat.h"
#include "league/PlayerTables.h"
#include "league/Positions.h"
#include "league/ProTeams.h"
#include "league/RosterState.h"
#include "league/Rosters.h"
#include "reports/ReportState.h"
#include "reports/ReportStream.h"
#include "reports/builders/LayoutBuilder.h"
#include "reports/builders/PlayerType.h"
#include "reports/builders/PositionGroups.h"
#include "reports/builders/ProTeamPlayers.h"
#include "reports/builders/ReportFormatContext.h"
#include "reports/builders/ReportRow.h"
#include "reports/builders/ReportScopes.h"
#include "reports/builders/WithSection.h"

#include <array>
#include <string>

namespace quil {
namespace {

// Prints the pro players in one of four arrangements chosen by a single order value, which selects
// the sort, the title, the column layout and the walk over the players. The build function
// refreshes statuses and owner-limit flags and sets up the player index, then hands over to a
// writer object that lives for one report. The same filter on position and player type applies in
// all four arrangements. Each walk must write its cells in the sequence of the layout picked for
// its order, so the two change together.
constexpr int kNFLRostersType = 16;
// Highest position that perPosition() gives a heading; its array has one slot more so that a
// position can be used as the index directly.
constexpr int kLastPlayerPosition = 22;

constexpr int kAlphabetical = 0;
constexpr int kTeamsByPosition = 1;
constexpr int kTeamsAlphabetical = 2;
constexpr int kByPosition = 3;

// Indexed by the order constants above, so the sequence here must follow their values 0 to 3.
constexpr std::array<const char*, 4> kTitles = {
    "Alphabetical List of NFL Players", "Rosters for each NFL Team by Position",
    "Alphabetical Rosters for each NFL Team", "Alphabetical List of NFL Players by Position"};

class RosterWriter
{
public:
    RosterWriter(ReportStreamWriter& writer, const ReportOptions& o)
        : m_writer(writer), m_out(writer), m_o(o), m_c(reportFormatContext())
    {
    }

    void write(OutputKind kind, int order)
    {
        // The two alphabetical orders sort the index by name (1), the other two by position (2).
        // The walks do no sorting of their own.
        const bool byName = order == kAlphabetical || order == kTeamsAlphabetical;
        SortPlayerIndex(byName ? 1 : 2, true, true);
        // The sign tells available players from taken ones, which is only of use when both are
        // listed (type 0). Otherwise the column shrinks to width 0 but stays in the layout,
        // because the rows still write a cell for it.
        const int sign = m_o.PlayerType == 0 ? 1 : 0;
        LayoutBuilder layout;
        switch (order) {
        case kTeamsByPosition:
            layout.add(0, 3, kAlignLeft).add(0, sign, kAlignLeft).add(0, m_c.Nm, kAlignLeft);
            break;
        // This order has no sign column, so perTeam() writes two cells here instead of three, and
        // the line about the player type is left out below.
        case kTeamsAlphabetical:
            layout.add(0, 3, kAlignLeft).add(1, m_c.Nm, kAlignLeft);
            break;
        case kByPosition:
            layout.add(0, sign, kAlignLeft).add(0, m_c.Nm, kAlignLeft).add(0, m_c.P, kAlignLeft);
            break;
        default:
            layout.add(0, sign, kAlignLeft).add(0, m_c.Nm, kAlignLeft).add(0, 3, kAlignLeft).add(0, m_c.P, kAlignLeft);
            break;
        }
        // HTML output gets neither the title nor the player type line from here.
        if (kind != OutputKind::Html) {
            m_out.title(kind, kTitles[static_cast<std::size_t>(order)]);
            if (order != kTeamsAlphabetical) {
                m_out.text(PlayerTypeLine(m_o.PlayerType)).line(1, 0, kAlignLeft, true);
            }
        }
        layout.emit(m_writer, 1);
        m_writer.WriteColumnBreak();
        switch (order) {
        case kTeamsByPosition:
        case kTeamsAlphabetical:
            perTeam(order == kTeamsByPosition);
            break;
        case kByPosition:
            perPosition();
            break;
        default:
            list();
            break;
        }
    }

private:
    // A player must pass both tests. A player type other than 0, 1 or 2 passes nobody, which
    // leaves the lists empty.
    bool listed(int player) const
    {
        return PositionIncluded(m_o, players().PlayerFantasy[player].position) &&
               PassesPlayerType(m_o.PlayerType, player);
    }
    // "*" for a player another team may still take; nothing for one at the owner limit.
    static std::string sign(int player)
    {
        return players().PlayerFantasy[player].atOwnerLimit == 0 ? "*" : "";
    }
    std::string name(int player, bool pad) const
    {
        return FormatPlayerName(player, m_c.nameFmt, pad);
    }
    std::string proTeam(int player) const
    {
        return m_c.ProName(players().PlayerFantasy[player].proTeam, m_c.proTeamFmt);
    }
    // The colon form is for the per-team rows, where the code stands in front of the name; list()
    // prints the bare code.
    static std::string code(int player)
    {
        return positionById(players().PlayerFantasy[player].position).code + ":";
    }

    // The index counts from 1, so the loop includes PlayerIndexCount itself. Rows come out in
    // index order, with filtered players simply passed over.
    void list()
    {
        const RosterState& r = rosterState();
        for (int n = 1; n <= r.PlayerIndexCount; ++n) {
            const int player = r.PlayerIndex[n];
            if (listed(player)) {
                m_out.cell(sign(player))
                    .cell(name(player, true))
                    .cell(positionById(players().PlayerFantasy[player].position).code)
                    .cell(proTeam(player))
                    .row(1);
            }
        }
    }

    // A team without listed players still gets its heading and its column break.
    void perTeam(bool byPosition)
    {
        const ProTeamPlayers teams = PlayersByProTeam([&](int player) { return listed(player); });
        for (int team = 1; team <= kMaxProTeam; ++team) {
            m_out.cell(ProTeamName(team, kFullName, false)).line(1, 2, kAlignLeft, false);
            // Reset for each team, so the first row under a heading carries its position code.
            int previous = -1;
            for (const int player : teams[static_cast<std::size_t>(team)]) {
                const int position = players().PlayerFantasy[player].position;
                // By position, the code appears only where a run starts: positions 1, 1, 2 print
                // code, blank, code. In the alphabetical order neighbours may differ in position
                // at any row, so each row carries its own code.
                if (byPosition) {
                    m_out.cell(position != previous ? code(player) : "").cell(sign(player)).cell(name(player, false));
                } else {
                    m_out.cell(code(player)).cell(name(player, false));
                }
                m_out.row(1);
                previous = position;
            }
            m_writer.WriteColumnBreak();
        }
    }

    void perPosition()
    {
        // The index is sorted by position: one walk, each position's players in a run.
        std::array<std::vector<int>, kLastPlayerPosition + 1> byPosition;
        const RosterState& r = rosterState();
        for (int n = 1; n <= r.PlayerIndexCount; ++n) {
            const int player = r.PlayerIndex[n];
            const int position = players().PlayerFantasy[player].position;
            // The range test has to come before the position is used as an array index. A player
            // at position 0 or above 22 is left out.
            if (position >= 1 && position <= kLastPlayerPosition && listed(player)) {
                byPosition[static_cast<std::size_t>(position)].push_back(player);
            }
        }
        // Positions appear in ascending number, and within one the players keep the order of the
        // index.
        for (int position = 1; position <= kLastPlayerPosition; ++position) {
            // An included position gets its heading even with no players. The column break stands
            // outside this test and is written for all 22 positions.
            if (PositionIncluded(m_o, position)) {
                m_out.cell(positionById(position).name).line(1, 2, kAlignLeft, false);
                for (const int player : byPosition[static_cast<std::size_t>(position)]) {
                    m_out.cell(sign(player)).cell(name(player, true)).cell(proTeam(player)).row(1);
                }
            }
            m_writer.WriteColumnBreak();
        }
    }

    ReportStreamWriter& m_writer;
    ReportRow m_out;
    const ReportOptions& m_o;
    ReportFormatContext m_c;
};

} // namespace

void BuildNFLRostersReport(ReportStreamWriter& writer, OutputKind kind)
{
    const ReportOptions& o = reportState().CurrentReport;
    WithSection(writer, o.NumColumns, o.ColumnSpace, kNFLRostersType, kind, [&] {
        UpdatePlayerStatus(0, kStatusByDate);
        // Must precede the writer, since both the sign and the player type filter read the
        // atOwnerLimit flag set here.
        FlagPlayersAtOwnerLimit(o.ConfID, 1);
        // Kept as a named object so that it lasts until the lambda ends; a temporary would be gone
        // before the writer walks the index.
        const PlayerIndexScope index(excludedPlayerSwitches(o));
        // A stored order above 3 falls back to the alphabetical list, which also keeps the lookup
        // in kTitles within its four entries.
        const int order = o.GroupOrder <= kByPosition ? o.GroupOrder : kAlphabetical;
        RosterWriter(writer, o).write(kind, order);
    });
}

} // namespace quil
