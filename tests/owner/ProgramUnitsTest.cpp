// SPDX-License-Identifier: MIT
// The one reset: after ResetProgramState() nothing of an earlier run of the reports is left.
#include "owner/ProgramUnits.h"
#include "reports/ReportFiles.h"
#include "reports/ReportRun.h"
#include "reports/ReportState.h"
#include "tests/reports/ReportFixtureTest.h"
#include "tests/support/CommandOutput.h"

#include <gtest/gtest.h>

#include <exception>
#include <filesystem>
#include <string>
#include <vector>

namespace quil::test {
namespace {

class ResetProgramStateTest : public ReportFixtureTest
{
protected:
    // Every definition of the active list run for the view, and every output kind of each one with a
    // builder: the texts in order, with the messages shown.
    std::vector<std::string> runEveryReport()
    {
        std::vector<std::string> out;
        for (int n = 1; n <= reportCount(); ++n) {
            const ReportOptions definition = reportState().ReportList[n];
            out.push_back("report " + std::to_string(definition.ReportID));
            if (RunReport(definition.ReportID, RunMode::View, 1) == RunOutcome::Produced) {
                out.push_back(readTextFile(reportWorkFile(kReportTextFileName)));
            }
            const ReportBuilder builder = reportBuilder(definition.Type);
            for (int kind = 0; builder != nullptr && kind <= 4; ++kind) {
                reportState().CurrentReport = definition;
                ResolveReportTimeFrame();
                try {
                    out.push_back(BuildReportOutput(builder, static_cast<OutputKind>(kind), RunMode::View));
                } catch (const std::exception& e) {
                    out.push_back(std::string("failed: ") + e.what());
                }
            }
        }
        for (const std::string& text : ui->texts()) {
            out.push_back("message: " + text);
        }
        ui->clear();
        return out;
    }
};

TEST_F(ResetProgramStateTest, aRunAfterTheResetIsTheFirstRunAgain)
{
    ASSERT_GT(reportCount(), 0);
    const std::vector<std::string> first = runEveryReport();
    const std::filesystem::path workFolder = reportWorkFile("").parent_path();
    ASSERT_TRUE(std::filesystem::exists(workFolder));

    ResetProgramState();
    // The report unit as before program load: no definitions, no current one, the work folder gone.
    EXPECT_EQ(reportCount(), 0);
    const ReportState fresh;
    for (int n = 1; n <= kMaxReports; ++n) {
        EXPECT_EQ(reportState().ReportList[n], fresh.ReportList[n]) << n;
        EXPECT_EQ(reportState().PersonalReports[n], fresh.PersonalReports[n]) << n;
        EXPECT_EQ(reportState().CommishReports[n], fresh.CommishReports[n]) << n;
    }
    EXPECT_EQ(reportState().CurrentReport, fresh.CurrentReport);
    EXPECT_EQ(reportState().PersonalReportCount, 0);
    EXPECT_EQ(reportState().CommishReportCount, 0);
    EXPECT_FALSE(reportState().UseCommishReports);
    EXPECT_EQ(reportState().UnreadablePersonalArchive, "");
    EXPECT_FALSE(std::filesystem::exists(workFolder));

    // The same league opened again gives every report exactly as the first time.
    open(reportFixtureLeague());
    EXPECT_EQ(runEveryReport(), first);
}

} // namespace
} // namespace quil::test
