// SPDX-License-Identifier: MIT
// The installer's costly paths: the install archive (compress, extract, headers, copies, disks), the
// version read and the registry routines. Files live on tmpfs (/dev/shm) so the disk does not decide.
// Compress and Extract are compared in the same run with python3's zlib on the same bytes at the same
// level (bench/zlib_baseline.py --serve), CopyFile and SpreadToDisks with `cp`; the ratios are counters.
#include "bench/BenchVersus.h"
#include "core/UiPort.h"
#include "installer/DizaCompress.h"
#include "installer/InstallerState.h"
#include "installer/Registry.h"
#include "installer/VersionInfo.h"
#include "platform/InputFile.h"
#include "platform/OutputFile.h"
#include "platform/ProgramDir.h"
#include "tests/support/SampleLeague.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>

namespace fs = std::filesystem;

namespace {

using namespace quil;
using namespace quil::bench;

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
    std::optional<ScopedPort<UiPort>> installedUi;

    Corpus()
    {
        const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        root = base / "quil-installer-bench";
        std::error_code ec;
        fs::remove_all(root, ec);
        fs::create_directories(root / "src" / "small");
        installedUi.emplace(quiet);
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
        installedUi.reset();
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

// bench/zlib_baseline.py --serve on the corpus: python3's zlib.compress/decompress on the same bytes
// at the same level, in memory, asked for between our own iterations so both share the machine's load.
class PythonZlib
{
public:
    static PythonZlib& get()
    {
        static PythonZlib python;
        return python;
    }

    // One run of `op` ("compress" or "decompress") over `kind` ("small": every small file); none when
    // python3 is not there.
    std::optional<Times> run(const char* op, const std::string& kind, int level)
    {
        if (m_to == nullptr) {
            return std::nullopt;
        }
        std::fprintf(m_to, "%s %s %d\n", op, kind.c_str(), level);
        std::fflush(m_to);
        Times t;
        if (std::fscanf(m_from, "%lf %lf", &t.cpu, &t.wall) != 2) {
            stop();
            return std::nullopt;
        }
        return t;
    }

private:
    PythonZlib()
    {
        int in[2];
        int out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        const std::string script = std::string(QUIL_SOURCE_DIR) + "/bench/zlib_baseline.py";
        const std::string folder = (corpus().root / "src").string();
        const char* argv[] = {"python3", script.c_str(), "--serve", folder.c_str(), nullptr};
        const int rc = ::posix_spawnp(&m_pid, "python3", &actions, nullptr, const_cast<char* const*>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        if (rc != 0) {
            ::close(in[1]);
            ::close(out[0]);
            m_pid = -1;
            return;
        }
        m_to = ::fdopen(in[1], "w");
        m_from = ::fdopen(out[0], "r");
    }
    ~PythonZlib()
    {
        stop();
    }
    void stop()
    {
        if (m_to != nullptr) {
            std::fclose(m_to);
            std::fclose(m_from);
            m_to = m_from = nullptr;
        }
        if (m_pid > 0) {
            ::waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
    }

    pid_t m_pid = -1;
    FILE* m_to = nullptr;
    FILE* m_from = nullptr;
};

void freshFolder(const fs::path& folder)
{
    removeAll(folder);
    fs::create_directories(folder);
}

// Compress one 16 MiB file into a new archive: args kind, level.
void BM_Compress(benchmark::State& state)
{
    corpus();
    const std::string kind = kKinds[state.range(0)];
    const TCompressionLevel level = kLevels[state.range(1)];
    TDizaCompress archive;
    archive.setCompressedFile("C:\\out\\" + kind + ".1");
    archive.CompressionLevel = level;
    Versus versus;
    for (auto _ : state) {
        timedIteration(
            state, versus, [&] { removeAll(corpus().root / "out" / (kind + ".1")); },
            [&] {
                archive.setFilesToProcess({"C:\\src\\" + kind});
                archive.Compress(false, 0);
            },
            [&] { return PythonZlib::get().run("compress", kind, zlibLevel(level)); });
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kLarge));
    state.SetLabel(kind);
    versus.report(state, "vs_python");
}
BENCHMARK(BM_Compress)->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2, 3}})->Unit(benchmark::kMillisecond);

