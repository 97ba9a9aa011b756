// SPDX-License-Identifier: MIT
// The report viewer's files on a 10 000-line report of 200 characters (about 2 MB): the RTF and <PRE>
// saves against writing the same bytes, reading the RTF back, loading a saved page, and appending to a
// 20 MB file against writing the report alone.
#include "platform/FileSystem.h"
#include "reports/ReportDocuments.h"
#include "reports/ReportFormatters.h"
#include "reports/RtfWriter.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace quil;

// The report is held in two function-local statics, once as lines and once as a document with a
// single run, and the benchmarks borrow them by const reference. The benchmarks are meant to be
// read in pairs, a full operation beside one that does only part of its work. Those that touch the
// disk make their own temporary folder, so they can run in any order or alone.
constexpr int kLines = 10000;

const std::vector<std::string>& reportLines()
{
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> out;
        for (int i = 0; i < kLines; ++i) {
            // The braces are special characters in RTF and the accented letter is two bytes of
            // UTF-8, so each line makes the writers handle more than plain ASCII.
            std::string line = "  " + std::to_string(i) + ". Team {" + std::to_string(i % 64) + "}  Jos\xC3\xA9  ";
            line.resize(200, static_cast<char>('a' + i % 26));
            out.push_back(std::move(line));
        }
        return out;
    }();
    return lines;
}

// The same lines joined into one run, each closed by a line feed, the last one too: 10000 times
// 201 bytes, or 2010000 bytes.
const RtfDocument& reportDocument()
{
    static const RtfDocument doc = [] {
        RtfDocument d;
        std::string text;
        for (const std::string& line : reportLines()) {
            text += line + "\n";
        }
        d.runs.push_back(RtfRun{std::move(text)});
        return d;
    }();
    return doc;
}

// From the second round on the file already exists, so nearly all rounds measure replacing a file,
// as BM_ReportDocumentWriteBytesAlone does too.
void BM_ReportDocumentSaveRtf(benchmark::State& state)
{
    test::TempDir dir;
    for (auto _ : state) {
        SaveReportDocument(dir / "r.rtf", ReportSaveFormat::Rtf, reportDocument(), {});
    }
}
BENCHMARK(BM_ReportDocumentSaveRtf)->Unit(benchmark::kMillisecond);

// What this takes beyond BM_ReportDocumentWritePreHtmlAlone is mainly the cost of getting the page
// into a file.
void BM_ReportDocumentSavePre(benchmark::State& state)
{
    test::TempDir dir;
    for (auto _ : state) {
        SaveReportDocument(dir / "r.htm", ReportSaveFormat::PreHtml, reportDocument(), {});
    }
}
BENCHMARK(BM_ReportDocumentSavePre)->Unit(benchmark::kMillisecond);

// The baselines: the page formatter alone, and the same RTF bytes written atomically.
void BM_ReportDocumentWritePreHtmlAlone(benchmark::State& state)
{
    for (auto _ : state) {
        std::ostringstream out;
        // Joining the document into plain text happens inside the loop, so it is part of this
        // baseline.
        WritePreHtml(reportDocument().plainText(), out);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_ReportDocumentWritePreHtmlAlone)->Unit(benchmark::kMillisecond);

void BM_ReportDocumentWriteBytesAlone(benchmark::State& state)
{
    test::TempDir dir;
    // Converted once before the loop, which leaves only the file write to be timed.
    const Bytes bytes = toBytes(WriteRtf(rtfParagraphsOf(reportDocument()), {}));
    for (auto _ : state) {
        writeFileAtomic(dir / "r.rtf", bytes);
    }
}
BENCHMARK(BM_ReportDocumentWriteBytesAlone)->Unit(benchmark::kMillisecond);

// The writer over 1x, 4x and 16x the lines: linear.
void BM_RtfWriterLines(benchmark::State& state)
{
    std::vector<std::string> lines;
    for (int k = 0; k < state.range(0); ++k) {
        lines.insert(lines.end(), reportLines().begin(), reportLines().end());
    }
    // The paragraphs are prepared outside the loop, so only WriteRtf is timed, on 10000, 40000 and
    // 160000 lines.
    const std::vector<RtfParagraph> paragraphs = rtfParagraphsOfLines(lines);
    for (auto _ : state) {
        benchmark::DoNotOptimize(WriteRtf(paragraphs, {}));
    }
    // Counting lines as items gives lines per second, which stays level across the sizes while the
    // writer is linear.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
}
BENCHMARK(BM_RtfWriterLines)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

void BM_RtfReaderReadsTheReport(benchmark::State& state)
{
    // The input is the writer's own output for the same report, escapes included.
    const std::string rtf = WriteRtf(rtfParagraphsOf(reportDocument()), {});
    for (auto _ : state) {
        benchmark::DoNotOptimize(readRtf(rtf));
    }
}
BENCHMARK(BM_RtfReaderReadsTheReport)->Unit(benchmark::kMillisecond);

void BM_ReportDocumentLoadPre(benchmark::State& state)
{
    test::TempDir dir;
    // Saved once; every round then loads the same unchanged file.
    SaveReportDocument(dir / "r.htm", ReportSaveFormat::PreHtml, reportDocument(), {});
    for (auto _ : state) {
        benchmark::DoNotOptimize(LoadReportFile(dir / "r.htm"));
    }
}
BENCHMARK(BM_ReportDocumentLoadPre)->Unit(benchmark::kMillisecond);

// The baseline for BM_ReportDocumentLoadPre: the same page read as raw bytes, so the difference is
// the work of turning it back into a report.
void BM_ReportDocumentReadFileAlone(benchmark::State& state)
{
    test::TempDir dir;
    SaveReportDocument(dir / "r.htm", ReportSaveFormat::PreHtml, reportDocument(), {});
    for (auto _ : state) {
        benchmark::DoNotOptimize(readFile(dir / "r.htm", kMaxReportFileSize));
    }
}
BENCHMARK(BM_ReportDocumentReadFileAlone)->Unit(benchmark::kMillisecond);

// Appending to a 20 MB file never rewrites the old content (the file is cut back after each round).
void BM_ReportDocumentAppendTo20MB(benchmark::State& state)
{
    test::TempDir dir;
    const std::filesystem::path file = dir / "big.txt";
    const std::string old(20u << 20, 'x');
    for (auto _ : state) {
        state.PauseTiming();
        // Writes 20971520 bytes and a line feed afresh with the clock stopped; otherwise the file
        // would grow by about 2 MB a round. The temporary stream closes at the end of this
        // statement, before timing resumes.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << old << '\n';
        state.ResumeTiming();
        AppendReportLines(file, reportLines());
    }
}
BENCHMARK(BM_ReportDocumentAppendTo20MB)->Unit(benchmark::kMillisecond);

// The baseline for the append: about the same text written to a file of its own.
void BM_ReportDocumentSavePlainAlone(benchmark::State& state)
{
    test::TempDir dir;
    for (auto _ : state) {
        SaveReportDocument(dir / "r.txt", ReportSaveFormat::PlainText, reportDocument(), {});
    }
}
BENCHMARK(BM_ReportDocumentSavePlainAlone)->Unit(benchmark::kMillisecond);

} // namespace
