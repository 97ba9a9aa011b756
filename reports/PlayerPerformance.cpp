// SPDX-License-Identifier: MIT
#include "reports/PlayerPerformance.h"

#include "core/CommonTexts.h"
#include "core/Error.h"
#include "core/Utf8Text.h"
#include "league/PlayerNameFormat.h"
#include "league/PlayerTables.h"
#include "league/ProTeams.h"
#include "league/ProgramState.h"
#include "league/Rosters.h"
#include "reports/ReportFiles.h"
#include "reports/ReportWidths.h"
#include "scoring/ScoringDefinitions.h"
#include "scoring/StatsRecords.h"
#include "scoring/StatsStore.h"
#include "scoring/WeekPoints.h"

#include <cmath>
#include <ostream>
#include <span>
#include <vector>

namespace quil {
namespace {

// Writes one player's season as plain text, a heading and then a block for each week. Both
// BuildPlayerPerformance overloads open a PlainReportText and hand it to writeAndClose, which runs
// writePerformance and, through it, writeWeek. For each week the stats are loaded and scored
// before anything is read, then PerformanceWeek adds the detail lines that suit the player's
// position. Text travels through the shared ReportLine: it is filled first, and RuleCurrentLine
// writes and empties it. The season, the current week and the player tables come from program-wide
// state.
constexpr int kLastRegularProWeek = 17;
constexpr int kPlainName = 3;

std::string number(long long value)
{
    return std::to_string(value);
}

// Commas without blanks, so 32 and 45 give "32,45"; an empty list gives an empty string.
std::string joined(const std::vector<int>& values)
{
    std::string text;
    for (const int v : values) {
        text += (text.empty() ? "" : ",") + number(v);
    }
    return text;
}

// The gap from 8 to 10 is the three team units defined below, whose lines come from team records
// instead of a player's entries.
bool individualPosition(int position)
{
    return (position >= 2 && position <= 7) || (position >= 11 && position <= 18);
}

constexpr int kTeamOffense = 8;
constexpr int kSpecialTeams = 9;
constexpr int kTeamDefense = 10;

// One week of one player, written line by line.
class PerformanceWeek
{
public:
    PerformanceWeek(PlainReportText& text, int player, int week)
        : m_text(text), m_player(player), m_entries(IndStatEntries(week))
    {
    }

