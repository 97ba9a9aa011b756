// SPDX-License-Identifier: MIT
#include "reports/builders/BoxScoresReport.h"

#include "league/Calendar.h"
#include "league/PlayerTables.h"
#include "league/ProTeams.h"
#include "league/ProgramState.h"
#include "league/Rosters.h"
#include "league/WeekMatchups.h"
#include "reports/ReportStream.h"
#include "reports/ReportWidths.h"
#include "reports/builders/LayoutBuilder.h"
#include "reports/builders/ReportFormatContext.h"
#include "reports/builders/ReportRow.h"
#include "reports/builders/WithSection.h"
#include "scoring/StatsRecords.h"
#include "scoring/StatsStore.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <span>
#include <string>
#include <vector>

namespace quil {
namespace {

// Writes a box score for each pro game of the current week: scoring plays, a team comparison, then
// player lines by kind of statistic. The builder loads the season's statistics and updates player
// status before it creates the BoxScores object, which sorts the week's entries into lists by team
// and kind. Each call for a game then reads those lists, so the entry table is scanned only once.
// Layout 1 is a single wide column for text lines, and layout 2 has a label and two number columns
// for the team comparison.
constexpr int kBoxScoresType = 18;
constexpr int kFirstStatPlayer = 1000;
// Highest entry kind that is indexed. It also sizes the inner arrays of m_byTeam, so a kind with a
// larger value would be dropped until this constant is raised.
constexpr int kLastKind = static_cast<int>(StatKind::SackedAsQuarterback);

// Turns the play code in a scoring entry's a field into its label. An unlisted code gives empty
// text, and the play is still printed with its player, yards and time.
std::string playText(int type)
{
    switch (type) {
    case PassingTD:
        return "TD Pass";
    case RushingTD:
        return "TD Rush";
    case ReceivingTD:
        return "TD Rec";
    case PuntReturnTD:
        return "Punt Return";
    case KickoffReturnTD:
        return "Kickoff Return";
    case InterceptionReturnTD:
        return "Interception";
    case DefensiveFumbleRecoveryTD:
        return "Fumble Recovery";
    case BlockedFieldGoalTD:
        return "Blocked FG";
    case BlockedPuntTD:
        return "Blocked Punt";
    case FieldGoal:
        return "Field Goal";
    case Safety:
        return "Safety";
    case ExtraPoint:
        return "Extra Point";
    case TwoPointPass:
        return "Two Pt Pass";
    case TwoPointRush:
        return "Two Pt Rush";
    case TwoPointReceive:
        return "Two Pt Rec";
    default:
        return "";
    }
}

std::string number(int value)
{
    return std::to_string(value);
}

// One player statistic line kind of the box score.
struct LineKind
{
    StatKind kind;
    const char* header;
    // Formats one entry's numbers. The player's name is put in front by statLines.
    std::string (*item)(const TIndStatEntry&);
    bool skipWithoutCount; // entries whose a is 0 are left out
};

// An entry with a = 12 and value = 85 becomes "12-85".
std::string countAndValue(const TIndStatEntry& e)
{
    return number(e.a) + "-" + number(e.value);
}

// clang-format off
const std::array<LineKind, 2> kFirstKinds = {{
    {StatKind::Rushing, " rushing: ", countAndValue, false},
    {StatKind::Receiving, " receiving: ", countAndValue, false},
}};
// The order here is the print order. Each kind gets the visitor's lines, the home team's lines and
// then one empty row. A punting entry with a = 5, value = 210 and b = 2 reads "5-210-2".
const std::array<LineKind, 6> kPairedKinds = {{
    {StatKind::Fumbles, " fumbles/lost: ", [](const TIndStatEntry& e) { return number(e.a) + "-" + number(e.b); }, false},
    {StatKind::FumbleRecoveries, " fumble recoveries: ", countAndValue, true},
    {StatKind::Interceptions, " interceptions: ", countAndValue, true},
    {StatKind::Punting, " punting/in20: ",
     [](const TIndStatEntry& e) { return number(e.a) + "-" + number(e.value) + "-" + number(e.b); }, false},
    {StatKind::PuntReturns, " punt returns: ", countAndValue, false},
    {StatKind::KickoffReturns, " kickoff returns: ", countAndValue, false},
}};
const LineKind kTackles = {StatKind::Tackles, " tackles-assists-sacks (unofficial): ",
                           [](const TIndStatEntry& e) {
                               // The last two numbers are stored in halves. With a = 4, b = 2, c =
                               // 3 and value = 1 the text is "4-2-1.5-0.5".
                               return number(e.a) + "-" + number(e.b) + "-" + HalfText(e.c) + "-" + HalfText(e.value);
                           },
                           false};
// clang-format on

class BoxScores
{
public:
    // Statistics must be loaded and player status updated before construction, because the index
    // is built here from both and is not refreshed later. The entries are held as a view, so the
    // week's table must stay in place while this object is in use.
    BoxScores(ReportStreamWriter& writer, int week)
        : m_out(writer), m_c(reportFormatContext()), m_week(week), m_entries(IndStatEntries(week))
    {
        indexEntries();
    }

