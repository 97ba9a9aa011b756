// SPDX-License-Identifier: MIT
#pragma once

#include "core/UiPort.h"
#include "reports/ReportKinds.h"
#include "reports/ReportRun.h"

#include <filesystem>
#include <fstream>
#include <iosfwd>
#include <string>

namespace quil {

// The plain-text writer of the one report that writes its output file directly: lines of ReportLine,
// each optionally underlined, into a truncated text file or a caller's stream.
class PlainReportText
{
public:
    // OpenPlainReportText: truncates the file, PlainLineCount 0, the hourglass up.
    explicit PlainReportText(const std::filesystem::path& file);
    // The same lines into `out`.
    explicit PlainReportText(std::ostream& out);

    std::string ReportLine;
    int PlainLineCount = 0;

    // The line, then with rule 1 a line of "-", with rule 2 of "=", as long as the line in characters.
    void RuleCurrentLine(int rule);
    // Closes the file (flushes the stream); throws QuilError(Io) when it could not be written.
    void ClosePlainReportText();

private:
    BusyCursor m_busy;
    std::filesystem::path m_file;
    std::ofstream m_fileOut;
    std::ostream* m_out;
};

// The Player Performance text of one player: for each week of the statistics season up to the current
// week (every regular week of an earlier season) his points, his pro team's game and his statistics in
// sentences. Leaves the player status as of the last week shown; the caller restores it. A failure
// (a RangeError from the league's files) is raised after the lines written so far.
void BuildPlayerPerformance(int player, std::ostream& out);
// The same into the work folder's "TEMPTEXT.$$$", closed on every path.
void BuildPlayerPerformance(int player);

// A Player Performance definition run from a menu: the player picker is not built yet, so it says the
// command is not available yet and gives Refused.
RunOutcome RunPlayerPerformance(RunMode mode);

} // namespace quil
