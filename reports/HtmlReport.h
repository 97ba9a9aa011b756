// SPDX-License-Identifier: MIT
#pragma once

#include "core/DayNumber.h"
#include "league/LeagueRecords.h"
#include "reports/ReportKinds.h"
#include "reports/ReportOptions.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace quil {

class ReportStreamReader;

inline constexpr std::string_view kHtmlPageTitle = "ZELK Web Page";
inline constexpr std::string_view kPoweredByText = "Powered by ZELK";
// The address the "Powered by" line links to; empty: the line carries no link.
inline constexpr std::string_view kPoweredByAddress = "";

struct HtmlTeam
{
    int number = 0;
    std::string name;
};

// Everything a page takes from the program besides the report stream.
struct HtmlPageContext
{
    ReportOptions definition;
    TWebSettings web;
    std::string leagueName;
    std::string leagueFileName; // the league in memory; empty for a backup or converted league
    int season = 0;
    int week = 0;
    int lastWeek = 0; // the fantasy season's last week
    std::vector<HtmlTeam> teams;
    DayNumber today = kNoDate;
    int minutesOfDay = 0;
};

// The context of CurrentReport in the league in memory, with the clock's day and time.
HtmlPageContext CurrentHtmlPageContext();

// The HTML output of CurrentReport: its template resolved and read first (the template errors of
// ReportTemplate.h, before anything is written), then the page from the stream. The mode and page index
// are carried for the web pages and unused.
void FormatReportHTML(ReportStreamReader& reader, RunMode mode, int pageIndex, std::ostream& out);

// The page from a template's text (UTF-8): the byte order mark, then every template line with its first
// "###TAG###" expanded, each line ended by "\n".
void FormatReportHtml(std::string_view templateText, ReportStreamReader& reader, const HtmlPageContext& context,
                      std::ostream& out);

// The report as HTML tables. A section end with none open, or a text line or row outside every section,
// is a RangeError.
void WriteReportTables(ReportStreamReader& reader, const ReportOptions& definition, std::ostream& out);

// The "td" and "th" rules of the page's style sheet.
void WriteTemplateStyle(const ReportOptions& definition, std::ostream& out);
// One rule's declarations after its "{": the font, its size and style (bit 0 bold, bit 1 italic), the
// background when above 0 and the colour.
std::string WriteStyleRule(std::string_view fontName, int size, int style, std::uint32_t background,
                           std::uint32_t colour);

// The links to the league's web pages, with the home page and the owner file when the settings ask.
void WriteTemplateMenu(const HtmlPageContext& context, bool vertical, std::ostream& out);
// The links to the weeks' pages: 0 horizontal, 1 vertical, 2 a grid of four a line.
void WriteTemplateWeeks(const HtmlPageContext& context, int layout, std::ostream& out);
// The links to the teams' pages.
void WriteTemplateTeams(const HtmlPageContext& context, bool vertical, std::ostream& out);

} // namespace quil
