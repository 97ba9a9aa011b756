// SPDX-License-Identifier: MIT
#include "owner/ReportMenuModel.h"

#include "core/CommonTexts.h"
#include "core/Rounding.h"
#include "core/UiPort.h"
#include "league/ProgramState.h"
#include "reports/ReportCatalog.h"
#include "reports/ReportDelivery.h"
#include "reports/ReportFiles.h"
#include "reports/ReportRun.h"
#include "reports/ReportState.h"

#include <algorithm>

namespace quil {
namespace {

// Builds the report menus from the active report list and carries out their commands. Each item of
// menus() carries its definition's ReportID as tag, and runReport and viewReport look the
// definition up again by that tag through allowedToRun, which also refuses some types in week 0.
// The two commands for the commissioner's reports replace the whole active list and its count in
// reportState(), so menus built before them may no longer match the list.
constexpr int kPlayerPerformanceType = 15;
constexpr const char* kProLeagueSubmenu = "&NFL Information";

// The pro league's report types, which "Ne&w Report" gathers in a submenu.
bool isProLeagueType(int type)
{
    return type >= 16 && type <= 19;
}

// Types after which a group of the menus ends.
bool endsGroup(int type)
{
    return type == 4 || type == 10 || type == 13 || type == 15 || type == 20;
}

// Types that need a played week.
bool needsPlayedWeek(int type)
{
    return type == 1 || type == 2 || type == 4 || type == 5;
}

// Searches entries 1 to reportCount() and skips empty ones. The pointer goes into the active list
// itself, so it must not be kept across a call that may change the list. Null means that no entry
// has the tag.
const ReportOptions* findDefinition(int tag)
{
    const ReportState& s = reportState();
    for (int n = 1; n <= reportCount(); ++n) {
        if (!s.ReportList[n].isEmpty() && s.ReportList[n].ReportID == tag) {
            return &s.ReportList[n];
        }
    }
    return nullptr;
}

void addEntries(std::vector<ReportMenuEntry>& menu, std::string_view title, std::vector<ReportMenuItem> items)
{
    // A type with one report is shown directly, without a submenu. An empty list would give an
    // empty submenu, so menus() calls this only when there are reports.
    if (items.size() == 1) {
        menu.push_back({ReportMenuEntry::Kind::Item, {}, std::move(items)});
    } else {
        menu.push_back({ReportMenuEntry::Kind::Submenu, std::string(title), std::move(items)});
    }
}

int twips(double inches)
{
    // An inch has 1440 twips, so a margin of 0.75 gives 1080.
    return static_cast<int>(roundHalfEven(inches * 1440.0));
}

} // namespace

std::string reportMenuCaption(std::string_view name, int hotKey)
{
    std::string caption;
    caption.reserve(name.size() + 4);
    int character = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // In UTF-8 the bytes after the first of a character have the form 10xxxxxx. Skipping them
        // in the count makes hotKey count characters, not bytes.
        const bool starts = (static_cast<unsigned char>(name[i]) & 0xC0) != 0x80;
        // The count is raised before the comparison, so the first character is 1 and a hotKey of 0
        // never matches. "R&D" with hotKey 1 becomes "&R&&D", and with hotKey 3 it becomes
        // "R&&&D".
        if (starts && ++character == hotKey) {
            caption += '&';
        }
        caption += name[i];
        if (name[i] == '&') {
            caption += '&';
        }
    }
    return caption;
}

ReportMenus ReportMenuModel::menus()
{
    ReportMenus m;
    const ReportState& s = reportState();
    const int count = reportCount();
    // Counts the reports added since the last separator. A group without reports therefore adds
    // none, and two separators never follow each other.
    int sinceSeparator = 0;
    for (const ReportTypeInfo* info : ReportCatalogByMenuOrder()) {
        std::vector<ReportMenuItem> reports, view, modify, remove;
        // The whole list is scanned for each catalog type, so items follow the catalog first and
        // the list order within a type. A definition whose type is not in the catalog appears in
        // no menu.
        for (int n = 1; n <= count; ++n) {
            const ReportOptions& o = s.ReportList[n];
            if (o.Type != info->TypeId || o.isEmpty()) {
                continue;
            }
            const std::string caption = reportMenuCaption(o.Description, o.HotKeyIndex);
            reports.push_back({caption + (o.ShowOptions ? "..." : ""), o.ReportID});
            view.push_back({caption, o.ReportID});
            modify.push_back({caption + "...", o.ReportID});
            remove.push_back({caption + "...", o.ReportID});
        }
        // Must be counted before the lists are moved into the menus below. The four lists always
        // have the same length, so this one stands for all.
        sinceSeparator += static_cast<int>(reports.size());
        if (!reports.empty()) {
            addEntries(m.reports, info->DisplayName, std::move(reports));
            addEntries(m.view, info->DisplayName, std::move(view));
            addEntries(m.modify, info->DisplayName, std::move(modify));
            addEntries(m.remove, info->DisplayName, std::move(remove));
        }
        if (endsGroup(info->TypeId) && sinceSeparator != 0) {
            for (auto* menu : {&m.reports, &m.view, &m.modify, &m.remove}) {
                menu->push_back({ReportMenuEntry::Kind::Separator, {}, {}});
            }
            sinceSeparator = 0;
        }
    }
    return m;
}

