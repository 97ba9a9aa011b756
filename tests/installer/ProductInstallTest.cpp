// SPDX-License-Identifier: MIT
// The product's configuration installed in-process from a sample distribution, the wizard played by the
// headless view.
#include "installer/HeadlessApplication.h"
#include "installer/HeadlessInstallerView.h"
#include "installer/InstallFile.h"
#include "installer/InstallerCopy.h"
#include "installer/KitForm.h"
#include "installer/ProductConfiguration.h"
#include "installer/RestartWork.h"
#include "installer/RunRecord.h"
#include "installer/ShellFolders.h"
#include "installer/ShellLinks.h"
#include "installer/Strings.h"
#include "platform/FileInUse.h"
#include "tests/installer/InstallTreeFixture.h"
#include "tests/support/LockedFile.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>

namespace fs = std::filesystem;

namespace quil::test {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

const std::string kFilesKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ZELK Rosterkeep\\Files";

// The view that presses Cancel in the progress window once `after` files are installed.
class CancelAfterFiles : public HeadlessInstallerView
{
public:
    CancelAfterFiles(std::function<std::size_t()> installed, std::size_t after)
        : m_installed(std::move(installed)), m_after(after)
    {
    }
    void refresh(TKitForm& form) override
    {
        HeadlessInstallerView::refresh(form);
        if (pressed || m_installed() < m_after) {
            return;
        }
        if (Control* cancel = form.findControl("CancelBtn"); cancel != nullptr && cancel->visible) {
            pressed = true;
            calls.emplace_back("press CancelBtn");
            form.click(*cancel);
        }
    }
    bool pressed = false;

private:
    std::function<std::size_t()> m_installed;
    std::size_t m_after;
};

class ProductInstall : public InstallTreeTest
{
protected:
    static void SetUpTestSuite()
    {
        s_sources = std::make_unique<TempDir>();
        int status = -1;
        runCommand(std::string(QUIL_MAKE_DISTRIBUTION) + " " + quoted(s_sources->path() / "dist") + " --fast", &status);
        ASSERT_EQ(status, 0);
    }
    static void TearDownTestSuite()
    {
        s_sources.reset();
    }

    ProductInstall()
        : dataHome("XDG_DATA_HOME", (dir.path() / "data").c_str()),
          cacheHome("XDG_CACHE_HOME", (dir.path() / "cache").c_str()), mainFolder(cDrive / "Program Files" / "Quil1999")
    {
        const fs::path program = dir.path() / "setup" / "QuilInst";
        writeText(program, "installer");
        installer().installerProgram = program;
    }

    // Installs with the given view (the headless one when none) and gives the exit code.
    int install(std::unique_ptr<HeadlessInstallerView> view = nullptr)
    {
        return run({"-s" + *installer().drives.toWindows(s_sources->path() / "dist")}, std::move(view));
    }
    // One run of the installer with the product's configuration and the given command line.
    int run(std::vector<std::string> commandLine, std::unique_ptr<HeadlessInstallerView> view = nullptr)
    {
        installer().commandLine = std::move(commandLine);
        publishShellFolders();
        if (view != nullptr) {
            m_installedView.reset();
            m_view = std::move(view);
            m_installedView.emplace(*m_view);
        }
        BuildProductConfiguration(form());
        dynamic_cast<HeadlessApplication&>(*installer().application).activate();
        return installer().install->exitCode;
    }
    HeadlessInstallerView& view()
    {
        return dynamic_cast<HeadlessInstallerView&>(installerView());
    }
    // The install files in the order of the walk: each container's children in list order.
    std::vector<std::string> walkOrder()
    {
        std::vector<std::string> files;
        const std::function<void(TInstallContainer&)> walk = [&](TInstallContainer& container) {
            for (TInstallObject* child : container.children()) {
                if (auto* file = dynamic_cast<TCustomInstallFile*>(child)) {
                    files.push_back(file->destinationPath());
                }
                walk(*child);
            }
        };
        walk(*installer().install);
        return files;
    }
    // The configured files present under their final names.
    std::vector<std::string> installed()
    {
        std::vector<std::string> present;
        for (const std::string& file : walkOrder()) {
            if (fs::exists(*installer().drives.toNative(file))) {
                present.push_back(file);
            }
        }
        return present;
    }
    std::vector<std::string> recorded()
    {
        const auto values = machine();
        std::vector<std::string> files;
        for (int n = 1; values.count(kFilesKey + ">File" + std::to_string(n)) > 0; ++n) {
            files.push_back(values.at(kFilesKey + ">File" + std::to_string(n)).substr(std::string("string:").size()));
        }
        return files;
    }
    bool hasRunRecord() const
    {
        return machine().count("SOFTWARE\\Zuzivudu\\Install>") > 0;
    }
    std::vector<std::string> boxes()
    {
        return recording->texts();
    }

