// SPDX-License-Identifier: MIT
// QuilInst -b run as the distribution target runs it: the staged D: tree built into a self-extracting
// setup, read back by an independent python reader, and the build's failures with their exact texts.
#include "tests/installer/ui/ProcessInputs.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace quil::test {
namespace {

// sha256 of each file, by path.
std::map<std::string, std::string> digests(const std::vector<fs::path>& files)
{
    std::string command = "sha256sum";
    for (const fs::path& file : files) {
        command += " " + shellQuoted(file);
    }
    std::map<std::string, std::string> out;
    std::istringstream in(commandOutput(command));
    std::string sha;
    std::string path;
    while (in >> sha >> path) {
        out[path] = sha;
    }
    return out;
}

// A sandbox with the D: tree the distribution target stages (small stand-ins for the product's
// programs, the stripped installer and loader) and every folder of the user.
class BuildProcess : public ::testing::Test
{
public:
    BuildProcess()
        : dataHome("XDG_DATA_HOME", (dir.path() / "data").string()),
          configHome("XDG_CONFIG_HOME", (dir.path() / "config").string()),
          cacheHome("XDG_CACHE_HOME", (dir.path() / "cache").string()), home("HOME", (dir.path() / "home").string()),
          registry("QUIL_REGISTRY_DIR", (dir.path() / "registry").string()), unattended("QUILINST_UNATTENDED", "1"),
          platform("QT_QPA_PLATFORM", "offscreen"), timeZone("TZ", "UTC"), drive("QUILINST_DRIVE_D_DIR", d.string()),
          kitPath("QUILINST_KIT_PATH", "D:\\D4\\Zuzivudu")
    {
        copyTree(processInput("standin/D"), d, "installs");
    }

    // QuilInst -b as a terminal runs it: no display, no Qt platform, no unattended switch.
    int build()
    {
        const fs::path errors = dir.path() / "stderr.txt";
        int status = -1;
        commandOutput("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u QUILINST_UNATTENDED " +
                          shellQuoted(installer) + " -b 2>" + shellQuoted(errors),
                      &status);
        stderrText = readTextFile(errors);
        return status;
    }
    static std::map<std::string, std::string> check(const fs::path& folder)
    {
        return flatLines(commandOutput("/usr/bin/python3 " +
                                       shellQuoted(fs::path(QUIL_TESTDATA_DIR) / "installer" / "distcheck.py") + " " +
                                       shellQuoted(folder) + " --flat"));
    }

