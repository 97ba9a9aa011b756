// SPDX-License-Identifier: MIT
// QuilInst run as the user runs it: a sample distribution installed from the command line, the road of a
// program file in use through the autostart entry, and the command-line failures.
#include "tests/installer/ui/ProcessInputs.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace quil::test {
namespace {

// The system's interpreter itself: a version manager's shim on the PATH costs half a second a call.
constexpr std::string_view kPython = "/usr/bin/python3";

std::string script(const std::string& name)
{
    return std::string(kPython) + " " + shellQuoted(fs::path(QUIL_TESTDATA_DIR) / "installer" / name);
}

// A sandbox holding every folder of the user and the registry; the installer never sees the real ones.
class QuilInstProcess : public ::testing::Test
{
protected:
    QuilInstProcess()
        : dataHome("XDG_DATA_HOME", (dir.path() / "data").string()),
          configHome("XDG_CONFIG_HOME", (dir.path() / "config").string()),
          cacheHome("XDG_CACHE_HOME", (dir.path() / "cache").string()),
          runtime("XDG_RUNTIME_DIR", (dir.path() / "runtime").string()), home("HOME", (dir.path() / "home").string()),
          registry("QUIL_REGISTRY_DIR", (dir.path() / "registry").string()), unattended("QUILINST_UNATTENDED", "1"),
          platform("QT_QPA_PLATFORM", "offscreen"), timeZone("TZ", "UTC"),
          mainFolder(dir.path() / "data" / "quil" / "C" / "Program Files" / "Quil1999")
    {
        fs::create_directories(dir.path() / "runtime");
        fs::permissions(dir.path() / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    }

    // A staged sample distribution in a folder of the sandbox.
    fs::path sampleDistribution(const std::string& staged, const std::string& name)
    {
        const fs::path folder = dir.path() / name;
        copyTree(processInput(staged), folder);
        return folder;
    }
    // A copy of the installer in a folder of its own, as the loader leaves it.
    fs::path installerCopy(const std::string& folder)
    {
        const fs::path copy = dir.path() / folder / "QuilInst";
        fs::create_directories(copy.parent_path());
        fs::copy_file(processInput("programs/QuilInst"), copy);
        return copy;
    }
    // Runs a command; its standard error is kept in `stderrText`.
    int run(const std::string& command)
    {
        const fs::path errors = dir.path() / "stderr.txt";
        int status = -1;
        commandOutput(command + " 2>" + shellQuoted(errors), &status);
        stderrText = readTextFile(errors);
        return status;
    }
    std::map<std::string, std::string> machine()
    {
        return flatLines(
            commandOutput(script("regfile.py") + " " + shellQuoted(dir.path() / "registry") + " hklm --flat"));
    }
    fs::path autostartEntry() const
    {
        return dir.path() / "config" / "autostart" / "quilinst-continue.desktop";
    }

    TempDir dir{sandboxBase()};
    ScopedEnv dataHome, configHome, cacheHome, runtime, home, registry, unattended, platform, timeZone;
    fs::path mainFolder;
    std::string stderrText;
};

// A small program stands for the product's: the installed Quil99 itself is started by the end-to-end test.
TEST_F(QuilInstProcess, installsTheSampleDistribution)
{
    const fs::path dist = sampleDistribution("sample", "dist");
    const fs::path setup = installerCopy("setup");
    EXPECT_EQ(run(shellQuoted(setup) + " " + shellQuoted(fs::path("-s" + dist.string())) + " -c"), 0) << stderrText;

    // Every member byte-equal to the archive's, dated as the archive says: one python run reads the
    // archive's members and the installed files' digests, times and modes.
    const auto members =
        flatLines(commandOutput(script("instarchive.py") + " flat dump " + shellQuoted(dist / "files.1")));
    std::vector<std::pair<std::string, fs::path>> expected; // member prefix, installed file
    for (int i = 0; members.count("m" + std::to_string(i) + ".source_path") > 0; ++i) {
        const std::string m = "m" + std::to_string(i) + ".";
        std::string source = members.at(m + "source_path");
        std::replace(source.begin(), source.end(), '\\', '/');
        const std::string name = fs::path(source).filename().string();
        expected.emplace_back(m, source.find("/Template/") != std::string::npos ? mainFolder / "Template" / name
                                                                                : mainFolder / name);
    }
    std::string paths;
    for (const auto& entry : expected) {
        paths += " " + shellQuoted(entry.second);
    }
    const auto facts = flatLines(commandOutput(std::string(kPython) +
                                               " -c 'import hashlib,os,sys\n"
                                               "for p in sys.argv[1:]: s=os.stat(p); print(\"%s=%s %d %o\" % (p, "
                                               "hashlib.sha256(open(p,\"rb\").read()).hexdigest(), "
                                               "int(s.st_mtime), s.st_mode & 0o777))'" +
                                               paths));
    int checked = 0;
    for (const auto& [m, installed] : expected) {
        std::istringstream in(facts.count(installed.string()) ? facts.at(installed.string()) : std::string());
        std::string sha;
        long long mtime = 0;
        std::string mode;
        in >> sha >> mtime >> mode;
        const std::string name = installed.filename().string();
        EXPECT_EQ(sha, members.at(m + "sha256")) << name;
        const double date = std::stod(members.at(m + "date"));
        EXPECT_NEAR(static_cast<double>(mtime), (date - 25569.0) * 86400.0, 1.0) << name;
        EXPECT_EQ(mode, name == "Quil99.exe" ? "755" : "644") << name;
        ++checked;
    }
    EXPECT_EQ(checked, 19);

    // The uninstall record lists every file, then the two launchers; the run record is gone, and so is the
    // installer's copy.
    const auto hklm = machine();
    const std::string files = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ZELK Rosterkeep\\Files>";
    EXPECT_EQ(hklm.at(files + "Entries"), "string:21");
    EXPECT_EQ(hklm.at(files + "File18"), "string:C:\\Program Files\\Quil1999\\Quil99.exe");
    EXPECT_EQ(hklm.count("SOFTWARE\\Zuzivudu\\Install>"), 0U);
    EXPECT_EQ(hklm.count("Software\\Zuzivudu>"), 0U);
    EXPECT_FALSE(fs::exists(setup.parent_path()));
}

TEST_F(QuilInstProcess, aProgramInUseIsSwappedInAtTheNextLogin)
{
    // A small program stands for the product's: the road is the same for any file in use.
    const fs::path first = sampleDistribution("sample", "dist1");
    ASSERT_EQ(run(shellQuoted(installerCopy("setup1")) + " " + shellQuoted(fs::path("-s" + first.string())) + " -c"), 0)
        << stderrText;

    // A changed program: the same one with bytes appended.
    const fs::path changed = processInput("changed/Quil99-new");
    const fs::path second = sampleDistribution("changed/dist", "dist2");

    const fs::path installed = mainFolder / "Quil99.exe";
    const std::string before = readTextFile(installed);
    // Another process holds the installed program until its standard input closes.
    const fs::path ready = dir.path() / "locked.txt";
    FILE* lock =
        ::popen((script("holdlock.py") + " " + shellQuoted(installed) + " > " + shellQuoted(ready)).c_str(), "w");
    ASSERT_NE(lock, nullptr);
    for (int i = 0; i < 500 && readTextFile(ready).find("locked") == std::string::npos; ++i) {
        ::usleep(10'000);
    }
    const fs::path setup = installerCopy("setup2");
    EXPECT_EQ(run(shellQuoted(setup) + " " + shellQuoted(fs::path("-s" + second.string())) + " -c"), 0);
    EXPECT_NE(stderrText.find("Could not reboot windows. Please manually reboot windows."), std::string::npos)
        << stderrText;
    EXPECT_TRUE(fs::exists(mainFolder / "Quil99.1"));
    EXPECT_EQ(readTextFile(installed), before);
    ASSERT_TRUE(fs::exists(autostartEntry()));
    int valid = -1;
    commandOutput("desktop-file-validate " + shellQuoted(autostartEntry()) + " 2>&1", &valid);
    EXPECT_EQ(valid, 0);
    ::pclose(lock);

    // The next login runs the entry's command.
    const std::string argv =
        commandOutput(script("desktop_exec.py") + " " + shellQuoted(autostartEntry()) + " | " + std::string(kPython) +
                      " -c 'import json,sys,shlex; "
                      "print(\" \".join(shlex.quote(a) for a in json.load(sys.stdin)[\"argv\"]))'");
    EXPECT_EQ(run(argv), 0) << argv << stderrText;
    EXPECT_EQ(readTextFile(installed), readTextFile(changed));
    EXPECT_FALSE(fs::exists(mainFolder / "Quil99.1"));
    EXPECT_FALSE(fs::exists(autostartEntry()));
    const auto hklm = machine();
    EXPECT_EQ(hklm.count("Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce>ZuzivuduUnfinished"), 0U);
    EXPECT_EQ(hklm.count("SOFTWARE\\Zuzivudu\\Install>"), 0U);
    EXPECT_FALSE(fs::exists(setup));
}

TEST_F(QuilInstProcess, commandLineFailuresEndWithTheirText)
{
    const fs::path setup = installerCopy("setup");
    EXPECT_EQ(run(shellQuoted(setup)), 1);
    EXPECT_NE(stderrText.find("The path of the loading program was not passed correctly."), std::string::npos)
        << stderrText;
    EXPECT_EQ(run(shellQuoted(setup) + " -x"), 1);
    EXPECT_NE(stderrText.find("Invalid parameter <-x>."), std::string::npos) << stderrText;
    // With -c the copy goes after a failure as after a good install.
    EXPECT_EQ(run(shellQuoted(setup) + " -c -x"), 1);
    EXPECT_FALSE(fs::exists(setup.parent_path()));
}

// Without any display an install says so in one line (rather than the toolkit aborting), and its copy
// goes; unattended it needs no display at all.
TEST_F(QuilInstProcess, withoutADisplayItSaysSoUnlessUnattended)
{
    const fs::path dist = sampleDistribution("sample", "dist");
    const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ";
    const fs::path setup = installerCopy("setup1");
    EXPECT_EQ(run(noDisplay + "-u QUILINST_UNATTENDED " + shellQuoted(setup) + " " +
                  shellQuoted(fs::path("-s" + dist.string())) + " -c"),
              1);
    EXPECT_EQ(stderrText, "QuilInst: there is no display to show the installer on (DISPLAY is not set); set "
                          "QUILINST_UNATTENDED=1 to install without one\n");
    EXPECT_FALSE(fs::exists(setup.parent_path()));
    EXPECT_FALSE(fs::exists(mainFolder));

    const fs::path unattendedSetup = installerCopy("setup2");
    EXPECT_EQ(run(noDisplay + "QUILINST_UNATTENDED=1 " + shellQuoted(unattendedSetup) + " " +
                  shellQuoted(fs::path("-s" + dist.string())) + " -c"),
              0)
        << stderrText;
    EXPECT_TRUE(fs::is_regular_file(mainFolder / "Quil99.exe"));
    EXPECT_FALSE(fs::exists(unattendedSetup.parent_path()));
}

// A build started from a terminal without any display runs offscreen and says why it failed on standard
// error, never waiting for a box nobody can see.
TEST_F(QuilInstProcess, aBuildWithoutADisplayRunsOffscreen)
{
    const fs::path setup = installerCopy("setup");
    EXPECT_EQ(run("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u QUILINST_UNATTENDED " + shellQuoted(setup) +
                  " -b"),
              1);
    EXPECT_FALSE(stderrText.empty());
    EXPECT_EQ(stderrText.find("could not connect to display"), std::string::npos) << stderrText;
    EXPECT_EQ(stderrText.find("no Qt platform plugin could be initialized"), std::string::npos) << stderrText;
}

} // namespace
} // namespace quil::test