// Extract one 16 MiB member into an empty folder: args kind, level.
void BM_Extract(benchmark::State& state)
{
    corpus();
    const std::string kind = kKinds[state.range(0)];
    const TCompressionLevel level = kLevels[state.range(1)];
    TDizaCompress archive;
    archive.setCompressedFile("C:\\out\\x" + kind + ".1");
    archive.CompressionLevel = level;
    archive.setFilesToProcess({"C:\\src\\" + kind});
    archive.Compress(false, 0);
    archive.ExtractDirectory = "C:\\extracted";
    Versus versus;
    for (auto _ : state) {
        timedIteration(
            state, versus, [&] { removeAll(corpus().root / "extracted"); },
            [&] {
                archive.setFilesToProcess({"C:\\src\\" + kind});
                archive.Extract();
            },
            [&] { return PythonZlib::get().run("decompress", kind, zlibLevel(level)); });
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kLarge));
    state.SetLabel(kind);
    versus.report(state, "vs_python");
}
BENCHMARK(BM_Extract)->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2, 3}})->Unit(benchmark::kMillisecond);

// The floor under Extract on this disk: the 16 MiB of random bytes read in 64 KB blocks and written
// to a new file beside its target, committed as Extract commits, with no zlib at all; against python's
// decompress of the same bytes stored (level 0), which neither reads nor writes a file.
void BM_ReadWriteFloor(benchmark::State& state)
{
    corpus();
    const fs::path source = corpus().root / "src" / "random";
    const fs::path folder = corpus().root / "floor";
    std::vector<std::byte> block(64 * 1024);
    Versus versus;
    for (auto _ : state) {
        timedIteration(
            state, versus, [&] { freshFolder(folder); },
            [&] {
                const std::optional<InputFile> in = InputFile::open(source);
                OutputFile out = OutputFile::temporaryBeside(folder / "random");
                for (std::uint64_t pos = 0;;) {
                    const std::size_t got = in->readAt(pos, block);
                    if (got == 0) {
                        break;
                    }
                    out.write(ByteView(block.data(), got));
                    pos += got;
                }
                out.commit();
            },
            [&] { return PythonZlib::get().run("decompress", "random", 0); });
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kLarge));
    versus.report(state, "vs_python");
}
BENCHMARK(BM_ReadWriteFloor)->Unit(benchmark::kMillisecond);

std::vector<std::string> smallFiles()
{
    std::vector<std::string> files;
    for (int i = 0; i < kSmallFiles; ++i) {
        files.push_back("C:\\src\\small\\f" + std::to_string(i));
    }
    return files;
}

// Per member, our time and what it costs beyond python's zlib on the same member.
void reportPerMember(benchmark::State& state, const Versus& versus)
{
    const double members = static_cast<double>(state.iterations()) * kSmallFiles;
    state.counters["per_member_us"] = versus.ours.cpu * 1e3 / members;
    state.counters["per_member_wall_us"] = versus.ours.wall * 1e3 / members;
    if (versus.complete) {
        state.counters["overhead_us"] = (versus.ours.cpu - versus.theirs.cpu) * 1e3 / members;
        state.counters["overhead_wall_us"] = (versus.ours.wall - versus.theirs.wall) * 1e3 / members;
    }
}

