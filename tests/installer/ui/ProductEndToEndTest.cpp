// SPDX-License-Identifier: MIT
// The product end to end, as a person gets it: the distribution staged and built with QuilInst -b (once,
// with the tests' inputs), its setup.exe run through the loader into a sandbox of the user's folders, the launchers
// checked and started, a second install, and the uninstall program taking everything away again.
#include "tests/installer/ui/ProcessInputs.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace quil::test {
namespace {

using ::testing::IsEmpty;

const std::string kFiles = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ZELK Rosterkeep\\Files>";

unsigned modeOf(const fs::path& file)
{
    struct stat st
    {
    };
    return ::stat(file.c_str(), &st) == 0 ? st.st_mode & 07777U : 0U;
}

long long secondsOf(const fs::path& file)
{
    struct stat st
    {
    };
    return ::stat(file.c_str(), &st) == 0 ? static_cast<long long>(st.st_mtim.tv_sec) : -1;
}

// The product's files in the order of the install's walk (newest first within each folder), with the
// folder of D: they are staged in and their place below the main folder.
struct ProductFile
{
    std::string name;
    std::string staged;    // below D:
    std::string installed; // below the main folder
};

std::vector<ProductFile> productFiles()
{
    std::vector<ProductFile> files = {{"zelkweb1.htm", "ZELK99/Template", "Template"},
                                      {"template.htm", "ZELK99/Template", "Template"},
                                      {"Gameplay.z99", "ZELK99", ""},
                                      {"Huddle.z99", "ZELK99", ""},
                                      {"Injury.z99", "ZELK99", ""}};
    for (int year = 1998; year >= 1995; --year) {
        files.push_back({"STATS" + std::to_string(year) + "Team.Z99", "ZELK99", ""});
        files.push_back({"STATS" + std::to_string(year) + "Ind.Z99", "ZELK99", ""});
    }
    for (const char* name : {"Players.z99", "Nflsched.z99", "Transact.z99", "OwnerInf.RTF", "Quil99.exe"}) {
        files.push_back({name, "ZELK99", ""});
    }
    files.push_back({"uninstall.exe", "D4/Zuzivudu", ""});
    return files;
}

// A sandbox of the user's folders, with the readers of what an install left in it.
class ProductSandbox : public ::testing::Test
{
protected:
    ProductSandbox() : mainFolder(dir.path() / "data" / "quil" / "C" / "Program Files" / "Quil1999")
    {
        fs::create_directories(dir.path() / "runtime");
        fs::permissions(dir.path() / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    }

    // The sandbox of the user's folders, the registry and the installer's settings.
    std::string environment() const
    {
        const fs::path& root = dir.path();
        return "env -u DISPLAY -u WAYLAND_DISPLAY -u QUILINST_DRIVE_D_DIR -u QUILINST_KIT_PATH HOME=" +
               shellQuoted(root / "home") + " XDG_DATA_HOME=" + shellQuoted(root / "data") +
               " XDG_CONFIG_HOME=" + shellQuoted(root / "config") + " XDG_CACHE_HOME=" + shellQuoted(root / "cache") +
               " XDG_RUNTIME_DIR=" + shellQuoted(root / "runtime") +
               " QUIL_REGISTRY_DIR=" + shellQuoted(root / "registry") +
               " QT_QPA_PLATFORM=offscreen QUILINST_UNATTENDED=1 TZ=UTC";
    }
    int run(const std::string& command)
    {
        int status = -1;
        output = commandOutput(environment() + " " + command + " 2>&1", &status);
        return status;
    }
    std::map<std::string, std::string> machine() const
    {
        return flatLines(commandOutput("/usr/bin/python3 " +
                                       shellQuoted(fs::path(QUIL_TESTDATA_DIR) / "installer" / "regfile.py") + " " +
                                       shellQuoted(dir.path() / "registry") + " hklm --flat"));
    }
    std::string windowsForm(const fs::path& native) const
    {
        std::string text = native.string();
        const std::string cDrive = (dir.path() / "data" / "quil" / "C").string();
        std::string out = text.rfind(cDrive, 0) == 0 ? "C:" + text.substr(cDrive.size()) : "Z:" + text;
        for (char& c : out) {
            c = c == '/' ? '\\' : c;
        }
        return out;
    }
    // The record's File<n> values from `first` on.
    std::vector<std::string> recorded(int first, int count) const
    {
        const auto hklm = machine();
        std::vector<std::string> out;
        for (int n = first; n < first + count; ++n) {
            const auto it = hklm.find(kFiles + "File" + std::to_string(n));
            out.push_back(it != hklm.end() ? it->second : std::string("(none)"));
        }
        return out;
    }
    std::vector<std::string> expectedRecord() const
    {
        std::vector<std::string> out;
        for (const ProductFile& file : productFiles()) {
            out.push_back("string:" + windowsForm(mainFolder / file.installed / file.name));
        }
        out.push_back("string:" + windowsForm(menuLauncher()));
        out.push_back("string:" + windowsForm(desktopLauncher()));
        return out;
    }
    fs::path menuLauncher() const
    {
        return dir.path() / "data" / "applications" / "ZELK 1999" / "ZELK 99 Rosterkeep.desktop";
    }
    fs::path desktopLauncher() const
    {
        return dir.path() / "home" / "Desktop" / "ZELK 99 Owner.desktop";
    }
    // Regular files and symbolic links anywhere in the sandbox but the registry and the cache.
    std::vector<std::string> filesLeft() const
    {
        std::vector<std::string> out;
        for (auto it = fs::recursive_directory_iterator(dir.path()); it != fs::recursive_directory_iterator(); ++it) {
            const fs::path relative = fs::relative(it->path(), dir.path());
            const std::string top = relative.begin()->string();
            if (top == "registry" || top == "cache" || top == "runtime" || top == "config") {
                continue;
            }
            if (!it->is_directory()) {
                out.push_back(relative.string());
            }
        }
        return out;
    }

    TempDir dir{sandboxBase()};
    fs::path mainFolder;
    std::string output;
};

// The product as the distribution target builds it: the staged sources with the built programs (but for
// the uninstall program, which the reinstall test runs), built by QuilInst -b once per build of the
// programs (StageProcessInputs.cmake); its installs are copied to a folder of the test's own.
class ProductEndToEnd : public ProductSandbox
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(buildFailure("product"), "");
        copyTree(staged / "installs", installs.path());
    }