    static inline std::unique_ptr<TempDir> s_sources;
    ScopedEnv dataHome;
    ScopedEnv cacheHome;
    fs::path mainFolder;

private:
    // The view a run was given, installed until the next one or the end of the test.
    std::unique_ptr<HeadlessInstallerView> m_view;
    std::optional<ScopedPort<InstallerView>> m_installedView;
};

TEST_F(ProductInstall, recordsTheFilesInTheWalksOrderThenBothLaunchers)
{
    ASSERT_EQ(install(), 0);
    EXPECT_THAT(boxes(), IsEmpty());
    std::vector<std::string> expected = walkOrder();
    ASSERT_EQ(expected.size(), 19U);
    EXPECT_EQ(fileNamePart(expected.front()), "zelkweb1.htm");
    EXPECT_EQ(fileNamePart(expected.back()), "uninstall.exe");
    auto& menu = dynamic_cast<TCustomInstallShellLink&>(*form().FindComponent("InstallMainLink"));
    auto& desktop = dynamic_cast<TCustomInstallShellLink&>(*form().FindComponent("InstallShellLink"));
    expected.push_back(menu.LauncherPath());
    expected.push_back(desktop.LauncherPath());
    EXPECT_THAT(recorded(), ElementsAreArray(expected));
    const auto values = machine();
    EXPECT_EQ(values.at(kFilesKey + ">Entries"), "string:21");
    const std::string productKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ZELK Rosterkeep";
    EXPECT_EQ(values.count(productKey + ">DisplayName"), 0U);
    EXPECT_EQ(values.count(productKey + ">UninstallString"), 0U);
    EXPECT_TRUE(fs::is_regular_file(*installer().drives.toNative(menu.LauncherPath())));
    EXPECT_TRUE(fs::is_regular_file(*installer().drives.toNative(desktop.LauncherPath())));
    EXPECT_EQ(filesIn(mainFolder).size(), 19U);
    EXPECT_FALSE(hasRunRecord());
}

TEST_F(ProductInstall, cancelOnWelcomeInstallsNothing)
{
    auto script = std::make_unique<HeadlessInstallerView>();
    script->presses = {"CancelBtn"};
    EXPECT_EQ(install(std::move(script)), 2);
    EXPECT_THAT(view().calls, ::testing::Contains("press CancelBtn"));
    EXPECT_THAT(boxes(), IsEmpty());
    EXPECT_FALSE(fs::exists(mainFolder));
    EXPECT_THAT(recorded(), IsEmpty());
    EXPECT_FALSE(hasRunRecord());
}

// Nothing is rolled back after a cancel: the files already written stay, and stay recorded.
TEST_F(ProductInstall, cancelInTheProgressWindowKeepsTheFilesWritten)
{
    auto script = std::make_unique<CancelAfterFiles>([this] { return installed().size(); }, 5);
    CancelAfterFiles& cancel = *script;
    EXPECT_EQ(install(std::move(script)), 2);
    ASSERT_TRUE(cancel.pressed);
    EXPECT_THAT(boxes(), IsEmpty());
    std::vector<std::string> firstFive = walkOrder();
    firstFive.resize(5);
    EXPECT_THAT(installed(), ElementsAreArray(firstFive));
    EXPECT_EQ(filesIn(mainFolder).size(), 5U);
    EXPECT_FALSE(hasRunRecord());
}

// installdump plays the same install from the command line with the answers it is given.
TEST_F(ProductInstall, installdumpInstallPlaysTheGivenAnswers)
{
    const std::string env = "XDG_DATA_HOME=" + quoted(dir.path() / "data") +
                            " XDG_CACHE_HOME=" + quoted(dir.path() / "cache") +
                            " QUILINST_DRIVE_C_DIR=" + quoted(cDrive);
    int status = -1;
    const std::string dump = runCommand(env + " " + QUIL_INSTALLDUMP + " install --source " +
                                            quoted(s_sources->path() / "dist") + " --answers ProceedBtn,CancelBtn" +
                                            " | python3 -c 'import json,sys; d = json.load(sys.stdin); "
                                            "print(d[\"exitCode\"], d[\"wizard\"][-2:], len(d[\"files\"]))'",
                                        &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(dump, "2 ['press ProceedBtn', 'press CancelBtn'] 0\n");
    EXPECT_FALSE(fs::exists(mainFolder));
}

} // namespace
} // namespace quil::test

