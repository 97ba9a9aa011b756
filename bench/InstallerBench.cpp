// SPDX-License-Identifier: MIT
// The installer's costly paths: the install archive (compress, extract, headers, copies, disks), the
// version read and the registry routines. Files live on tmpfs (/dev/shm) so the disk does not decide;
// bench/zlib_baseline.py measures python3's zlib on the same bytes (kept with QUIL_BENCH_KEEP_CORPUS=1).
#include "core/UiPort.h"
#include "installer/DizaCompress.h"
#include "installer/InstallerState.h"
#include "installer/Registry.h"
#include "installer/VersionInfo.h"
#include "platform/OutputFile.h"
#include "platform/ProgramDir.h"
#include "tests/support/SampleLeague.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

namespace {

using namespace quil;

constexpr std::size_t kLarge = 16u << 20;
constexpr int kSmallFiles = 2000;

void writeFile(const fs::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The corpus, written once: 16 MiB of program-like bytes, random, text and zeros; 2000 files of 4 KB;
// the sample league's pro data and statistics files.
struct Corpus
{
    fs::path root;
    RecordingUi quiet;

    Corpus()
    {
        const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        root = base / "quil-installer-bench";
        std::error_code ec;
        fs::remove_all(root, ec);
        fs::create_directories(root / "src" / "small");
        setUi(&quiet);
        installer().drives.mount('C', root);
        std::mt19937 gen(1);
        std::string random(kLarge, '\0');
        for (char& c : random) {
            c = static_cast<char>(gen() & 0xFF);
        }
        writeFile(root / "src" / "random", random);
        writeFile(root / "src" / "zeros", std::string(kLarge, '\0'));
        std::string text;
        while (text.size() < kLarge) {
            text += "Player " + std::to_string(gen() % 5000) + ", QB, team " + std::to_string(gen() % 30) +
                    ", 12 of 20 for 243 yards\r\n";
        }
        text.resize(kLarge);
        writeFile(root / "src" / "text", text);
        const std::string self = readAll(runningExecutable());
        std::string program;
        while (program.size() < kLarge) {
            program += self;
        }
        program.resize(kLarge);
        writeFile(root / "src" / "program", program);
        for (int i = 0; i < kSmallFiles; ++i) {
            std::string small(4096, '\0');
            for (char& c : small) {
                c = static_cast<char>('a' + gen() % 26);
            }
            writeFile(root / "src" / "small" / ("f" + std::to_string(i)), small);
        }
        test::writeSampleLeague(root / "sample");
    }
    // QUIL_BENCH_KEEP_CORPUS=1 keeps the files for bench/zlib_baseline.py.
    ~Corpus()
    {
        std::error_code ec;
        if (std::getenv("QUIL_BENCH_KEEP_CORPUS") == nullptr) {
            fs::remove_all(root, ec);
        }
        setUi(nullptr);
    }
};

Corpus& corpus()
{
    static Corpus c;
    return c;
}

const char* const kKinds[] = {"program", "random", "text", "zeros"};
const TCompressionLevel kLevels[] = {TCompressionLevel::colNone, TCompressionLevel::colFastest,
                                     TCompressionLevel::colDefault, TCompressionLevel::colMax};

// Compress one 16 MiB file: args kind, level.
void BM_Compress(benchmark::State& state)
{
    corpus();
    const std::string kind = kKinds[state.range(0)];
    TDizaCompress archive;
    archive.setCompressedFile("C:\\out\\" + kind + ".1");
    archive.CompressionLevel = kLevels[state.range(1)];
    for (auto _ : state) {
        archive.setFilesToProcess({"C:\\src\\" + kind});
        archive.Compress(false, 0);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kLarge));
    state.SetLabel(kind);
}
BENCHMARK(BM_Compress)->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2, 3}})->Unit(benchmark::kMillisecond);

void BM_Extract(benchmark::State& state)
{
    corpus();
    const std::string kind = kKinds[state.range(0)];
    TDizaCompress archive;
    archive.setCompressedFile("C:\\out\\x" + kind + ".1");
    archive.CompressionLevel = kLevels[state.range(1)];
    archive.setFilesToProcess({"C:\\src\\" + kind});
    archive.Compress(false, 0);
    archive.ExtractDirectory = "C:\\extracted";
    for (auto _ : state) {
        archive.setFilesToProcess({"C:\\src\\" + kind});
        archive.Extract();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kLarge));
    state.SetLabel(kind);
}
BENCHMARK(BM_Extract)->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2, 3}})->Unit(benchmark::kMillisecond);