    // Yardage lines are written as their entries are met, so they follow the table's order. Kicks,
    // two-point plays, tackles and safeties are only collected in the loop and written after it,
    // because several entries share one line.
    void individual()
    {
        std::vector<int> made;
        std::vector<int> missed;
        int safeties = 0;
        int extraMade = 0;
        int extraMissed = 0;
        int twoPassing = 0;
        int twoRushing = 0;
        int twoReceiving = 0;
        std::string tackles;
        for (const TIndStatEntry& e : m_entries) {
            // The table holds the whole week, not just this player, so each entry has to be
            // filtered.
            if (e.player != m_player) {
                continue;
            }
            // What a, b and c mean depends on the kind: for passing, a is attempts, b completions
            // and c interceptions; for fumbles, b is those lost; for blocked kicks, a is field
            // goals and b punts.
            const std::string a = number(e.a);
            const std::string b = number(e.b);
            const std::string value = number(e.value);
            switch (static_cast<StatKind>(e.kind)) {
            case StatKind::ScoringPlay:
                switch (e.a) {
                case BlockedFieldGoalTD:
                    write(" Returned a Blocked FG " + value + " yards for a TD");
                    break;
                case BlockedPuntTD:
                    write(" Returned a Blocked Punt " + value + " yards for a TD");
                    break;
                // The sign carries the result: 45 is a made kick from 45 yards, -38 goes to the
                // missed list as 38. Zero also counts as missed.
                case FieldGoal:
                    (e.value >= 1 ? made : missed).push_back(e.value >= 1 ? e.value : -e.value);
                    break;
                case Safety:
                    ++safeties;
                    break;
                case ExtraPoint:
                    ++(e.value >= 1 ? extraMade : extraMissed);
                    break;
                case TwoPointPass:
                    ++twoPassing;
                    break;
                case TwoPointRush:
                    ++twoRushing;
                    break;
                case TwoPointReceive:
                    ++twoReceiving;
                    break;
                // Touchdown types such as PassingTD end here on purpose of the layout:
                // touchdowns() adds their lengths to the matching yardage line.
                default:
                    break;
                }
                break;
            case StatKind::Passing:
                write(" Passing: " + b + " of " + a + " for " + value + " yards (" + number(e.c) + " Int)" +
                      touchdowns(PassingTD));
                break;
            case StatKind::Rushing:
                write(" Rushing: " + a + " for " + value + " yards" + touchdowns(RushingTD));
                break;
            case StatKind::Receiving:
                write(" Receiving: " + a + " for " + value + " yards" + touchdowns(ReceivingTD));
                break;
            case StatKind::Tackles:
                // Sacks and their yards are kept in halves.
                tackles = " " + a + " Tackles, " + b + " Assists";
                // Dividing by 2.0 and not 2 keeps the half: c = 3 and value = 13 read as 1.5 sacks
                // for 6.5 yards.
                if (e.c != 0) {
                    tackles += ", " + FloatToStrW(3, 1, e.c / 2.0) + " Sacks for " + FloatToStrW(3, 1, e.value / 2.0) +
                               " yards";
                }
                break;
            case StatKind::Interceptions:
                write(" Interceptions: " + a + " for " + value + " yards" + touchdowns(InterceptionReturnTD));
                break;
            case StatKind::Fumbles:
                write(" " + a + " Fumbles (" + b + " Lost)");
                break;
            case StatKind::FumbleRecoveries:
                write(" Fumble Recoveries: " + a + " for " + value + " yards" + touchdowns(DefensiveFumbleRecoveryTD));
                break;
            case StatKind::Punting:
                write(" Punts: " + a + " for " + value + " yards");
                break;
            case StatKind::PuntReturns:
                write(" Punt Returns: " + a + " for " + value + " yards" + touchdowns(PuntReturnTD));
                break;
            case StatKind::KickoffReturns:
                write(" Kickoff Returns: " + a + " for " + value + " yards" + touchdowns(KickoffReturnTD));
                break;
            case StatKind::BlockedKicks:
                write(" Blocked: " + b + " Punts, " + a + " Field Goals");
                break;
            default:
                break;
            }
        }
        std::vector<std::string> kicking;
        // Written as made over tried: 3 made and 1 missed give "3/4". The sum is tested so that a
        // player with misses only still gets the line.
        if (extraMade + extraMissed > 0) {
            kicking.push_back(" Extra Points: " + number(extraMade) + "/" + number(extraMade + extraMissed));
        }
        if (!made.empty()) {
            kicking.push_back("  Field Goals: " + joined(made));
        }
        if (!missed.empty()) {
            kicking.push_back("  Missed FGs: " + joined(missed));
        }
        if (!kicking.empty()) {
            std::string line;
            for (const std::string& part : kicking) {
                line += (line.empty() ? "" : " ") + part;
            }
            write(line);
        }
        if (twoPassing + twoRushing + twoReceiving > 0) {
            write(" 2-Point Conversions: " + number(twoPassing) + " Passing,  " + number(twoRushing) + " Rushing,  " +
                  number(twoReceiving) + " Receiving");
        }
        // Safeties are put behind the tackles on one line; without tackles the line holds the
        // safeties alone.
        if (!tackles.empty() || safeties > 0) {
            write(tackles + (safeties > 0 ? " (" + number(safeties) + " Safeties)" : ""));
        }
    }

