// SPDX-License-Identifier: MIT
// The HTML formatter: a template page whose "###TAG###" placeholders become the report's tables, its
// style sheet and the league's navigation links.
#include "reports/HtmlReport.h"

#include "core/Clock.h"
#include "core/Error.h"
#include "league/LeagueData.h"
#include "league/ProgramState.h"
#include "reports/HtmlText.h"
#include "reports/ReportCatalog.h"
#include "reports/ReportFormatters.h"
#include "reports/ReportState.h"
#include "reports/ReportStream.h"
#include "reports/ReportTemplate.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <ostream>
#include <vector>

namespace quil {
namespace {

// Turns a template into an HTML page line by line, replacing the first tag of a line with
// generated markup. FormatReportHtml splits the template, templateLine finds the tag and expandTag
// picks the function that writes it. They all append to one buffer in a PageOut, which passes it
// to the stream in large pieces. For the report's own tag a TableWriter reads the record stream to
// its end, keeping a stack of open sections, so rows and text lines have to come inside a section.
// The Write functions give single parts without a template.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kTagMark = "###";
constexpr int kMaxWeekLinks = 23;
constexpr std::size_t kFlushSize = 1u << 16;

// The page being written: a buffer handed to the stream in large pieces.
class PageOut
{
public:
    explicit PageOut(std::ostream& out) : m_out(out)
    {
        // Twice the flush size, so text added between two size checks can pass the limit without
        // making the buffer grow.
        buf.reserve(kFlushSize * 2);
    }
    // Writes out what is left, also when an exception unwinds, so callers need no flush of their
    // own.
    ~PageOut()
    {
        flush();
    }
    // A copy would write the buffered text a second time when destroyed.
    PageOut(const PageOut&) = delete;
    PageOut& operator=(const PageOut&) = delete;

    void flushIfLarge()
    {
        if (buf.size() >= kFlushSize) {
            flush();
        }
    }
    void flush()
    {
        m_out.write(buf.data(), static_cast<std::streamsize>(buf.size()));
        buf.clear();
    }

