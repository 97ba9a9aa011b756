// SPDX-License-Identifier: MIT
// The install tree's costly paths, each beside its baseline: a tree install against a plain Extract of the
// same members, one progress step in a directory of 2 000 files against one of a single file, and a file's
// destination with a large HKEY_LOCAL_MACHINE file against a small one. Files and registry on tmpfs.
#include "core/UiPort.h"
#include "installer/Component.h"
#include "installer/DizaCompress.h"
#include "installer/Install.h"
#include "installer/InstallDirectory.h"
#include "installer/InstallFile.h"
#include "installer/InstallGroup.h"
#include "installer/InstallerState.h"
#include "installer/ParameterObjects.h"
#include "installer/Registry.h"
#include "installer/StandardPathSpecifiers.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>

namespace fs = std::filesystem;

namespace {

using namespace quil;

constexpr std::size_t kLarge = 16u << 20;
constexpr int kSmallFiles = 2000;
constexpr std::size_t kSmall = 4096;

// A listener of the install's broadcasts, as the wizard's managers are.
class Listener : public TInstallObject
{
public:
    using TInstallObject::TInstallObject;
    int RegisteredType() const override
    {
        return 9000;
    }
    bool hearsBroadcasts() const override
    {
        return true;
    }
    void ReceiveMessage(TInstallContainer*, int code, KitObject*) override
    {
        benchmark::DoNotOptimize(code);
    }
};

void writeFile(const fs::path& file, const std::string& bytes)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Two archives, written once: three 16 MiB members and 2 000 members of 4 KB, each member with the
// UniqueID of its place.
struct TreeCorpus
{
    fs::path root;
    RecordingUi quiet;
    std::optional<ScopedPort<UiPort>> installedUi;

