// SPDX-License-Identifier: MIT
#include "reports/builders/SalaryCapReport.h"

#include "league/LeagueData.h"
#include "league/ProgramState.h"
#include "league/Salaries.h"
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

namespace quil {
namespace {

// Writes a block per selected team: the starting salary, the team's salary entries week by week,
// and a total. The totals are calculated before the section opens and are printed as they stand,
// not summed from the lines above them. Entries are found by going through the whole salary list
// once for each week, so they appear by week and, within a week, in list order. Headings, first
// line and total are written directly, while the entries pass through OneBehindRows on the same
// writer.
constexpr int kSalaryCapType = 20;

std::string amount(double value)
{
    return FloatToStrW(5, 2, value);
}

} // namespace

void BuildSalaryCapReport(ReportStreamWriter& writer, OutputKind kind, int position)
{
    const ProgramState& p = program();
    // Must run first: the last row of each block reads SalaryTotals.
    CalcSalaryTotals(p.LeagueDate, 0);
    WithSection(writer, 1, 0, kSalaryCapType, kind, [&] {
        const ReportOptions& o = reportState().CurrentReport;
        const ReportFormatContext c = reportFormatContext();
        // Four columns, so each row below closes exactly four cells, empty ones included.
        LayoutBuilder()
            .add(1, 5, kAlignLeft)
            .add(1, c.Nm, kAlignLeft)
            .add(1, 40, kAlignLeft)
            .add(1, 8, kAlignRight)
            .emit(writer, 1);
        ReportRow row(writer);
        row.title(kind, league().LeagueHead.leagueName() + " Salary Cap Summary as of " +
                            std::to_string(p.CurrentSeason) + " Week #" + std::to_string(p.CurrentWeek));
        const TFanSeason& fan = league().CurrentFanSeason;
        const SalaryTables& s = salaries();
        // The range yields places in the team order, not teams; the next line turns each into a
        // team.
        for (const int at : TeamRange(o, position)) {
            const int team = league().TeamOrder[at];
            writer.WriteColumnBreak();
            row.cell("").cell(c.TeamName(team)).cell("Description").cell("Amount").row(1, 2);
            // A league with one cap for all takes it from the season; otherwise each team has its
            // own.
            const double initial = fan.u8(TFanSeason::kOneSalaryCap) != 0 ? fan.f64(TFanSeason::kSalaryCap)
                                                                          : league().FantasyTeams[team].salaryCap();
            row.cell("Wk 0:").cell("Initial Team Salary").cell("").cell(amount(initial)).row(1);
            OneBehindRows rows(writer);
            for (const int week : SeasonWeeksUpTo(p.CurrentWeek)) {
                for (int n = 1; n <= salaryCount(); ++n) {
                    const TSalaryRec& entry = s.Salaries[n];
                    // An entry whose date lies in none of the listed weeks gets no line, so the
                    // printed lines need not add up to the total.
                    if (entry.team() != team || !DateInWeek(p.CurrentSeason, week, entry.date())) {
                        continue;
                    }
                    // Built in a string of its own, because ReportLine belongs to the rows written
                    // directly. The week label is fixed text and a number, so its "|" is added by
                    // hand.
                    std::string line = "Wk " + std::to_string(week) + ":|";
                    appendReportCell(line, entry.description());
                    appendReportCell(line, c.PlayerName(entry.player()));
                    // The sign is turned for display: a stored 3 prints as -3.00, and a stored
                    // negative amount prints as positive.
                    appendReportCell(line, amount(-entry.amount()));
                    rows.push(line);
                }
            }
            // All entries must be through before the total row is written, or the order on the
            // page would suffer.
            rows.finish();
            row.cell("").cell("").cell("Total = ").cell(amount(s.SalaryTotals[team])).row(1);
        }
    });
}

} // namespace quil
