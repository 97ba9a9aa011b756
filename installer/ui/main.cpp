// SPDX-License-Identifier: MIT
// QuilInst: finishes the work a restart left, then loads the product's configuration, whose install runs
// at the main form's first activation. Exit code: 0 done (a restart pending or declined included), 1 a
// failure, 2 cancelled by the user.
#include "core/UiPort.h"
#include "core/ui/QtUi.h"
#include "installer/Component.h"
#include "installer/HeadlessApplication.h"
#include "installer/Install.h"
#include "installer/InstallerState.h"
#include "installer/ProductConfiguration.h"
#include "installer/RestartWork.h"
#include "installer/ShellFolders.h"
#include "installer/ui/QtApplicationPort.h"
#include "platform/DriveMap.h"
#include "platform/ProgramDir.h"

#include <QApplication>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool unattended()
{
    const char* v = std::getenv("QUILINST_UNATTENDED");
    return v != nullptr && *v != '\0' && std::strcmp(v, "0") != 0;
}

// Whether the command line asks for a build (-b, in either case).
bool buildRequested(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (arg.size() >= 2 && (arg[0] == '-' || arg[0] == '*') && (arg[1] == 'b' || arg[1] == 'B')) {
            return true;
        }
    }
    return false;
}

bool hasDisplay()
{
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

} // namespace

int main(int argc, char** argv)
{
    using namespace quil;
    InstallerState& state = installer();
    state.commandLine.assign(argv + 1, argv + argc);
    state.installerProgram = runningExecutable();
    state.drives = DriveMap::fromEnvironment();

    // What a restart of the machine would have done comes first.
    RunRestartWork();
    publishShellFolders();

    // A build runs in a terminal and in CI: without a display it draws offscreen, and a box no one could
    // answer goes to standard error.
    const bool headlessBuild = buildRequested(argc, argv) && !hasDisplay();
    if (headlessBuild) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }

    // Qt sees the program name only, so an installer switch is never taken for one of its options.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QtUi qtUi;
    qtUi.setUnattended(unattended() || headlessBuild);
    setUi(&qtUi);
    auto port = std::make_unique<QtApplicationPort>();
    QtApplicationPort& application = *port;
    state.application = std::move(port);
    qtUi.setMainWindow(&application.mainForm());

    int exitCode = 0;
    state.configuration = std::make_unique<ConfigurationForm>();
    try {
        BuildProductConfiguration(*state.configuration);
    } catch (const std::exception& e) {
        // A failure before the install exists to handle it.
        if (state.install != nullptr) {
            state.install->HandleException(std::current_exception());
        } else {
            showError(e.what());
            application.terminate(1);
        }
    }
    application.showMainForm();
    const int loopCode = QApplication::exec();
    exitCode = state.install != nullptr ? state.install->exitCode : application.exitCode().value_or(loopCode);

    // The install's end carries out its clean-up plan.
    state.configuration.reset();
    state.application = std::make_unique<HeadlessApplication>();
    setUi(nullptr);
    return exitCode;
}
