// SPDX-License-Identifier: MIT
#include "reports/builders/ScoresStandingsReport.h"

#include "core/NumberFormat.h"
#include "core/Utf8Text.h"
#include "league/Calendar.h"
#include "league/LeagueData.h"
#include "league/ProTeams.h"
#include "league/ProgramState.h"
#include "league/Schedule.h"
#include "league/Transactions.h"
#include "league/WeekMatchups.h"
#include "reports/ReportState.h"
#include "reports/ReportStream.h"
#include "reports/ReportWidths.h"
#include "reports/builders/ExchangeSort.h"
#include "reports/builders/LayoutBuilder.h"
#include "reports/builders/ReportFormatContext.h"
#include "reports/builders/ReportRow.h"
#include "reports/builders/ReportScopes.h"
#include "reports/builders/ReportTexts.h"
#include "reports/builders/ScheduleWalks.h"
#include "reports/builders/WithSection.h"
#include "scoring/Standings.h"
#include "scoring/WeekPoints.h"
#include "scoring/WeekResults.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace quil {
namespace {

// Writes a league week's report as a chain of nested sections: scores, standings, transactions and
// the coming week's fantasy and NFL schedules. BuildScoresStandingsReport first computes the
// points of the weeks so far and then the week results, because the score and standings parts only
// read shared league state. Each part lays out its columns with a LayoutBuilder and sends its
// cells through a ReportRow. The standings join two sources: the totals held in weekResults(), and
// a fresh walk over the weekly scores for games, maxima and minima. The fan season's game mode
// decides which columns, cells and score lists appear.
constexpr int kScoresStandingsType = 1;
constexpr int kFantasyTransactionsType = 7;
constexpr int kFantasyScheduleType = 13;
constexpr int kHeadToHead = 0;
constexpr int kTotalPoints = 1;
constexpr int kHeadToHeadWithPoints = 2;
// Start value of a maximum, low enough that the first real weekly score replaces it. A value still
// equal to it at the end means no week was counted, and shown() prints that as 0.
constexpr double kNoMaximum = -9999;
// Start value of a minimum, the counterpart of kNoMaximum; it relies on weekly scores staying
// below 10000.
constexpr double kNoMinimum = 10000;

int gameMode()
{
    return league().CurrentFanSeason.gameMode();
}

// Both modes that pair teams share the win-loss columns and the list of game scores. Total points
// is tested separately, so a mode outside 0..2 matches neither branch and adds no columns or
// scores.
bool playsGames(int mode)
{
    return mode == kHeadToHead || mode == kHeadToHeadWithPoints;
}

std::string inParentheses(const std::string& text)
{
    return "(" + text + ")";
}

// One team's figures from the walk over the weeks played so far.
struct TeamWeeks
{
    // Counts scheduled games with both teams set, in any mode, so a team that plays twice in a
    // week gains two. Idle weeks whose scores enter the extremes do not raise it.
    int games = 0;
    double pfMax = kNoMaximum;
    double pfMin = kNoMinimum;
    double paMax = kNoMaximum;
    double paMin = kNoMinimum;

