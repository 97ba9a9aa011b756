// SPDX-License-Identifier: MIT
// The distribution's costly paths, each against a baseline in the same run: the -b build of the staged
// distribution against one TDizaCompress::Compress of its 19 files, the self-extracting appends and the
// floppy copy against `cp` of the same bytes, the loader's unpacking against TDizaCompress::Extract of
// the same archive, and ReadRemoteFileList of 2000 records against 2000 files against reading and
// decoding the records alone. Files live on tmpfs (/dev/shm) so the disk does not decide.
#include "bench/BenchVersus.h"
#include "bench/StagedDistribution.h"
#include "core/UiPort.h"
#include "installer/Build.h"
#include "installer/Component.h"
#include "installer/DizaCompress.h"
#include "installer/Install.h"
#include "installer/InstallFile.h"
#include "installer/InstallerState.h"
#include "installer/NetInstallLocation.h"
#include "installer/ProductConfiguration.h"
#include "installer/RemoteFileList.h"
#include "installer/SelfExtract.h"
#include "platform/FileSystem.h"
#include "platform/ProgramDir.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace fs = std::filesystem;

namespace {

using namespace quil;
using namespace quil::bench;

using Staged = StagedDistribution;

Staged& staged()
{
    static Staged s("quil-build-bench");
    return s;
}

// Compress of `sources`, one after the other, into a new archive at `archive` (Windows form).
Times compressAll(const std::string& archive, const std::vector<std::string>& sources)
{
    removeAll(*installer().drives.toNative(archive));
    TDizaCompress compress;
    compress.setCompressedFile(archive);
    const Times start = Times::now();
    bool first = true;
    for (const std::string& source : sources) {
        compress.setFilesToProcess({source});
        compress.Compress(!first, 0);
        first = false;
    }
    return Times::now() - start;
}

// The whole build (setup.1, the loader's copy, files.1 and the appends) against one Compress of the 19
// files into one archive at the same level (vs_compress), and against that plus the Compress of what
// setup.1 holds, the installer (vs_packing): what the build does besides compressing what it must.
void BM_Build(benchmark::State& state)
{
    Staged& s = staged();
    TDizaCompress setup;
    setup.setCompressedFile("D:\\installs\\setup.1");
    std::vector<std::string> setupMembers;
    for (int i = 0; i < setup.FileCount(); ++i) {
        setupMembers.push_back(setup.headers().GetFileHeaders(i).SourcePath());
    }
    Versus versus;
    Versus packing;
    for (auto _ : state) {
        const Times start = Times::now();
        s.build();
        const Times ours = Times::now() - start;
        state.PauseTiming();
        const Times files = compressAll("D:\\one.1", s.sources);
        Times both = compressAll("D:\\two.1", setupMembers);
        both += files;
        versus.add(ours, files);
        packing.add(ours, both);
        state.ResumeTiming();
    }
    versus.report(state, "vs_compress");
    packing.report(state, "vs_packing");
}
BENCHMARK(BM_Build)->Unit(benchmark::kMillisecond)->Iterations(3);

// MakeSelfExtractingExe onto a fresh loader copy, against `cp` of a file as large as what it appends.
void BM_MakeSelfExtractingExe(benchmark::State& state)
{
    Staged& s = staged();
    const fs::path out = s.d / "installs";
    const fs::path loader = s.d / "D4" / "Zuzivudu" / "ZuzivuduLoadProgram.exe";
    const fs::path appended = s.root / "appended";
    {
        std::ofstream joined(appended, std::ios::binary | std::ios::trunc);
        for (const char* name : {"setup.1", "files.1"}) {
            std::ifstream in(out / name, std::ios::binary);
            joined << in.rdbuf();
        }
    }
    Versus versus;
    for (auto _ : state) {
        timedIteration(
            state, versus,
            [&] {
                removeAll(out / "bench.exe");
                fs::copy_file(loader, out / "bench.exe");
            },
            [&] { MakeSelfExtractingExe("D:\\installs\\bench.exe", "D:\\installs\\setup.1", "D:\\installs\\files.1"); },
            [&] {
                removeAll(s.root / "cp-appended");
                return runCp(appended, s.root / "cp-appended");
            });
    }
    versus.report(state, "vs_cp");
}
BENCHMARK(BM_MakeSelfExtractingExe)->Unit(benchmark::kMillisecond);

// -f onto one large disk (setup.exe, setup.1, files.1), against `cp` of the self-extracting setup.
void BM_FloppyCopy(benchmark::State& state)
{
    Staged& s = staged();
    const fs::path disk = s.root / "A";
    installer().drives.mount('A', disk);
    installer().commandLine = {"-f", "-esetup.exe", "-sD:\\installs"};
    TCustomInstall& install = *installer().install;
    install.ParseCommandLine();
    install.SourceFolder = "D:\\installs";
    Versus versus;
    for (auto _ : state) {
        timedIteration(
            state, versus, [&] { removeAll(disk); }, [&] { TransferToFloppies(install, "a:"); },
            [&] {
                removeAll(s.root / "cp-setup.exe");
                return runCp(s.d / "installs" / "setup.exe", s.root / "cp-setup.exe");
            });
        if (install.exitCode != 0) {
            state.SkipWithError("the transfer failed");
            break;
        }
    }
    installer().commandLine.clear();
    install.ParseCommandLine();
    versus.report(state, "vs_cp");
}
BENCHMARK(BM_FloppyCopy)->Unit(benchmark::kMillisecond);

// The loader (QuilSetup as a process, starting `true` as the installer) on a setup.1 holding 16 MiB,
// against TDizaCompress::Extract of the same archive into a fresh folder.
void BM_LoaderUnpacking(benchmark::State& state)
{
    Staged& s = staged();
    const fs::path folder = s.root / "loader";
    fs::create_directories(folder / "src");
    fs::copy_file("/bin/true", folder / "src" / "QuilInst", fs::copy_options::overwrite_existing);
    writeFile(folder / "src" / "payload", randomBytes(16u << 20, 2));
    installer().drives.mount('L', folder);
    TDizaCompress compress;
    compress.CompressionLevel = TCompressionLevel::colMax;
    compress.setCompressedFile("L:\\setup.1");
    compress.setFilesToProcess({"L:\\src\\QuilInst"});
    compress.Compress(false, 0);
    compress.setFilesToProcess({"L:\\src\\payload"});
    compress.Compress(true, 1);
    fs::copy_file(QUIL_QUILSETUP, folder / "setup.exe", fs::copy_options::overwrite_existing);
    const std::string loader = (folder / "setup.exe").string();
    ::setenv("XDG_CACHE_HOME", (folder / "cache").c_str(), 1);
    // The loader started as a shell would start it, without the shell.
    const auto run = [](const std::string& program) {
        pid_t pid = -1;
        const char* argv[] = {program.c_str(), nullptr};
        if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
            return false;
        }
        int status = 0;
        return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    const auto runLoader = [&] { return run(loader); };
    // What starting the loader costs before it unpacks anything: the same program where no installer
    // lies beside it (it fails at once).
    fs::create_directories(folder / "alone");
    fs::copy_file(QUIL_QUILSETUP, folder / "alone" / "setup.exe", fs::copy_options::overwrite_existing);
    const std::string alone = (folder / "alone" / "setup.exe").string();
    constexpr int kStarts = 20;
    const Times startsBegin = Times::now();
    for (int i = 0; i < kStarts; ++i) {
        run(alone);
    }
    const double startMs = (Times::now() - startsBegin).wall / kStarts;
    Versus versus;
    for (auto _ : state) {
        timedIteration(
            state, versus, [&] { removeAll(folder / "cache"); },
            [&] {
                // The child's CPU time is not this thread's: wall time is the measure here.
                if (!runLoader()) {
                    state.SkipWithError("the loader failed");
                }
            },
            [&]() -> std::optional<Times> {
                removeAll(folder / "out");
                fs::create_directories(folder / "out");
                TDizaCompress extract;
                extract.setCompressedFile("L:\\setup.1");
                extract.ExtractDirectory = "L:\\out";
                extract.setFilesToProcess({"L:\\src\\QuilInst", "L:\\src\\payload"});
                const Times start = Times::now();
                extract.Extract();
                return Times::now() - start;
            });
    }
    versus.report(state, "vs_extract");
    const auto perIteration = [&](double ms) { return ms / static_cast<double>(state.iterations()); };
    state.counters["loader_ms"] = perIteration(versus.ours.wall);
    state.counters["extract_ms"] = perIteration(versus.theirs.wall);
    state.counters["loader_start_ms"] = startMs;
    ::unsetenv("XDG_CACHE_HOME");
}
BENCHMARK(BM_LoaderUnpacking)->Unit(benchmark::kMillisecond);

// A location that serves one list from memory, as a download would leave it.
class ListLocation : public TCustomNetInstallLocation
{
public:
    using TCustomNetInstallLocation::TCustomNetInstallLocation;
    void Download(std::string_view, const fs::path& localFile) override
    {
        writeFileAtomic(localFile, list);
    }
    Bytes list;
};

// ReadRemoteFileList: 2000 records against 2000 files, against writing, reading and decoding the same
// list alone.
void BM_ReadRemoteFileList(benchmark::State& state)
{
    constexpr int kFiles = 2000;
    RecordingUi quiet;
    const ScopedPort<UiPort> installedUi(quiet);
    // The staged distribution's configuration gives way for the time of this benchmark.
    const bool staged = installer().configuration != nullptr;
    installer().configuration.reset();
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    const fs::path folder = base / "quil-remote-list-bench";
    removeAll(folder);
    fs::create_directories(folder);
    if (!installer().drives.mountPoint('C')) {
        installer().drives.mount('C', folder);
    }
    installer().configuration = std::make_unique<ConfigurationForm>();
    ConfigurationForm& form = *installer().configuration;
    auto& install = form.create<TInstall>();
    install.setName("Install1");
    auto& location = form.create<ListLocation>();
    install.SetNetLocation(&location);
    std::vector<TRemoteFileInfo> records;
    for (int i = 0; i < kFiles; ++i) {
        auto& file = TInstallFile::CreateFromPath(&form, "C:\\src\\file" + std::to_string(i) + ".bin");
        file.setName("InstallFile" + std::to_string(i));
        records.push_back({i, 36526.5 + i, "INSTALLFILE" + std::to_string(kFiles - 1 - i), "1.0." + std::to_string(i)});
    }
    location.list = encodeRemoteFileList(records);
    const fs::path alone = folder / "alone.lst";
    Versus versus;
    for (auto _ : state) {
        timedIteration(
            state, versus, [] {}, [&] { ReadRemoteFileList(install); },
            [&]() -> std::optional<Times> {
                const Times start = Times::now();
                writeFileAtomic(alone, location.list);
                const auto decoded = decodeRemoteFileList(readFile(alone, 1u << 24));
                benchmark::DoNotOptimize(decoded);
                fs::remove(alone);
                return Times::now() - start;
            });
    }
    versus.report(state, "vs_decode");
    installer().configuration.reset();
    if (staged) {
        Staged::configure();
    }
}
BENCHMARK(BM_ReadRemoteFileList)->Unit(benchmark::kMicrosecond);

} // namespace
