// SPDX-License-Identifier: MIT
#pragma once

#include "tests/reports/ReportTestSupport.h"
#include "tests/support/ReportBuildSupport.h"
#include "tests/support/ReportFixtureLeague.h"

namespace quil::test {

// The report fixture league opened as the program opens a league, with a report work folder and the
// scripted delivery. Tests that change the league's description call open() again.
class ReportFixtureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        open(reportFixtureLeague());
    }
    void TearDown() override
    {
        installedDelivery.reset();
        useReportWorkDir(nullptr);
    }
    void open(const ReportFixtureLeague& fixture)
    {
        ASSERT_TRUE(openReportFixture(fixture, root / "program")) << ::testing::PrintToString(ui->texts());
        std::filesystem::create_directories(root / "reports");
        program().Settings.ReportDir = (root / "reports").string() + "/";
        useReportWorkDir(std::make_unique<ReportWorkDir>(root / "runtime"));
        installedDelivery.emplace(delivery);
        ui->clear();
    }
    // The report stream of the last output.
    static std::filesystem::path workFile()
    {
        return reportWorkFile(kReportStreamFileName);
    }
    // Entry n of the active list.
    static ReportOptions& definition(int n = 1)
    {
        return reportState().ReportList[n];
    }

    TempDir root;
    ScopedRecordingUi ui;
    ScriptedDelivery delivery;
    std::optional<ScopedPort<ReportDelivery>> installedDelivery;
};

} // namespace quil::test