    // Public because the writers append to it directly. They hold references to this string across
    // flushes, so flush empties it and does not replace the object.
    std::string buf;

private:
    std::ostream& m_out;
};

void appendNumber(std::string& out, long long value)
{
    // A long long takes at most 20 characters with its sign, so to_chars cannot run out of room
    // and its error code is not looked at.
    std::array<char, 24> digits{};
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    out.append(digits.data(), result.ptr);
}

void appendTwoDigits(std::string& out, int value)
{
    // Brings the value into 0 to 99, negative ones included: 2024 gives 24, and -3 gives -3 + 100
    // = 97.
    value = ((value % 100) + 100) % 100;
    out += static_cast<char>('0' + value / 10);
    out += static_cast<char>('0' + value % 10);
}

std::string_view alignName(int align)
{
    return align == 1 ? "left" : (align == 2 ? "right" : "center");
}

std::string tableLine(const ReportOptions& d)
{
    std::string line = "<table border=\"";
    appendNumber(line, d.BorderWidth);
    line += "\" bordercolor=\"" + HtmlColour(d.BorderColor) + "\" cellpadding=\"";
    appendNumber(line, d.CellPadding);
    line += "\" cellspacing=\"";
    appendNumber(line, d.CellSpacing);
    line += "\">";
    return line;
}

// A link, or its label alone when the target may not be linked. The label is markup already.
void appendLinkMarkup(std::string& out, std::string_view href, std::string_view labelMarkup)
{
    const std::optional<std::string> target = SafeLinkTarget(href);
    if (!target) {
        out += labelMarkup;
        return;
    }
    out += "<a href=\"";
    appendHtmlAttribute(out, *target);
    out += "\">";
    out += labelMarkup;
    out += "</a>";
}

// For plain text labels, which are escaped here. A label that already holds an entity has to go
// through appendLinkMarkup, or the entity would show as text.
void appendLink(std::string& out, std::string_view href, std::string_view label)
{
    appendLinkMarkup(out, href, HtmlEscapeText(label));
}

std::string_view pageExtension(const TWebSettings& web)
{
    return web.longExtension() ? ".html" : ".htm";
}

std::string_view menuSeparator(bool vertical)
{
    return vertical ? "<br>" : "&nbsp; | &nbsp;";
}

// The league file's name without its folder, its extension (from the last ".") replaced by ".ZIP".
std::string ownerFileName(std::string_view leagueFile)
{
    const std::size_t cut = leagueFile.find_last_of("/\\");
    std::string name(cut == std::string_view::npos ? leagueFile : leagueFile.substr(cut + 1));
    // Searched after the folder is cut off, so a dot in a folder's name does not count:
    // "lg.v2/main" becomes "main.ZIP" and "my.old.lea" becomes "my.old.ZIP".
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos) {
        name.erase(dot);
    }
    return name + ".ZIP";
}

void appendMenu(std::string& out, const HtmlPageContext& c, bool vertical)
{
    const TWebSettings& web = c.web;
    const std::string_view ext = pageExtension(web);
    const std::string_view sep = menuSeparator(vertical);
    // With the home link on, the index file is linked even if its name is empty. With it off the
    // second file takes its place, and an empty name there drops the entry.
    const std::string home = web.homeLink() ? web.indexFile() : web.secondFile();
    if (web.homeLink() || !home.empty()) {
        appendLink(out, home, "Home");
        out += sep;
        out += '\n';
    }
    const std::string prefix = web.linkPrefix();
    // The stored count bounds the index given to pageFile and pagePrefix, so it is held to
    // kMaxPages.
    const int pages = std::clamp(web.pageCount(), 0, TWebSettings::kMaxPages);
    for (int p = 1; p <= pages; ++p) {
        const std::string file = web.pageFile(p);
        std::string href = prefix;
        // In week 3 of season 2024 a page "Stats" links to "2403_Stats.htm" with this on and to
        // "Stats.htm" with it off, each after the common link prefix. The label is the bare file
        // name either way.
        if (web.pagePrefix(p)) {
            appendTwoDigits(href, c.season);
            appendTwoDigits(href, c.week);
            href += '_';
        }
        href += file;
        href += ext;
        appendLink(out, href, file);
        out += sep;
        out += '\n';
    }
    if (web.ownerFileLink() && !c.leagueFileName.empty()) {
        const std::string name = ownerFileName(c.leagueFileName);
        out += "<br>ZELK Owner File";
        if (vertical) {
            out += "<br>";
        }
        appendLink(out, name, name);
        out += '\n';
    }
}

// Layout 0 runs the weeks on with bars, 1 gives each its own line, and other values make rows of
// four. Weeks after the last published one appear as numbers without a link. A last week of 0 or
// less leaves just the heading.
void appendWeeks(std::string& out, const HtmlPageContext& c, int layout)
{
    const TWebSettings& web = c.web;
    out += layout == 1 ? "Week # \n" : "Week<br>\n";
    const int last = std::min(c.lastWeek, kMaxWeekLinks);
    std::string hrefStart = web.linkPrefix();
    appendTwoDigits(hrefStart, c.season);
    // Each week links to the first page's file, with season and week in front whatever that page's
    // own prefix setting is: week 5 of 2024 puts "2405_" before the name.
    const std::string fileEnd = web.pageFile(1) + std::string(pageExtension(web));
    bool lineOpen = false;
    for (int n = 1; n <= last; ++n) {
        std::string label = "&nbsp;";
        appendNumber(label, n);
        if (n > web.lastPublishedWeek()) {
            out += label;
            out += " &nbsp;";
        } else {
            std::string href = hrefStart;
            appendTwoDigits(href, n);
            href += '_';
            href += fileEnd;
            label += ' ';
            appendLinkMarkup(out, href, label);
            out += "&nbsp;";
        }
        lineOpen = false;
        if (layout == 0) {
            out += "|\n";
        } else if (layout == 1) {
            out += "<br>\n";
        } else if (n % 4 != 0) {
            out += '|';
            lineOpen = true;
        } else {
            out += "<br>\n";
        }
    }
    // In the grid, 6 weeks end in a bar and still need a newline, while 8 end in a full row that
    // has written its own.
    if (lineOpen) {
        out += '\n';
    }
}

// Links are built from the team number, so team 7 is at "TeamID_7.htm" after the link prefix. The
// name serves as the label alone, and a renamed team keeps its link.
void appendTeams(std::string& out, const HtmlPageContext& c, bool vertical)
{
    const std::string prefix = c.web.linkPrefix() + "TeamID_";
    const std::string_view ext = pageExtension(c.web);
    const std::string_view sep = menuSeparator(vertical);
    for (const HtmlTeam& team : c.teams) {
        std::string href = prefix;
        appendNumber(href, team.number);
        href += ext;
        appendLink(out, href, team.name);
        out += sep;
        out += '\n';
    }
}

void appendStyle(std::string& out, const ReportOptions& d)
{
    // Data cells pass a background of 0, which writes none, so the banded colour set on each row
    // stays visible behind them.
    out += "td {" + WriteStyleRule(d.HTMLFontName, d.HTMLFontSize, d.HTMLFontStyle, 0, d.HTMLFontColor) + '\n';
    out += "th {" +
           WriteStyleRule(d.HeaderFontName, d.HeaderFontSize, d.HeaderFontStyle, d.HeaderColor, d.HeaderFontColor) +
           '\n';
}

// The report stream as tables. One frame per open section: its newspaper columns, the current one,
// and whether a nested section opened a "<TR><TD>" cell in it that the section must close.
class TableWriter
{
public:
    // Keeps references to the definition and the page, so both have to outlive the writer.
    TableWriter(const ReportOptions& definition, PageOut& page)
        : m_definition(definition), m_page(page), m_out(page.buf), m_tableLine(tableLine(definition)),
          m_primaryColour(HtmlColour(definition.PrimaryColor)), m_altColour(HtmlColour(definition.AltColor))
    {
        // Gives each table a plan in advance, so a row arriving before its layout still gets a
        // complete row tag.
        for (int table = 1; table <= kMaxReportTables; ++table) {
            planTable(table, ReportLayout{});
        }
    }

