// SPDX-License-Identifier: MIT
#include "reports/PlayerPerformance.h"

#include "core/CommonTexts.h"
#include "core/Error.h"
#include "core/Utf8Text.h"

namespace quil {

PlainReportText::PlainReportText(const std::filesystem::path& file)
    : m_file(file), m_out(file, std::ios::binary | std::ios::trunc)
{
    if (!m_out) {
        raise(ErrorCode::Io, "Unable to create " + file.string());
    }
}

void PlainReportText::RuleCurrentLine(int rule)
{
    BusyCursor busy;
    m_out << ReportLine << '\n';
    ++PlainLineCount;
    if (rule == 1 || rule == 2) {
        m_out << std::string(characterCount(ReportLine), rule == 1 ? '-' : '=') << '\n';
    }
    ReportLine.clear();
}

void PlainReportText::ClosePlainReportText()
{
    m_out.close();
    if (!m_out) {
        raise(ErrorCode::Io, "Unable to write " + m_file.string());
    }
}

RunOutcome RunPlayerPerformance(RunMode)
{
    showInformation(kNotAvailableText);
    return RunOutcome::Refused;
}

} // namespace quil