namespace quil::test {
namespace {

// The product's sources staged on D: as the distribution target stages them, with small programs for the
// product's and the kit's; each test builds them, copies the build onto a disk set and installs from it,
// every step a run of its own as the person at the computer starts it.
class ProductDiskSet : public ProductInstall
{
protected:
    static void SetUpTestSuite()
    {
        // The build and the install sync every file they write: the suite's folders lie in memory.
        s_tmpdir = std::make_unique<ScopedEnv>("TMPDIR", sandboxBase().c_str());
        s_staged = std::make_unique<TempDir>();
        const fs::path d = s_staged->path();
        int status = -1;
        runCommand(std::string(QUIL_MAKE_DISTRIBUTION) + " --sources " + quoted(d), &status);
        ASSERT_EQ(status, 0);
        fs::copy_file(QUIL_ARGV_PROBE, d / "ZELK99" / "Quil99.exe");
        const fs::path kit = d / "D4" / "Zuzivudu";
        fs::create_directories(kit);
        fs::copy_file(QUIL_ARGV_PROBE, kit / "uninstall.exe");
        std::ofstream(kit / "uninstall.exe", std::ios::app | std::ios::binary) << "the uninstall program";
        writeBytes(kit / "ZuzivuduLoadProgram.exe", randomBytes(3000, 4));
        writeText(kit / "Y32V40.TXT", "kit\n");
    }
    static void TearDownTestSuite()
    {
        s_staged.reset();
        s_tmpdir.reset();
    }

    ProductDiskSet()
    {
        nextRun();
    }

    // A new run of the installer program: a fresh state with the drives of the environment.
    void nextRun()
    {
        installer().reset();
        installer().configuration = std::make_unique<ConfigurationForm>();
        installer().installerProgram = program;
        recording->clear();
    }

    static inline std::unique_ptr<ScopedEnv> s_tmpdir;
    static inline std::unique_ptr<TempDir> s_staged;
    fs::path floppy = dir.path() / "floppy";
    fs::path program = cDrive / "setup" / "QuilInst";
    ScopedEnv cMount{"QUILINST_DRIVE_C_DIR", cDrive.c_str()};
    ScopedEnv dMount{"QUILINST_DRIVE_D_DIR", s_staged->path().c_str()};
    ScopedEnv aMount{"QUILINST_DRIVE_A_DIR", floppy.c_str()};
    ScopedEnv kitPath{"QUILINST_KIT_PATH", "D:\\D4\\Zuzivudu"};
};

TEST_F(ProductDiskSet, theDiskSetOfTheBuiltDistributionInstallsEveryFile)
{
    // QuilInst -b beside its BUILD.INF.
    writeText(program, "the installer");
    writeText(program.parent_path() / "BUILD.INF", "C:\\installs\r\n");
    ASSERT_EQ(run({"-b"}), 0) << ::testing::PrintToString(boxes());
    const fs::path built = cDrive / "installs";
    const std::uintmax_t filesSize = fs::file_size(built / "files.1");

    // setup.exe *TODISK, as the loader starts the installer it unpacked: a disk a third of files.1 makes
    // the set span at least three disks, and every prompt for the next one is answered.
    nextRun();
    ScopedEnv diskSize("QUILINST_DISK_SIZE", std::to_string(filesSize / 3).c_str());
    ASSERT_EQ(run({"-sC:\\installs", "-esetup.exe", "-c", "-f", "*TODISK"}), 0) << ::testing::PrintToString(boxes());
    std::vector<std::string> prompts;
    for (int disk = 2; fs::exists(floppy / ("files." + std::to_string(disk))); ++disk) {
        prompts.push_back("Please insert disk " + std::to_string(disk));
    }
    EXPECT_GE(prompts.size(), 3U);
    EXPECT_THAT(boxes(), ElementsAreArray(prompts));
    EXPECT_EQ(readBytes(floppy / "setup.exe"),
              readBytes(s_staged->path() / "D4" / "Zuzivudu" / "ZuzivuduLoadProgram.exe"));
    EXPECT_EQ(readBytes(floppy / "setup.1"), readBytes(built / "setup.1"));

    // The set installs as it stands, from its own folder, without the self-extracting file.
    nextRun();
    writeText(program, "the installer");
    ASSERT_EQ(run({"-s" + *installer().drives.toWindows(floppy), "-c"}), 0) << ::testing::PrintToString(boxes());
    EXPECT_THAT(boxes(), IsEmpty());
    const std::vector<std::string> files = walkOrder();
    ASSERT_EQ(files.size(), 19U);
    for (const std::string& file : files) {
        const fs::path installedFile = *installer().drives.toNative(file);
        const std::string name = installedFile.filename().string();
        const fs::path source = name == "uninstall.exe" ? s_staged->path() / "D4" / "Zuzivudu" / name
                                : installedFile.parent_path().filename() == "Template"
                                    ? s_staged->path() / "ZELK99" / "Template" / name
                                    : s_staged->path() / "ZELK99" / name;
        ASSERT_TRUE(fs::is_regular_file(installedFile)) << file;
        EXPECT_EQ(readBytes(installedFile), readBytes(source)) << name;
        EXPECT_EQ(fileTime(installedFile), fileTime(source)) << name;
        const bool programFile = name == "Quil99.exe" || name == "uninstall.exe";
        EXPECT_EQ(fs::status(installedFile).permissions() & fs::perms::all, fs::perms(programFile ? 0755 : 0644))
            << name;
    }
    auto& menu = dynamic_cast<TCustomInstallShellLink&>(*form().FindComponent("InstallMainLink"));
    auto& desktop = dynamic_cast<TCustomInstallShellLink&>(*form().FindComponent("InstallShellLink"));
    std::vector<std::string> expected = files;
    expected.push_back(menu.LauncherPath());
    expected.push_back(desktop.LauncherPath());
    EXPECT_THAT(recorded(), ElementsAreArray(expected));
    EXPECT_EQ(machine().at(kFilesKey + ">Entries"), "string:21");
    EXPECT_FALSE(hasRunRecord());
}

} // namespace
} // namespace quil::test