    void run(ReportStreamReader& reader)
    {
        ReportStreamRecord rec;
        while (reader.next(rec)) {
            switch (rec.kind) {
            case StreamRecordKind::Section:
                // A column count of 0 marks the end of the innermost section; other counts begin a
                // new one.
                if (rec.columns != 0) {
                    beginSection(rec);
                } else {
                    if (m_frames.empty()) {
                        throw RangeError("a report section ends that was never begun");
                    }
                    endSection();
                }
                break;
            case StreamRecordKind::TextLine:
                textLine(rec);
                break;
            case StreamRecordKind::Layout:
                // A later layout for the same table replaces the count and the plan together. Text
                // lines use the count and rows the plan, so the two must stay in step.
                m_columnCounts[static_cast<std::size_t>(rec.table)] = rec.layout.count;
                planTable(rec.table, rec.layout);
                break;
            case StreamRecordKind::Row:
                row(rec);
                break;
            case StreamRecordKind::ColumnBreak:
                columnBreak();
                break;
            case StreamRecordKind::More:
                break;
            }
            m_page.flushIfLarge();
        }
        // A stream that stops with sections open still gets their closing tags, innermost first.
        while (!m_frames.empty()) {
            endSection();
        }
        m_out += "<p><small>";
        if (kPoweredByAddress.empty()) {
            m_out += kPoweredByText;
        } else {
            m_out += "<a href=\"";
            appendHtmlAttribute(m_out, kPoweredByAddress);
            m_out += "\">";
            m_out += kPoweredByText;
            m_out += "</a>";
        }
        m_out += "</small></p>\n";
    }

private:
    struct Frame
    {
        int columns = 1;
        // Counts newspaper columns from 1; in a section of one column it stays at 1.
        int current = 1;
        bool cellOpen = false;
    };

    // The parts of a row's markup that do not depend on its colour or text, so that a row is put
    // together without working out alignments again.
    struct TablePlan
    {
        std::string rowOpenEnd;
        std::vector<std::string> cellOpen;
    };

