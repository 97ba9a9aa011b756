// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace quil {

inline constexpr int kReportTypeCount = 20;

// One report type of the catalog.
struct ReportTypeInfo
{
    std::uint8_t TypeId;
    std::uint8_t MenuOrder;         // place in the report menus
    std::string_view DisplayName;   // at most 30 characters
    std::uint8_t HotKeyIndex;       // 1-based position of the menu accelerator in DisplayName
    std::string_view Key;           // base of the default output file names
    std::string_view NewReportItem; // caption of its item in the main window's "Ne&w Report" menu
};

// The 20 report types in id order: entry n-1 is type n.
std::span<const ReportTypeInfo, kReportTypeCount> ReportCatalogById();
// The same entries in menu order (type 20 at place 9).
std::span<const ReportTypeInfo* const, kReportTypeCount> ReportCatalogByMenuOrder();
// The entry of a type, or null outside 1..20.
const ReportTypeInfo* reportTypeInfo(int type);

} // namespace quil