    TreeCorpus()
    {
        const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        root = base / "quil-tree-bench";
        std::error_code ec;
        fs::remove_all(root, ec);
        fs::create_directories(root);
        ::setenv("QUIL_REGISTRY_DIR", (root / "registry").c_str(), 1);
        installedUi.emplace(quiet);
        installer().reset();
        installer().drives.mount('C', root);
        std::mt19937 gen(7);
        auto bytes = [&gen](std::size_t n, bool text) {
            std::string out(n, '\0');
            for (char& c : out) {
                c = text ? static_cast<char>('a' + gen() % 26) : static_cast<char>(gen() & 0xFF);
            }
            return out;
        };
        TDizaCompress archive;
        archive.CompressionLevel = TCompressionLevel::colFastest;
        archive.setCompressedFile("C:\\large.1");
        for (int i = 0; i < 3; ++i) {
            writeFile(root / "src" / ("large" + std::to_string(i)), bytes(kLarge, i == 1));
            archive.setFilesToProcess({"C:\\src\\large" + std::to_string(i)});
            archive.Compress(i > 0, i);
        }
        archive.setCompressedFile("C:\\small.1");
        std::vector<std::string> small;
        for (int i = 0; i < kSmallFiles; ++i) {
            writeFile(root / "src" / "small" / ("f" + std::to_string(i)), bytes(kSmall, true));
        }
        for (int i = 0; i < kSmallFiles; ++i) {
            archive.setFilesToProcess({"C:\\src\\small\\f" + std::to_string(i)});
            archive.Compress(i > 0, i);
        }
    }
    ~TreeCorpus()
    {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

TreeCorpus& corpus()
{
    static TreeCorpus instance;
    return instance;
}

// A fresh run: the configuration TInstall > group > directory > files, the install's archive `archive`
// (below C:), the destination C:\dest, two listeners on the install.
struct Tree
{
    TInstall* install = nullptr;
    TInstallDirectory* directory = nullptr;
    std::vector<TInstallFile*> files;

    Tree(const std::string& archive, const std::string& folder, int count, bool uninstall)
    {
        installer().configuration.reset();
        installer().reset();
        installer().drives.mount('C', corpus().root);
        installer().configuration = std::make_unique<ConfigurationForm>();
        ConfigurationForm& form = *installer().configuration;
        install = &form.create<TInstall>();
        install->setName("Install1");
        install->SetDestDirType(nullptr);
        install->SetDestDir("C:\\dest");
        install->SetArchiveFileType(nullptr);
        install->SetArchiveFile(archive);
        auto& group = form.create<TInstallGroup>();
        group.setName("Group");
        group.SetContainer(install);
        directory = &form.create<TInstallDirectory>();
        directory->setName("Directory");
        directory->SetContainer(&group);
        for (int i = 0; i < count; ++i) {
            auto& file = form.create<TInstallFile>();
            file.setName("File" + std::to_string(i));
            file.SetContainer(directory);
            file.SetIncludeFromDir("C:\\src" + folder);
            file.SetFileName((folder.empty() ? "large" : "f") + std::to_string(i));
            file.Uninstall = uninstall;
            files.push_back(&file);
        }
        for (const char* name : {"Listener1", "Listener2"}) {
            auto& listener = form.create<Listener>();
            listener.setName(name);
            listener.SetContainer(install);
        }
    }
    ~Tree()
    {
        installer().configuration.reset();
    }
};

void clearDestination()
{
    std::error_code ec;
    fs::remove_all(corpus().root / "dest", ec);
    fs::remove_all(corpus().root / "registry", ec);
}

void BM_TreeInstallLarge(benchmark::State& state)
{
    corpus();
    std::optional<Tree> tree;
    for (auto _ : state) {
        state.PauseTiming();
        tree.reset(); // the last run's tree goes outside the timing
        clearDestination();
        tree.emplace("C:\\large.1", "", 3, false);
        state.ResumeTiming();
        tree->install->TInstallObject::Install();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 3 * static_cast<std::int64_t>(kLarge));
}
BENCHMARK(BM_TreeInstallLarge)->Unit(benchmark::kMillisecond);

void BM_ExtractLarge(benchmark::State& state)
{
    corpus();
    for (auto _ : state) {
        state.PauseTiming();
        clearDestination();
        TDizaCompress archive;
        archive.setCompressedFile("C:\\large.1");
        archive.ExtractDirectory = "C:\\dest";
        archive.setFilesToProcess({"C:\\src\\large0", "C:\\src\\large1", "C:\\src\\large2"});
        archive.OnStatus = [](TDizaCompress&, const TlzhFileStats&) {};
        state.ResumeTiming();
        archive.Extract();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 3 * static_cast<std::int64_t>(kLarge));
}
BENCHMARK(BM_ExtractLarge)->Unit(benchmark::kMillisecond);

// 2 000 small files with their uninstall records, against one Extract of the same members.
void BM_TreeInstallSmallWithRecords(benchmark::State& state)
{
    corpus();
    std::optional<Tree> tree;
    for (auto _ : state) {
        state.PauseTiming();
        tree.reset(); // the last run's tree goes outside the timing
        clearDestination();
        tree.emplace("C:\\small.1", "\\small", kSmallFiles, true);
        state.ResumeTiming();
        tree->install->TInstallObject::Install();
    }
}
BENCHMARK(BM_TreeInstallSmallWithRecords)->Unit(benchmark::kMillisecond);

void BM_ExtractSmall(benchmark::State& state)
{
    corpus();
    std::vector<std::string> entries;
    for (int i = 0; i < kSmallFiles; ++i) {
        entries.push_back("C:\\src\\small\\f" + std::to_string(i));
    }
    for (auto _ : state) {
        state.PauseTiming();
        clearDestination();
        TDizaCompress archive;
        archive.setCompressedFile("C:\\small.1");
        archive.ExtractDirectory = "C:\\dest";
        archive.setFilesToProcess(entries);
        state.ResumeTiming();
        archive.Extract();
    }
}
BENCHMARK(BM_ExtractSmall)->Unit(benchmark::kMillisecond);

// One progress step of a file, up through directory, group and install, with N files in the directory.
void BM_ProgressStep(benchmark::State& state)
{
    corpus();
    Tree tree("C:\\small.1", "\\small", static_cast<int>(state.range(0)), false);
    for (TFileContainer* level :
         {static_cast<TFileContainer*>(tree.install), static_cast<TFileContainer*>(tree.directory),
          dynamic_cast<TFileContainer*>(tree.directory->Container())}) {
        level->Operation = TFileContainer::kInstall;
        level->TotalBytes = 1 << 30;
    }
    TInstallFile& file = *tree.files.front();
    TFileStatusParameter status;
    status.BytesProcessed = 4096;
    TParameterList list{&file, &status};
    for (auto _ : state) {
        tree.directory->DoInformationEventControl(&file, event::kInstallProgress, &list);
        benchmark::DoNotOptimize(status.ContainerPercent);
    }
}
BENCHMARK(BM_ProgressStep)->Arg(1)->Arg(kSmallFiles);

// A file's destination through its specifier chain and the shell folder's registry read, with N values in
// the HKEY_LOCAL_MACHINE file.
void BM_DestinationPath(benchmark::State& state)
{
    corpus();
    clearDestination();
    Tree tree("C:\\small.1", "\\small", 1, false);
    tree.install->SetDestDirType(installer().StandardPathSpecifiers.find<TpsProgramFiles>());
    for (int i = 0; i < state.range(0); ++i) {
        WriteRegString(4, "\\SOFTWARE\\Bench\\Key" + std::to_string(i % 50), "Value" + std::to_string(i), "x");
    }
    TInstallFile& file = *tree.files.front();
    for (auto _ : state) {
        benchmark::DoNotOptimize(file.destinationPath());
    }
}
BENCHMARK(BM_DestinationPath)->Arg(10)->Arg(4000)->Unit(benchmark::kMicrosecond);

} // namespace