    void line(std::string_view text)
    {
        m_out += text;
        m_out += '\n';
    }

    // Called at each section start and text line, so the first row under a heading has the primary
    // colour. A column break does not call it, and the bands run on into the next column.
    void restartBands()
    {
        m_bandCount = 0;
        m_alternate = false;
    }

    void requireSection(std::string_view what) const
    {
        if (m_frames.empty()) {
            throw RangeError(std::string(what) + " outside every report section");
        }
    }

    // Closes the cell a nested section opened in the frame.
    void closeCell(Frame& frame)
    {
        if (frame.cellOpen) {
            line("</TD></TR>");
            // Clearing the flag makes a second call do nothing. endSection counts on that: it
            // calls this twice for a section of several columns.
            frame.cellOpen = false;
        }
    }

    void beginSection(const ReportStreamRecord& rec)
    {
        restartBands();
        if (const ReportTypeInfo* info = reportTypeInfo(rec.reportType)) {
            m_out += "<strong><big><big>";
            appendHtmlText(m_out, info->DisplayName);
            line("</big></big></strong>");
        }
        // A table needs a cell of the outer table to stand in. Sections that follow one another
        // inside the same outer section share that cell, which stays open until the outer section
        // ends or reaches a column break.
        if (!m_frames.empty() && !m_frames.back().cellOpen) {
            line("<TR><TD>");
            m_frames.back().cellOpen = true;
        }
        m_frames.push_back({rec.columns, 1, false});
        line(m_tableLine);
        // Several columns take two tables: the outer one has a cell for each newspaper column, and
        // the inner one holds the rows of the current column.
        if (rec.columns >= 2) {
            m_out += "<tr><td valign=\"top\">";
            line(m_tableLine);
        }
    }

    void endSection()
    {
        // A copy, as the frame leaves the stack before its tags are written. The caller must have
        // checked that the stack is not empty.
        Frame frame = m_frames.back();
        m_frames.pop_back();
        if (frame.columns >= 2) {
            // A nested cell lives inside the newspaper column's table: it closes first.
            closeCell(frame);
            line("</table></td>");
            // Fills the columns not reached: with 3 columns and the section ending in the first,
            // the loop runs for 2 and 3 and writes two filler cells.
            for (int column = frame.current + 1; column <= frame.columns; ++column) {
                line("<td> ! </td>");
            }
            line("</tr>");
        }
        closeCell(frame);
        line("</table>");
    }

    void textLine(const ReportStreamRecord& rec)
    {
        requireSection("a text line");
        restartBands();
        const int columns = m_columnCounts[static_cast<std::size_t>(rec.table)];
        if (rec.whole) {
            m_out += "  <tr><th colspan=\"";
            appendNumber(m_out, columns);
            line("\">");
            appendHtmlText(m_out, rec.text);
            m_out += '\n';
            line("  </th></tr>");
            return;
        }
        line("  <tr>");
        m_out += "    <th align=\"";
        m_out += alignName(rec.align);
        m_out += "\" colspan=\"";
        appendNumber(m_out, columns);
        m_out += "\">";
        // A line that is not whole shows its first cell alone, spread over the table's full width.
        appendHtmlText(m_out, firstReportCell(rec.text, m_cell));
        line("</th>");
        line("  </tr>");
    }

