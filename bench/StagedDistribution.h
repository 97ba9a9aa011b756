// SPDX-License-Identifier: MIT
#pragma once

// The staged distribution of the benchmarks, below /dev/shm: the D: tree of make_sample_distribution
// --sources with the running benchmark program standing for the two built programs and the installer, a
// 1 MiB loader stand-in, and one -b build of it (the product's configuration) in D:\installs.

#include "bench/BenchVersus.h"
#include "core/UiPort.h"
#include "installer/Build.h"
#include "installer/Component.h"
#include "installer/InstallFile.h"
#include "installer/InstallerState.h"
#include "installer/ProductConfiguration.h"
#include "platform/ProgramDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace quil::bench {

inline void writeFile(const std::filesystem::path& file, const std::string& bytes)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string randomBytes(std::size_t n, unsigned seed)
{
    std::mt19937 gen(seed);
    std::string bytes(n, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(gen() & 0xFF);
    }
    return bytes;
}

// `name` is the folder below /dev/shm that the distribution is staged in.
struct StagedDistribution
{
    std::filesystem::path root;
    std::filesystem::path d;
    RecordingUi quiet;
    std::optional<ScopedPort<UiPort>> installedUi;
    std::vector<std::string> sources; // the 19 files' Windows paths, in the build's order

    explicit StagedDistribution(const std::string& name)
    {
        namespace fs = std::filesystem;
        const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        root = base / name;
        removeAll(root);
        d = root / "D";
        installedUi.emplace(quiet);
        if (std::system((std::string(QUIL_MAKE_DISTRIBUTION) + " --sources '" + d.string() + "'").c_str()) != 0) {
            std::abort();
        }
        const fs::path self = runningExecutable();
        fs::copy_file(self, d / "ZELK99" / "Quil99.exe");
        fs::create_directories(d / "D4" / "Zuzivudu");
        fs::copy_file(self, d / "D4" / "Zuzivudu" / "uninstall.exe");
        writeFile(d / "D4" / "Zuzivudu" / "ZuzivuduLoadProgram.exe", randomBytes(1u << 20, 1));
        writeFile(d / "D4" / "Zuzivudu" / "Y32V40.TXT", "kit\n");
        fs::create_directories(d / "QuilInst");
        fs::copy_file(self, d / "QuilInst" / "QuilInst");
        ::setenv("QUILINST_KIT_PATH", "D:\\D4\\Zuzivudu", 1);
        installer().drives.mount('D', d);
        configure();
        for (ContainerFile* file : installer().InstallFiles) {
            sources.push_back(file->includeFromDir() + "\\" + file->fileName());
        }
        build();
    }
    static void configure()
    {
        installer().configuration = std::make_unique<ConfigurationForm>();
        BuildProductConfiguration(*installer().configuration);
    }
    void build() const
    {
        Build(*installer().install, "D:\\QuilInst\\QuilInst", "D:\\installs", true);
    }
};

} // namespace quil::bench
