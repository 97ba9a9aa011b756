// SPDX-License-Identifier: MIT
#include "league/ProgramState.h"
#include "platform/ReportWorkDir.h"
#include "reports/ReportRun.h"
#include "reports/ReportState.h"
#include "reports/builders/ScoresStandingsReport.h"
#include "tests/reports/ReportTestSupport.h"
#include "tests/support/ReportBuildSupport.h"
#include "tests/support/ReportFixtureLeague.h"

#include <gmock/gmock.h>

#include <iostream>

namespace quil::test {
namespace {

class ScoresStandings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(openReportFixture(reportFixtureLeague(), root / "program")) << ::testing::PrintToString(ui->texts());
        useReportWorkDir(std::make_unique<ReportWorkDir>(root / "runtime"));
    }
    void TearDown() override
    {
        useReportWorkDir(nullptr);
    }
    TempDir root;
    ScopedRecordingUi ui;
};

TEST_F(ScoresStandings, explore)
{
    std::cout << BuildToText(1, reportState().ReportList[1]) << std::endl;
}

} // namespace
} // namespace quil::test
#include "scoring/WeekPoints.h"
#include "scoring/WeekResults.h"
#include "scoring/StatsStore.h"
#include "league/Rosters.h"
namespace quil::test {
TEST(ScoresDebug, points)
{
    TempDir root;
    ScopedRecordingUi ui;
    ASSERT_TRUE(openReportFixture(reportFixtureLeague(), root / "program"));
    ComputeWeekPoints(1999, 5, true);
    std::cout << "QB1 " << WeekPoints(1999, 5, 1011) << " RB1 " << WeekPoints(1999, 5, 1012) << "\n";
    ComputeWeekResults(5);
    for (int t = 1; t <= 8; ++t) std::cout << t << ": " << weekResults().WeekResults[5][t].weekScore() << " lineup count " << int(weekResults().LineupPoints[t].count) << "\n";
    for (int n = 1; n <= weekResults().LineupPoints[1].count; ++n) { auto& e = weekResults().LineupPoints[1].entry(n); std::cout << " slot " << int(e.slot) << " pts " << e.points << " status " << int(e.status) << " flags " << int(e.flags) << "\n"; }
    for (auto v : TWeekResult::kValues) std::cout << " v" << int(v) << "=" << weekResults().WeekResults[5][1].value(v);
    std::cout << "\n";
    for (auto& m : ui->texts()) std::cout << "MSG " << m << "\n";
}
}
