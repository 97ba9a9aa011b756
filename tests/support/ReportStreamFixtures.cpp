// SPDX-License-Identifier: MIT
#include "tests/support/ReportStreamFixtures.h"

#include "core/UiPort.h"
#include "owner/ProgramUnits.h"
#include "reports/ReportStream.h"
#include "reports/builders/ReportScopes.h"
#include "tests/support/ReportBuildSupport.h"
#include "tests/support/ReportFixtureLeague.h"
#include "tests/support/TempDir.h"

#include <functional>
#include <sstream>

namespace quil::test {
namespace {

Bytes stream(const std::function<void(ReportStreamWriter&)>& build)
{
    std::ostringstream out;
    ReportStreamWriter writer(out, "seed");
    build(writer);
    return toBytes(out.str());
}

void row(ReportStreamWriter& w, const std::string& text, int table = 1, int rule = 0)
{
    w.ReportLine = text;
    w.WriteRow(table, rule);
}

} // namespace

std::vector<std::pair<std::string, Bytes>> reportStreamSeeds()
{
    std::vector<std::pair<std::string, Bytes>> seeds;
    seeds.emplace_back("newspaper_columns", stream([](ReportStreamWriter& w) {
                           w.BeginReportSection(2, 2, 1);
                           w.setColumn(1, 0, 4, 1, 1);
                           w.WriteColumnLayout(1, 1);
                           w.WriteColumnBreak();
                           for (int n = 1; n <= 3; ++n) {
                               row(w, "a" + std::to_string(n) + "|");
                           }
                           w.WriteColumnBreak();
                           for (int n = 1; n <= 5; ++n) {
                               row(w, "b" + std::to_string(n) + "|");
                           }
                           w.WriteColumnBreak();
                           w.EndReportSection(OutputKind::PlainText);
                       }));
    seeds.emplace_back("alignments_and_rules", stream([](ReportStreamWriter& w) {
                           w.BeginReportSection(1, 0, 14);
                           w.setColumn(1, 0, 5, 0, 3);
                           w.setColumn(2, 1, 5, 2, 1);
                           w.setColumn(3, 1, 6, 1, 0);
                           w.WriteColumnLayout(2, 3);
                           row(w, "ab|abcdefg|Jos\xC3\xA9|", 2, 4);
                           row(w, "x,y|\"Bud\" Smith|a\r\nb|", 2, 1);
                           w.ReportLine = "Title|rest";
                           w.WriteTextLine(2, 2, 0, 0, false);
                           w.ReportLine = "Whole, line";
                           w.WriteTextLine(2, 1, 1, 0, true);
                           w.EndReportSection(OutputKind::Csv);
                       }));
    seeds.emplace_back("long_texts", stream([](ReportStreamWriter& w) {
                           w.BeginReportSection(3, 1, 3);
                           w.setColumn(1, 2, 200, 1, 1);
                           w.WriteColumnLayout(1, 1);
                           w.WriteColumnBreak();
                           row(w, std::string(600, 'r') + "|");
                           w.ReportLine = std::string(196, 't');
                           w.WriteTextLine(1, 0, 2, 0, true);
                           w.WriteColumnBreak();
                           w.EndReportSection(OutputKind::PreHtml);
                       }));
    seeds.emplace_back("nested_sections", stream([](ReportStreamWriter& w) {
                           w.BeginReportSection(1, 0, 1);
                           w.setColumn(1, 0, 10, 1, 1);
                           w.WriteColumnLayout(1, 1);
                           row(w, "outer|");
                           w.BeginReportSection(8, 1, 2);
                           w.setColumn(1, 0, 3, 2, 1);
                           w.WriteColumnLayout(1, 1);
                           row(w, "early|");
                           for (int n = 0; n < 9; ++n) {
                               w.WriteColumnBreak();
                               row(w, std::to_string(n) + "|");
                           }
                           w.EndReportSection(OutputKind::PlainText);
                           row(w, "after|");
                           w.EndReportSection(OutputKind::PlainText);
                       }));
    // The Scores and Standings report of the report fixture league, as text and as CSV.
    {
        const TempDir folder;
        const ScopedRecordingUi ui;
        if (openReportFixture(reportFixtureLeague(), folder.path())) {
            const ReportOptions definition = DefinitionOfType(1);
            seeds.emplace_back("scores_standings_text", toBytes(BuildToStream(1, OutputKind::PlainText, definition)));
            seeds.emplace_back("scores_standings_csv", toBytes(BuildToStream(1, OutputKind::Csv, definition)));
        }
        ResetProgramState();
    }
    return seeds;
}

} // namespace quil::test