namespace quil::test {
namespace {

// What a user finds after each step of the lifecycle of a program held while it is replaced.
struct LifecycleState
{
    bool program;   // Quil99.exe is there
    bool swapped;   // ... and holds the new program
    bool sibling;   // Quil99.1 waits beside it
    bool queued;    // a pending replacement is queued
    bool autostart; // the continuation's autostart entry is there
    int copies;     // installer copies in $XDG_CACHE_HOME/quil
};

enum class Step : std::uint8_t { ContinueHeld, ContinueFree, CancelHeld, CancelFree, Uninstall };

struct LifecycleRow
{
    std::string name;
    std::vector<std::pair<Step, LifecycleState>> steps;
};

void PrintTo(const LifecycleRow& row, std::ostream* out)
{
    *out << row.name;
}

// Every start as the user makes it, in a throw-away home: setup.exe unpacks a new installer copy below the
// cache folder and starts it with -c; the autostart entry starts the copy it names with -r; the uninstall
// program is run as itself. The product was installed once, then installed again while Quil99 ran.
class ProductLifecycle : public ProductInstall, public ::testing::WithParamInterface<LifecycleRow>
{
protected:
    ProductLifecycle()
    {
        installer().reset();
        EXPECT_EQ(start(newCopy(), {}), 0);
        writeText(mainFolder / "Quil99.exe", "the program before");
        const LockedFile held(mainFolder / "Quil99.exe");
        EXPECT_EQ(start(newCopy(), {}), 0);
        EXPECT_THAT(boxes(), ::testing::ElementsAre("Could not reboot windows. Please manually reboot windows."));
    }

