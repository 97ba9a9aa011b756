// SPDX-License-Identifier: MIT
#pragma once

#include "core/FixedTable.h"
#include "reports/BatchReports.h"
#include "reports/ReportCatalog.h"
#include "reports/ReportOptions.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace quil {

inline constexpr int kMaxReports = 50;

using AllReportOptions = FixedTable<ReportOptions, 1, kMaxReports>;

inline constexpr std::string_view kDeleteReportQuestion = "Are you Sure you want to Delete this Report?";
inline constexpr std::string_view kTooManyReportsText = "You can not Create more than 50 Reports.";

// The report definitions of the program: the active list (whose count is the league header's
// ReportCount), the owner's personal list, the commissioner's list, and the definition being run.
struct ReportState
{
    AllReportOptions ReportList;
    AllReportOptions PersonalReports;
    int PersonalReportCount = 0;
    AllReportOptions CommishReports;
    int CommishReportCount = 0;
    bool UseCommishReports = false;
    ReportOptions CurrentReport;
    TBatchReports BatchReports;
    // The owner report archive this opening could not read; the next save keeps it as its ".bad" copy.
    std::string UnreadablePersonalArchive;
};

ReportState& reportState();

// The active count: the league header's ReportCount, clamped to 0..50 for use as a loop bound.
int reportCount();
void setReportCount(int count);

// A definition of the type: its fields zeroed, its id and type kept, then the defaults of the type
// (the common ones, positions from the current fantasy season, stat columns, file names, catalog name).
// Type outside 1..20: an empty record.
ReportOptions DefaultReportOptions(int type, std::uint16_t reportId = 0);

// The defaults of each type, made when first asked for: for reading many definitions at once, while the
// league and the settings they come from stay as they are.
class ReportDefaultsByType
{
public:
    // DefaultReportOptions(type, reportId) into the entry; the type lies in 1..20.
    void assign(ReportOptions& entry, int type, std::uint16_t reportId);

private:
    std::array<std::unique_ptr<ReportOptions>, kReportTypeCount + 1> m_byType;
};

// Resets entries 1..ReportCount of ReportList (index 0) or entry `index` alone; empty entries untouched.
void SetReportDefaults(int index);

// ReportList := the 20 standard definitions (ids and types 1..20), ReportCount := 20.
void CreateDefaultReports();

// Asks for each entry with that id (from the last to the first) and removes it on Yes: the last entry
// takes its place. Returns true when one was removed.
bool DeleteReport(int reportId);

// TypeSeq counted per type in list order, then the list sorted by (Type, TypeSeq).
void NumberAndSortReports();

// The name of a new definition: " - Custom" appended, cut to 64 characters.
std::string customReportName(std::string_view name);

// A new definition of the type in slot ReportCount + 1 with the smallest unused id and " - Custom"
// appended to its name; the count grows only when the caller confirms (ReportCount + 1). Null, with the
// error shown, when 50 exist or the type is unknown.
ReportOptions* PrepareNewReport(int type);

// Entries 1..count of a list read from a file: an entry whose Type lies outside 1..20 becomes empty;
// a field outside its bounds takes the type's default; a repeated id takes the smallest unused id.
void ValidateReportOptions(AllReportOptions& list, int count);

// The rule for repeated ids alone: of entries 1..count, an id that an earlier entry has takes the smallest
// unused one.
void giveRepeatedIdsUnusedOnes(AllReportOptions& list, int count);
// The same for one entry, without the rule for repeated ids.
void ValidateReportEntry(ReportOptions& entry);

} // namespace quil
