// SPDX-License-Identifier: MIT
#pragma once

#include "reports/ui/ReportWindows.h"

namespace quil {

class SettingsStore;

// The owner program's report delivery: the report viewer, which keeps its recent files and placement in
// the program's settings, over the windows' note and desktop opener.
class ProgramReportDelivery : public QtReportDelivery
{
public:
    explicit ProgramReportDelivery(SettingsStore& store) : m_store(store)
    {
    }

    void ShowReportViewer(const std::filesystem::path& textFile) override;

private:
    SettingsStore& m_store;
};

} // namespace quil