    void game(int visitor, int home)
    {
        m_out.cell(ProTeamName(visitor, kFullName, false) + " at " + ProTeamName(home, kFullName, false)).row(1, 2);
        emptyRow();
        scoringPlays(visitor, home);
        emptyRow();
        teamStatistics(visitor, home);
        emptyRow();
        emptyRow();
        m_out.cell("PLAYER STATISTICS:").row(1);
        // Gives each team its own closing empty row. Passing depends on this: a header held back
        // by passingLines is written by the emptyRow call right after it, before the other team
        // starts.
        const auto firstFour = [&](auto&& lines) {
            lines(visitor);
            emptyRow();
            lines(home);
            emptyRow();
        };
        firstFour([&](int team) { statLines(team, kFirstKinds[0]); });
        firstFour([&](int team) { passingLines(team); });
        firstFour([&](int team) { statLines(team, kFirstKinds[1]); });
        firstFour([&](int team) { statLines(team, kTackles); });
        for (const LineKind& kind : kPairedKinds) {
            statLines(visitor, kind);
            statLines(home, kind);
            emptyRow();
        }
        emptyRow();
    }

private:
    // The week's entries of players 1000 and up, by their current pro team and entry kind, in table order.
    void indexEntries()
    {
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            const TIndStatEntry& e = m_entries[i];
            // The kind is used as an array index below, so the range check has to come before the
            // push.
            if (e.player < kFirstStatPlayer || e.kind < 1 || e.kind > kLastKind) {
                continue;
            }
            // The team comes from the player's record and not from the entry, so a player who
            // changed teams counts for the present one. Players whose team is outside 1 to
            // kMaxProTeam are in no list.
            const int team = players().PlayerFantasy[e.player].proTeam;
            if (team >= 1 && team <= kMaxProTeam) {
                m_byTeam[static_cast<std::size_t>(team)][e.kind].push_back(i);
            }
        }
    }
    // Returns positions in m_entries, in ascending order because indexEntries adds them while it
    // walks the table forward. scoringPlays relies on that order.
    const std::vector<std::size_t>& entries(int team, StatKind kind) const
    {
        return m_byTeam[static_cast<std::size_t>(team)][static_cast<std::size_t>(kind)];
    }

    // A row of an empty cell, or of what a line kind left unwritten (a passing header without a passer).
    void emptyRow()
    {
        // The held text is normally empty, which gives a blank row. It is cleared after use so
        // that it is printed once.
        m_out.cell(m_held).row(1);
        m_held.clear();
    }

    void scoringPlays(int visitor, int home)
    {
        const std::vector<std::size_t>& v = entries(visitor, StatKind::ScoringPlay);
        const std::vector<std::size_t>& h = entries(home, StatKind::ScoringPlay);
        std::vector<std::size_t> both;
        // Merging the two ascending lists brings both teams' plays back into table order:
        // positions 3 and 9 with position 5 give 3, 5, 9. std::merge needs both inputs sorted.
        std::merge(v.begin(), v.end(), h.begin(), h.end(), std::back_inserter(both));
        for (const std::size_t i : both) {
            const TIndStatEntry& e = m_entries[i];
            // Seconds below 10 get a leading zero, so 5 is shown as "05".
            const std::string second = e.c < 10 ? "0" + number(e.c) : number(e.c);
            m_out
                .cell(m_c.PlayerName(e.player) + " " + number(e.value) + " " + playText(e.a) + " (" +
                      IntToStrW(e.b, 2) + ":" + second + ")")
                .row(1);
        }
    }

    void teamStatistics(int visitor, int home)
    {
        using F = TTeamWeekStats::ByteField;
        using Y = TTeamWeekStats::YardField;
        const TTeamWeekStats& v = TeamWeekStats(m_week, visitor);
        const TTeamWeekStats& h = TeamWeekStats(m_week, home);
        m_out.cell("TEAM STATISTICS:")
            .cell(ProTeamName(visitor, kAbbreviation, false))
            .cell(ProTeamName(home, kAbbreviation, false))
            .row(2, 1);
        // Writes one comparison row by applying the same value function to the visitor's record
        // and then to the home team's.
        const auto row = [&](const char* label, auto&& value) {
            m_out.cell(label).cell(value(v)).cell(value(h)).row(2);
        };
        // This helper and the two after it return functions that capture the field by value, so
        // they stay valid once the helper has returned.
        const auto byte = [](F f) { return [f](const TTeamWeekStats& s) { return number(s.field(f)); }; };
        const auto yards = [](Y y) { return [y](const TTeamWeekStats& s) { return number(s.yards(y)); }; };
        // Joins a byte field and any other value function with a dash: 20 completions and 31
        // attempts give "20-31".
        const auto pair = [](F first, auto second) {
            return [first, second](const TTeamWeekStats& s) { return number(s.field(first)) + "-" + second(s); };
        };
        row("First Downs", byte(F::FirstDowns));
        row("Net Yards Rushing", yards(Y::RushingYards));
        row("Rushes", byte(F::RushingAttempts));
        row("Net Yards Passing", yards(Y::PassingYards));
        row("Completed-attempted", pair(F::PassCompletions, byte(F::PassAttempts)));
        row("Sacked-yards lost", pair(F::TimesSacked, yards(Y::SackYardsLost)));
        row("Had Intercepted", byte(F::InterceptionsThrown));
        row("Punts-returns", pair(F::PuntReturns, yards(Y::PuntReturnYards)));
        row("Kickoffs-returns", pair(F::KickoffReturns, yards(Y::KickoffReturnYards)));
        row("Interceptions-returns", pair(F::InterceptionReturns, yards(Y::InterceptionReturnYards)));
        row("Fumbles-Lost", pair(F::Fumbles, byte(F::FumblesLost)));
    }

