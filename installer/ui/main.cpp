// SPDX-License-Identifier: MIT
// QuilInst: finishes the work a restart left, then loads the product's configuration, whose install runs
// at the main form's first activation. Exit code: 0 done (a restart pending or declined included), 1 a
// failure, 2 cancelled by the user.
#include "core/UiPort.h"
#include "core/ui/QtUi.h"
#include "installer/Component.h"
#include "installer/Install.h"
#include "installer/InstallerCopy.h"
#include "installer/InstallerState.h"
#include "installer/ProductConfiguration.h"
#include "installer/RestartWork.h"
#include "installer/ShellFolders.h"
#include "installer/ui/Form1.h"
#include "installer/ui/QtApplicationPort.h"
#include "installer/ui/QtInstallerView.h"
#include "platform/DriveMap.h"
#include "platform/ProgramDir.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool unattended()
{
    const char* v = std::getenv("QUILINST_UNATTENDED");
    return v != nullptr && *v != '\0' && std::strcmp(v, "0") != 0;
}

bool isSet(const char* name)
{
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0';
}

// A -b switch as the driver reads it: '-' or '*', then the letter in either case.
bool asksForBuild(const std::vector<std::string>& arguments)
{
    return std::any_of(arguments.begin(), arguments.end(), [](const std::string& argument) {
        return argument.size() >= 2 && (argument[0] == '-' || argument[0] == '*') &&
               (argument[1] == 'b' || argument[1] == 'B');
    });
}

// A platform chosen in QT_QPA_PLATFORM that draws nowhere (offscreen, minimal, vnc...).
bool displayFreePlatform()
{
    const char* v = std::getenv("QT_QPA_PLATFORM");
    if (v == nullptr || *v == '\0') {
        return false;
    }
    const std::string_view platform(v);
    return !platform.starts_with("xcb") && !platform.starts_with("wayland") && !platform.starts_with("eglfs");
}

constexpr std::string_view kNoDisplay =
    "there is no display to show the installer on (DISPLAY is not set); set QUILINST_UNATTENDED=1 to install "
    "without one";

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

    // A build and an unattended install need no screen: without a display they run on the offscreen
    // platform, their boxes going to standard error since nobody could answer them. Anything else
    // without a display says so rather than letting the toolkit abort.
    const bool noDisplay = !isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY");
    const bool headlessBuild = asksForBuild(state.commandLine) && noDisplay;
    if (noDisplay && (headlessBuild || unattended())) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    } else if (noDisplay && !displayFreePlatform()) {
        std::fprintf(stderr, "QuilInst: %s\n", std::string(kNoDisplay).c_str());
        finishInstallerCopy(state.installerProgram, state.commandLine);
        return 1;
    }

    // Qt sees the program name only, so an installer switch is never taken for one of its options.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QtUi qtUi;
    qtUi.setUnattended(unattended() || headlessBuild);
    const ScopedPort<UiPort> installedUi(qtUi);
    QtApplicationPort application;
    const ScopedPort<ApplicationPort> installedApplication(application);
    qtUi.setMainWindow(&application.mainForm());
    // The wizard's windows; unattended, every page is answered with Next or Finish.
    QtInstallerView wizardWindows(unattended());
    const ScopedPort<InstallerView> installedView(wizardWindows);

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
    if (const std::exception_ptr failure = application.failure()) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            showError(e.what());
        } catch (...) {
            showError("Unknown error");
        }
        exitCode = 1;
    }

    // The install's end carries out its clean-up plan.
    state.configuration.reset();
    // -c holds on every way out, not only after a good install.
    finishInstallerCopy(state.installerProgram, state.commandLine);
    return exitCode;
}