    // The first value sets both ends: 87.5 beats -9999 as the maximum and 10000 as the minimum, so
    // a team with one counted week shows the same figure twice.
    static void update(double value, double& maximum, double& minimum)
    {
        maximum = std::max(maximum, value);
        minimum = std::min(minimum, value);
    }
};

// One walk over the fantasy weeks up to the current one gives every team's games, maximum and minimum.
std::array<TeamWeeks, kMaxTeams + 1> walkWeeks(int mode)
{
    // Indexed by team number, which starts at 1, so entry 0 stays at its start values.
    std::array<TeamWeeks, kMaxTeams + 1> teams{};
    const TFanSeason& fan = league().CurrentFanSeason;
    const int teamCount = fan.teamsInUse();
    const int lastRegular = fan.u8(TFanSeason::kLastRegularWeek);
    // The walk stops at week kResultWeeks even when the program's current week is later.
    const int last = std::min<int>(program().CurrentWeek, kResultWeeks);
    // A first week of 0 is raised to 1, so a preseason week never enters these figures. When the
    // first week lies after the last, the loop does not run and each team keeps its start values.
    for (int w = std::max<int>(fan.firstWeek(), 1); w <= last; ++w) {
        std::array<bool, kMaxTeams + 1> played{};
        for (const TScheduleGame* game : GamesWithBothTeams(w)) {
            // Takes each game twice with the sides swapped, so one body serves both teams. If team
            // 3 scores 90 and team 7 scores 80, the first pass gives team 3 a PF of 90 and a PA of
            // 80, and the second gives team 7 the reverse.
            for (const auto& [team, opponent] : {std::pair{game->first, game->second}, {game->second, game->first}}) {
                TeamWeeks& t = teams[static_cast<std::size_t>(team)];
                ++t.games;
                played[static_cast<std::size_t>(team)] = true;
                if (playsGames(mode)) {
                    TeamWeeks::update(weekScore(w, team), t.pfMax, t.pfMin);
                    TeamWeeks::update(weekScore(w, opponent), t.paMax, t.paMin);
                }
            }
        }
        for (int team = 1; team <= teamCount; ++team) {
            // In head-to-head with points, a team without a game still has its weekly score
            // counted for PF, but not for PA, as there is no opponent. The comparison is strict:
            // with 14 as the last regular week, an idle week 13 counts and an idle week 14 does
            // not.
            const bool idleWeekCounts =
                mode == kHeadToHeadWithPoints && !played[static_cast<std::size_t>(team)] && w < lastRegular;
            // Total points mode gets its PF extremes only here, since the game loop above leaves
            // them alone in that mode. No score is therefore taken twice.
            if (mode == kTotalPoints || idleWeekCounts) {
                TeamWeeks& t = teams[static_cast<std::size_t>(team)];
                TeamWeeks::update(weekScore(w, team), t.pfMax, t.pfMin);
            }
        }
    }
    return teams;
}

// The exact comparison of doubles works because an untouched extreme still holds the very constant
// it was started with, with no arithmetic in between.
double shown(double value, double start)
{
    return value == start ? 0 : value;
}

// Each count is formatted to width 3, giving 6 characters without ties and 9 with them for counts
// of up to three digits. standingsLayout sizes its record columns to the same 6 and 9, so the two
// must change together.
std::string recordText(int wins, int losses, int ties, bool excludeTies)
{
    std::string text = IntToStrW(wins, 3) + IntToStrW(losses, 3);
    if (!excludeTies) {
        text += IntToStrW(ties, 3);
    }
    return text;
}

// The first streak of at least 1 decides, tested in the order wins, losses, ties. A win streak of
// 4 gives the number at width 3 followed by "W", four characters in a column of five; a team with
// no streak gets dashes.
std::string streakText(const TStandingsTotals& s)
{
    if (s.winStreak >= 1) {
        return IntToStrW(s.winStreak, 3) + "W";
    }
    if (s.lossStreak >= 1) {
        return IntToStrW(s.lossStreak, 3) + "L";
    }
    if (s.tieStreak >= 1) {
        return IntToStrW(s.tieStreak, 3) + "T";
    }
    return "---";
}

// The standings columns of the running definition, with their headings, in layout order.
LayoutBuilder standingsLayout(const ReportOptions& o, const ReportFormatContext& c, int mode)
{
    LayoutBuilder layout;
    // The name column must stay first: WriteStandingsTable puts the division name into the lower
    // heading of column 1.
    layout.add(0, c.N, kAlignLeft);
    if (playsGames(mode)) {
        const bool x = o.ExcludeTies;
        const int r = x ? 6 : 9;
        const std::string wl = x ? "W  L" : "W  L  T";
        // Each optional column carries the same option flag that standingsCells passes with its
        // cell. A flag or position changed on one side only would put later figures under the
        // wrong headings.
        layout.add(0, r, kAlignRight, 1, o.IncRecord, x ? "Rec " : "Record ", wl)
            .add(0, 5, kAlignRight, 1, o.IncWinPct, "Win", "Pct")
            .add(1, r, kAlignRight, 1, o.IncConfRecord, x ? "Conf" : "Conf Rec", wl)
            .add(1, r, kAlignRight, 1, o.IncNonConfRecord, x ? "NonC" : "Non-Conf", wl)
            .add(1, r, kAlignRight, 1, o.IncDivRecord, x ? "Div " : "Division", wl)
            .add(1, r, kAlignRight, 1, o.IncNonDivRecord, x ? "NonD" : "Non-Div", wl)
            .add(1, c.Tt + 1, kAlignRight, 1, o.IncPointsFor, "Pts", "For")
            .add(1, c.Wt + 1, kAlignRight, 1, o.IncPFmax, "Max", " PF")
            .add(1, c.Wt + 1, kAlignRight, 1, o.IncPFmin, "Min", " PF")
            .add(1, c.Wt + 1, kAlignRight, 1, o.IncPFavg, "Avg", " PF")
            .add(1, c.Tt + 1, kAlignRight, 1, o.IncPointsAgainst, "Pts", "Agnst")
            .add(1, c.Wt + 1, kAlignRight, 1, o.IncPAmax, "Max", " PA")
            .add(1, c.Wt + 1, kAlignRight, 1, o.IncPAmin, "Min", " PA")
            .add(1, c.Wt + 1, kAlignRight, 1, o.IncPAavg, "Avg", " PA")
            .add(1, c.Tt + 1, kAlignRight, 1, o.IncConfPF, "Cnf", "Pts")
            .add(1, c.Tt + 1, kAlignRight, 1, o.IncDivPF, "Div", "Pts")
            .add(1, 5, kAlignLeft, 1, o.IncStreak, " ", " Strk");
    } else if (mode == kTotalPoints) {
        layout.add(1, c.Tt + 2, kAlignRight, 1, true, "Total", "Points")
            .add(1, c.Wt + 1, kAlignRight, 1, o.IncPFmax, "", "Max")
            .add(1, c.Wt + 1, kAlignRight, 1, o.IncPFmin, "", "Min")
            .add(1, c.Wt + 1, kAlignRight, 1, o.IncPFavg, "", "Avg");
    }
    // For a mode that is none of the three, the layout holds the name column alone, and
    // standingsCells adds no cells to match.
    return layout;
}

// The cells after the team name, in the order of standingsLayout.
void standingsCells(ReportRow& row, const ReportOptions& o, const TStandingsTotals& s, const TeamWeeks& walk, int mode)
{
    const TFanSeason& fan = league().CurrentFanSeason;
    // The flag selects between the weekly and the season-total form of a figure. Weekly figures
    // and averages go in the columns sized by c.Wt, totals in those sized by c.Tt.
    const auto week = [](double value) { return FormatTeamPoints(false, value); };
    const auto total = [](double value) { return FormatTeamPoints(true, value); };
    if (playsGames(mode)) {
        // Under top scorer or all-play the divisor is the game count kept with the standings,
        // otherwise the count of scheduled games from the walk. The floor of 1 keeps the averages
        // defined before the first game; 450 points over 5 games give an average of 90.
        const int games = std::max(1, fan.topScorer() || fan.allPlay() ? static_cast<int>(s.games) : walk.games);
        const bool x = o.ExcludeTies;
        // The non-conference and non-division records are not stored but taken as the remainder of
        // the overall record. A team at 8-5 overall and 5-2 in its conference shows 3-3 outside
        // it, which needs the overall counts to include the conference and division ones.
        row.cell(recordText(s.wins, s.losses, s.ties, x), o.IncRecord)
            .cell(WinPercentageText(s.wins, s.ties, games), o.IncWinPct)
            .cell(recordText(s.conferenceWins, s.conferenceLosses, s.conferenceTies, x), o.IncConfRecord)
            .cell(recordText(s.wins - s.conferenceWins, s.losses - s.conferenceLosses, s.ties - s.conferenceTies, x),
                  o.IncNonConfRecord)
            .cell(recordText(s.divisionWins, s.divisionLosses, s.divisionTies, x), o.IncDivRecord)
            .cell(recordText(s.wins - s.divisionWins, s.losses - s.divisionLosses, s.ties - s.divisionTies, x),
                  o.IncNonDivRecord)
            .cell(total(s.pointsFor), o.IncPointsFor)
            .cell(week(shown(walk.pfMax, kNoMaximum)), o.IncPFmax)
            .cell(week(shown(walk.pfMin, kNoMinimum)), o.IncPFmin)
            .cell(week(s.pointsFor / games), o.IncPFavg)
            .cell(total(s.pointsAgainst), o.IncPointsAgainst)
            .cell(week(shown(walk.paMax, kNoMaximum)), o.IncPAmax)
            .cell(week(shown(walk.paMin, kNoMinimum)), o.IncPAmin)
            .cell(week(s.pointsAgainst / games), o.IncPAavg)
            .cell(total(s.conferencePointsFor), o.IncConfPF)
            .cell(total(s.divisionPointsFor), o.IncDivPF)
            .cell(streakText(s), o.IncStreak);
    } else if (mode == kTotalPoints) {
        // The total column is always laid out and headed, so its cell is always written.
        const int results = std::max(1, static_cast<int>(s.games));
        // The average divides by the standings' game count and not by walk.games, which follows
        // the schedule and may be 0 in this mode. With no results yet the divisor is 1.
        row.cell(total(s.pointsFor))
            .cell(week(shown(walk.pfMax, kNoMaximum)), o.IncPFmax)
            .cell(week(shown(walk.pfMin, kNoMinimum)), o.IncPFmin)
            .cell(week(s.pointsFor / results), o.IncPFavg);
    }
}

} // namespace

