// SPDX-License-Identifier: MIT
#include "reports/ReportCatalog.h"

#include <algorithm>

namespace quil {
namespace {

// clang-format off
constexpr std::array<ReportTypeInfo, kReportTypeCount> kCatalog = {{
    {1, 1, "Scores and Standings", 1, "Standings"},
    {2, 2, "Scoring Breakdown", 9, "Breakdown"},
    {3, 3, "Scoring History", 9, "History"},
    {4, 4, "Weekly All Stars", 8, "AllStars"},
    {5, 5, "Starting LineUps", 10, "Starters"},
    {6, 6, "Fantasy Rosters", 9, "Rosters"},
    {7, 7, "Fantasy Transactions", 9, "Transactions"},
    {8, 8, "Kitty Summary", 1, "Kitty"},
    {9, 10, "Fantasy Team Info", 14, "TeamInfo"},
    {10, 11, "Scoring Rules", 3, "ScoringRules"},
    {11, 12, "Draft Summary", 1, "Draft"},
    {12, 13, "Draft Cheat Sheet", 3, "CheatSheet"},
    {13, 14, "Fantasy Schedule", 10, "Schedule"},
    {14, 15, "Player Stats", 1, "Stats"},
    {15, 16, "Player Performance", 11, "Performance"},
    {16, 17, "NFL Roster", 5, "ProRoster"},
    {17, 18, "NFL Schedule", 6, "ProSchedule"},
    {18, 19, "NFL Box Scores", 5, "ProBoxScore"},
    {19, 20, "NFL Injuries", 5, "ProInjuries"},
    {20, 9, "Salary Cap Summary", 18, "Salary"},
}};
// clang-format on

constexpr std::array<const ReportTypeInfo*, kReportTypeCount> byMenuOrder()
{
    std::array<const ReportTypeInfo*, kReportTypeCount> order{};
    for (const ReportTypeInfo& info : kCatalog) {
        order[info.MenuOrder - 1] = &info;
    }
    return order;
}

constexpr std::array<const ReportTypeInfo*, kReportTypeCount> kMenuOrder = byMenuOrder();

} // namespace

std::span<const ReportTypeInfo, kReportTypeCount> ReportCatalogById()
{
    return kCatalog;
}

std::span<const ReportTypeInfo* const, kReportTypeCount> ReportCatalogByMenuOrder()
{
    return kMenuOrder;
}

const ReportTypeInfo* reportTypeInfo(int type)
{
    return type >= 1 && type <= kReportTypeCount ? &kCatalog[static_cast<std::size_t>(type - 1)] : nullptr;
}

} // namespace quil