    void row(const ReportStreamRecord& rec)
    {
        requireSection("a table row");
        const ReportOptions& d = m_definition;
        // Chosen before the counter below can flip the band, so the last row of a band still gets
        // that band's colour.
        const std::string& colour = m_alternate ? m_altColour : m_primaryColour;
        const int bandRows = std::max<int>(1, m_alternate ? d.AltRows : d.PrimaryRows);
        // With PrimaryRows 2 and AltRows 1, row 2 brings the count to 2 and flips to the alternate
        // colour; row 3 uses it and flips back at once. Settings of 0 or less count as 1.
        if (++m_bandCount >= bandRows) {
            m_alternate = !m_alternate;
            m_bandCount = 0;
        }

        const TablePlan& plan = m_plans[static_cast<std::size_t>(rec.table)];
        m_out += "  <tr bgcolor=\"";
        m_out += colour;
        m_out += plan.rowOpenEnd;
        const bool emphasised = rec.table >= 2;
        std::size_t pos = 0;
        // The plan, not the text, decides how many cells the row gets; pos carries the place in
        // the text from one cell to the next.
        for (const std::string& cellOpen : plan.cellOpen) {
            m_out += cellOpen;
            if (emphasised) {
                m_out += "<strong><i>";
            }
            appendHtmlText(m_out, nextReportCell(rec.text, pos, m_cell));
            if (emphasised) {
                m_out += "</i></strong>";
            }
            m_out += "</td>\n";
        }
        m_out += "  </tr>\n";
    }

    // The row tag's end and each cell's opening tag of a table, made once per layout: the row takes the
    // alignment most columns have (right when more are right-aligned than left-aligned and than centred,
    // else centre when more are centred than left-aligned, else left); a cell names its own when it
    // differs, and its span when not 0.
    void planTable(int table, const ReportLayout& layout)
    {
        TablePlan& plan = m_plans[static_cast<std::size_t>(table)];
        // Slot 0 counts centred columns, 1 left and 2 right; the remainder by 3 keeps the index
        // inside the array.
        std::array<int, 3> byAlign{};
        for (int j = 0; j < layout.count; ++j) {
            ++byAlign[layout.columns[static_cast<std::size_t>(j)].align % 3];
        }
        const int centre = byAlign[0];
        const int left = byAlign[1];
        const int right = byAlign[2];
        // One left and one right column tie and give a left row; one centred and one right give a
        // centred row. Columns left, right, right give a right-aligned row in which the first cell
        // alone names its alignment.
        const int rowAlign = right > left && right > centre ? 2 : (centre > left ? 0 : 1);
        // Each form begins with the quote that closes the colour value row has just written.
        plan.rowOpenEnd =
            rowAlign == 0 ? "\" align=\"center\">\n" : (rowAlign == 2 ? "\" align=\"right\">\n" : "\">\n");
        plan.cellOpen.clear();
        for (int j = 0; j < layout.count; ++j) {
            const ReportColumn& column = layout.columns[static_cast<std::size_t>(j)];
            std::string open = "    <td";
            if (column.align != rowAlign) {
                open += " align=\"";
                open += alignName(column.align);
                open += '"';
            }
            if (column.span != 0) {
                open += " colspan=\"";
                appendNumber(open, column.span);
                open += '"';
            }
            open += '>';
            plan.cellOpen.push_back(std::move(open));
        }
    }

    void columnBreak()
    {
        // The first break of the whole stream writes nothing. The flag belongs to the writer and
        // not to a section, so it is used up once for the whole run.
        if (m_firstBreakPending) {
            m_firstBreakPending = false;
            return;
        }
        if (m_frames.empty()) {
            return;
        }
        Frame& frame = m_frames.back();
        // An open nested cell belongs to the table about to be closed, so it has to be closed
        // first.
        closeCell(frame);
        line("</table>");
        if (frame.columns >= 2) {
            line("</TD>");
            // In a section of 2 columns, a break at column 1 moves to column 2. The next gives 3,
            // which is past the last, so a new row of columns begins at 1.
            if (++frame.current > frame.columns) {
                line("</TR>");
                line("<tr>");
                frame.current = 1;
            }
            m_out += "<td valign=\"top\">";
        }
        line(m_tableLine);
    }

