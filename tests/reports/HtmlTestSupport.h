// SPDX-License-Identifier: MIT
#pragma once

#include "platform/FileSystem.h"
#include "reports/HtmlReport.h"
#include "reports/ReportState.h"
#include "reports/ReportStream.h"
#include "tests/reports/ReportTestSupport.h"
#include "tests/support/LeagueFixtures.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace quil::test {

// A path that can't be opened doesn't throw: the stream has nothing to read and the result is an
// empty string, so a mistyped name shows up as a mismatch in the caller's comparison.
inline std::string readTestFile(const std::filesystem::path& path)
{
    // Binary mode keeps line endings and other bytes as they are on disk, which an exact page
    // comparison needs on platforms that translate text files.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::filesystem::path htmlGoldenDir(const std::string& name)
{
    // Only builds the path under the test data root fixed at compile time; nothing checks that the
    // folder exists.
    return std::filesystem::path(QUIL_TESTDATA_DIR) / "reports" / "html" / name;
}

inline std::filesystem::path htmlGoldenFile(const std::string& name)
{
    return htmlGoldenDir(name) / "expected.html";
}

// WriteReportTables over a stream's bytes.
inline std::string reportTables(const std::string& stream, const ReportOptions& definition)
{
    std::istringstream in(stream);
    ReportStreamReader reader(in, "stream");
    std::ostringstream out;
    WriteReportTables(reader, definition, out);
    return out.str();
}

// A page context with the web settings of the fixture writer: season 1999, week 5, the standard
// Scores and Standings definition.
inline HtmlPageContext pageContext(const WebDesc& web = {})
{
    HtmlPageContext c;
    c.definition = DefaultReportOptions(1, 1);
    const Bytes record = webRecord(web);
    // The count is the smaller of the two sizes, so a longer record is cut to fit and a shorter
    // one leaves the tail of the raw settings as the context was constructed.
    std::copy_n(record.begin(), std::min(record.size(), c.web.raw.size()), c.web.raw.begin());
    c.leagueName = "Test League";
    c.season = 1999;
    c.week = 5;
    // A fixed day instead of the clock keeps pages that print a date the same on every run.
    c.today = dayNumber(1999, 10, 5);
    return c;
}

// The page of a template over an empty stream, without its byte order mark.
inline std::string expand(std::string_view templateText, const HtmlPageContext& context)
{
    std::istringstream empty;
    ReportStreamReader reader(empty, "stream");
    std::ostringstream out;
    FormatReportHtml(templateText, reader, context, out);
    const std::string page = out.str();
    // A UTF-8 byte order mark is three bytes long. The min keeps substr from throwing out_of_range
    // on a page shorter than that; a two-byte page gives an empty string.
    return page.substr(std::min<std::size_t>(3, page.size()));
}

// The program's templates, copied into the settings' template folder.
inline void installShippedTemplates()
{
    // The target comes from the program's current settings, so a test that changes TemplateDir has
    // to do so before this call.
    const std::filesystem::path folder = program().Settings.TemplateDir;
    std::filesystem::create_directories(folder);
    for (const char* name : {"template.htm", "zelkweb1.htm"}) {
        // The source lies two levels above the test data root. Overwriting lets several tests
        // install into the same folder, where a plain copy would throw on the second call; a
        // missing source still throws.
        std::filesystem::copy_file(std::filesystem::path(QUIL_TESTDATA_DIR) / ".." / ".." / "data" / "Template" / name,
                                   folder / name, std::filesystem::copy_options::overwrite_existing);
    }
}

// A small Scores and Standings stream: a title line, two rows, one with a name outside ASCII.
inline void smallStandingsBuilder(ReportStreamWriter& w, OutputKind kind)
{
    w.BeginReportSection(1, 0, 1);
    w.setColumn(1, 0, 10, 1, 0);
    w.setColumn(2, 1, 6, 2, 1);
    w.WriteColumnLayout(1, 2);
    // The write calls take no text argument: they work from ReportLine, so it has to be set before
    // each one.
    w.ReportLine = "Week 5 Standings";
    w.WriteTextLine(1, 0, 0, 0, true);
    w.ReportLine = "Eagles|  3-1|";
    w.WriteRow(1, 0);
    // The accented letter is spelled as its two UTF-8 bytes, independent of the source file's
    // encoding. The bar after it isn't a hex digit, so it also ends the escape.
    w.ReportLine = "Jos\xC3\xA9|  1-3|";
    w.WriteRow(1, 0);
    w.EndReportSection(kind);
}

// The report-table cases whose pages are written by hand in tests/data/reports/html/<name>/.
struct HtmlGoldenCase
{
    std::string name;
    // Builds the stream when called, so listing the cases writes nothing.
    std::function<std::string()> stream;
};

// The returned functions run after this one has returned, so those that use layout1 and row
// capture them by copy; references to these locals would dangle.
inline std::vector<HtmlGoldenCase> htmlGoldenCases()
{
    using W = ReportStreamWriter;
    const auto layout1 = [](W& w, int width = 10) {
        w.setColumn(1, 0, width, 1, 0);
        w.WriteColumnLayout(1, 1);
    };
    // Writes against layout number 1, so a WriteColumnLayout(1, ...) has to come earlier in the
    // stream.
    const auto row = [](W& w, const std::string& text) {
        w.ReportLine = text;
        w.WriteRow(1, 0);
    };
    return {
        {"worked_example",
         [] {
             return writeStream([](W& w) {
                 w.BeginReportSection(1, 0, 1);
                 w.setColumn(1, 0, 10, 1, 0);
                 w.setColumn(2, 1, 6, 2, 1);
                 w.WriteColumnLayout(1, 2);
                 w.ReportLine = "Test League Standings";
                 w.WriteTextLine(1, 0, 0, 0, true);
                 w.ReportLine = "Eagles|  3-1|";
                 w.WriteRow(1, 0);
                 // The ampersand puts a character that is special in HTML into a cell.
                 w.ReportLine = "Bears & Co|  1-3|";
                 w.WriteRow(1, 0);
                 w.EndReportSection(OutputKind::Html);
             });
         }},
        {"nested_two_columns",
         [=] {
             return writeStream([&](W& w) {
                 w.BeginReportSection(1, 0, 1);
                 layout1(w);
                 row(w, "Outer|");
                 w.BeginReportSection(2, 1, 0);
                 layout1(w);
                 // A break precedes each of the two groups, the first included.
                 w.WriteColumnBreak();
                 row(w, "Left|");
                 w.WriteColumnBreak();
                 row(w, "Right|");
                 w.EndReportSection(OutputKind::Html);
                 w.EndReportSection(OutputKind::Html);
             });
         }},
        {"siblings",
         [=] {
             return writeStream([&](W& w) {
                 w.BeginReportSection(1, 0, 0);
                 layout1(w);
                 row(w, "Parent|");
                 // Neither child writes a layout; their rows rely on the one written in the parent
                 // section.
                 for (const char* child : {"First child|", "Second child|"}) {
                     w.BeginReportSection(1, 0, 0);
                     row(w, child);
                     w.EndReportSection(OutputKind::Html);
                 }
                 w.EndReportSection(OutputKind::Html);
             });
         }},
        {"three_levels",
         [=] {
             return writeStream([&](W& w) {
                 w.BeginReportSection(1, 0, 0);
                 layout1(w);
                 // The middle section holds no row of its own, only the innermost one.
                 w.BeginReportSection(1, 0, 0);
                 w.BeginReportSection(1, 0, 0);
                 row(w, "Deep|");
                 for (int level = 0; level < 3; ++level) {
                     w.EndReportSection(OutputKind::Html);
                 }
             });
         }},
        {"newspaper_columns",
         [=] {
             return writeStream([&](W& w) {
                 w.BeginReportSection(3, 2, 0);
                 layout1(w, 8);
                 // Four groups against a section opened with 3, so the groups outnumber that value
                 // by one.
                 for (int group = 1; group <= 4; ++group) {
                     w.WriteColumnBreak();
                     row(w, "Group " + std::to_string(group) + "|");
                 }
                 w.EndReportSection(OutputKind::Html);
             });
         }},
        {"text_lines",
         [=] {
             return writeStream([&](W& w) {
                 w.BeginReportSection(1, 0, 21);
                 w.setColumn(1, 0, 5, 0, 0);
                 w.setColumn(2, 0, 5, 1, 1);
                 w.setColumn(3, 0, 5, 2, 3);
                 w.WriteColumnLayout(1, 3);
                 w.ReportLine = "Whole & <line>";
                 w.WriteTextLine(1, 0, 0, 0, true);
                 w.ReportLine = "Centre|ignored|";
                 w.WriteTextLine(1, 0, 0, 0, false);
                 w.ReportLine = "Left";
                 w.WriteTextLine(1, 0, 1, 0, false);
                 w.ReportLine = "Right|";
                 w.WriteTextLine(1, 0, 2, 0, false);
                 row(w, "a|b|c|");
                 // One cell for a three-column layout, then a row with no bar at all.
                 row(w, "only|");
                 row(w, "nobar");
                 // Replaces layout 1 partway through the section, so the next row has one column
                 // instead of three.
                 w.setColumn(1, 0, 5, 2, 0);
                 w.WriteColumnLayout(1, 1);
                 row(w, "r|");
                 w.setColumn(1, 0, 5, 1, 0);
                 w.setColumn(2, 0, 5, 1, 0);
                 w.WriteColumnLayout(2, 2);
                 w.ReportLine = "x|y|";
                 // Written directly because the row helper is tied to layout 1.
                 w.WriteRow(2, 0);
                 w.EndReportSection(OutputKind::Html);
             });
         }},
        {"unclosed_sections",
         [=] {
             // Two sections are begun and neither is ended, so the stream stops right after the
             // inner row.
             return writeStream([&](W& w) {
                 w.BeginReportSection(1, 0, 0);
                 layout1(w, 5);
                 w.BeginReportSection(2, 0, 0);
                 row(w, "Inner|");
             });
         }},
    };
}

} // namespace quil::test
