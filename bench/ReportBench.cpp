// SPDX-License-Identifier: MIT
#include "core/NumberFormat.h"
#include "core/UiPort.h"
#include "league/ProgramState.h"
#include "owner/ReportMenuModel.h"
#include "platform/ReportWorkDir.h"
#include "reports/HtmlReport.h"
#include "reports/ReportDelivery.h"
#include "reports/ReportFiles.h"
#include "reports/ReportFormatters.h"
#include "reports/ReportRun.h"
#include "reports/ReportState.h"
#include "reports/ReportStream.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace quil;

// Times the path from report rows to finished output. largeStream() writes rows through a
// ReportStreamWriter into a string, and the formatting benchmarks read that string back through a
// new ReportStreamReader each round, because reading uses a stream up. Where the stream is made
// before the loop, only reading and formatting are timed. The output and menu benchmarks instead
// set up the shared reportState() first, since the calls they time take their options or list from
// there.
constexpr int kRows = 10000;
constexpr int kColumns = 10;

// The rows' texts, made once: what a builder would have assembled.
const std::vector<std::string>& rowTexts()
{
    // Filled on the first call only; later calls return the same vector, so the cost of building
    // the texts is not paid for each stream.
    static const std::vector<std::string> rows = [] {
        std::vector<std::string> out;
        for (int r = 0; r < kRows; ++r) {
            std::string line;
            for (int c = 0; c < kColumns; ++c) {
                // Every cell, the last one too, ends with a bar: row 12 begins "Cell 12,0|Cell
                // 12,1|".
                line += "Cell " + std::to_string(r) + "," + std::to_string(c) + "|";
            }
            out.push_back(std::move(line));
        }
        return out;
    }();
    return rows;
}

// A 10 000-row, 10-column stream (one record a row, about 2 MB), in `newspaper` columns; `scale` times
// as many rows when asked.
std::string largeStream(int newspaper, int scale = 1)
{
    const std::vector<std::string>& rows = rowTexts();
    const int rowCount = kRows * scale;
    std::ostringstream out;
    ReportStreamWriter w(out, "bench");
    w.BeginReportSection(newspaper, 2, 14);
    for (int c = 1; c <= kColumns; ++c) {
        w.setColumn(c, 1, 14, c % 3, 1);
    }
    w.WriteColumnLayout(1, kColumns);
    // Rows between two column breaks. With 10000 rows in 8 columns this is 10000 / 8 / 25 + 1 =
    // 51, so breaks come before rows 0, 51, 102 and so on, 197 in all. The added 1 keeps the
    // remainder below from dividing by zero, and `newspaper` itself must be at least 1.
    const int perColumn = rowCount / newspaper / 25 + 1;
    for (int r = 0; r < rowCount; ++r) {
        if (newspaper > 1 && r % perColumn == 0) {
            w.WriteColumnBreak();
        }
        // Larger scales go round the same 10000 texts again: row 10000 reuses text 0.
        w.ReportLine = rows[static_cast<std::size_t>(r % kRows)];
        // Every 50th row, starting with row 0, passes 1 as its second argument, which makes 200 of
        // 10000 rows.
        w.WriteRow(1, r % 50 == 0 ? 1 : 0);
    }
    // The section has to be ended before the text is taken, or the returned stream would lack its
    // end.
    w.EndReportSection(OutputKind::PlainText);
    return out.str();
}

// Times reading and formatting alone: the stream is made once, before the loop, and each round
// parses it from the start.
void formatText(benchmark::State& state, int newspaper)
{
    const std::string stream = largeStream(newspaper);
    ReportOptions options;
    std::string out;
    for (auto _ : state) {
        std::istringstream in(stream);
        ReportStreamReader reader(in, "bench");
        std::ostringstream text;
        FormatReportText(reader, options, text);
        // Since C++20, str() on a moved stream hands over its buffer, so the result is not copied
        // within the timed round.
        out = std::move(text).str();
        benchmark::DoNotOptimize(out.data());
    }
    // Throughput is counted in bytes of the input stream, not of the formatted text.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(stream.size()));
}

