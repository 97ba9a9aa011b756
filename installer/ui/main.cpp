// SPDX-License-Identifier: MIT
// QuilInst: finishes the work a restart left, then loads the product's configuration, whose install runs
// at the main form's first activation. Exit code: 0 done (a restart pending or declined included), 1 a
// failure, 2 cancelled by the user.
#include "core/UiPort.h"
#include "core/ui/QtUi.h"
#include "installer/Component.h"
#include "installer/Install.h"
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

    // A build needs no screen: without a display it runs on the offscreen platform, its boxes going to
    // standard error since nobody could answer them.
    const bool headlessBuild = asksForBuild(state.commandLine) && !isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY");
    if (headlessBuild) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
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
    return exitCode;
}