    // A defense is mostly measured by the other side's record: the times the opponent was sacked
    // are this team's sacks, and its lost fumbles are this team's recoveries. Interceptions and
    // the scoring returns come from the team's own record.
    void teamDefense(const TTeamWeekStats& own, const TTeamWeekStats& opponent)
    {
        using F = TTeamWeekStats::ByteField;
        using Y = TTeamWeekStats::YardField;
        const auto& o = opponent;
        write("  " + number(o.field(F::TimesSacked)) + " Sacks for " + number(o.yards(Y::SackYardsLost)) + " yards, " +
              number(own.field(F::InterceptionReturns)) + " Ints for " + number(own.yards(Y::InterceptionReturnYards)) +
              " yards, " + number(o.field(F::FumblesLost)) + " Fumble Recoveries");
        // Counts only what the opponent's offense scored. With two passing touchdowns and one punt
        // return in its plays, the result is 2. Plays are numbered from 1, so the loop includes
        // playCount().
        int touchdownsAllowed = 0;
        for (int k = 1; k <= o.playCount(); ++k) {
            const int type = o.play(k).scoreType;
            touchdownsAllowed +=
                type == PassingTD || type == RushingTD || type == ReceivingTD || type == OffensiveFumbleRecoveryTD;
        }
        write("  " + number(o.field(F::PointsScored)) + " Points Against (" + number(o.field(F::NflPoints)) +
              " Allowed by the Defense), " + number(touchdownsAllowed) + " TDs Allowed");
        const int rushing = o.yards(Y::RushingYards);
        const int passing = o.yards(Y::PassingYards);
        write("  Yards Against: " + number(rushing + passing) + " (" + number(rushing) + " Rushing, " +
              number(passing) + " Passing), " + number(o.field(F::FirstDowns)) + " First Downs Allowed");
        int safeties = 0;
        for (int k = 1; k <= own.playCount(); ++k) {
            const ScoringPlay play = own.play(k);
            // Stays null for plays that get no line of their own; safeties are counted and written
            // once after the loop.
            const char* what = nullptr;
            switch (play.scoreType) {
            case InterceptionReturnTD:
                what = "  Returned an Interception ";
                break;
            case DefensiveFumbleRecoveryTD:
                what = "  Returned a Fumble ";
                break;
            case BlockedPuntTD:
                what = "  Returned a Blocked Punt ";
                break;
            case BlockedFieldGoalTD:
                what = "  Returned a Blocked Field Goal ";
                break;
            case Safety:
                ++safeties;
                break;
            default:
                break;
            }
            if (what != nullptr) {
                write(what + number(play.length) + " yards for a TD");
            }
        }
        if (safeties > 0) {
            write("  (" + number(safeties) + " Safeties)");
        }
    }

    // The total includes interception returns as well as kicks: 20 on punts, 65 on kickoffs and 10
    // on interceptions give 95. Touchdowns are listed for punt and kickoff returns only.
    void specialTeams(const TTeamWeekStats& own)
    {
        using Y = TTeamWeekStats::YardField;
        const int punts = own.yards(Y::PuntReturnYards);
        const int kickoffs = own.yards(Y::KickoffReturnYards);
        const int interceptions = own.yards(Y::InterceptionReturnYards);
        write("  Return Yardage: " + number(punts + kickoffs + interceptions) + " (" + number(punts) + " on Punts, " +
              number(kickoffs) + " on Kickoffs, " + number(interceptions) + " on Ints)");
        for (int k = 1; k <= own.playCount(); ++k) {
            const ScoringPlay play = own.play(k);
            if (play.scoreType == PuntReturnTD) {
                write("  Returned a Punt " + number(play.length) + " yards for a TD");
            } else if (play.scoreType == KickoffReturnTD) {
                write("  Returned a Kickoff " + number(play.length) + " yards for a TD");
            }
        }
    }

    // Reads TimesSacked from the team's own record, as sacks allowed; teamDefense reads the same
    // field from the opponent's record, as sacks made.
    void teamOffense(const TTeamWeekStats& own)
    {
        using Y = TTeamWeekStats::YardField;
        const int rushing = own.yards(Y::RushingYards);
        const int passing = own.yards(Y::PassingYards);
        write("  " + number(rushing + passing) + " Yards (" + number(rushing) + " Rushing, " + number(passing) +
              " Passing) Allowed " + number(own.field(TTeamWeekStats::TimesSacked)) + " Sacks");
    }

