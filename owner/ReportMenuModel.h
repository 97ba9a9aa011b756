// SPDX-License-Identifier: MIT
#pragma once

#include "reports/ReportRun.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quil {

inline constexpr std::string_view kPreseasonReportText =
    "This Report is not Available in the Preseason.\rAdvance to Week #1 or Later to Run this Report.";
inline constexpr std::string_view kCopyCommishQuestion =
    "Are you Sure?  This will Copy all of the Commissioner's Report\rSettings to your Personal Report Settings.  "
    "If you already\rCustomized any of the Reports, your Changes will be Overwritten.";

struct ReportMenuItem
{
    std::string caption;
    int tag = 0; // the definition's report id
};

// One entry of a report menu: an item, a submenu of items named after the report type, or a separator.
struct ReportMenuEntry
{
    enum class Kind { Item, Submenu, Separator };
    Kind kind = Kind::Item;
    std::string title;                 // a submenu's caption
    std::vector<ReportMenuItem> items; // one for an item
};

// The four report menus of the main window: "&Reports", "&View", "Modify &Report", "&Delete Report".
struct ReportMenus
{
    std::vector<ReportMenuEntry> reports;
    std::vector<ReportMenuEntry> view;
    std::vector<ReportMenuEntry> modify;
    std::vector<ReportMenuEntry> remove;
};

// What the View command shows: the work folder's text with the definition's margins and font size.
struct ReportViewRequest
{
    std::filesystem::path textFile;
    int topTwips = 0;
    int bottomTwips = 0;
    int leftTwips = 0;
    int rightTwips = 0;
    int fontSize = 0;
};

// A menu caption: the name with every "&" doubled and "&" before character `hotKey` (1-based, counted in
// characters; 0 or past the end: no accelerator).
std::string reportMenuCaption(std::string_view name, int hotKey);

// The report menus of the main window and their commands, without widgets. The window builds its menus
// from `menus()` and calls the commands with the clicked item's tag.
class ReportMenuModel
{
public:
    // Runs the reports with the builders of the table (the program's by default), which must outlive it.
    explicit ReportMenuModel(const ReportBuilderTable& builders = reportBuilders()) : m_builders(builders)
    {
    }

    // The menus from the active list, in the catalog's menu order.
    static ReportMenus menus();
    // "Ne&w Report": every report type of the catalog in menu order, tagged with its type, in the groups of
    // the report menus; the pro league's types in the "&NFL Information" submenu.
    static std::vector<ReportMenuEntry> newReportMenu();

    // "&Reports": runs the definition; true when its name changed (the menus are rebuilt).
    bool runReport(int tag);
    // "&View": runs the definition for the view; what to show, or nothing when it produced nothing.
    std::optional<ReportViewRequest> viewReport(int tag);
    // "Modify &Report": the setup dialog on the definition; true when it was changed (the menus are rebuilt).
    bool modifyReport(int tag);
    // "&Delete Report": asks and deletes; true when one was deleted.
    bool deleteReport(int tag);
    // "&Use Commish Reports": switches between the personal and the commissioner's list; the new state.
    bool useCommishReports();
    // "&Copy Commish Settings...": asks, then the personal and active lists become the commissioner's;
    // true when copied.
    bool copyCommishReports();
    // "Player Performance": the definition of type 15 as the current one, then the player loop.
    void playerPerformance();

private:
    // The definition of the tag in the active list, refused in the preseason by its type.
    bool allowedToRun(int tag) const;
    const ReportBuilderTable& m_builders;
};

} // namespace quil
