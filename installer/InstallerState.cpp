// SPDX-License-Identifier: MIT
#include "installer/InstallerState.h"

#include "installer/Component.h"
#include "installer/DizaCompress.h"
#include "installer/Exceptions.h"
#include "installer/HeadlessApplication.h"
#include "installer/HeadlessInstallerView.h"
#include "installer/ProgramManager.h"
#include "installer/StandardPathSpecifiers.h"

namespace quil {

// Sets up the run-wide state that the install logic shares through installer(), and returns it to
// its starting condition. The constructor and reset() both end in freshRun(), which renews the
// owned helpers and empties the registries. Those registries hold plain pointers into the tree the
// configuration owns, so the configuration has to be freed before they are cleared.
InstallerState::InstallerState() : drives(DriveMap::fromEnvironment())
{
    freshRun();
}

InstallerState::~InstallerState()
{
    // Members are destroyed in reverse order of declaration, so the lists and the archive would go
    // before the configuration. Freeing it here lets destructors in the tree still reach them.
    configuration.reset();
}

void InstallerState::freshRun()
{
    // Built from drives, which is why reset() renews the mounts before it calls freshRun().
    versionResource = std::make_unique<TVersionResource>(drives);
    archive = std::make_unique<TDizaCompress>();
    install = nullptr;
    InstallContainers.clear();
    InstallFiles.clear();
    DeferredActiveXFiles.clear();
    uniqueIdSlots.fill(false);
    uniqueIdsLoaded = false;
    RunKey.clear();
    openKitForms.clear();
    PathSpecifierInstances.Clear();
    StandardPathSpecifiers.Clear();
    PathSpecifierClasses.Clear();
    for (const PathSpecifierClass& cls : kStandardPathSpecifierClasses) {
        PathSpecifierClasses.Add(&cls);
    }
    UserAbortRequested = false;
    deferActiveXFailures = false;
    commandLine.clear();
    installerProgram.clear();
    translator = nullptr;
    application = std::make_unique<HeadlessApplication>();
    nameClashCount = 0;
    ShellLinks.clear();
    MainLinks.clear();
    ShellLinkGroups.clear();
    programManager.reset();
    view = std::make_unique<HeadlessInstallerView>();
    WizardPageForms = std::make_unique<TBIFList>();
    ProgressForms = std::make_unique<TDCFList>();
    ChangeDiskForms = std::make_unique<TBIFList>();
    CurrentDialogManager = nullptr;
    NetLocations.clear();
    CurrentNetLocation = nullptr;
    netChecksumsRead = false;
    NetChecksums.reset();
    netTimeouts = NetTimeouts{};
}

void InstallerState::reset()
{
    configuration.reset();
    drives = DriveMap::fromEnvironment();
    windows = WindowsFacts{};
    freshRun();
}

InstallerState& installer()
{
    // Built on the first call; reset() refills this same object, so references to the state itself
    // stay valid.
    static InstallerState state;
    return state;
}

template <> ApplicationPort& defaultPort<ApplicationPort>()
{
    // freshRun() replaces the application, so a reference taken from here does not outlive a
    // reset().
    return *installer().application;
}

void addInstallContainer(TInstallContainer* container)
{
    // Thrown before the list is touched, so a refused null leaves it unchanged.
    if (container == nullptr) {
        throw IEContainerList("Cannot add a blank entry to the TInstallContainerList object");
    }
    installer().InstallContainers.push_back(container);
}

void addInstallFile(ContainerFile* file)
{
    if (file == nullptr) {
        throw IECustomInstallFileList("Cannot add a blank entry to the TCustomInstallFileList object");
    }
    installer().InstallFiles.push_back(file);
}

} // namespace quil
