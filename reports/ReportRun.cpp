// SPDX-License-Identifier: MIT
#include "reports/ReportRun.h"

#include "core/CommonTexts.h"
#include "core/Error.h"
#include "core/UiPort.h"
#include "league/LeagueData.h"
#include "league/ProgramState.h"
#include "reports/HtmlReport.h"
#include "reports/PlayerPerformance.h"
#include "reports/ReportCatalog.h"
#include "reports/ReportDelivery.h"
#include "reports/ReportDocuments.h"
#include "reports/ReportFiles.h"
#include "reports/ReportFormatters.h"
#include "reports/ReportState.h"
#include "reports/ReportStream.h"

#include <algorithm>
#include <array>
#include <exception>
#include <fstream>
#include <sstream>
#include <string>

namespace quil {
namespace fs = std::filesystem;

namespace {

// RunReport sends this type to RunPlayerPerformance before it looks at the builder table, so a
// table entry for 15 plays no part in a run.
constexpr int kPlayerPerformanceType = 15;

// Truncation drops whatever an earlier run left under the same name, and binary mode keeps line
// ends exactly as they were written. A file that can't be opened throws at once, so callers get a
// usable stream.
std::ofstream openTruncated(const fs::path& path)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        raise(ErrorCode::Io, "Unable to create " + path.string());
    }
    return out;
}

void writeWorkFile(const fs::path& path, std::string_view data)
{
    std::ofstream out = openTruncated(path);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    // Closing flushes the buffer, so the test after it also catches a write that fails late, such
    // as on a full disk. Testing before the close would miss that.
    out.close();
    if (!out) {
        raise(ErrorCode::Io, "Unable to write " + path.string());
    }
}

void buildStream(ReportBuilder builder, OutputKind kind, const fs::path& streamPath)
{
    std::ofstream out = openTruncated(streamPath);
    ReportStreamWriter writer(out, std::string(kReportStreamFileName));
    // The builder is told the output kind and may write a different stream for each one, which is
    // why the stream is built again for every output instead of being shared.
    builder(writer, kind);
    out.close();
    if (!out) {
        raise(ErrorCode::Io, "Unable to write " + std::string(kReportStreamFileName));
    }
}

// The formatted output of the kind.
std::string formatStream(OutputKind kind, RunMode mode, const fs::path& streamPath)
{
    // Opens the stream file by name, so buildStream must have closed it first.
    std::ifstream in(streamPath, std::ios::binary);
    if (!in) {
        raise(ErrorCode::Io, "Unable to open " + std::string(kReportStreamFileName));
    }
    ReportStreamReader reader(in, std::string(kReportStreamFileName));
    const ReportOptions& options = reportState().CurrentReport;
    // The formatter writes to memory, so one that throws halfway leaves the text work file
    // untouched.
    std::ostringstream text;
    switch (kind) {
    case OutputKind::Html:
        FormatReportHTML(reader, mode, 1, text);
        break;
    case OutputKind::Csv:
        FormatReportCSV(reader, text);
        break;
    // These three kinds share the text formatter. What sets PreHtml and Rtf apart is added later
    // in deliver, so for them the text work file holds plain text.
    case OutputKind::PlainText:
    case OutputKind::PreHtml:
    case OutputKind::Rtf:
        FormatReportText(reader, options, text);
        break;
    }
    return std::move(text).str();
}

// Sends one formatted output to the places CurrentReport asks for. PlainText and Html have
// separate flags for a file and for the screen, and both may apply. The other three kinds go to a
// file without a flag test here, because RunReport has already tested theirs.
void deliver(OutputKind kind, const std::string& text, const fs::path& textPath)
{
    const ReportOptions& o = reportState().CurrentReport;
    switch (kind) {
    case OutputKind::PlainText:
        if (o.StandardFile) {
            DeliverReportFile(ResolveReportTarget(o.StandardFileName, o.StandardSeason, o.StandardWeek, kind), text);
        }
        if (o.Standard) {
            // The viewer is given the work file and not the text in memory, so BuildReportOutput
            // must have written that file before this call.
            reportDelivery().ShowReportViewer(textPath);
        }
        break;
    case OutputKind::Html:
        if (o.HTMLFile) {
            DeliverReportFile(ResolveReportTarget(o.HTMLFileName, o.HTMLSeason, o.HTMLWeek, kind), text);
        }
        if (o.HTML) {
            // The page gets a work file of its own with an HTML extension, because the desktop is
            // asked to open it by its name.
            const fs::path page = reportWorkFile(league().WebSettings.longExtension() ? "Report.html" : "Report.htm");
            writeWorkFile(page, text);
            reportDelivery().OpenDesktopFile(page);
        }
        break;
    case OutputKind::Csv:
        DeliverReportFile(ResolveReportTarget(o.CSVFileName, o.CSVSeason, o.CSVWeek, kind), text);
        break;
    case OutputKind::PreHtml: {
        std::ostringstream page;
        WritePreHtml(text, page);
        DeliverReportFile(ResolveReportTarget(o.PREFileName, o.PRESeason, o.PREWeek, kind), page.str());
        break;
    }
    case OutputKind::Rtf: {
        const fs::path target = ResolveReportTarget(o.RTFFileName, o.RTFSeason, o.RTFWeek, kind);
        DeliverReportFile(target, ReportTextAsRtf(text, o));
        break;
    }
    }
}

} // namespace

ReportBuilder reportBuilder(int type, const ReportBuilderTable& builders)
{
    // The range test comes before the cast and the indexing, so 0, a negative number or 21 gives
    // null and never reaches the array.
    return type >= 1 && type <= kReportTypeCount ? builders[static_cast<std::size_t>(type)] : nullptr;
}