    const ReportOptions& m_definition;
    PageOut& m_page;
    std::string& m_out;
    const std::string m_tableLine;
    const std::string m_primaryColour;
    const std::string m_altColour;
    std::vector<Frame> m_frames;
    bool m_firstBreakPending = true;
    int m_bandCount = 0;
    bool m_alternate = false;
    std::array<int, kMaxReportTables + 1> m_columnCounts{};
    std::array<TablePlan, kMaxReportTables + 1> m_plans;
    std::string m_cell; // an unescaped cell
};

void appendTime(std::string& out, int minutes)
{
    // Keeps the time within one day, so 1440 gives "11:59 PM". Minute 0 gives "12:00 AM", and 785,
    // which is 13 hours and 5 minutes, gives "01:05 PM".
    minutes = std::clamp(minutes, 0, 24 * 60 - 1);
    const int hours = minutes / 60;
    appendTwoDigits(out, hours % 12 == 0 ? 12 : hours % 12);
    out += ':';
    appendTwoDigits(out, minutes % 60);
    out += hours < 12 ? " AM" : " PM";
}

// Writes what the tag stands for; an unknown or empty tag writes nothing.
void expandTag(std::string_view tag, ReportStreamReader& reader, const HtmlPageContext& c, PageOut& page)
{
    std::string& out = page.buf;
    if (tag == "REPORT") {
        // Reads the stream to its end, so the report's records go to the first such tag in the
        // template.
        TableWriter(c.definition, page).run(reader);
    } else if (tag == "STYLE") {
        appendStyle(out, c.definition);
    } else if (tag == "BODY") {
        out += "bgcolor=\"" + HtmlColour(c.definition.PageColor) + '"';
    } else if (tag == "MENU" || tag == "MENU_VERT" || tag == "MENU_HORIZ") {
        appendMenu(out, c, tag != "MENU_HORIZ");
    } else if (tag == "WEEKS" || tag == "WEEKS_HORIZ") {
        appendWeeks(out, c, 0);
    } else if (tag == "WEEKS_VERT") {
        appendWeeks(out, c, 1);
    } else if (tag == "WEEKS_GRID") {
        appendWeeks(out, c, 2);
    } else if (tag == "TEAMS" || tag == "TEAMS_VERT") {
        if (c.web.teamListOption()) {
            appendTeams(out, c, true);
        }
    } else if (tag == "TEAMS_HORIZ") {
        appendTeams(out, c, false);
    } else if (tag == "SEASON") {
        appendNumber(out, c.season);
    } else if (tag == "WEEK") {
        out += "Week ";
        appendNumber(out, c.week);
    } else if (tag == "DATE") {
        out += formatDate(c.today, "dd-nnn-yyyy");
    } else if (tag == "TIME") {
        appendTime(out, c.minutesOfDay);
    } else if (tag == "LEAGUE_NAME") {
        appendHtmlText(out, c.leagueName);
    } else if (tag == "NOAD") {
        out += NoAdMarkup(c.web.noAdText());
    } else if (tag == "TITLE") {
        out += kHtmlPageTitle;
    }
}

// Copies one template line, its first tag expanded.
void templateLine(std::string_view text, ReportStreamReader& reader, const HtmlPageContext& c, PageOut& page)
{
    const std::size_t open = text.find(kTagMark);
    // The second search starts after the first mark, so "######" is an empty tag. A mark with no
    // partner on its line leaves the whole line copied as it stands.
    const std::size_t close = open == std::string_view::npos ? open : text.find(kTagMark, open + kTagMark.size());
    if (close == std::string_view::npos) {
        page.buf += text;
    } else {
        page.buf += text.substr(0, open);
        expandTag(text.substr(open + kTagMark.size(), close - open - kTagMark.size()), reader, c, page);
        // Copied unchanged, so a second tag on the line stays in the page as text. In week 5,
        // "Now: ###WEEK###!" becomes "Now: Week 5!".
        page.buf += text.substr(close + kTagMark.size());
    }
    page.buf += '\n';
    page.flushIfLarge();
}

} // namespace

