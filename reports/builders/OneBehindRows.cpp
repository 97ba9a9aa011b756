// SPDX-License-Identifier: MIT
#include "reports/builders/OneBehindRows.h"

#include "reports/ReportStream.h"

#include <utility>

namespace quil {

// Delays each row by one call because only finish() knows which is last; finish() also empties the
// slot, so calling it twice writes the row once.
void OneBehindRows::push(std::string line)
{
    if (m_held) {
        m_writer.ReportLine += *m_held;
        m_writer.WriteRow(1, 0);
    }
    m_held = std::move(line);
}

void OneBehindRows::finish()
{
    if (m_held) {
        m_writer.ReportLine += *m_held;
        m_held.reset();
        m_writer.WriteRow(1, 1);
    }
}

} // namespace quil
