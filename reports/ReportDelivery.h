// SPDX-License-Identifier: MIT
#pragma once

#include "core/ScopedPort.h"

#include <filesystem>

namespace quil {

// How a report reaches the person: the setup dialog, the viewer, the "Report File Created" note and the
// desktop's opener. This class is the complete default, which headless runs use as it is: there is no
// setup dialog, and the viewer, note and opener show nothing. The windows install a Qt implementation once; tests
// install scripted ones. What the setup dialog did.
enum class SetupResult { Accepted, Cancelled, NoDialog };

class ReportDelivery
{
public:
    virtual ~ReportDelivery() = default;

    // The setup dialog on the definition with that id (a new one of that type when `isNew`). On OK the
    // edited definition is stored in the list and in CurrentReport. The default has no dialog: a run goes
    // on unchanged and the Modify command says it is not available yet.
    virtual SetupResult EditReportSettings(int reportIdOrType, bool isNew);
    // The report viewer on a plain UTF-8 text file.
    virtual void ShowReportViewer(const std::filesystem::path& textFile);
    // The modal note that a report file was written, with its path as a link.
    virtual void ShowReportFileCreated(const std::filesystem::path& path);
    // Hands a file we just wrote to the desktop's default handler (never through a shell).
    virtual void OpenDesktopFile(const std::filesystem::path& file);
};

// The default is this class as it stands. The windows install theirs with ScopedPort<ReportDelivery>.
template <> ReportDelivery& defaultPort<ReportDelivery>();

// The delivery in use.
ReportDelivery& reportDelivery();

} // namespace quil