// Gathers the page's values from the program's state in one place, so the formatter works from the
// context alone and can be run with other values.
HtmlPageContext CurrentHtmlPageContext()
{
    const LeagueData& l = league();
    const ProgramState& p = program();
    HtmlPageContext c;
    c.definition = reportState().CurrentReport;
    c.web = l.WebSettings;
    c.leagueName = l.LeagueHead.leagueName();
    // Once an opening has ended, LeagueFileName is the league in memory (empty for a backup or a
    // converted league).
    c.leagueFileName = p.LeagueFileName;
    c.season = p.CurrentSeason;
    c.week = p.CurrentWeek;
    c.lastWeek = l.CurrentFanSeason.u8(TFanSeason::kLastWeek);
    // Team slots count from 1, and slots past the number in use are left out.
    for (int slot = 1; slot <= l.CurrentFanSeason.teamsInUse(); ++slot) {
        const TFantasyTeam& team = l.FantasyTeams[slot];
        c.teams.push_back({team.number(), team.name()});
    }
    c.today = port<Clock>().today();
    c.minutesOfDay = port<Clock>().minutesOfDay();
    return c;
}

void FormatReportHTML(ReportStreamReader& reader, RunMode /*mode*/, int /*pageIndex*/, std::ostream& out)
{
    // Read before anything is written, so a failure to read the template leaves the stream
    // untouched.
    const std::string templateText = ReadTemplateText(ResolveTemplatePath(
        reportState().CurrentReport.Template, (reportState().CurrentReport.OwnerFolders & kOwnerTemplateFolder) != 0));
    FormatReportHtml(templateText, reader, CurrentHtmlPageContext(), out);
}

void FormatReportHtml(std::string_view templateText, ReportStreamReader& reader, const HtmlPageContext& context,
                      std::ostream& out)
{
    PageOut page(out);
    page.buf += kByteOrderMark;
    while (!templateText.empty()) {
        const std::size_t end = templateText.find('\n');
        std::string_view text = templateText.substr(0, end);
        // Lines may end either way and are written with a bare newline, including a last line that
        // had none. A carriage return at the very end, with no newline after it, is kept.
        if (end != std::string_view::npos && text.ends_with('\r')) {
            text.remove_suffix(1);
        }
        templateLine(text, reader, context, page);
        // Without a newline, end + 1 would wrap to 0 and the loop would never finish, so the whole
        // rest is removed instead.
        templateText.remove_prefix(end == std::string_view::npos ? templateText.size() : end + 1);
    }
}

// Gives the tables without a byte order mark or page around them; the page's destructor writes
// them out on return.
void WriteReportTables(ReportStreamReader& reader, const ReportOptions& definition, std::ostream& out)
{
    PageOut page(out);
    TableWriter(definition, page).run(reader);
}

void WriteTemplateStyle(const ReportOptions& definition, std::ostream& out)
{
    PageOut page(out);
    appendStyle(page.buf, definition);
}

// Gives the inside of a style rule and its closing brace; the selector and opening brace are the
// caller's. A background of 0 leaves that part out.
std::string WriteStyleRule(std::string_view fontName, int size, int style, std::uint32_t background,
                           std::uint32_t colour)
{
    static constexpr std::string_view kStyles[] = {"normal;", "normal; font-weight: bold;", "italic;",
                                                   "italic; font-weight: bold;"};
    std::string rule;
    if (background > 0) {
        rule += "background: " + HtmlColour(background) + "; ";
    }
    rule += "font-family: " + CssFontName(fontName) + "; font-size: ";
    appendNumber(rule, size);
    rule += "pt; font-style: ";
    // Bit 0 stands for bold and bit 1 for italic, so 3 is both. Higher bits are masked off to keep
    // the index within the four entries.
    rule += kStyles[static_cast<unsigned>(style) & 3u];
    rule += " color: " + HtmlColour(colour) + ";}";
    return rule;
}

void WriteTemplateMenu(const HtmlPageContext& context, bool vertical, std::ostream& out)
{
    PageOut page(out);
    appendMenu(page.buf, context, vertical);
}

// Takes the same layout numbers as the week tags pass: 0 horizontal, 1 vertical, 2 grid.
void WriteTemplateWeeks(const HtmlPageContext& context, int layout, std::ostream& out)
{
    PageOut page(out);
    appendWeeks(page.buf, context, layout);
}

void WriteTemplateTeams(const HtmlPageContext& context, bool vertical, std::ostream& out)
{
    PageOut page(out);
    appendTeams(page.buf, context, vertical);
}

} // namespace quil
