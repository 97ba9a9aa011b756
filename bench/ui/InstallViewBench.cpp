// SPDX-License-Identifier: MIT
// The install of the staged distribution with the Qt windows against the same install without a screen,
// in one run: QtInstallerView on the offscreen platform with the program's own application port and QtUi,
// answered unattended, as QuilInst runs it; against HeadlessInstallerView with a recording UI, as
// installdump runs it. Counts the progress window's paints against the progress steps of the archive
// (the headless view's refreshes of that window in the same install). Files live on tmpfs (/dev/shm).
#include "bench/BenchVersus.h"
#include "bench/StagedDistribution.h"
#include "core/UiPort.h"
#include "core/ui/QtUi.h"
#include "installer/Component.h"
#include "installer/HeadlessApplication.h"
#include "installer/HeadlessInstallerView.h"
#include "installer/Install.h"
#include "installer/InstallerState.h"
#include "installer/ProductConfiguration.h"
#include "installer/ShellFolders.h"
#include "installer/ui/Form1.h"
#include "installer/ui/QtApplicationPort.h"
#include "installer/ui/QtInstallerView.h"
#include "platform/ProgramDir.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

using namespace quil;
using namespace quil::bench;

constexpr std::string_view kProgressCaption = "Copying installation files";

// The offscreen application, made once before the first window.
QApplication& application()
{
    static int argc = 1;
    static char name[] = "quil_bench_ui";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return new QApplication(argc, argv);
    }();
    return *app;
}

// Counts the paints of the progress window itself (each repaint of the window, not of one bar).
class PaintCounter : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            const auto* widget = qobject_cast<QWidget*>(watched);
            if (widget != nullptr && widget->isWindow() && widget->objectName() == QStringLiteral("TCopyFileForm")) {
                ++paints;
            }
        }
        return false;
    }
    long paints = 0;
};

// The distribution staged and built once; a sandbox of the user's folders, emptied before each install.
struct InstallSetup
{
    StagedDistribution staged{"quil-view-bench"};
    fs::path user = staged.root / "user";

    InstallSetup()
    {
        ::setenv("QUILINST_DRIVE_D_DIR", staged.d.c_str(), 1);
        for (const auto& [name, folder] :
             {std::pair{"HOME", "home"}, std::pair{"XDG_DATA_HOME", "data"}, std::pair{"XDG_CONFIG_HOME", "config"},
              std::pair{"XDG_CACHE_HOME", "cache"}, std::pair{"QUIL_REGISTRY_DIR", "registry"},
              std::pair{"XDG_RUNTIME_DIR", "runtime"}}) {
            ::setenv(name, (user / folder).c_str(), 1);
        }
        ::setenv("TZ", "UTC", 1);
    }

    // A fresh installer run over an empty sandbox, the distribution as its -s folder.
    void prepare() const
    {
        removeAll(user);
        fs::create_directories(user / "home");
        fs::create_directories(user / "runtime");
        fs::permissions(user / "runtime", fs::perms::owner_all, fs::perm_options::replace);
        installer().reset();
        installer().commandLine = {"-sD:\\installs"};
        installer().installerProgram = runningExecutable();
        publishShellFolders();
    }
};

InstallSetup& setup()
{
    static InstallSetup s;
    return s;
}

int exitCode()
{
    return installer().install != nullptr ? installer().install->exitCode : 1;
}

// The install as installdump runs it; gives the progress window's refreshes, or none when it failed.
std::optional<long> installHeadless()
{
    RecordingUi quiet;
    const ScopedPort<UiPort> installedUi(quiet);
    auto* application = dynamic_cast<HeadlessApplication*>(installer().application.get());
    auto* view = dynamic_cast<HeadlessInstallerView*>(installer().view.get());
    installer().configuration = std::make_unique<ConfigurationForm>();
    BuildProductConfiguration(*installer().configuration);
    application->activate();
    const long steps = std::count(view->calls.begin(), view->calls.end(), "refresh " + std::string(kProgressCaption));
    const int code = exitCode();
    installer().configuration.reset();
    return code == 0 ? std::optional<long>(steps) : std::nullopt;
}

// The install as QuilInst runs it, unattended, on the offscreen platform; false when it failed.
bool installOnScreen()
{
    QtUi qtUi;
    qtUi.setUnattended(true);
    const ScopedPort<UiPort> installedUi(qtUi);
    QtApplicationPort application;
    const ScopedPort<ApplicationPort> installedApplication(application);
    qtUi.setMainWindow(&application.mainForm());
    QtInstallerView windows(true);
    const ScopedPort<InstallerView> installedView(windows);
    installer().configuration = std::make_unique<ConfigurationForm>();
    BuildProductConfiguration(*installer().configuration);
    application.showMainForm();
    QApplication::exec();
    // The install's end, as the program has it: the windows go before the application port.
    const int code = exitCode();
    installer().configuration.reset();
    return code == 0;
}

void BM_InstallQtView(benchmark::State& state)
{
    application();
    InstallSetup& s = setup();
    PaintCounter counter;
    QApplication::instance()->installEventFilter(&counter);
    Versus versus;
    long steps = 0;
    long paints = 0;
    for (auto _ : state) {
        timedIteration(
            state, versus,
            [&] {
                s.prepare();
                counter.paints = 0;
            },
            [&] {
                if (!installOnScreen()) {
                    state.SkipWithError("the install on the screen failed");
                }
            },
            [&]() -> std::optional<Times> {
                paints += counter.paints;
                s.prepare();
                const Times start = Times::now();
                const std::optional<long> refreshes = installHeadless();
                const Times theirs = Times::now() - start;
                if (!refreshes) {
                    return std::nullopt;
                }
                steps += *refreshes;
                return theirs;
            });
    }
    QApplication::instance()->removeEventFilter(&counter);
    versus.report(state, "vs_headless");
    state.counters["progress_steps"] = static_cast<double>(steps) / static_cast<double>(state.iterations());
    state.counters["progress_paints"] = static_cast<double>(paints) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_InstallQtView)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
