// SPDX-License-Identifier: MIT
// The Scores and Standings report on the largest league (64 teams, 8 conferences of 8 divisions, 21
// weeks of statistics): its five parts and the text formatter with the results already computed, a
// warm run of the default definition (the forced week results included; BM_WeekResultsAndStandings is
// that share alone), and a cold first run (BM_SeasonPointsCold is the week points' share).
#include "bench/PointsLeague.h"
#include "league/LeagueData.h"
#include "league/ProgramState.h"
#include "reports/ReportFormatters.h"
#include "reports/ReportState.h"
#include "reports/ReportStream.h"
#include "reports/builders/ReportScopes.h"
#include "reports/builders/ScoresStandingsReport.h"
#include "reports/builders/WithSection.h"
#include "scoring/Standings.h"
#include "scoring/StatsStore.h"
#include "scoring/WeekPoints.h"
#include "scoring/WeekResults.h"
#include "tests/support/ReportBuildSupport.h"

#include <benchmark/benchmark.h>

#include <sstream>

namespace {

using namespace quil;

ReportOptions scoresDefinition()
{
    bench::openPointsLeague();
    ReportOptions o = DefinitionOfType(1);
    o.IncWinPct = o.IncPFmax = o.IncPFmin = o.IncPFavg = o.IncPAmax = o.IncPAmin = o.IncPAavg = true;
    o.IncConfRecord = o.IncDivRecord = o.IncStreak = true;
    return o;
}

std::size_t formatText(const std::string& stream)
{
    std::istringstream in(stream);
    ReportStreamReader reader(in, "stream");
    std::ostringstream text;
    FormatReportText(reader, reportState().CurrentReport, text);
    return text.str().size();
}

void BM_ScoresStandingsPartsAndText(benchmark::State& state)
{
    const ReportOptions o = scoresDefinition();
    reportState().CurrentReport = o;
    ComputeWeekResults(program().CurrentWeek);
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::ostringstream out;
        ReportStreamWriter w(out, "stream");
        WithSection(w, 1, 0, 1, OutputKind::PlainText, [&] {
            WriteWeeklyScores(w, OutputKind::PlainText);
            OrderStandings();
            WriteStandingsTable(w, OutputKind::PlainText);
            {
                const CurrentReportScope scope(DefinitionOfType(7));
                WriteWeekTransactions(w, OutputKind::PlainText);
            }
            {
                const CurrentReportScope scope(DefinitionOfType(13));
                WriteNextFantasySchedule(w, OutputKind::PlainText);
            }
            WriteNextNFLSchedule(w, OutputKind::PlainText);
        });
        bytes = formatText(out.str());
    }
    state.counters["textBytes"] = static_cast<double>(bytes);
    state.counters["teams"] = league().CurrentFanSeason.teamsInUse();
}
BENCHMARK(BM_ScoresStandingsPartsAndText)->Unit(benchmark::kMillisecond);

void BM_ScoresStandingsWarmRun(benchmark::State& state)
{
    const ReportOptions o = scoresDefinition();
    test::BuildToStream(1, OutputKind::PlainText, o); // the week points of the season cached
    for (auto _ : state) {
        benchmark::DoNotOptimize(formatText(test::BuildToStream(1, OutputKind::PlainText, o)));
    }
}
BENCHMARK(BM_ScoresStandingsWarmRun)->Unit(benchmark::kMillisecond);

void BM_ScoresStandingsColdRun(benchmark::State& state)
{
    const ReportOptions o = scoresDefinition();
    for (auto _ : state) {
        ResetComputedSeason();
        statsStore().LoadedStatsSeason = 0;
        benchmark::DoNotOptimize(formatText(test::BuildToStream(1, OutputKind::PlainText, o)));
    }
}
BENCHMARK(BM_ScoresStandingsColdRun)->Unit(benchmark::kMillisecond);

} // namespace
