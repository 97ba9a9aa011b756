// SPDX-License-Identifier: MIT
#include "workspace/ProgramEntry.h"

#include "core/UiPort.h"
#include "core/ui/QtUi.h"
#include "league/ProgramState.h"
#include "owner/ProgramLoad.h"
#include "owner/Startup.h"
#include "platform/ProgramDir.h"
#include "reports/ReportUnit.h"
#include "workspace/AppData.h"
#include "workspace/ProgramDelivery.h"
#include "workspace/ProgramIcon.h"
#include "workspace/ShutdownSignals.h"
#include "workspace/TwMain.h"

#include <QApplication>
#include <QTimer>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <string>
#include <vector>

namespace quil {
namespace {

bool quitAfterStartup()
{
    const char* v = std::getenv("QUIL99_QUIT_AFTER_STARTUP");
    return v != nullptr && *v != '\0' && std::strcmp(v, "0") != 0;
}

} // namespace

int runQuil99(int argc, char** argv)
{
    const std::vector<std::string> commandLine(argv + 1, argv + argc);
    // Qt sees the program name only, so a league path is never taken for one of its options.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QApplication::setApplicationName(
        QString::fromUtf8(kApplicationTitle.data(), static_cast<qsizetype>(kApplicationTitle.size())));
    QApplication::setWindowIcon(ProgramIcon());

    const bool unattended = quitAfterStartup();
    QtUi qtUi;
    qtUi.setUnattended(unattended);
    const ScopedPort<UiPort> installedUi(qtUi);

    program().ProgramDir = programDir();
    try {
        InitializeProgramUnits();
    } catch (const std::exception& e) {
        showError(e.what()); // the program still starts
    }

    TwMain wMain(commandLine);
    qtUi.setMainWindow(&wMain);
    TAppData appData(&wMain);
    wMain.setAppData(&appData);
    ProgramReportDelivery reportWindows(appData.ProgramStorage);
    const ScopedPort<ReportDelivery> installedDelivery(reportWindows);
    qtUi.setSharedDialogs(&appData);

    // A logout or a kill closes the window as File > Exit does, so the shut-down saves the owner's work.
    // Nobody is there to answer a message box then: messages go to standard error and the shut-down
    // goes on, since a session manager kills a program that waits.
    ShutdownSignals shutdownSignals(&wMain);
    QObject::connect(&shutdownSignals, &ShutdownSignals::shuttingDown, &wMain, [&qtUi] { qtUi.setUnattended(true); });

    wMain.show();
    QTimer::singleShot(0, &wMain, [&wMain, unattended] {
        wMain.FormActivate();
        if (const char* ready = std::getenv("QUIL99_READY_FILE"); ready != nullptr && *ready != '\0') {
            std::ofstream{ready};
        }
        if (unattended) {
            wMain.close();
        }
    });
    const int rc = QApplication::exec();
    wMain.setAppData(nullptr);
    FinalizeReportUnit();
    return rc;
}

} // namespace quil