    TempDir dir{sandboxBase()};
    fs::path d = dir.path() / "D";
    fs::path kit = d / "D4" / "Zuzivudu";
    fs::path installer = d / "QuilInst" / "QuilInst";
    fs::path out = d / "installs";
    ScopedEnv dataHome, configHome, cacheHome, home, registry, unattended, platform, timeZone, drive, kitPath;
    std::string stderrText;
};

// The build checked is the stand-in build staged with the test program's inputs: QuilInst -b over the
// same tree as the sandbox's, run the same way, once per build of the programs rather than once per test.
TEST_F(BuildProcess, buildsTheSelfExtractingDistribution)
{
    ASSERT_EQ(buildFailure("standin"), "");
    const fs::path built = processInput("standin/D");
    const fs::path builtKit = built / "D4" / "Zuzivudu";
    const fs::path builtInstaller = built / "QuilInst" / "QuilInst";
    const auto dist = check(built / "installs");
    EXPECT_EQ(dist.at("setup_exe.signature_ok"), "True");
    EXPECT_EQ(dist.at("setup_exe.reserved_zero"), "True");
    EXPECT_EQ(dist.at("setup_exe.trailer_at_end"), "True");
    EXPECT_EQ(dist.at("setup_exe.mode"), "0o755");
    EXPECT_EQ(std::stoll(dist.at("setup_exe.setup_start")),
              static_cast<long long>(fs::file_size(builtKit / "ZuzivuduLoadProgram.exe")));
    EXPECT_EQ(std::stoll(dist.at("setup_exe.files_start")), std::stoll(dist.at("setup_exe.setup_end")) + 1);

    // The slices are the loader, setup.1 and files.1 as they stand beside setup.exe.
    std::vector<fs::path> sources{builtKit / "ZuzivuduLoadProgram.exe", builtInstaller};
    const std::vector<std::string> order = {"ZELK99/Template/zelkweb1.htm",
                                            "ZELK99/Template/template.htm",
                                            "ZELK99/Gameplay.z99",
                                            "ZELK99/Huddle.z99",
                                            "ZELK99/Injury.z99",
                                            "ZELK99/STATS1998Team.Z99",
                                            "ZELK99/STATS1998Ind.Z99",
                                            "ZELK99/STATS1997Team.Z99",
                                            "ZELK99/STATS1997Ind.Z99",
                                            "ZELK99/STATS1996Team.Z99",
                                            "ZELK99/STATS1996Ind.Z99",
                                            "ZELK99/STATS1995Team.Z99",
                                            "ZELK99/STATS1995Ind.Z99",
                                            "ZELK99/Players.z99",
                                            "ZELK99/Nflsched.z99",
                                            "ZELK99/Transact.z99",
                                            "ZELK99/OwnerInf.RTF",
                                            "ZELK99/Quil99.exe",
                                            "D4/Zuzivudu/uninstall.exe"};
    const std::vector<int> uniqueIDs = {14, 13, 18, 17, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 16, 0, 15};
    for (const std::string& name : order) {
        sources.push_back(built / name);
    }
    const auto sha = digests(sources);
    EXPECT_EQ(dist.at("setup_exe.loader_sha256"), sha.at((builtKit / "ZuzivuduLoadProgram.exe").string()));
    EXPECT_EQ(dist.at("setup_exe.setup1_slice_sha256"), dist.at("setup1.sha256"));
    EXPECT_EQ(dist.at("setup_exe.files1_slice_sha256"), dist.at("files1.sha256"));

    // setup.1 starts with the installer, dated as the file is.
    EXPECT_EQ(dist.at("setup1.members.0.path"), "D:\\QuilInst\\QuilInst");
    EXPECT_EQ(dist.at("setup1.members.0.sha256"), sha.at(builtInstaller.string()));
    struct stat st
    {
    };
    ASSERT_EQ(::stat(builtInstaller.c_str(), &st), 0);
    EXPECT_NEAR(std::stod(dist.at("setup1.members.0.date")), static_cast<double>(st.st_mtime) / 86400.0 + 25569.0,
                1.0 / 86400.0);

    // files.1: the 19 files in the tree's order, with their IDs and bytes.
    ASSERT_EQ(dist.at("files1.count"), "19");
    for (std::size_t i = 0; i < order.size(); ++i) {
        const std::string m = "files1.members." + std::to_string(i) + ".";
        std::string windows = "D:\\" + order[i];
        std::replace(windows.begin(), windows.end(), '/', '\\');
        EXPECT_EQ(dist.at(m + "path"), windows);
        EXPECT_EQ(dist.at(m + "unique_id"), std::to_string(uniqueIDs[i])) << order[i];
        EXPECT_EQ(dist.at(m + "sha256"), sha.at((built / order[i]).string())) << order[i];
    }
}

struct FailureRow
{
    const char* name;
    std::function<void(BuildProcess&)> arrange;
    const char* text;
};

class BuildFailure : public BuildProcess, public ::testing::WithParamInterface<FailureRow>
{
};

TEST_P(BuildFailure, endsWithItsText)
{
    GetParam().arrange(*this);
    EXPECT_EQ(build(), 1);
    EXPECT_NE(stderrText.find(GetParam().text), std::string::npos) << stderrText;
    // No self-extracting setup was made: a setup.exe left is the loader's plain copy.
    if (fs::is_regular_file(out / "setup.exe")) {
        EXPECT_EQ(fs::file_size(out / "setup.exe"), fs::file_size(kit / "ZuzivuduLoadProgram.exe"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, BuildFailure,
    ::testing::Values(
        FailureRow{"NoBuildInf",
                   [](BuildProcess& fixture) { fs::remove(fixture.installer.parent_path() / "BUILD.INF"); },
                   "Need to have a BUILD.INF file in this directory with the first line specifying the build "
                   "directory"},
        FailureRow{"EmptyBuildInf",
                   [](BuildProcess& fixture) { writeText(fixture.installer.parent_path() / "BUILD.INF", ""); },
                   "Must be 1 line in BUILD.INF. This line should specify the build directory"},
        FailureRow{"BlankFirstLine",
                   [](BuildProcess& fixture) {
                       writeText(fixture.installer.parent_path() / "BUILD.INF", "  \nD:\\installs\n");
                   },
                   "Must be 1 line in BUILD.INF. This line should specify the build directory"}),

    [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace quil::test
