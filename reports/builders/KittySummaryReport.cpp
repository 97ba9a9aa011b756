// SPDX-License-Identifier: MIT
#include "reports/builders/KittySummaryReport.h"

#include "league/Kitty.h"
#include "league/LeagueData.h"
#include "league/ProgramState.h"
#include "reports/ReportState.h"
#include "reports/ReportStream.h"
#include "reports/ReportWidths.h"
#include "reports/builders/LayoutBuilder.h"
#include "reports/builders/OneBehindRows.h"
#include "reports/builders/ReportFormatContext.h"
#include "reports/builders/ReportRow.h"
#include "reports/builders/ScheduleWalks.h"
#include "reports/builders/TeamRange.h"
#include "reports/builders/WithSection.h"

#include <array>

namespace quil {
namespace {

// Prints each selected team's kitty entries by week, with every amount in one of four columns,
// followed by a totals row. Balances are calculated before the section starts and supply the
// overall total. The four column sums build up while KittyEntryText formats the entries, so they
// are complete only after the week loop.
constexpr int kKittySummaryType = 8;

std::string amount(double value)
{
    return FloatToStrW(5, 2, value);
}

// The entry's description and its amount in the column its two flags choose (owes, is due, paid,
// received), the amount added to that column's sum.
std::string KittyEntryText(const TKittyRec& entry, std::array<double, 4>& sums)
{
    std::string line;
    appendReportCell(line, entry.description());
    // The settled flag picks the pair of columns and the direction flag the one within it.
    // Unsettled with direction set gives 1, "Is Due", and settled without direction gives 2,
    // "Paid".
    const int column = (entry.settled() != 0 ? 2 : 0) + (entry.direction() != 0 ? 1 : 0);
    // Each leading bar skips one amount column: an amount of 12.50 in column 2 is written as
    // "||12.50|".
    line += std::string(static_cast<std::size_t>(column), '|') + amount(entry.amount()) + "|";
    sums[static_cast<std::size_t>(column)] += entry.amount();
    return line;
}

} // namespace

void BuildKittySummaryReport(ReportStreamWriter& writer, OutputKind kind, int position)
{
    const ProgramState& p = program();
    CalcKittyBalances(p.LeagueDate);
    WithSection(writer, 1, 0, kKittySummaryType, kind, [&] {
        const ReportOptions& o = reportState().CurrentReport;
        const ReportFormatContext c = reportFormatContext();
        LayoutBuilder layout;
        layout.add(1, 5, kAlignLeft).add(1, 40, kAlignLeft);
        for (int n = 0; n < 4; ++n) {
            layout.add(1, 8, kAlignRight);
        }
        layout.emit(writer, 1);
        ReportRow row(writer);
        row.title(kind, league().LeagueHead.leagueName() + " Kitty Summary as of " + std::to_string(p.CurrentSeason) +
                            " Week #" + std::to_string(p.CurrentWeek));
        const KittyTables& k = kitty();
        for (const int at : TeamRange(o, position)) {
            // The range yields places in the league's team order, which are translated to team
            // numbers here.
            const int team = league().TeamOrder[at];
            writer.WriteColumnBreak();
            row.cell("").cell(c.TeamName(team)).cell("Owes").cell("Is Due").cell("Paid").cell("Rec'd").row(1, 2);
            // Starts at zero for each team, because KittyEntryText only adds.
            std::array<double, 4> sums{};
            OneBehindRows rows(writer);
            // Going week by week groups the entries by week and keeps table order within one. An
            // entry dated outside these weeks is neither listed nor added to the sums.
            for (const int week : SeasonWeeksUpTo(p.CurrentWeek)) {
                for (int n = 1; n <= kittyCount(); ++n) {
                    const TKittyRec& entry = k.Kitty[n];
                    if (entry.team() == team && DateInWeek(p.CurrentSeason, week, entry.date())) {
                        rows.push("Wk " + std::to_string(week) + ":|" + KittyEntryText(entry, sums));
                    }
                }
            }
            // Has to come before the totals row, so that all entry rows are out first.
            rows.finish();
            row.cell("").cell("Totals = " + amount(k.KittyBalance[team]));
            for (const double sum : sums) {
                row.cell(amount(sum));
            }
            row.row(1);
        }
    });
}

} // namespace quil