// A tie counts as half a win: 7 wins and 1 tie in 13 games give 7.5 / 13, shown as ".577". Zero
// games divide by 1 instead.
std::string WinPercentageText(double wins, double ties, int games)
{
    const double p = (wins + ties / 2) / std::max(1, games);
    const std::string rounded = FormatFixed(p, 3);
    // Tests the rounded text and not p, so that 0.9996, which rounds to "1.000", takes the form
    // "1.00" below. Testing p < 1 would strip the leading 1 and leave ".000".
    if (rounded.starts_with("0.")) {
        return rounded.substr(1);
    }
    return FloatToStrW(4, 2, p);
}

void BuildScoresStandingsReport(ReportStreamWriter& writer, OutputKind kind)
{
    WithSection(writer, 1, 0, kScoresStandingsType, kind, [&] {
        const ProgramState& p = program();
        // Points for all weeks up to the current one come first, then the week results, and both
        // before any part is written. The parts do not compute scores themselves, so moving one
        // above these calls would print old figures.
        for (int week = 1; week <= p.CurrentWeek; ++week) {
            ComputeWeekPoints(p.CurrentSeason, week, false);
        }
        ComputeWeekResults(p.CurrentWeek);
        const ReportOptions& running = reportState().CurrentReport;
        if (running.IncScores) {
            WriteWeeklyScores(writer, kind);
        }
        if (running.IncStandings) {
            // WriteStandingsTable prints the totals in slot order as it finds them, so they have
            // to be ordered first.
            OrderStandings();
            WriteStandingsTable(writer, kind);
        }
        if (running.IncTransactions) {
            // The scope ends with this block, so the transactions are written under the definition
            // of their own report type, while the flags tested further down are again those of the
            // running report.
            const CurrentReportScope scope(DefinitionOfType(kFantasyTransactionsType));
            WriteWeekTransactions(writer, kind);
        }
        // False in the season's last week, when there is no next week to list: with 17 weeks, week
        // 16 still gets the schedules of week 17 and week 17 gets none. Total points mode drops
        // only the fantasy schedule, as its teams do not meet in games.
        const bool weekAhead = p.CurrentWeek < calendar().WeeksPerSeason[p.CurrentSeason];
        if (running.IncFanSchedule && weekAhead && gameMode() != kTotalPoints) {
            const CurrentReportScope scope(DefinitionOfType(kFantasyScheduleType));
            WriteNextFantasySchedule(writer, kind);
        }
        if (running.IncProSchedule && weekAhead) {
            WriteNextNFLSchedule(writer, kind);
        }
    });
}