std::vector<ReportMenuEntry> ReportMenuModel::newReportMenu()
{
    std::vector<ReportMenuEntry> menu;
    ReportMenuEntry proLeague{ReportMenuEntry::Kind::Submenu, kProLeagueSubmenu, {}};
    // The separator waits until another plain item follows, so a group that ends the plain items
    // leaves none behind. The pro league's types pass it by, and their submenu is added at the
    // very end.
    bool groupEnded = false;
    for (const ReportTypeInfo* info : ReportCatalogByMenuOrder()) {
        ReportMenuItem item{std::string(info->NewReportItem), info->TypeId};
        if (isProLeagueType(info->TypeId)) {
            proLeague.items.push_back(std::move(item));
            continue;
        }
        if (groupEnded) {
            menu.push_back({ReportMenuEntry::Kind::Separator, {}, {}});
        }
        menu.push_back({ReportMenuEntry::Kind::Item, {}, {std::move(item)}});
        groupEnded = endsGroup(info->TypeId);
    }
    menu.push_back(std::move(proLeague));
    return menu;
}

bool ReportMenuModel::allowedToRun(int tag) const
{
    const ReportOptions* o = findDefinition(tag);
    // An unknown tag is refused silently; only the preseason refusal shows a message.
    if (o == nullptr) {
        return false;
    }
    if (program().CurrentWeek == 0 && needsPlayedWeek(o->Type)) {
        showInformation(kPreseasonReportText);
        return false;
    }
    return true;
}

bool ReportMenuModel::runReport(int tag)
{
    if (!allowedToRun(tag)) {
        return false;
    }
    // The name is copied, not referenced, because the run may change the list. The lookup cannot
    // give null here, since allowedToRun has just found the tag.
    const std::string before = findDefinition(tag)->Description;
    RunReport(tag, RunMode::Run, 1, m_builders);
    const ReportOptions* after = findDefinition(tag);
    // A definition that is gone after the run also counts as a change.
    return after == nullptr || after->Description != before;
}

std::optional<ReportViewRequest> ReportMenuModel::viewReport(int tag)
{
    if (!allowedToRun(tag) || RunReport(tag, RunMode::View, 1, m_builders) != RunOutcome::Produced) {
        return std::nullopt;
    }
    // Read after the run, and from CurrentReport instead of the list entry for the tag.
    const ReportOptions& o = reportState().CurrentReport;
    return ReportViewRequest{reportWorkFile(kReportTextFileName),
                             twips(o.TopMargin),
                             twips(o.BottomMargin),
                             twips(o.LeftMargin),
                             twips(o.RightMargin),
                             o.FontSize};
}

bool ReportMenuModel::modifyReport(int tag)
{
    switch (reportDelivery().EditReportSettings(tag, false)) {
    case SetupResult::Accepted:
        return true;
    case SetupResult::Cancelled:
        return false;
    case SetupResult::NoDialog:
        break;
    }
    showInformation(kNotAvailableText);
    return false;
}

bool ReportMenuModel::deleteReport(int tag)
{
    return DeleteReport(tag);
}

bool ReportMenuModel::useCommishReports()
{
    ReportState& s = reportState();
    if (!s.UseCommishReports) {
        // The active list and its count must be saved before they are overwritten, as the switch
        // back restores both from here. With 12 personal and 9 commissioner's reports the count
        // goes from 12 to 9 and back to 12.
        s.PersonalReports = s.ReportList;
        s.PersonalReportCount = reportCount();
        s.ReportList = s.CommishReports;
        setReportCount(s.CommishReportCount);
        s.UseCommishReports = true;
    } else {
        // The commissioner's list and count stay as they were: changes made meanwhile are not kept.
        s.ReportList = s.PersonalReports;
        setReportCount(s.PersonalReportCount);
        s.UseCommishReports = false;
    }
    return s.UseCommishReports;
}

bool ReportMenuModel::copyCommishReports()
{
    if (ui().messageBox(MessageType::Confirmation, kCopyCommishQuestion, Buttons::YesNoCancel) != Button::Yes) {
        return false;
    }
    ReportState& s = reportState();
    // Both lists are set, whichever is active: a later switch away from the commissioner's list
    // then brings back the copy, not the former personal list.
    s.PersonalReports = s.CommishReports;
    s.PersonalReportCount = s.CommishReportCount;
    s.ReportList = s.CommishReports;
    setReportCount(s.CommishReportCount);
    return true;
}

void ReportMenuModel::playerPerformance()
{
    ReportState& s = reportState();
    const auto& list = s.ReportList;
    const auto end = list.begin() + reportCount();
    const auto found = std::find_if(
        list.begin(), end, [](const ReportOptions& o) { return o.Type == kPlayerPerformanceType && !o.isEmpty(); });
    // Without a matching definition the type's defaults are used, so CurrentReport is replaced
    // either way.
    s.CurrentReport = found != end ? *found : DefaultReportOptions(kPlayerPerformanceType);
    // The player picker and the Player Performance report are not built yet.
    showInformation(kNotAvailableText);
}

} // namespace quil