// 2000 members of 4 KB, added in one Compress and extracted in one Extract (per-member overhead).
void BM_CompressSmallMembers(benchmark::State& state)
{
    corpus();
    std::vector<std::string> files;
    for (int i = 0; i < kSmallFiles; ++i) {
        files.push_back("C:\\src\\small\\f" + std::to_string(i));
    }
    TDizaCompress archive;
    archive.setCompressedFile("C:\\out\\small.1");
    for (auto _ : state) {
        archive.setFilesToProcess(files);
        archive.Compress(false, 0);
    }
    state.counters["per_member_us"] =
        benchmark::Counter(static_cast<double>(kSmallFiles) * 1e-6,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CompressSmallMembers)->Unit(benchmark::kMillisecond);

void BM_ExtractSmallMembers(benchmark::State& state)
{
    corpus();
    std::vector<std::string> files;
    for (int i = 0; i < kSmallFiles; ++i) {
        files.push_back("C:\\src\\small\\f" + std::to_string(i));
    }
    TDizaCompress archive;
    archive.setCompressedFile("C:\\out\\small2.1");
    archive.setFilesToProcess(files);
    archive.Compress(false, 0);
    archive.ExtractDirectory = "C:\\smallout";
    for (auto _ : state) {
        archive.setFilesToProcess(files);
        archive.Extract();
    }
    state.counters["per_member_us"] =
        benchmark::Counter(static_cast<double>(kSmallFiles) * 1e-6,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ExtractSmallMembers)->Unit(benchmark::kMillisecond);

void BM_ReadHeadersAndLookups(benchmark::State& state)
{
    corpus();
    std::vector<std::string> files;
    for (int i = 0; i < kSmallFiles; ++i) {
        files.push_back("C:\\src\\small\\f" + std::to_string(i));
    }
    TDizaCompress writer;
    writer.setCompressedFile("C:\\out\\lookup.1");
    writer.CompressionLevel = TCompressionLevel::colFastest;
    writer.setFilesToProcess(files);
    writer.Compress(false, 7);
    for (auto _ : state) {
        TDizaCompress archive;
        archive.setCompressedFile("C:\\out\\lookup.1");
        archive.ReadHeaders();
        benchmark::DoNotOptimize(archive.headers().find("C:\\SRC\\SMALL\\F1999"));
        benchmark::DoNotOptimize(archive.IndexOfUniqueID(7));
    }
}
BENCHMARK(BM_ReadHeadersAndLookups)->Unit(benchmark::kMillisecond);

void BM_CopyFile(benchmark::State& state)
{
    corpus();
    TDizaCompress archive;
    for (auto _ : state) {
        archive.CopyFile("C:\\src\\random", "C:\\copy\\random");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kLarge));
}
BENCHMARK(BM_CopyFile)->Unit(benchmark::kMillisecond);

// `cp` of the same file, for the ratio.
void BM_CopyWithCp(benchmark::State& state)
{
    corpus();
    const std::string cmd =
        "cp " + (corpus().root / "src" / "random").string() + " " + (corpus().root / "cp-random").string();
    for (auto _ : state) {
        if (std::system(cmd.c_str()) != 0) {
            state.SkipWithError("cp failed");
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kLarge));
}
BENCHMARK(BM_CopyWithCp)->Unit(benchmark::kMillisecond);

void BM_SpreadToDisks(benchmark::State& state)
{
    corpus();
    TDizaCompress archive;
    archive.setCompressedFile("C:\\out\\spread.1");
    archive.CompressionLevel = TCompressionLevel::colNone;
    archive.setFilesToProcess({"C:\\src\\random"});
    archive.Compress(false, 0);
    archive.OnNewDisk = [](TDizaCompress&, int, std::string&) {};
    for (auto _ : state) {
        archive.SpreadToDisks("C:\\disks", "files.1");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kLarge));
}
BENCHMARK(BM_SpreadToDisks)->Unit(benchmark::kMillisecond);

// The version read of a 16 MiB program and of a small one: the same cost whatever the size.
void BM_VersionRead(benchmark::State& state)
{
    corpus();
    TVersionResource& versions = *installer().versionResource;
    const std::string file = state.range(0) == 0 ? "C:\\src\\program" : "C:\\sample\\PLAYERS.Z99";
    for (auto _ : state) {
        versions.setFileName(file);
        benchmark::DoNotOptimize(versions.VersionInfo().FileVersion);
    }
}
BENCHMARK(BM_VersionRead)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// 21 WriteRegString calls into a root file that holds 1000 values.
void BM_WriteRegStrings(benchmark::State& state)
{
    corpus();
    const fs::path registry = corpus().root / "registry";
    ::setenv("QUIL_REGISTRY_DIR", registry.c_str(), 1);
    std::vector<SettingsStore::NamedValue> values;
    for (int i = 0; i < 1000; ++i) {
        values.emplace_back("Value" + std::to_string(i), "text " + std::to_string(i));
    }
    SettingsStore::forRoot(RegistryRoot::LocalMachine).writeStrings("Software\\Big", values);
    for (auto _ : state) {
        for (int i = 0; i < 21; ++i) {
            WriteRegString(4, "\\Software\\Brackwater\\Files", "File" + std::to_string(i), "C:\\Quil1999\\x");
        }
    }
}
BENCHMARK(BM_WriteRegStrings)->Unit(benchmark::kMillisecond);

long residentKb()
{
    struct rusage usage
    {
    };
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A member declaring 1 KB whose stream inflates to 100 MB: refused, with the peak resident size
// growing by less than a MiB.
void BM_BombRefused(benchmark::State& state)
{
    corpus();
    const fs::path zeros = corpus().root / "src" / "bomb-source";
    writeFile(zeros, std::string(100u << 20, '\0'));
    TDizaCompress writer;
    writer.setCompressedFile("C:\\out\\bomb.1");
    writer.setFilesToProcess({"C:\\src\\bomb-source"});
    writer.Compress(false, 0);
    fs::remove(zeros);
    {
        // The declared size becomes 1024.
        std::fstream f(corpus().root / "out" / "bomb.1", std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(5 + 128);
        const char size[4] = {0, 4, 0, 0};
        f.write(size, 4);
    }
    const long before = residentKb();
    for (auto _ : state) {
        TDizaCompress archive;
        archive.setCompressedFile("C:\\out\\bomb.1");
        archive.ReadHeaders();
        try {
            archive.extractMember(0, [](ByteView b) { return b.size(); });
        } catch (const std::exception&) {
        }
    }
    state.counters["resident_growth_kb"] = static_cast<double>(residentKb() - before);
}
BENCHMARK(BM_BombRefused)->Unit(benchmark::kMillisecond);

} // namespace
