// SPDX-License-Identifier: MIT
// The HTML formatter over any template and any report stream: the input is the template's length (2
// bytes, little-endian), the template, then the stream. Whenever the stream formats without an error,
// the tables written open and close in pairs.
#include "core/Error.h"
#include "reports/HtmlReport.h"
#include "reports/ReportState.h"
#include "reports/ReportStream.h"
#include "reports/ReportTemplate.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

// The lambda runs on the first call only. Later inputs share the same const object, so a result
// depends on the input bytes alone.
const quil::HtmlPageContext& fixedContext()
{
    static const quil::HtmlPageContext context = [] {
        quil::HtmlPageContext c;
        c.definition = quil::DefaultReportOptions(1, 1);
        quil::TWebSettings& web = c.web;
        web.setText(quil::TWebSettings::kLinkPrefix, 10, "pg/");
        web.setText(quil::TWebSettings::kIndexFile, 60, "index.htm");
        web.setU8(quil::TWebSettings::kHomeLink, 1);
        web.setU8(quil::TWebSettings::kOwnerFileLink, 1);
        web.setU8(quil::TWebSettings::kTeamListOption, 1);
        web.setU8(quil::TWebSettings::kLastPublishedWeek, 3);
        web.setText(quil::TWebSettings::kNoAdText, 30, "<noembed>");
        web.setI32(quil::TWebSettings::kPageCount, 2);
        // Pages are numbered from 1, and the two filled here match the page count of 2. Page 1
        // sets its prefix flag and page 2 does not, so both cases are present.
        web.setText(quil::TWebSettings::pageOffset(1) + quil::TWebSettings::kPageFile, 30, "Standings");
        web.setU8(quil::TWebSettings::pageOffset(1) + quil::TWebSettings::kPagePrefix, 1);
        web.setText(quil::TWebSettings::pageOffset(2) + quil::TWebSettings::kPageFile, 30, "Rosters");
        c.leagueName = "Fuzz League";
        c.leagueFileName = "/leagues/FUZZ.ZZ9";
        c.season = 1999;
        c.week = 5;
        c.lastWeek = 16;
        c.teams = {{1, "Eagles"}, {2, "Bears & Co"}};
        c.today = quil::dayNumber(1999, 10, 5);
        // 1170 minutes after midnight is 19:30.
        c.minutesOfDay = 1170;
        return c;
    }();
    return context;
}

// Counts case-sensitive matches that do not overlap, resuming after each one. The searched text
// must not be empty, or the position would never advance.
std::size_t count(const std::string& text, std::string_view what)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) {
        ++n;
    }
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2) {
        return 0;
    }
    // A length beyond the input is cut to what is left: bytes 05 01 give 261, but with a size of
    // 100 the template takes 98 bytes and the stream is empty.
    const std::size_t length = std::min<std::size_t>(data[0] | (std::size_t{data[1]} << 8), size - 2);
    const std::string templateBytes(reinterpret_cast<const char*>(data + 2), length);
    const std::string stream(reinterpret_cast<const char*>(data + 2 + length), size - 2 - length);
    const quil::HtmlPageContext& context = fixedContext();

    try {
        std::istringstream in(stream);
        quil::ReportStreamReader reader(in, "TEMPxREP.$$$");
        std::ostringstream page;
        quil::FormatReportHtml(quil::decodeTemplateText(templateBytes), reader, context, page);
    } catch (const quil::QuilError&) {
        // A malformed stream is a clean error.
    }

    // The first pass has consumed its reader, so the tables are written from a new one over the
    // same bytes, even when that pass failed.
    std::istringstream in(stream);
    quil::ReportStreamReader reader(in, "TEMPxREP.$$$");
    std::ostringstream tables;
    try {
        quil::WriteReportTables(reader, context.definition, tables);
    } catch (const quil::QuilError&) {
        // An error can stop the writer inside a table, so partial output is not checked.
        return 0;
    }
    const std::string html = tables.str();
    // The opening tag is matched without its bracket so that tables with attributes count too.
    // Only totals are compared, not nesting.
    if (count(html, "<table") != count(html, "</table>") || count(html, "<TR><TD>") != count(html, "</TD></TR>")) {
        std::abort();
    }
    return 0;
}
