// SPDX-License-Identifier: MIT
#pragma once

#include "core/UiPort.h"
#include "reports/ReportKinds.h"
#include "reports/ReportRun.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace quil {

// The plain-text writer of the one report that writes its output file directly: lines of ReportLine,
// each optionally underlined, into a truncated text file.
class PlainReportText
{
public:
    // OpenPlainReportText: truncates the file, PlainLineCount 0, the hourglass up.
    explicit PlainReportText(const std::filesystem::path& file);

    std::string ReportLine;
    int PlainLineCount = 0;

    // The line, then with rule 1 a line of "-", with rule 2 of "=", as long as the line in characters.
    void RuleCurrentLine(int rule);
    // Closes the file; throws QuilError(Io) when it could not be written.
    void ClosePlainReportText();

private:
    BusyCursor m_busy;
    std::filesystem::path m_file;
    std::ofstream m_out;
};

// A Player Performance definition run from a menu: the player picker and its report are not built yet,
// so it says the command is not available yet and gives Refused.
RunOutcome RunPlayerPerformance(RunMode mode);

} // namespace quil