    const fs::path staged = processInput("product/D");
    TempDir installs{sandboxBase()};
};

// A second install and the uninstall over the stand-in build staged with the test program's inputs:
// what the record holds and what the uninstall program removes do not depend on what the programs are.
class ProductReinstall : public ProductSandbox
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(buildFailure("standin"), "");
        copyTree(processInput("standin/D/installs"), dist.path());
    }
    int setup()
    {
        return run(shellQuoted(dist.path() / "setup.exe"));
    }

    TempDir dist{sandboxBase()};
};

TEST_F(ProductEndToEnd, setupInstallsTheProductWithLaunchersThatStartIt)
{
    ASSERT_EQ(run(shellQuoted(installs.path() / "setup.exe")), 0) << output;
    for (const ProductFile& file : productFiles()) {
        const fs::path installed = mainFolder / file.installed / file.name;
        const fs::path source = staged / file.staged / file.name;
        ASSERT_TRUE(fs::is_regular_file(installed)) << installed;
        EXPECT_EQ(readTextFile(installed), readTextFile(source)) << file.name;
        EXPECT_EQ(secondsOf(installed), secondsOf(source)) << file.name;
    }
    std::size_t top = 0;
    for (const auto& entry : fs::directory_iterator(mainFolder)) {
        top += entry.is_regular_file() ? 1 : 0;
    }
    EXPECT_EQ(top, 17U);
    EXPECT_EQ(std::distance(fs::directory_iterator(mainFolder / "Template"), fs::directory_iterator()), 2);
    EXPECT_EQ(modeOf(mainFolder / "Quil99.exe"), 0755U);
    EXPECT_EQ(modeOf(mainFolder / "uninstall.exe"), 0755U);

    const auto hklm = machine();
    EXPECT_EQ(recorded(1, 21), expectedRecord());
    EXPECT_EQ(hklm.count(kFiles + "File22"), 0U);
    EXPECT_EQ(hklm.at(kFiles + "Entries"), "string:21");
    EXPECT_EQ(hklm.count("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ZELK Rosterkeep>DisplayName"), 0U);
    EXPECT_EQ(hklm.count("SOFTWARE\\Zuzivudu\\Install>"), 0U) << "a run record is left";
    // The loader's folder went with the installer it unpacked.
    const fs::path loaderFolders = dir.path() / "cache" / "quil";
    if (fs::exists(loaderFolders)) {
        EXPECT_EQ(std::distance(fs::directory_iterator(loaderFolders), fs::directory_iterator()), 0);
    }

    for (const fs::path& launcher : {menuLauncher(), desktopLauncher()}) {
        int valid = -1;
        const std::string report = commandOutput("desktop-file-validate " + shellQuoted(launcher) + " 2>&1", &valid);
        EXPECT_EQ(valid, 0) << launcher << ": " << report;
    }
    EXPECT_EQ(modeOf(menuLauncher()), 0644U);
    EXPECT_EQ(modeOf(desktopLauncher()), 0755U);

    // GLib's own launcher starts the installed program: its settings, naming its own folder, appear in the
    // sandbox's registry.
    const fs::path settings = dir.path() / "registry" / "registry.txt";
    const std::string started = "LeagueDir=" + mainFolder.string() + "/";
    ASSERT_EQ(readTextFile(settings).find(started), std::string::npos);
    ASSERT_EQ(run("QUIL99_QUIT_AFTER_STARTUP=1 gio launch " + shellQuoted(menuLauncher())), 0) << output;
    for (int wait = 0; wait < 200 && readTextFile(settings).find(started) == std::string::npos; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_NE(readTextFile(settings).find(started), std::string::npos) << "the launcher did not start Quil99";

    // Started by itself, the installed program finds its data files in its own folder.
    EXPECT_EQ(run("QUIL99_QUIT_AFTER_STARTUP=1 " + shellQuoted(mainFolder / "Quil99.exe")), 0) << output;
    EXPECT_EQ(output.find("Error"), std::string::npos) << output;
}

TEST_F(ProductReinstall, aSecondInstallContinuesTheRecordAndTheUninstallRemovesEverything)
{
    // The first install played headless from the same folder (the end-to-end test runs it through
    // setup.exe), the second through setup.exe.
    ASSERT_EQ(run(std::string(QUIL_INSTALLDUMP) + " install --source " + shellQuoted(dist.path())), 0) << output;
    ASSERT_NE(output.find("\"exitCode\": 0,"), std::string::npos) << output;
    EXPECT_EQ(recorded(1, 21), expectedRecord());
    ASSERT_EQ(setup(), 0) << output;
    const std::vector<std::string> once = expectedRecord();
    EXPECT_EQ(recorded(22, 21), once);
    EXPECT_EQ(machine().at(kFiles + "Entries"), "string:42");

    // The installs carried a small stand-in for the uninstall program; the real one takes its place and
    // removes what the record lists, itself last.
    fs::copy_file(processInput("programs/QuilUninstall"), mainFolder / "uninstall.exe",
                  fs::copy_options::overwrite_existing);
    ASSERT_EQ(run(shellQuoted(mainFolder / "uninstall.exe")), 0) << output;
    EXPECT_THAT(filesLeft(), IsEmpty());
    EXPECT_FALSE(fs::exists(mainFolder));
    EXPECT_FALSE(fs::exists(menuLauncher().parent_path()));
    EXPECT_EQ(machine().count("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ZELK Rosterkeep>"), 0U);
    // Of the folders, only the C: drive's own and the user's shell folders stay, empty.
    for (auto it = fs::recursive_directory_iterator(dir.path() / "data" / "quil" / "C");
         it != fs::recursive_directory_iterator(); ++it) {
        EXPECT_TRUE(it->is_directory()) << it->path();
    }
}

} // namespace
} // namespace quil::test