    // True when the week has entries for any player, not necessarily this one.
    bool hasEntries() const
    {
        return !m_entries.empty();
    }

private:
    // Replaces whatever ReportLine holds, so a line being built elsewhere must be written before
    // this is called. Rule 0 means no underline.
    void write(const std::string& line)
    {
        m_text.ReportLine = line;
        m_text.RuleCurrentLine(0);
    }

    // "  TD Yardage: " and the lengths of the player's touchdowns of that type, in table order.
    std::string touchdowns(int type) const
    {
        // Scoring plays are entries of their own, so the whole table is searched again for each
        // yardage line. Lengths 12 and 45 give "  TD Yardage: 12,45"; without a match the result
        // is empty, and callers can append it without a test.
        std::string text;
        for (const TIndStatEntry& e : m_entries) {
            if (e.player == m_player && e.kind == static_cast<int>(StatKind::ScoringPlay) && e.a == type) {
                text += (text.empty() ? "  TD Yardage: " : ",") + number(e.value);
            }
        }
        return text;
    }

    PlainReportText& m_text;
    int m_player;
    // A view that owns nothing: the week's entries must stay in place while this object is in use.
    std::span<const TIndStatEntry> m_entries;
};

void writeWeek(PlainReportText& text, int player, int week)
{
    const int season = program().StatsSeason;
    // Must come first: the points, the team records and the entries used below all belong to this
    // season's stats.
    LoadSeasonStats(season, false);
    // The engine scores whole weeks: the week stays cached for the next player.
    ComputeWeekPoints(season, week, false);
    const double points = WeekPoints(season, week, player);
    // ReportLine is empty at this point, since the line before it has been written and cleared, so
    // this puts a blank line ahead of the week.
    text.RuleCurrentLine(0);
    // Keep this before the read of proTeam: the opponent and all the team lines below follow from
    // the team found there.
    UpdatePlayerStatus(season, week);
    const int team = players().PlayerFantasy[player].proTeam;
    // Without decimals the points are cut toward zero, not rounded: 12.75 shows as 12 and -0.5 as
    // 0.
    text.ReportLine = "Week " + number(week) + ": " +
                      (scoringDefinitions().ScoringSettings.decimalsAllowed()
                           ? FloatToStrW(5, 2, points)
                           : IntToStrW(static_cast<long long>(std::trunc(points)), 3)) +
                      " ZFL points ";
    // Remains 0 both for a player without a team and for a bye; only the bye is mentioned in the
    // heading line.
    int opponent = 0;
    if (team != 0) {
        const TTeamWeekStats& own = TeamWeekStats(week, team);
        opponent = own.opponentOrBye();
        if (opponent != 0) {
            text.ReportLine += " vs. " + ProTeamName(opponent, kFullName, false) +
                               " (NFL Score: " + number(own.field(TTeamWeekStats::PointsScored)) + " - " +
                               number(TeamWeekStats(week, opponent).field(TTeamWeekStats::PointsScored)) + ")";
        } else {
            text.ReportLine += " (had a bye)";
        }
    }
    text.RuleCurrentLine(0);

    PerformanceWeek lines(text, player, week);
    const int position = players().PlayerData[player].position();
    // Individual players are finished here, before the opponent test, because their lines need
    // only the entries and no team record.
    if (individualPosition(position)) {
        if (lines.hasEntries()) {
            lines.individual();
        }
        return;
    }
    // Besides a bye this catches team 0, so no team record is requested for a player without a
    // team.
    if (opponent == 0) {
        return;
    }
    const TTeamWeekStats& own = TeamWeekStats(week, team);
    // Only three positions have team lines; for any other the week consists of its heading line.
    if (position == kTeamDefense && lines.hasEntries()) {
        lines.teamDefense(own, TeamWeekStats(week, opponent));
    } else if (position == kSpecialTeams) {
        lines.specialTeams(own);
    } else if (position == kTeamOffense && lines.hasEntries()) {
        lines.teamOffense(own);
    }
}

void writePerformance(PlainReportText& text, int player)
{
    const ProgramState& p = program();
    text.ReportLine = number(p.StatsSeason) + " Performance Info for " + FormatPlayerName(player, kPlainName, false);
    text.RuleCurrentLine(2);
    // A running season stops at the current week, so week 5 gives blocks 1 to 5; another season
    // runs through all 17. A current week of 0 leaves just the heading.
    const int last = p.StatsSeason == p.CurrentSeason ? p.CurrentWeek : kLastRegularProWeek;
    for (int week = 1; week <= last; ++week) {
        writeWeek(text, player, week);
    }
}

// Writes the text and closes it on every path; the first error goes on.
void writeAndClose(PlainReportText& text, int player)
{
    try {
        writePerformance(text, player);
    } catch (...) {
        try {
            text.ClosePlainReportText();
        } catch (...) {
            // The first error is the one to report.
        }
        // The inner handler has ended by now, so this rethrows the error from writing even if
        // closing failed as well.
        throw;
    }
    // Stands outside the try block, so a failure to close reaches the caller and the text is not
    // closed a second time.
    text.ClosePlainReportText();
}

} // namespace

// An existing file is emptied. Binary mode keeps each '\n' a single byte on Windows too. Pointing
// m_out at the object's own stream is how ClosePlainReportText later knows that it must close it.
PlainReportText::PlainReportText(const std::filesystem::path& file)
    : m_file(file), m_fileOut(file, std::ios::binary | std::ios::trunc), m_out(&m_fileOut)
{
    if (!m_fileOut) {
        raise(ErrorCode::Io, "Unable to create " + file.string());
    }
}

// The stream is borrowed and must outlive this object. m_file stays empty, which gives a write
// error its general wording.
PlainReportText::PlainReportText(std::ostream& out) : m_out(&out)
{
}

// Writes ReportLine and underlines it with '-' for rule 1 or '=' for rule 2; other values add
// nothing. The underline is measured in characters, not bytes, so a name with accented letters
// gets one of matching length.
void PlainReportText::RuleCurrentLine(int rule)
{
    BusyCursor busy;
    *m_out << ReportLine << '\n';
    // Counts the text line only; an underline is not added to the count.
    ++PlainLineCount;
    if (rule == 1 || rule == 2) {
        *m_out << std::string(characterCount(ReportLine), rule == 1 ? '-' : '=') << '\n';
    }
    // Callers build the next line with +=, which relies on starting from an empty string.
    ReportLine.clear();
}

// Write errors are checked only here. A failed stream keeps its error state, so a failure at an
// early line still surfaces now. A borrowed stream is flushed but left open for its owner.
void PlainReportText::ClosePlainReportText()
{
    if (m_out == &m_fileOut) {
        m_fileOut.close();
    } else {
        m_out->flush();
    }
    if (!*m_out) {
        raise(ErrorCode::Io, "Unable to write " + (m_file.empty() ? std::string("the report text") : m_file.string()));
    }
}

void BuildPlayerPerformance(int player, std::ostream& out)
{
    PlainReportText text(out);
    writeAndClose(text, player);
}

// Opens the work file with truncation, so a report already at that path is replaced.
void BuildPlayerPerformance(int player)
{
    PlainReportText text(reportWorkFile(kReportTextFileName));
    writeAndClose(text, player);
}

// Ignores the mode and writes no report: it shows a message and answers Refused. The text is
// produced only through BuildPlayerPerformance.
RunOutcome RunPlayerPerformance(RunMode)
{
    showInformation(kNotAvailableText);
    return RunOutcome::Refused;
}

} // namespace quil
