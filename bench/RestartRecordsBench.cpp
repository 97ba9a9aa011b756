// SPDX-License-Identifier: MIT
// The run records and the restart work at growing sizes: finding a build's record among n others, and
// working off a queue of n pending replacements. Each should grow linearly with n.
#include "core/SerialDate.h"
#include "installer/InstallerState.h"
#include "installer/RunRecord.h"
#include "platform/PendingReplacements.h"
#include "platform/SettingsStore.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// A scratch folder on tmpfs when there is one, holding the registry.
struct Scratch
{
    fs::path dir;
    Scratch()
    {
        const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        // The process number keeps two runs at the same time out of each other's folder.
        dir = base / ("quil-bench-restart-" + std::to_string(::getpid()));
        // Creates the scratch folder and the registry folder in it together, before the
        // environment variable names the latter.
        fs::create_directories(dir / "registry");
        ::setenv("QUIL_REGISTRY_DIR", (dir / "registry").c_str(), 1);
        // Paths on drive C then lead into the scratch folder.
        quil::installer().drives.mount('C', dir);
    }
    ~Scratch()
    {
        // The error code overload is used because a destructor must not throw; a folder that
        // cannot be removed is left behind.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

// One scratch folder for the whole run, removed at exit. Both benchmarks therefore share one
// registry file, and each writes it anew before use.
Scratch& scratch()
{
    static Scratch s;
    return s;
}

// The machine root's registry file holding n run records of other builds, written in the store's format.
void writeRunRecords(int n)
{
    // Truncating drops whatever an earlier size or the other benchmark left in the file.
    std::ofstream out(quil::SettingsStore::defaultFile(quil::RegistryRoot::LocalMachine), std::ios::trunc);
    out << "# Quil registry, format 1\n";
    for (int i = 0; i < n; ++i) {
        char size[16];
        // Eight hexadecimal digits and the closing zero fit the buffer: record 0 gets 000003E8,
        // which is 1000.
        std::snprintf(size, sizeof size, "%08X", 1000 + i);
        out << "[SOFTWARE\\Zuzivudu\\Install\\Install" << i << "]\nPath=C:\\old\\QuilInst\n"
            << "LastRunDate=%hex:0000000000000000\nCreationDate=%hex:0000000000C0E240\nSize=%dword:" << size << "\n";
    }
}

void BM_RegisterRun(benchmark::State& state)
{
    Scratch& s = scratch();
    const fs::path program = s.dir / "QuilInst";
    // The program file is nine bytes long, while the records' sizes start at 1000 and their path
    // is another one, so none of them describes it.
    std::ofstream(program) << "installer";
    // Written once, not per round, so anything the first call stores is still there for the later
    // ones.
    writeRunRecords(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(quil::registerRunRecord({program, 0.0, {}}, false));
    }
    // Gives the size to Complexity(), which fits a growth curve to the times of all three sizes.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RegisterRun)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMillisecond)->Complexity();

void BM_ApplyPendingReplacements(benchmark::State& state)
{
    Scratch& s = scratch();
    const int n = static_cast<int>(state.range(0));
    const fs::path folder = s.dir / "pending";
    for (auto _ : state) {
        // Applying the queue uses it up, so every round needs new files and entries, made with the
        // clock stopped.
        state.PauseTiming();
        fs::remove(quil::SettingsStore::defaultFile(quil::RegistryRoot::LocalMachine));
        fs::remove_all(folder);
        fs::create_directories(folder);
        {
            // The inner block closes the stream, so the whole queue is on disk before it is read.
            std::ofstream out(quil::SettingsStore::defaultFile(quil::RegistryRoot::LocalMachine), std::ios::trunc);
            out << "# Quil registry, format 1\n";
            for (int i = 0; i < n; ++i) {
                const fs::path target = folder / ("f" + std::to_string(i) + ".exe");
                const fs::path source = folder / ("f" + std::to_string(i) + ".1");
                std::ofstream(target) << "old";
                std::ofstream(source) << "new";
                char number[16];
                // Zero padding makes text order equal to number order: 00000002 comes before
                // 00000010, whereas 10 would come before 2.
                std::snprintf(number, sizeof number, "%08d", i + 1);
                out << "[SYSTEM\\Quil\\PendingReplacements\\" << number << "]\nSource=" << source.string()
                    << "\nTarget=" << target.string() << "\n";
            }
        }
        state.ResumeTiming();
        const quil::PendingResult done = quil::applyPendingReplacements();
        // A round that left entries undone would look fast, so it is reported as an error instead
        // of a time.
        if (static_cast<int>(done.replaced.size()) != n) {
            state.SkipWithError("not every entry was replaced");
        }
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ApplyPendingReplacements)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