void WriteWeeklyScores(ReportStreamWriter& writer, OutputKind kind)
{
    WithSection(writer, 2, 2, 0, kind, [&] {
        const ReportFormatContext c = reportFormatContext();
        const int week = program().CurrentWeek;
        const int teams = league().CurrentFanSeason.teamsInUse();
        const int mode = gameMode();
        // The score column is two characters wider than a weekly score, which leaves room for the
        // parentheses.
        LayoutBuilder().add(0, c.N, kAlignLeft).add(0, c.Wt + 2, kAlignLeft).emit(writer, 1);
        ReportRow row(writer);
        row.title(kind, league().LeagueHead.leagueName() + " Scores for " + seasonWeekText());
        for (int i = 0; i < 3; ++i) {
            writer.WriteColumnBreak();
        }
        const auto teamRow = [&](int team, const std::string& score) { row.cell(c.TeamName(team)).cell(score).row(1); };
        if (playsGames(mode)) {
            const auto gameScore = [&](float score) {
                const std::string text = FormatTeamPoints(false, score);
                return kind == OutputKind::PlainText ? inParentheses(text) : text;
            };
            // The games are listed twice in the same order, first the teams in second with score2,
            // then after a column break the teams in first with score1. Row n of both lists is
            // thus the same game.
            const std::vector<const TScheduleGame*> games = GamesWithBothTeams(week);
            std::array<bool, kMaxTeams + 1> played{};
            for (const TScheduleGame* game : games) {
                teamRow(game->second, gameScore(game->score2));
                played[static_cast<std::size_t>(game->second)] = true;
            }
            writer.WriteColumnBreak();
            for (const TScheduleGame* game : games) {
                teamRow(game->first, gameScore(game->score1));
                played[static_cast<std::size_t>(game->first)] = true;
            }
            writer.WriteColumnBreak();
            bool idle = false;
            for (int team = 1; team <= teams; ++team) {
                // Teams without a game this week follow in a list of their own, with their score
                // in parentheses for each output kind. The extra column break below is written
                // only if this list has a row.
                if (!played[static_cast<std::size_t>(team)]) {
                    teamRow(team, inParentheses(FormatTeamPoints(false, weekScore(week, team))));
                    idle = true;
                }
            }
            if (idle) {
                writer.WriteColumnBreak();
            }
        } else if (mode == kTotalPoints) {
            std::vector<std::pair<int, float>> order;
            for (int team = 1; team <= teams; ++team) {
                order.emplace_back(team, weekScore(week, team));
            }
            ExchangeSortDescending(order, [](const std::pair<int, float>& e) { return e.second; });
            // Half the teams, rounded up, so that the first column takes the odd one: 11 teams
            // split into 6 and 5, 10 teams into 5 and 5.
            const std::size_t half = order.size() / 2 + order.size() % 2;
            for (std::size_t i = 0; i < order.size(); ++i) {
                teamRow(order[i].first, inParentheses(FormatTeamPoints(false, order[i].second)));
                if (i + 1 == half) {
                    writer.WriteColumnBreak();
                }
            }
        }
        writer.WriteColumnBreak();
    });
}