// The writer and the text formatter over the large stream, in one and in 8 newspaper columns.
void BM_WriteAndFormatText(benchmark::State& state)
{
    for (auto _ : state) {
        // Made inside the loop, so that the writer's time counts as well.
        const std::string stream = largeStream(static_cast<int>(state.range(0)));
        std::istringstream in(stream);
        ReportStreamReader reader(in, "bench");
        std::ostringstream text;
        FormatReportText(reader, ReportOptions{}, text);
        benchmark::DoNotOptimize(text.str().size());
    }
}
BENCHMARK(BM_WriteAndFormatText)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

// Set against BM_WriteAndFormatText with the same argument, the difference is roughly the writer's
// share.
void BM_FormatTextOnly(benchmark::State& state)
{
    formatText(state, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_FormatTextOnly)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

// Uses one newspaper column, so the stream holds no column breaks.
void BM_FormatCsv(benchmark::State& state)
{
    const std::string stream = largeStream(1);
    for (auto _ : state) {
        std::istringstream in(stream);
        ReportStreamReader reader(in, "bench");
        std::ostringstream csv;
        FormatReportCSV(reader, csv);
        benchmark::DoNotOptimize(csv.str().size());
    }
}
BENCHMARK(BM_FormatCsv)->Unit(benchmark::kMillisecond);

void BM_FormatFixed(benchmark::State& state)
{
    double value = 1234.5678;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatFixed(value, 2));
        // A new value each round keeps the call from being computed once and reused, and varies
        // the digits: 1234.5678, 1234.9378, 1235.3078.
        value += 0.37;
    }
}
BENCHMARK(BM_FormatFixed);

// About 100 KB of text: 1000 rows of 10 cells.
void hundredKilobytes(ReportStreamWriter& w, OutputKind kind)
{
    w.BeginReportSection(1, 0, 1);
    for (int c = 1; c <= kColumns; ++c) {
        w.setColumn(c, 1, 9, 1, 1);
    }
    w.WriteColumnLayout(1, kColumns);
    for (int r = 0; r < 1000; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            // The cells are appended, not assigned, so each row counts on WriteRow having left
            // ReportLine empty.
            w.ReportLine += "R" + std::to_string(r) + "C" + std::to_string(c) + "|";
        }
        w.WriteRow(1, 0);
    }
    w.EndReportSection(kind);
}

// One text output of a 100 KB report: builder, stream file, formatter and the atomic write with fsync.
void BM_ProduceReportOutput(benchmark::State& state)
{
    // Declared first and so destroyed last: the report folder and the work folder both lie in it.
    test::TempDir root;
    RecordingUi recording;
    const ScopedPort<UiPort> installedUi(recording);
    program().Settings.ReportDir = root.dirWithSlash();
    useReportWorkDir(std::make_unique<ReportWorkDir>(root.path()));
    // ProduceReportOutput gets only the builder, the kind and the mode, so the report's options
    // are set in the shared state beforehand.
    ReportOptions& current = reportState().CurrentReport;
    current = DefaultReportOptions(1, 1);
    current.Standard = false;
    current.StandardFile = true;
    for (auto _ : state) {
        ProduceReportOutput(hundredKilobytes, OutputKind::PlainText, RunMode::Run);
    }
    // Lets go of the work folder object while `root` still exists.
    useReportWorkDir(nullptr);
}
BENCHMARK(BM_ProduceReportOutput)->Unit(benchmark::kMillisecond);

