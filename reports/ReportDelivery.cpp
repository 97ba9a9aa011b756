// SPDX-License-Identifier: MIT
#include "reports/ReportDelivery.h"

#include "core/CommonTexts.h"
#include "core/UiPort.h"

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

bool ReportDelivery::SaveReportAs(const std::filesystem::path&, const std::filesystem::path&)
{
    showInformation(kNotAvailableText);
    return false;
}

void ReportDelivery::OpenDesktopFile(const std::filesystem::path&)
{
}

template <> ReportDelivery& defaultPort<ReportDelivery>()
{
    static ReportDelivery headless;
    return headless;
}

ReportDelivery& reportDelivery()
{
    return port<ReportDelivery>();
}

} // namespace quil