void WriteStandingsTable(ReportStreamWriter& writer, OutputKind kind)
{
    WithSection(writer, 1, 0, 0, kind, [&] {
        const ReportOptions& o = reportState().CurrentReport;
        const ReportFormatContext c = reportFormatContext();
        const TFanSeason& fan = league().CurrentFanSeason;
        const int mode = gameMode();
        const int teams = fan.teamsInUse();
        ReportRow row(writer);
        row.title(kind, league().LeagueHead.leagueName() + " Standings after " + seasonWeekText());
        LayoutBuilder layout = standingsLayout(o, c, mode);
        layout.emit(writer, 1);
        // Walked once for the whole table, as the figures do not depend on conference or division.
        const std::array<TeamWeeks, kMaxTeams + 1> walk = walkWeeks(mode);
        const int conferences = fan.conferenceCount();
        const int divisions = fan.divisionCount();
        for (int conference = 1; conference <= conferences; ++conference) {
            if (conference > 1) {
                writer.WriteColumnBreak();
            }
            if (conferences > 1) {
                writer.ReportLine = fan.conferenceName(conference);
                row.line(1, 2, kAlignLeft, true);
            }
            for (int division = 1; division <= divisions; ++division) {
                if (division > 1) {
                    writer.WriteColumnBreak();
                }
                std::string lower;
                if (divisions > 1) {
                    const std::string name = fan.divisionName(conference, division);
                    const std::size_t length = characterCount(name);
                    // In plain text a name shorter than the name column goes into that column's
                    // lower heading, padded to full width: with c.N at 20, "East" gets 16 spaces.
                    // A name of 20 characters or more, or any name in HTML, gets its own line, so
                    // the subtraction below cannot wrap around.
                    if (length >= static_cast<std::size_t>(c.N) || kind == OutputKind::Html) {
                        writer.ReportLine = name;
                        row.line(1, 1, kAlignLeft, true);
                    } else {
                        lower = name + std::string(static_cast<std::size_t>(c.N) - length, ' ');
                    }
                }
                // Set even when empty, so that the name of the previous division does not stay in
                // the heading.
                layout.setLowerHeading(1, lower);
                layout.headingRows(writer, 1);
                // Each division goes through all slots and keeps its own teams, so teams within a
                // division stand in the order that OrderStandings gave the whole league.
                for (int slot = 1; slot <= teams; ++slot) {
                    const TStandingsTotals& s = weekResults().StandingsTotals[slot];
                    // The team number is checked before it serves as an index into FantasyTeams
                    // and walk.
                    requireFantasyTeam(s.team, "the standings");
                    const TFantasyTeam& team = league().FantasyTeams[s.team];
                    if (team.conference() != conference || team.division() != division) {
                        continue;
                    }
                    row.cell(c.TeamName(s.team));
                    standingsCells(row, o, s, walk[static_cast<std::size_t>(s.team)], mode);
                    row.row(1);
                }
            }
        }
    });
}

