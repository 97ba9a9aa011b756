// SPDX-License-Identifier: MIT
#include "reports/ReportDelivery.h"

namespace quil {

SetupResult ReportDelivery::EditReportSettings(int, bool)
{
    return SetupResult::NoDialog;
}

void ReportDelivery::ShowReportViewer(const std::filesystem::path&)
{
}

void ReportDelivery::ShowReportFileCreated(const std::filesystem::path&)
{
}

void ReportDelivery::OpenDesktopFile(const std::filesystem::path&)
{
}

template <> ReportDelivery& defaultPort<ReportDelivery>()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid; the language makes this first construction happen once even with several threads.
    static ReportDelivery headless;
    return headless;
}

ReportDelivery& reportDelivery()
{
    return port<ReportDelivery>();
}

} // namespace quil