void ResolveReportTimeFrame()
{
    ReportOptions& o = reportState().CurrentReport;
    const ProgramState& p = program();
    const auto u16 = [](int value) { return static_cast<std::uint16_t>(value); };
    switch (o.TimeFrameType) {
    case 0:
        o.FromSeason = o.ToSeason = u16(p.CurrentSeason);
        o.FromWeek = o.ToWeek = u16(p.CurrentWeek);
        break;
    case 1:
        o.FromSeason = o.ToSeason = u16(p.CurrentSeason);
        // The window counts the current week itself: in week 9 with PastWeeks 4 it starts at 9 - 4
        // + 1 = 6 and covers weeks 6 to 9. In week 2 the sum is -1 and the start is held at 1, so
        // it never reaches into the season before. The arithmetic is done in int because an
        // unsigned 16-bit result could not go below zero.
        o.FromWeek = u16(std::max(1, static_cast<int>(p.CurrentWeek) - static_cast<int>(o.PastWeeks) + 1));
        o.ToWeek = u16(p.CurrentWeek);
        break;
    case 2:
        o.FromSeason = o.StartingYear;
        o.FromWeek = o.StartingWeek;
        // This open-ended range finishes in StatsSeason, whereas cases 0 and 1 take CurrentSeason.
        o.ToSeason = u16(p.StatsSeason);
        o.ToWeek = u16(p.CurrentWeek);
        break;
    case 3:
        o.FromSeason = o.RangeStartYear;
        o.FromWeek = o.RangeStartWeek;
        o.ToSeason = o.RangeEndYear;
        o.ToWeek = o.RangeEndWeek;
        break;
    // Any other value leaves the From and To fields as the definition already holds them.
    default:
        break;
    }
}

std::string BuildReportOutput(ReportBuilder builder, OutputKind kind, RunMode mode)
{
    // RunReport turns a null builder away earlier, so this guards other callers. It throws before
    // either work file is touched.
    if (builder == nullptr) {
        throw RangeError("report type " + std::to_string(reportState().CurrentReport.Type) + " has no builder");
    }
    const fs::path streamPath = reportWorkFile(kReportStreamFileName);
    buildStream(builder, kind, streamPath);
    std::string text = formatStream(kind, mode, streamPath);
    // Written last, once both building and formatting have succeeded.
    writeWorkFile(reportWorkFile(kReportTextFileName), text);
    return text;
}

void ProduceReportOutput(ReportBuilder builder, OutputKind kind, RunMode mode)
{
    // The object lives until the function returns, so it spans the build and the delivery and is
    // released on an exception too.
    BusyCursor busy;
    const std::string text = BuildReportOutput(builder, kind, mode);
    // In View mode the work is done once the text work file is written, and no file target or
    // viewer is used.
    if (mode == RunMode::Run) {
        deliver(kind, text, reportWorkFile(kReportTextFileName));
    }
}

RunOutcome RunReport(int reportId, RunMode mode, int /*batchEntry*/, const ReportBuilderTable& builders)
{
    ReportState& s = reportState();
    int slot = 0;
    // The search stops at the first match, so an earlier entry wins. Empty entries are skipped
    // even if their id field happens to equal the one asked for.
    for (int n = 1; n <= reportCount() && slot == 0; ++n) {
        if (!s.ReportList[n].isEmpty() && s.ReportList[n].ReportID == reportId) {
            slot = n;
        }
    }
    if (slot == 0) {
        return RunOutcome::Refused;
    }
    // The run works on a copy. ResolveReportTimeFrame writes its weeks into CurrentReport, and the
    // entry in the list keeps its own.
    s.CurrentReport = s.ReportList[slot];
    const int type = s.CurrentReport.Type;
    try {
        if (type == kPlayerPerformanceType) {
            return RunPlayerPerformance(mode);
        }
        // Looked up before the setup dialog, so nobody is asked for the settings of a report that
        // can't be built.
        const ReportBuilder builder = reportBuilder(type, builders);
        if (builder == nullptr) {
            showInformation(kNotAvailableText);
            return RunOutcome::Refused;
        }
        // Without a setup dialog the run goes on unchanged.
        if (mode == RunMode::Run && s.CurrentReport.ShowOptions &&
            reportDelivery().EditReportSettings(reportId, false) == SetupResult::Cancelled) {
            return RunOutcome::Cancelled;
        }
        // Must follow the dialog, which may change the time frame choice, and precede the first
        // builder call.
        ResolveReportTimeFrame();
        const ReportOptions& o = s.CurrentReport;
        if (mode == RunMode::View) {
            ProduceReportOutput(builder, OutputKind::PlainText, mode);
            return RunOutcome::Produced;
        }
        // The flags are read once, before any output is made. Each wanted kind then goes through
        // its own build, format and delivery and overwrites the same work files: with Standard and
        // CSVFile set there are two builds, and the text work file ends up holding the CSV. With
        // no flag set the loop does nothing and the run still counts as Produced.
        const std::pair<bool, OutputKind> outputs[] = {
            {o.Standard || o.StandardFile, OutputKind::PlainText},
            {o.HTML || o.HTMLFile, OutputKind::Html},
            {o.CSVFile, OutputKind::Csv},
            {o.PREFile, OutputKind::PreHtml},
            {o.RTFFile, OutputKind::Rtf},
        };
        for (const auto& [wanted, kind] : outputs) {
            if (wanted) {
                ProduceReportOutput(builder, kind, mode);
            }
        }
        return RunOutcome::Produced;
    } catch (const std::exception& e) {
        // A failure in one output skips those after it, but outputs already delivered stay
        // delivered.
        showError(e.what());
        return RunOutcome::Failed;
    }
}

} // namespace quil
