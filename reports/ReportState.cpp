// SPDX-License-Identifier: MIT
#include "reports/ReportState.h"

#include "core/UiPort.h"
#include "core/Utf8Text.h"
#include "league/LeagueData.h"
#include "reports/ReportCatalog.h"
#include "reports/ReportFields.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <string>

namespace quil {
namespace {

// The smallest id of 1, 2, 3, ... that no entry 1..count uses.
std::uint16_t smallestUnusedId(const AllReportOptions& list, int count, const std::set<int>& alsoUsed = {})
{
    std::set<int> used = alsoUsed;
    for (int n = 1; n <= count; ++n) {
        used.insert(list[n].ReportID);
    }
    // With ids 1, 2 and 4 in use the search stops at 3. The set is finite, so the loop always
    // ends.
    int id = 1;
    while (used.contains(id)) {
        ++id;
    }
    return static_cast<std::uint16_t>(id);
}

// Repairs an entry field by field, so one bad value does not cost the owner the rest of the
// definition.
void validateEntry(ReportOptions& o)
{
    // The type's defaults, made only when a field needs one (a non-empty entry of a known type has its id
    // and type in range, so nothing changes them before).
    std::optional<ReportOptions> defaultsMade;
    const auto defaults = [&]() -> const ReportOptions& {
        if (!defaultsMade) {
            defaultsMade = DefaultReportOptions(o.Type, o.ReportID);
        }
        return *defaultsMade;
    };
    for (const ReportField& field : reportFields()) {
        if (field.kind == ReportFieldKind::Text && field.high > 0) {
            std::string& text = o.*std::get<std::string ReportOptions::*>(field.ref);
            // Long text is cut, not replaced by the default. The limit counts characters while
            // resize counts bytes, so the byte length of the allowed prefix is used.
            text.resize(firstCharacters(text, static_cast<std::size_t>(field.high)).size());
            continue;
        }
        if (reportFieldInRange(o, field)) {
            continue;
        }
        if (field.kind == ReportFieldKind::Positions) {
            // Only the positions whose Combine is too high are reset; the others keep their
            // settings.
            for (std::size_t p = 0; p < o.PositionOptions.size(); ++p) {
                if (o.PositionOptions[p].Combine > field.high) {
                    o.PositionOptions[p] = defaults().PositionOptions[p];
                }
            }
        } else if (field.kind == ReportFieldKind::StatColumns) {
            // The range check judges the field as a whole and doesn't say which column failed.
            // Each column is therefore placed alone in a blank record and checked there, which
            // relies on the remaining blank columns passing.
            for (std::size_t p = 0; p < o.StatColumns.size(); ++p) {
                ReportOptions one;
                one.StatColumns[0] = o.StatColumns[p];
                if (!reportFieldInRange(one, field)) {
                    o.StatColumns[p] = defaults().StatColumns[p];
                }
            }
        } else {
            copyReportField(o, defaults(), field);
        }
    }
}

} // namespace

ReportState& reportState()
{
    // Created on the first call and shared by all callers from then on.
    static ReportState state;
    return state;
}

int reportCount()
{
    return std::clamp(league().LeagueHead.reportCount(), 0, kMaxReports);
}

void setReportCount(int count)
{
    // The count is stored as given; the clamp is applied when reportCount reads it.
    league().LeagueHead.setCount(TLeagueHeader::kReportCount, count);
}

bool DeleteReport(int reportId)
{
    AllReportOptions& list = reportState().ReportList;
    bool removed = false;
    // Going backwards means the entry moved into slot n comes from a slot already visited, so
    // nobody is asked about it twice. Removing entry 2 of 5 puts entry 5 in slot 2, blanks slot 5
    // and leaves a count of 4.
    for (int n = reportCount(); n >= 1; --n) {
        if (list[n].ReportID != reportId || list[n].isEmpty()) {
            continue;
        }
        const std::string question = std::string(kDeleteReportQuestion) + "\r" + list[n].Description;
        if (ui().messageBox(MessageType::Confirmation, question, Buttons::YesNoCancel) != Button::Yes) {
            continue;
        }
        // Read afresh for each removal, because an earlier one in this loop has already lowered
        // it.
        const int last = reportCount();
        list[n] = list[last];
        list[last] = ReportOptions{};
        setReportCount(last - 1);
        removed = true;
    }
    return removed;
}

void NumberAndSortReports()
{
    AllReportOptions& list = reportState().ReportList;
    const int count = reportCount();
    std::array<int, 256> counters{};
    for (int n = 1; n <= count; ++n) {
        // Numbering starts at 1 within each type: types 3, 1, 3 get 1, 1, 2, and the sort below
        // then gives the order 1, 3, 3.
        list[n].TypeSeq = static_cast<std::uint8_t>(++counters[list[n].Type]);
    }
    // Stable by type: equal types keep list order, which is their TypeSeq order. A list already in order
    // (the usual one, as it was saved) is left as it is.
    const auto byType = [](const ReportOptions& a, const ReportOptions& b) { return a.Type < b.Type; };
    if (std::is_sorted(list.begin(), list.begin() + count, byType)) {
        return;
    }
    std::stable_sort(list.begin(), list.begin() + count, byType);
}

std::string customReportName(std::string_view name)
{
    // The cut comes after the suffix is added, so a long name loses part of the suffix: 60
    // characters plus 9 make 69, and the cut to 64 leaves " - C" at the end.
    return std::string(firstCharacters(std::string(name) + " - Custom", kDescriptionLength));
}

ReportOptions* PrepareNewReport(int type)
{
    const int count = reportCount();
    if (count >= kMaxReports) {
        showError(kTooManyReportsText);
        return nullptr;
    }
    // An unknown type gives null without a message, unlike the full list above.
    if (reportTypeInfo(type) == nullptr) {
        return nullptr;
    }
    AllReportOptions& list = reportState().ReportList;
    // The slot lies just past the active entries, so loops over the list don't see it until the
    // count is raised. Another call before that overwrites it.
    ReportOptions& entry = list[count + 1];
    entry = DefaultReportOptions(type, smallestUnusedId(list, count));
    entry.Description = customReportName(entry.Description);
    return &entry;
}

void ValidateReportOptions(AllReportOptions& list, int count)
{
    count = std::clamp(count, 0, kMaxReports);
    for (int n = 1; n <= count; ++n) {
        ValidateReportEntry(list[n]);
    }
    // Runs after the entries are validated, because validation can blank an entry and blank ones
    // are skipped here.
    giveRepeatedIdsUnusedOnes(list, count);
}

void giveRepeatedIdsUnusedOnes(AllReportOptions& list, int count)
{
    count = std::clamp(count, 0, kMaxReports);
    std::set<int> seen;
    std::set<int> assigned;
    for (int n = 1; n <= count; ++n) {
        if (list[n].isEmpty()) {
            continue;
        }
        if (!seen.insert(list[n].ReportID).second) {
            // The first holder of an id keeps it. The search covers the whole list, so the new id
            // also avoids those of later entries: ids 5, 5, 1 become 5, 2, 1.
            list[n].ReportID = smallestUnusedId(list, count, assigned);
            assigned.insert(list[n].ReportID);
            seen.insert(list[n].ReportID);
        }
    }
}

void ValidateReportEntry(ReportOptions& entry)
{
    if (reportTypeInfo(entry.Type) == nullptr) {
        // Without a known type there are no defaults to repair from, so the whole record is
        // blanked.
        entry = ReportOptions{};
    } else if (!entry.isEmpty()) {
        validateEntry(entry);
    }
}

} // namespace quil