// The four report menus of a full list of 50 definitions.
// The HTML page of the large stream against the text of the same stream, in one run: "ratio" is the
// HTML time over the text time (bound: 2).
void BM_FormatHtmlAgainstText(benchmark::State& state)
{
    const std::string stream = largeStream(1);
    const HtmlPageContext context = [] {
        HtmlPageContext c;
        c.definition = DefaultReportOptions(14, 1);
        c.season = 1999;
        c.week = 5;
        return c;
    }();
    // The formatter gets a whole small page, with the marker line standing where the report goes.
    const std::string page = "<html><body>\n###REPORT###\n</body></html>\n";
    using Clock = std::chrono::steady_clock;
    Clock::duration html{};
    Clock::duration text{};
    for (auto _ : state) {
        // Both formatters run in every round, so a change in the machine's speed affects both sums
        // alike. Each block closes before the clock is read, so freeing its streams is counted
        // with its own formatter.
        const auto start = Clock::now();
        {
            std::istringstream in(stream);
            ReportStreamReader reader(in, "bench");
            std::ostringstream out;
            FormatReportHtml(page, reader, context, out);
            benchmark::DoNotOptimize(out.tellp());
        }
        const auto middle = Clock::now();
        {
            std::istringstream in(stream);
            ReportStreamReader reader(in, "bench");
            std::ostringstream out;
            FormatReportText(reader, context.definition, out);
            benchmark::DoNotOptimize(out.tellp());
        }
        html += middle - start;
        text += Clock::now() - middle;
    }
    // A ratio of the two sums, not a mean of the rounds' ratios: 30 ms of HTML against 20 ms of
    // text gives 1.5. The lower limit of 1 prevents a division by zero.
    state.counters["ratio"] =
        static_cast<double>(html.count()) / static_cast<double>(std::max<long long>(1, text.count()));
}
BENCHMARK(BM_FormatHtmlAgainstText)->Unit(benchmark::kMillisecond);

// Counts what is written and keeps nothing, so that a page's growing buffer is not measured.
class CountingBuffer : public std::streambuf
{
public:
    std::streamsize written = 0;

protected:
    // Returning the full count tells the stream that everything was written; a smaller number
    // would put it into an error state.
    std::streamsize xsputn(const char*, std::streamsize count) override
    {
        written += count;
        return count;
    }
    // No put area is ever set, so characters written singly arrive here one by one. Returning the
    // character reports success.
    int_type overflow(int_type c) override
    {
        ++written;
        return c;
    }
};

// The HTML page of 1x, 4x and 16x the large stream: the time per row stays flat.
void BM_FormatHtmlScaled(benchmark::State& state)
{
    const int scale = static_cast<int>(state.range(0));
    const std::string stream = largeStream(1, scale);
    HtmlPageContext context;
    context.definition = DefaultReportOptions(14, 1);
    for (auto _ : state) {
        std::istringstream in(stream);
        ReportStreamReader reader(in, "bench");
        CountingBuffer sink;
        std::ostream out(&sink);
        // The page is nothing but the marker, so almost all of the work is the report's rows.
        FormatReportHtml("###REPORT###\n", reader, context, out);
        benchmark::DoNotOptimize(sink.written);
    }
    state.counters["rows"] = kRows * scale;
    // The flags turn the row count into time per row, in seconds. For example, 160000 rows in 40
    // ms give 0.00000025, which is 250 ns.
    state.counters["ns_per_row"] =
        benchmark::Counter(static_cast<double>(kRows * scale),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FormatHtmlScaled)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

void BM_ReportMenus(benchmark::State& state)
{
    AllReportOptions& list = reportState().ReportList;
    // The list is filled from 1 and the count set afterwards. The first argument runs through 1 to
    // 20: n = 19 gives 20 and n = 20 gives 1.
    for (int n = 1; n <= kMaxReports; ++n) {
        list[n] = DefaultReportOptions(1 + n % 20, static_cast<std::uint16_t>(n));
    }
    setReportCount(kMaxReports);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReportMenuModel::menus());
    }
}
BENCHMARK(BM_ReportMenus)->Unit(benchmark::kMicrosecond);

} // namespace
