// SPDX-License-Identifier: MIT
#include "reports/ReportCatalog.h"

#include <algorithm>

namespace quil {
namespace {

// clang-format off
constexpr std::array<ReportTypeInfo, kReportTypeCount> kCatalog = {{
    {1, 1, "Scores and Standings", 1, "Standings", "Scores and Standings..."},
    {2, 2, "Scoring Breakdown", 9, "Breakdown", "Scoring Breakdown..."},
    {3, 3, "Scoring History", 9, "History", "Scoring History..."},
    {4, 4, "Weekly All Stars", 8, "AllStars", "Weekly All Stars..."},
    {5, 5, "Starting LineUps", 10, "Starters", "Starting LineUps..."},
    {6, 6, "Fantasy Rosters", 9, "Rosters", "Fantasy Rosters..."},
    {7, 7, "Fantasy Transactions", 9, "Transactions", "Fantasy Transactions..."},
    {8, 8, "Kitty Summary", 1, "Kitty", "Kitty Summary..."},
    {9, 10, "Fantasy Team Info", 14, "TeamInfo", "Team Information..."},
    {10, 11, "Scoring Rules", 3, "ScoringRules", "Scoring Rules..."},
    {11, 12, "Draft Summary", 1, "Draft", "Draft Summary..."},
    {12, 13, "Draft Cheat Sheet", 3, "CheatSheet", "Draft Cheat Sheet..."},
    {13, 14, "Fantasy Schedule", 10, "Schedule", "Fantasy Schedule..."},
    {14, 15, "Player Stats", 1, "Stats", "Player Stats..."},
    {15, 16, "Player Performance", 11, "Performance", "Player Performance..."},
    {16, 17, "NFL Roster", 5, "ProRoster", "NFL Rosters..."},
    {17, 18, "NFL Schedule", 6, "ProSchedule", "NFL Schedule..."},
    {18, 19, "NFL Box Scores", 5, "ProBoxScore", "NFL Box Scores"},
    {19, 20, "NFL Injuries", 5, "ProInjuries", "NFL Injuries..."},
    {20, 9, "Salary Cap Summary", 18, "Salary", "Salary Cap Summary..."},
}};
// clang-format on

constexpr std::array<const ReportTypeInfo*, kReportTypeCount> byMenuOrder()
{
    // The array starts as null pointers. The table must use each MenuOrder from 1 to 20 exactly
    // once, because a repeated place would overwrite one entry and leave another slot null.
    std::array<const ReportTypeInfo*, kReportTypeCount> order{};
    for (const ReportTypeInfo& info : kCatalog) {
        // Turns the 1-based menu place into an index: type 20 has MenuOrder 9 and lands in slot 8,
        // after type 8 in slot 7 and before type 9 in slot 9.
        order[info.MenuOrder - 1] = &info;
    }
    return order;
}

// Computed at compile time, so a MenuOrder outside 1 to 20 is an invalid index in a constant
// expression and stops the build. The pointers lead into kCatalog and stay valid for the whole
// run.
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
    // Relies on the table standing in id order: type 20 reads index 19. Zero and negative types
    // give null as well.
    return type >= 1 && type <= kReportTypeCount ? &kCatalog[static_cast<std::size_t>(type - 1)] : nullptr;
}

} // namespace quil