    std::string city(int team) const
    {
        // The city form tells the two New York teams apart.
        return ProTeamName(team, kCity, false);
    }

    // Items wrap: two to the first line (one for tackles), three to each later one.
    void statLines(int team, const LineKind& kind)
    {
        const bool tackles = kind.kind == StatKind::Tackles;
        // The line starts with the city and header, so a team without entries of this kind still
        // gets a line that shows the header alone.
        std::string line = city(team) + kind.header;
        int items = 0;
        bool first = true;
        for (const std::size_t i : entries(team, kind.kind)) {
            const TIndStatEntry& e = m_entries[i];
            // Skipped entries do not count towards the wrap. Besides entries without a count, the
            // tackles line leaves out player 1000.
            if ((tackles && e.player == kFirstStatPlayer) || (kind.skipWithoutCount && e.a == 0)) {
                continue;
            }
            line += m_c.PlayerName(e.player) + " " + kind.item(e);
            // Five rushers wrap as two and three, while five tacklers wrap as one, three and one.
            // The count starts again after each full line, and first stays false from then on.
            if (++items == (first ? (tackles ? 1 : 2) : 3)) {
                m_out.cell(line + ",").row(1);
                line.clear();
                items = 0;
                first = false;
            } else {
                line += ", ";
            }
        }
        // The line is empty when the last item exactly filled it, and no extra row is written
        // then.
        if (!line.empty()) {
            m_out.cell(line).row(1);
        }
    }

    // One passer to a line; without a passer the header waits for the empty row that follows.
    void passingLines(int team)
    {
        std::string line = city(team) + " passing: ";
        for (const std::size_t i : entries(team, StatKind::Passing)) {
            const TIndStatEntry& e = m_entries[i];
            m_out
                .cell(line + m_c.PlayerName(e.player) + " " + number(e.b) + "-" + number(e.a) + " for " +
                      number(e.value) + " yards, " + number(e.c) + " INT,")
                .row(1);
            // Only the first passer's row carries the header. Clearing it also leaves nothing to
            // hold once a passer has been written.
            line.clear();
        }
        // This overwrites text that is still held, so emptyRow has to run between two calls or the
        // earlier team's header is lost.
        m_held = line;
    }

    ReportRow m_out;
    ReportFormatContext m_c;
    int m_week;
    std::span<const TIndStatEntry> m_entries;
    // Indexed by pro team and then by kind. Both count from 1, hence the extra place in each
    // dimension.
    std::array<std::array<std::vector<std::size_t>, kLastKind + 1>, kMaxProTeam + 1> m_byTeam;
    std::string m_held;
};

} // namespace

std::string HalfText(int halves)
{
    // Testing against 0 also catches negative odd counts, whose remainder in C++ is -1.
    return halves % 2 != 0 ? FloatToStrW(3, 1, halves / 2.0) : std::to_string(halves / 2);
}

void BuildBoxScoresReport(ReportStreamWriter& writer, OutputKind kind)
{
    // One newspaper column whatever the definition says: the rows are 80 wide.
    WithSection(writer, 1, 0, kBoxScoresType, kind, [&] {
        const ProgramState& p = program();
        LoadSeasonStats(p.StatsSeason, false);
        // Players count for their current pro team.
        UpdatePlayerStatus(0, kStatusByDate);
        LayoutBuilder().add(0, 80, kAlignLeft).emit(writer, 1);
        LayoutBuilder().add(0, 25, kAlignLeft).add(0, 8, kAlignRight).add(0, 8, kAlignRight).emit(writer, 2);
        BoxScores box(writer, p.CurrentWeek);
        BuildWeekMatchups(p.StatsSeason, p.CurrentWeek);
        // The loop works on its own copy, so a later rebuild of the shared matchups cannot change
        // it midway.
        const WeekMatchupsState matchups = weekMatchups();
        for (int home = 1; home <= kMaxProTeam; ++home) {
            const TWeekMatchup& game = matchups.WeekMatchups[home];
            // The table is indexed by pro team, and only an entry marked as home with an opponent
            // starts a box score. A game is therefore printed from its home team's side, and teams
            // without a game are passed over.
            if (game.home != 0 && game.opponent != 0) {
                box.game(game.opponent, home);
            }
        }
    });
}

} // namespace quil