    // A new copy of the installer, as the loader unpacks it: the same build each time.
    fs::path newCopy()
    {
        const fs::path copy = cache / ("setup-" + std::to_string(++m_copies)) / "QuilInst";
        writeText(copy, "the installer");
        setFileTime(copy, 946728000);
        return copy;
    }
    // One start of the installer program as its main runs it; gives the exit code.
    int start(const fs::path& program, std::vector<std::string> extra,
              std::unique_ptr<HeadlessInstallerView> view = nullptr)
    {
        installer().reset();
        installer().configuration = std::make_unique<ConfigurationForm>();
        installer().installerProgram = program;
        recording->clear();
        std::vector<std::string> commandLine{"-s" + *installer().drives.toWindows(s_sources->path() / "dist"), "-c"};
        commandLine.insert(commandLine.begin(), extra.begin(), extra.end());
        RunRestartWork();
        const int exitCode = run(commandLine, std::move(view));
        installer().configuration.reset();
        finishInstallerCopy(program, commandLine);
        return exitCode;
    }
    int step(Step step)
    {
        std::optional<LockedFile> held;
        if (step == Step::ContinueHeld || step == Step::CancelHeld) {
            held.emplace(mainFolder / "Quil99.exe");
        }
        switch (step) {
        case Step::ContinueHeld:
        case Step::ContinueFree: {
            const std::optional<fs::path> program = continuationProgram();
            return program ? start(*program, {"-r"}) : -1;
        }
        case Step::CancelHeld:
        case Step::CancelFree: {
            auto script = std::make_unique<HeadlessInstallerView>();
            script->presses = {"CancelBtn"};
            return start(newCopy(), {}, std::move(script));
        }
        case Step::Uninstall: {
            int status = -1;
            runCommand(quoted(QUIL_QUILUNINSTALL) + " >/dev/null", &status);
            return status;
        }
        }
        return -1;
    }
    LifecycleState state()
    {
        int copies = 0;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(cache, ec)) {
            copies += entry.path().filename().string().starts_with("setup-") ? 1 : 0;
        }
        const fs::path program = mainFolder / "Quil99.exe";
        const auto values = machine();
        return {fs::exists(program),
                fs::exists(program) && readBytes(program).size() != std::string_view("the program before").size(),
                fs::exists(mainFolder / "Quil99.1"),
                std::any_of(
                    values.begin(), values.end(),
                    [](const auto& value) { return value.first.starts_with("SYSTEM\\Quil\\PendingReplacements\\"); }),
                fs::exists(autostartFile()),
                copies};
    }

    fs::path cache = dir.path() / "cache" / "quil";
    ScopedEnv cMount{"QUILINST_DRIVE_C_DIR", cDrive.c_str()};

private:
    int m_copies = 0;
};

std::string describe(const LifecycleState& s)
{
    return std::string("program ") + (s.program ? "yes" : "no") + ", swapped " + (s.swapped ? "yes" : "no") +
           ", sibling " + (s.sibling ? "yes" : "no") + ", queued " + (s.queued ? "yes" : "no") + ", autostart " +
           (s.autostart ? "yes" : "no") + ", copies " + std::to_string(s.copies);
}

TEST_P(ProductLifecycle, leavesWhatTheNextStartNeedsAndNothingElse)
{
    // After the install with the program held: the new program waits, with its queue entry, the autostart
    // entry and the one installer copy that entry starts.
    const LifecycleState pending{true, false, true, true, true, 1};
    ASSERT_EQ(describe(state()), describe(pending));
    int n = 0;
    for (const auto& [step, expected] : GetParam().steps) {
        const int exitCode = this->step(step);
        EXPECT_EQ(exitCode, step == Step::CancelHeld || step == Step::CancelFree ? 2 : 0) << "step " << n;
        EXPECT_EQ(describe(state()), describe(expected)) << "step " << n;
        EXPECT_THAT(boxes(), ::testing::Not(::testing::Contains(::testing::HasSubstr("unfinished business"))));
        ++n;
    }
}

const LifecycleState kPending{true, false, true, true, true, 1};
const LifecycleState kSwapped{true, true, false, false, false, 0};
const LifecycleState kRemoved{false, false, false, false, false, 0};

INSTANTIATE_TEST_SUITE_P(
    Cases, ProductLifecycle,
    ::testing::Values(
        LifecycleRow{"ContinueWhileTheProgramStillRuns",
                     {{Step::ContinueHeld, kPending}, {Step::ContinueFree, kSwapped}}},
        LifecycleRow{"ContinueAfterItEnded", {{Step::ContinueFree, kSwapped}, {Step::CancelFree, kSwapped}}},
        LifecycleRow{"CancelAtWelcomeWithASwapPending", {{Step::CancelHeld, kPending}, {Step::ContinueFree, kSwapped}}},
        LifecycleRow{"UninstallWithASwapPending", {{Step::Uninstall, kRemoved}, {Step::CancelFree, kRemoved}}}),
    [](const ::testing::TestParamInfo<LifecycleRow>& row) { return row.param.name; });

} // namespace
} // namespace quil::test
