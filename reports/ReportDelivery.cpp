// SPDX-License-Identifier: MIT
#include "reports/ReportDelivery.h"

#include "core/CommonTexts.h"
#include "core/UiPort.h"

namespace quil {
namespace {

ReportDelivery g_default;
ReportDelivery* g_installed = &g_default;

} // namespace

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

ReportDelivery& reportDelivery()
{
    return *g_installed;
}

ReportDelivery* setReportDelivery(ReportDelivery* delivery)
{
    ReportDelivery* previous = g_installed == &g_default ? nullptr : g_installed;
    g_installed = delivery != nullptr ? delivery : &g_default;
    return previous;
}

} // namespace quil
