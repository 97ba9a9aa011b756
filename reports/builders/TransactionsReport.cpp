// SPDX-License-Identifier: MIT
#include "reports/builders/TransactionsReport.h"

#include "core/DayNumber.h"
#include "league/Calendar.h"
#include "league/LeagueData.h"
#include "league/ProgramState.h"
#include "league/TeamNames.h"
#include "league/Transactions.h"
#include "reports/ReportState.h"
#include "reports/ReportStream.h"
#include "reports/builders/LayoutBuilder.h"
#include "reports/builders/ReportFormatContext.h"
#include "reports/builders/ReportRow.h"
#include "reports/builders/ReportTexts.h"
#include "reports/builders/ScheduleWalks.h"
#include "reports/builders/TeamRange.h"
#include "reports/builders/WithSection.h"

#include <vector>

namespace quil {
namespace {

// Writes the season's transactions as one titled section, either grouped by team or grouped by
// week. Both groupings scan the whole 1-based transaction table once for each week and keep the
// rows dated in that week, so lines come out in week order and then in table order. A trade is
// expanded into its rows of the trade table, while other transactions give one line. Line-up
// changes come from a third table and are added only when IncStarterTrans is set. The text
// functions at the end word the single entries.
constexpr int kTransactionsType = 7;
constexpr int kByWeekInfoWidth = 56;
constexpr int kTransactionTextWidth = 60;

std::string shortDate(DayNumber day)
{
    return formatDate(day, "mm/dd/yy");
}

bool isTrade(const TTransactionRec& t)
{
    return t.type() == static_cast<std::uint8_t>(TransactionType::Trade);
}

// The trade rows of a trade transaction, in table order.
std::vector<const TTradeRec*> tradeRows(const TTransactionRec& t)
{
    std::vector<const TTradeRec*> rows;
    const TransactionTables& tables = transactions();
    for (int r = 1; r <= tradeCount(); ++r) {
        // For a trade, the transaction's player field carries the trade number that links it to
        // its rows; it is not a player. Callers therefore test isTrade first.
        if (tables.Trades[r].tradeNumber() == t.player()) {
            rows.push_back(&tables.Trades[r]);
        }
    }
    return rows;
}

// One block for each position from TeamRange: first all transactions of the team, week by week,
// then its line-up changes in a second pass over the weeks.
void byTeam(ReportStreamWriter& writer, const ReportOptions& o, int position)
{
    const ProgramState& p = program();
    const ReportFormatContext c = reportFormatContext();
    // The date column depends on IncDate, and so do the date cells written below. Change them
    // together, or the cells no longer match the columns.
    LayoutBuilder()
        .add(1, 6, kAlignLeft)
        .add(0, 8, kAlignLeft, 1, o.IncDate)
        .add(0, kTransactionTextWidth, kAlignLeft)
        .emit(writer, 1);
    ReportRow row(writer);
    const TransactionTables& tables = transactions();
    const int weeks = calendar().WeeksPerSeason[p.CurrentSeason];
    for (const int at : TeamRange(o, position)) {
        const int team = league().TeamOrder[at];
        writer.WriteColumnBreak();
        row.cell(c.TeamName(team)).line(1, 0, kAlignLeft, false);
        for (const int week : SeasonWeeksUpTo(weeks)) {
            for (int n = 1; n <= transactionCount(); ++n) {
                const TTransactionRec& t = tables.Transactions[n];
                if (!DateInWeek(p.CurrentSeason, week, t.date())) {
                    continue;
                }
                const auto line = [&](const std::string& text) {
                    row.cell(TransactionWeekPrefix(week)).cell(shortDate(t.date()), o.IncDate).cell(text).row(1);
                };
                if (isTrade(t)) {
                    // One trade can give several lines, or none for this team. A row between two
                    // teams shows up under both of them when both are listed, worded from each
                    // side.
                    for (const TTradeRec* trade : tradeRows(t)) {
                        if (trade->fromTeam() == team || trade->toTeam() == team) {
                            line(TeamTradeText(team, *trade));
                        }
                    }
                } else if (t.team() == team) {
                    line(TransactionText(t));
                }
            }
        }
        if (!o.IncStarterTrans) {
            continue;
        }
        for (int week = 1; week <= weeks; ++week) {
            for (int n = 1; n <= starterCount(); ++n) {
                const TStarterRec& change = tables.Starters[n];
                if (change.team() == team && DateInWeek(p.CurrentSeason, week, change.date())) {
                    // The blank is fixed here, so week 12 gives "Wk 12:", which just fills the 6
                    // characters of the first column.
                    row.cell("Wk " + std::to_string(week) + ":")
                        .cell(shortDate(change.date()), o.IncDate)
                        .cell(StarterChangeText(change))
                        .row(1);
                }
            }
        }
    }
}

// One block for each week up to the current one, or the current week alone when GroupWeek is 1.
// Within a week the transactions come first, then the line-up changes.
void byWeek(ReportStreamWriter& writer, ReportOptions& o)
{
    const ProgramState& p = program();
    // A width of 0 means none was chosen. `o` refers to the shared current report, so the default
    // stays there after this report is written.
    if (o.InfoWidth == 0) {
        o.InfoWidth = kByWeekInfoWidth;
    }
    const ReportFormatContext c = reportFormatContext();
    LayoutBuilder().add(1, c.N, kAlignLeft).add(0, o.InfoWidth, kAlignLeft).emit(writer, 1);
    ReportRow row(writer);
    const TransactionTables& tables = transactions();
    const std::vector<int> weeks = o.GroupWeek == 1 ? std::vector<int>{p.CurrentWeek} : SeasonWeeksUpTo(p.CurrentWeek);
    for (const int week : weeks) {
        writer.WriteColumnBreak();
        std::string heading = "Week #" + std::to_string(week);
        // The range test guards the index into SeasonWeekDates; a week outside it keeps a heading
        // without a date.
        if (o.IncDate && week >= 0 && week <= kLastWeekSlot) {
            heading += "  " + shortDate(calendar().SeasonWeekDates[p.CurrentSeason][week]);
        }
        row.cell(heading).line(1, 0, kAlignLeft, false);
        for (int n = 1; n <= transactionCount(); ++n) {
            const TTransactionRec& t = tables.Transactions[n];
            if (!DateInWeek(p.CurrentSeason, week, t.date())) {
                continue;
            }
            if (isTrade(t)) {
                // Each trade row is listed once here, under the giving team, unlike in the report
                // by team.
                for (const TTradeRec* trade : tradeRows(t)) {
                    const std::string text = TradeText(c.fanTeamFmt, *trade);
                    row.cell(c.TeamName(trade->fromTeam())).cell(text).row(1);
                }
            } else {
                row.cell(c.TeamName(t.team())).cell(TransactionText(t)).row(1);
            }
        }
        if (!o.IncStarterTrans) {
            continue;
        }
        for (int n = 1; n <= starterCount(); ++n) {
            const TStarterRec& change = tables.Starters[n];
            if (DateInWeek(p.CurrentSeason, week, change.date())) {
                row.cell(c.TeamName(change.team())).cell(StarterChangeText(change)).row(1);
            }
        }
    }
}

} // namespace

// Pads weeks below 10 so that one-digit and two-digit weeks both take five characters and their
// colons line up.
std::string TransactionWeekPrefix(int week)
{
    return "Wk" + std::string(week < 10 ? " " : "") + std::to_string(week) + ":";
}

std::string TeamTradeText(int team, const TTradeRec& row)
{
    // Both teams are checked before either is used for a name.
    requireFantasyTeam(row.fromTeam(), "a trade");
    requireFantasyTeam(row.toTeam(), "a trade");
    const ReportFormatContext c = reportFormatContext();
    // A team that is not the giver is worded as the receiver, so callers pass only teams that take
    // part in the row. For a row from team 2 to team 5, team 2 reads " Traded ... to" and team 5 "
    // Received ... from".
    const bool gives = row.fromTeam() == team;
    std::string text = gives ? " Traded " : " Received ";
    // Player 0 marks a row that trades a future draft pick.
    text += row.player() != 0 ? PlayerPartText(row.player()) : " Future Pick " + DraftPickText(row);
    text += gives ? " to " + c.TeamName(row.toTeam()) : " from " + c.TeamName(row.fromTeam());
    // Kitty amounts are added on the giving side only; the receiver's line leaves them out.
    if (gives) {
        text += KittyAmountsText({row.kittyLink1(), row.kittyLink2()});
    }
    return text;
}

std::string StarterChangeText(const TStarterRec& change)
{
    const int status = change.status();
    const std::string verb = status == 0 ? " Benched " : status == 1 ? " Started " : "";
    return verb + PlayerPartText(change.player());
}

void BuildTransactionsReport(ReportStreamWriter& writer, OutputKind kind, int position)
{
    ReportOptions& o = reportState().CurrentReport;
    WithSection(writer, 1, 0, kTransactionsType, kind, [&] {
        ReportRow(writer).title(kind, league().LeagueHead.leagueName() + " Transactions");
        // A position other than 0 wins over GroupEntries. With position 0, a GroupEntries other
        // than 0 or 1 leaves a section with only its title.
        if (o.GroupEntries == 0 || position != 0) {
            byTeam(writer, o, position);
        } else if (o.GroupEntries == 1) {
            byWeek(writer, o);
        }
    });
}

} // namespace quil
