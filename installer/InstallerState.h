// SPDX-License-Identifier: MIT
#pragma once

#include "installer/DialogRegistry.h"
#include "installer/HeadlessApplication.h"
#include "installer/HeadlessInstallerView.h"
#include "installer/PathSpecifierList.h"
#include "installer/VersionInfo.h"
#include "installer/WindowsFacts.h"
#include "platform/DriveMap.h"
#include "platform/NetTransport.h"

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quil {

class ConfigurationForm;
class TCustomInstall;
class TCustomNetInstallLocation;
class ContainerFile;
class TDialogManager;
class TDizaCompress;
class TInstallContainer;
class Translator;
class TCustomInstallShellLink;
class TInstallMainLink;
class TCustomShellLinkGroup;
class TProgramManager;

inline constexpr int kUniqueIdSlots = 2000;

// The installer's state: everything the install logic keeps between calls lives here.
struct InstallerState
{
    InstallerState();
    ~InstallerState();
    InstallerState(const InstallerState&) = delete;
    InstallerState& operator=(const InstallerState&) = delete;

    // The mounts between Windows-style paths and native ones.
    DriveMap drives;
    WindowsFacts windows;
    // The run's shared version reader.
    std::unique_ptr<TVersionResource> versionResource;

    // The configuration of the run, which owns the install tree.
    std::unique_ptr<ConfigurationForm> configuration;
    // The one TInstall, or null.
    TCustomInstall* install = nullptr;
    // Every install container, in creation order.
    std::vector<TInstallContainer*> InstallContainers;
    // Every install file, in creation order.
    std::vector<ContainerFile*> InstallFiles;
    // Files whose ActiveX registration failed during the current install.
    std::vector<ContainerFile*> DeferredActiveXFiles;
    // The UniqueID slots; the first file loaded in a run clears them.
    std::array<bool, kUniqueIdSlots> uniqueIdSlots{};
    bool uniqueIdsLoaded = false;
    // The archive component shared by the tree and the driver.
    std::unique_ptr<TDizaCompress> archive;
    // The run key of the current run ("\SOFTWARE\Zuzivudu\Install\Install0"), or empty.
    std::string RunKey;
    // The kit forms open now.
    std::vector<const void*> openKitForms;
    TPathSpecifierList PathSpecifierInstances;
    TPathSpecifierList StandardPathSpecifiers;
    TPathSpecifierClassList PathSpecifierClasses;
    // Set by a Cancel during the install; cleared when an install starts.
    bool UserAbortRequested = false;
    // While an install runs, ActiveX failures wait for the retry after all files.
    bool deferActiveXFailures = false;
    // The arguments after the program name.
    std::vector<std::string> commandLine;
    // Native path of the running installer.
    std::filesystem::path installerProgram;
    // The run's translator, or null.
    Translator* translator = nullptr;
    // The application port's default for this run (tests drive it); QuilInst installs its own.
    std::unique_ptr<HeadlessApplication> application;
    // The running number of renames that clear a name for a file container's specifier.
    int nameClashCount = 0;
    // Shortcuts: every shortcut, the program-menu folder's, the shortcut folders (each in creation
    // order), and the run's Program Manager client (made on first use).
    std::vector<TCustomInstallShellLink*> ShellLinks;
    std::vector<TInstallMainLink*> MainLinks;
    std::vector<TCustomShellLinkGroup*> ShellLinkGroups;
    std::unique_ptr<TProgramManager> programManager;

    // The wizard: the view's default for this run (headless; QuilInst installs its windows), the form
    // registries and the manager whose wizard runs now.
    std::unique_ptr<HeadlessInstallerView> view;
    std::unique_ptr<TBIFList> WizardPageForms;
    std::unique_ptr<TDCFList> ProgressForms;
    std::unique_ptr<TBIFList> ChangeDiskForms;
    TDialogManager* CurrentDialogManager = nullptr;

    // Download locations: every one in creation order and the one that connected last.
    std::vector<TCustomNetInstallLocation*> NetLocations;
    TCustomNetInstallLocation* CurrentNetLocation = nullptr;
    // The distribution's checksum list (remote key -> SHA-256 hex), read on first use.
    bool netChecksumsRead = false;
    std::optional<std::map<std::string, std::string>> NetChecksums;
    NetTimeouts netTimeouts;

    // Back to a fresh start: the configuration freed first, then the mounts from the environment, the
    // default facts, a new version reader and archive, the registered classes, a headless application.
    void reset();

private:
    void freshRun();
};

// The one program-wide instance.
InstallerState& installer();

// Registry entries; null raises IEContainerList / IECustomInstallFileList.
void addInstallContainer(TInstallContainer* container);
void addInstallFile(ContainerFile* file);

} // namespace quil
