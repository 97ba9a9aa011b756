// SPDX-License-Identifier: MIT
#include "workspace/ProgramDelivery.h"

#include "workspace/TwReport.h"

namespace quil {

void ProgramReportDelivery::ShowReportViewer(const std::filesystem::path&)
{
    // The viewer reads the run's text file of the work folder itself.
    quil::ShowReportViewer(m_store);
}

} // namespace quil