void WriteWeekTransactions(ReportStreamWriter& writer, OutputKind kind)
{
    WithSection(writer, 1, 0, 0, kind, [&] {
        const ReportFormatContext c = reportFormatContext();
        const ProgramState& p = program();
        LayoutBuilder().add(2, c.N, kAlignLeft).add(0, 55, kAlignLeft).emit(writer, 1);
        writer.WriteColumnBreak();
        ReportRow row(writer);
        row.cell("Current Week's Transactions").line(1, 2, kAlignLeft, false);
        const TransactionTables& t = transactions();
        for (int n = 1; n <= transactionCount(); ++n) {
            const TTransactionRec& move = t.Transactions[n];
            if (!DateInWeek(p.CurrentSeason, p.CurrentWeek, move.date())) {
                continue;
            }
            // For a trade, the player field of the transaction holds a trade number. Each trade
            // record with that number gets its own row under the team it comes from, so one
            // transaction can produce several rows.
            if (move.type() == static_cast<std::uint8_t>(TransactionType::Trade)) {
                for (int r = 1; r <= tradeCount(); ++r) {
                    if (t.Trades[r].tradeNumber() == move.player()) {
                        const TTradeRec& trade = t.Trades[r];
                        const std::string text = TradeText(c.fanTeamFmt, trade);
                        row.cell(c.TeamName(trade.fromTeam())).cell(text).row(1);
                    }
                }
            } else {
                row.cell(c.TeamName(move.team())).cell(TransactionText(move)).row(1);
            }
        }
    });
}

void WriteNextFantasySchedule(ReportStreamWriter& writer, OutputKind kind)
{
    WithSection(writer, 1, 0, 0, kind, [&] {
        const ReportFormatContext c = reportFormatContext();
        LayoutBuilder().add(2, c.N, kAlignLeft).add(0, 4, kAlignCentre).add(0, c.N, kAlignLeft).emit(writer, 1);
        writer.WriteColumnBreak();
        ReportRow row(writer);
        row.cell("Next Week's Fantasy Schedule").line(1, 2, kAlignLeft, false);
        // The team in second is the visitor and is written before "at". A week outside the
        // schedule yields no games, which leaves the heading by itself.
        for (const TScheduleGame* game : GamesWithBothTeams(program().CurrentWeek + 1)) {
            row.cell(c.TeamName(game->second)).cell("at").cell(c.TeamName(game->first)).row(1);
        }
    });
}

void WriteNextNFLSchedule(ReportStreamWriter& writer, OutputKind kind)
{
    WithSection(writer, 1, 0, 0, kind, [&] {
        const int width = ProTeamNameWidth(kFullName);
        LayoutBuilder().add(2, width, kAlignLeft).add(0, 4, kAlignCentre).add(0, width, kAlignLeft).emit(writer, 1);
        writer.WriteColumnBreak();
        ReportRow row(writer);
        row.cell("Next Week's NFL Schedule").line(1, 2, kAlignLeft, false);
        // Fills the shared weekMatchups() table for next week; the bye list and the game list
        // below both read it.
        BuildWeekMatchups(program().CurrentSeason, program().CurrentWeek + 1);
        const WeekMatchupsState& m = weekMatchups();
        std::vector<std::string> byes;
        for (int team = 1; team <= kMaxProTeam; ++team) {
            if (m.WeekMatchups[team].opponent == 0) {
                byes.push_back(ProTeamName(team, kFullName, false));
            }
        }
        // The two subheadings appear only when some team has a bye. Otherwise the games follow
        // directly under the section heading.
        if (!byes.empty()) {
            row.cell("Bye Teams").line(1, 0, kAlignLeft, false);
            WriteNamePairs(writer, 1, byes);
            row.cell("Scheduled Teams").line(1, 0, kAlignLeft, false);
        }
        for (int team = 1; team <= kMaxProTeam; ++team) {
            const TWeekMatchup& game = m.WeekMatchups[team];
            // A game stands in the table under both of its teams. Taking only the entry that is
            // not at home prints it once, visitor first.
            if (game.opponent != 0 && game.home == 0) {
                row.cell(ProTeamName(team, kFullName, false))
                    .cell("at")
                    .cell(ProTeamName(game.opponent, kFullName, false));
                row.row(1);
            }
        }
    });
}

} // namespace quil
