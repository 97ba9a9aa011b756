// SPDX-License-Identifier: MIT
// make_sample_distribution --sources DIR: stages the product's sources as a build reads them through its D:
// mount (DIR is that D: folder): the configured data files under their configured names, the statistics
// files of 1995 to 1998, OwnerInf.RTF and the two templates of data/Template/ - everything but the built
// programs Quil99.exe and uninstall.exe.
//
// make_sample_distribution DIR [--program FILE] [--fast]: writes a distribution folder for the product's
// configuration: "files.1" holding its 19 files, each added on its own with its configured source path
// and UniqueID, as a build adds them. The sources are staged on a D: of the tool's own: the program
// (FILE, else a stand-in that is no program), the sample league's pro data and statistics files under the
// configured names, OwnerInf.RTF, two template stand-ins and an uninstall program stand-in. --fast
// compresses at the fastest level (for tests), else at the highest.
#include "core/UiPort.h"
#include "installer/Component.h"
#include "installer/DizaCompress.h"
#include "installer/InstallFile.h"
#include "installer/InstallerState.h"
#include "installer/ProductConfiguration.h"
#include "tests/support/SampleLeague.h"
#include "tests/support/ScoringFixtures.h"
#include "tests/support/TempDir.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace fs = std::filesystem;

namespace quil {
namespace {

// Configured name (without regard to case) -> the sample league's file that stands for it.
const std::map<std::string, std::string> kSampleFiles = {
    {"transact.z99", "TRANSACT.Z99"},
    {"nflsched.z99", "NFLSCHED.Z99"},
    {"players.z99", "PLAYERS.Z99"},
    {"injury.z99", "INJURY.Z99"},
    {"huddle.z99", "HUDDLE.Z99"},
    {"gameplay.z99", "GAMEPLAY.Z99"},
    {"ownerinf.rtf", "OwnerInf.RTF"},
    {"stats1995ind.z99", "STATS1999Ind.Z99"},
    {"stats1995team.z99", "STATS1999Team.Z99"},
    {"stats1996ind.z99", "STATS1999Ind.Z99"},
    {"stats1996team.z99", "STATS1999Team.Z99"},
    {"stats1997ind.z99", "STATS1999Ind.Z99"},
    {"stats1997team.z99", "STATS1999Team.Z99"},
    {"stats1998ind.z99", "STATS1999Ind.Z99"},
    {"stats1998team.z99", "STATS1999Team.Z99"},
};

std::string lower(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

void writeText(const fs::path& file, std::string_view text)
{
    fs::create_directories(file.parent_path());
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr || std::fwrite(text.data(), 1, text.size(), out) != text.size()) {
        throw std::runtime_error("cannot write " + file.string());
    }
    std::fclose(out);
}

// Stages one file's source below the D: folder.
void stage(const TInstallFile& file, const fs::path& league, const fs::path& program)
{
    const std::string source = file.IncludeFromDir() + "\\" + file.FileName();
    const auto target = installer().drives.toNative(source);
    if (!target) {
        throw std::runtime_error("no staging path for " + source);
    }
    fs::create_directories(target->parent_path());
    const std::string key = lower(file.FileName());
    if (key == "quil99.exe" && !program.empty()) {
        fs::copy_file(program, *target, fs::copy_options::overwrite_existing);
    } else if (const auto it = kSampleFiles.find(key); it != kSampleFiles.end()) {
        fs::copy_file(league / it->second, *target, fs::copy_options::overwrite_existing);
    } else {
        writeText(*target, "stand-in for " + file.FileName() + "\n");
    }
}

// The statistics seasons a distribution ships, and the weeks of each.
constexpr int kFirstShippedSeason = 1995;
constexpr int kLastShippedSeason = 1998;
constexpr int kSeasonWeeks = 17;

int stageSources(const fs::path& dDrive)
{
    test::TempDir staging;
    const fs::path league = staging.path() / "league";
    const fs::path stats = staging.path() / "stats";
    test::writeSampleLeague(league);
    for (int season = kFirstShippedSeason; season <= kLastShippedSeason; ++season) {
        test::writeSeasonStatsFiles(stats, season, test::sampleIndStats(kSeasonWeeks),
                                    test::sampleTeamStats(kSeasonWeeks));
    }
    InstallerState& state = installer();
    state.drives.mount('D', fs::absolute(dDrive));
    state.configuration = std::make_unique<ConfigurationForm>();
    BuildProductConfiguration(*state.configuration);
    for (ContainerFile* entry : state.InstallFiles) {
        const auto* file = dynamic_cast<const TInstallFile*>(entry);
        const std::string key = lower(file->FileName());
        if (key == "quil99.exe" || key == "uninstall.exe") {
            continue;
        }
        const auto target = state.drives.toNative(file->IncludeFromDir() + "\\" + file->FileName());
        if (!target) {
            throw std::runtime_error("no staging path for " + file->FileName());
        }
        fs::create_directories(target->parent_path());
        fs::path source;
        if (key.starts_with("stats")) {
            source = stats / file->FileName();
        } else if (key.ends_with(".htm")) {
            source = fs::path(QUIL_DATA_DIR) / "Template" / file->FileName();
        } else {
            source = league / kSampleFiles.at(key);
        }
        fs::copy_file(source, *target, fs::copy_options::overwrite_existing);
    }
    state.configuration.reset();
    return 0;
}

int run(const fs::path& out, const fs::path& program, bool fast)
{
    test::TempDir staging;
    const fs::path league = staging.path() / "league";
    const fs::path dDrive = staging.path() / "D";
    test::writeSampleLeague(league);
    fs::create_directories(out);

    InstallerState& state = installer();
    state.drives.mount('D', dDrive);
    state.drives.mount('Z', "/");
    state.configuration = std::make_unique<ConfigurationForm>();
    BuildProductConfiguration(*state.configuration);

    const std::string archive = *state.drives.toWindows(fs::absolute(out) / "files.1");
    TDizaCompress compress;
    compress.setCompressedFile(archive);
    compress.CompressionLevel = fast ? TCompressionLevel::colFastest : TCompressionLevel::colMax;
    bool first = true;
    for (ContainerFile* entry : state.InstallFiles) {
        auto* file = dynamic_cast<TInstallFile*>(entry);
        stage(*file, league, program);
        compress.setFilesToProcess({file->IncludeFromDir() + "\\" + file->FileName()});
        compress.Compress(!first, file->UniqueID());
        first = false;
    }
    state.configuration.reset();
    return 0;
}

} // namespace
} // namespace quil

int main(int argc, char** argv)
{
    quil::RecordingUi quiet;
    const quil::ScopedPort<quil::UiPort> installedUi(quiet);
    fs::path out;
    fs::path program;
    bool fast = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--sources" && i + 1 < argc && argc == 3) {
            try {
                return quil::stageSources(argv[++i]);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "make_sample_distribution: %s\n", e.what());
                return 1;
            }
        }
        if (arg == "--fast") {
            fast = true;
        } else if (arg == "--program" && i + 1 < argc) {
            program = fs::absolute(argv[++i]);
        } else if (out.empty()) {
            out = arg;
        } else {
            out.clear();
            break;
        }
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: make_sample_distribution DIR [--program FILE] [--fast]\n"
                             "       make_sample_distribution --sources DIR\n");
        return 2;
    }
    try {
        return quil::run(out, program, fast);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_sample_distribution: %s\n", e.what());
        return 1;
    }
}