// 2000 members of 4 KB added to a new archive in one Compress (per-member overhead).
void BM_CompressSmallMembers(benchmark::State& state)
{
    corpus();
    const std::vector<std::string> files = smallFiles();
    TDizaCompress archive;
    archive.setCompressedFile("C:\\out\\small.1");
    Versus versus;
    for (auto _ : state) {
        timedIteration(
            state, versus, [&] { removeAll(corpus().root / "out" / "small.1"); },
            [&] {
                archive.setFilesToProcess(files);
                archive.Compress(false, 0);
            },
            [&] { return PythonZlib::get().run("compress", "small", zlibLevel(archive.CompressionLevel)); });
    }
    reportPerMember(state, versus);
}
BENCHMARK(BM_CompressSmallMembers)->Unit(benchmark::kMillisecond);

// The 2000 members extracted in one Extract into an empty folder: arg 0 on tmpfs, 1 on the local disk
// (QUIL_BENCH_DISK_DIR, else /var/tmp), where each member's fsync shows.
void BM_ExtractSmallMembers(benchmark::State& state)
{
    corpus();
    const std::vector<std::string> files = smallFiles();
    TDizaCompress archive;
    archive.setCompressedFile("C:\\out\\small2.1");
    archive.setFilesToProcess(files);
    archive.Compress(false, 0);
    fs::path destination = corpus().root / "smallout";
    if (state.range(0) == 1) {
        const char* disk = std::getenv("QUIL_BENCH_DISK_DIR");
        destination = fs::path(disk != nullptr ? disk : "/var/tmp") / "quil-installer-bench-disk";
    }
    installer().drives.mount('D', destination);
    archive.ExtractDirectory = "D:\\";
    Versus versus;
    for (auto _ : state) {
        timedIteration(
            state, versus, [&] { freshFolder(destination); },
            [&] {
                archive.setFilesToProcess(files);
                archive.Extract();
            },
            [&] { return PythonZlib::get().run("decompress", "small", zlibLevel(archive.CompressionLevel)); });
    }
    removeAll(destination);
    reportPerMember(state, versus);
    state.SetLabel(state.range(0) == 0 ? "tmpfs" : "local disk");
}
BENCHMARK(BM_ExtractSmallMembers)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ReadHeadersAndLookups(benchmark::State& state)
{
    corpus();
    TDizaCompress writer;
    writer.setCompressedFile("C:\\out\\lookup.1");
    writer.CompressionLevel = TCompressionLevel::colFastest;
    writer.setFilesToProcess(smallFiles());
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

// CopyFile of 16 MiB to a new target, against `cp` of the same file (also to a new target).
void BM_CopyFile(benchmark::State& state)
{
    corpus();
    TDizaCompress archive;
    const fs::path source = corpus().root / "src" / "random";
    const fs::path cpTarget = corpus().root / "cp-random";
    Versus versus;
    for (auto _ : state) {
        timedIteration(
            state, versus, [&] { removeAll(corpus().root / "copy"); },
            [&] { archive.CopyFile("C:\\src\\random", "C:\\copy\\random"); },
            [&] {
                removeAll(cpTarget);
                return runCp(source, cpTarget);
            });
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kLarge));
    versus.report(state, "vs_cp");
}
BENCHMARK(BM_CopyFile)->Unit(benchmark::kMillisecond);

// A 16 MiB archive spread onto one disk folder, against `cp` of the archive.
void BM_SpreadToDisks(benchmark::State& state)
{
    corpus();
    TDizaCompress archive;
    archive.setCompressedFile("C:\\out\\spread.1");
    archive.CompressionLevel = TCompressionLevel::colNone;
    archive.setFilesToProcess({"C:\\src\\random"});
    archive.Compress(false, 0);
    archive.OnNewDisk = [](TDizaCompress&, int, std::string&) {};
    const fs::path source = corpus().root / "out" / "spread.1";
    const fs::path cpTarget = corpus().root / "cp-spread.1";
    Versus versus;
    for (auto _ : state) {
        timedIteration(
            state, versus, [&] { removeAll(corpus().root / "disks"); },
            [&] { archive.SpreadToDisks("C:\\disks", "files.1"); },
            [&] {
                removeAll(cpTarget);
                return runCp(source, cpTarget);
            });
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kLarge));
    versus.report(state, "vs_cp");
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
