// SPDX-License-Identifier: MIT
#include "installer/Install.h"

#include "core/AsciiCase.h"
#include "core/Clock.h"
#include "core/SerialDate.h"
#include "core/UiPort.h"
#include "installer/ApplicationPort.h"
#include "installer/Build.h"
#include "installer/ContainerFile.h"
#include "installer/DizaCompress.h"
#include "installer/Exceptions.h"
#include "installer/InstallFile.h"
#include "installer/InstallerCopy.h"
#include "installer/InstallerState.h"
#include "installer/NetChecksums.h"
#include "installer/Registry.h"
#include "installer/RemoteFileList.h"
#include "installer/RestartCommand.h"
#include "installer/RunRecord.h"
#include "installer/SelfExtract.h"
#include "installer/SelfExtractTrailer.h"
#include "installer/StandardPathSpecifiers.h"
#include "installer/Strings.h"
#include "installer/Translation.h"
#include "platform/FileSystem.h"
#include "platform/PendingReplacements.h"
#include "platform/SafeExtract.h"
#include "platform/ZipArchive.h"

#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <system_error>

namespace quil {
namespace fs = std::filesystem;

namespace {

// Root passed when the language is written before a restart and when ContinueAfterReboot reads it
// back; both must use the same value.
constexpr int kLocalMachine = 4;

// The switch letters in the order of InstallSwitch.
constexpr std::string_view kSwitchLetters = "bfdersc";

// The driver's phases by registered type, after the tree walk, with their status texts.
struct Phase
{
    int type;
    // A blank text runs the phase without a status message.
    std::string_view text;
};
// The rows run in the order written, not in numeric order: 7000 and 8000 come before 4000. Each
// row is a separate pass over the containers, so moving a row changes what is already installed
// when its type starts.
constexpr Phase kPhases[] = {
    {2750, "Installing ODBC drivers..."},
    {2875, "Installing ODBC sources..."},
    {3000, ""},
    {7000, "Installing shell links..."},
    {8000, "Installing shell links..."},
    {4000, "Installing INI files..."},
    {8500, "Installing registry keys..."},
    {8700, ""},
};

// A container that throws IEInstallContainer for its type counts as 0. No row of kPhases has that
// type, so the phases skip it instead of ending the install.
int registeredTypeOf(const TInstallContainer& container)
{
    try {
        return container.RegisteredType();
    } catch (const IEInstallContainer&) {
        return 0;
    }
}

} // namespace

TCustomInstall::TCustomInstall(ConfigurationForm* owner) : TFileContainer(owner, false)
{
    // Checked before anything is registered, so a refused second component leaves the first one in
    // place.
    if (installer().install != nullptr) {
        throw IEInstall("The TInstall component does not currently support the use of 2 TInstall components in the "
                        "same project");
    }
    if (owner == nullptr) {
        throw IEInstall("The TInstall component must be owned by a form or a data module");
    }
    Description = "TInstall component";
    SetArchiveFileType(installer().StandardPathSpecifiers.find<TpsMainArchiveFile>());
    SetDestDir("\\MyApplication");
    SetDestDirType(installer().StandardPathSpecifiers.find<TpsProgramFiles>());
    setInstallTypes({TInstallType::itFull});
    // Registered last: a throw further up leaves the slot untouched. That matters because the
    // destructor does not run for an object whose constructor threw.
    installer().install = this;
}

TCustomInstall::~TCustomInstall()
{
    if (m_hooked) {
        port<ApplicationPort>().unhookMainForm();
    }
    // Carries out the plan WriteCleanupBatch left behind. It waits until here because it deletes
    // the installer's own program file and folder.
    runCleanupPlan();
    if (installer().install == this) {
        installer().install = nullptr;
    }
}

// Maximizing and hiding the main form exclude each other, so turning one on turns the other off.
// While the form loads, m_hideMainForm is left as it was read.
void TCustomInstall::SetAutoMaximizeWindow(bool value)
{
    m_autoMaximizeWindow = value;
    if (value && !loading()) {
        m_hideMainForm = false;
    }
}

// Accepted while the form is loading, refused afterwards. A type other than dtTraditional needs
// the net location first, so NetLocation has to be assigned before this property.
void TCustomInstall::SetDistributeType(TDistributeType value)
{
    if (!loading()) {
        throw IEInstall("DistributeType can only be set at design-time");
    }
    if (value != TDistributeType::dtTraditional && NetLocation() == nullptr) {
        throw IEInstall(
            "Must assign a net location via the NetLocation property before you can set the distribute type");
    }
    m_distributeType = value;
}

void TCustomInstall::SetHideMainForm(bool value)
{
    m_hideMainForm = value;
    if (value) {
        m_autoMaximizeWindow = false;
    }
}

void TCustomInstall::SetNetLocation(TCustomNetInstallLocation* location)
{
    TFileContainer::SetNetLocation(location);
    // Keeps the rule that a net distribute type has a location: removing the location falls back
    // to dtTraditional.
    if (location == nullptr) {
        m_distributeType = TDistributeType::dtTraditional;
    }
}

void TCustomInstall::SetPresetupFiles(const std::vector<std::string>& files)
{
    m_presetupFiles.clear();
    for (const std::string& file : files) {
        if (!isBlank(file)) {
            m_presetupFiles.push_back(file);
        }
    }
}

void TCustomInstall::SetUseLoadingProgram(bool value)
{
    m_useLoadingProgram = value;
    // A loading program goes with the main archive file type. Turning the loading program off
    // leaves the archive type as it is.
    if (value && !loading()) {
        SetArchiveFileType(installer().StandardPathSpecifiers.find<TpsMainArchiveFile>());
    }
}

std::string TCustomInstall::switchText(InstallSwitch s) const
{
    // A switch given without text also yields an empty string; hasSwitch tells that from a missing
    // switch.
    return m_switches[static_cast<std::size_t>(s)].value_or("");
}

// Each parameter is a '-' or '*', a switch letter in either case, and the text that follows
// directly. "-sC:\My Build" has the letter s at index 5, which is InstallSwitch::Source, and
// stores "C:\My Build". When a switch is repeated, the last one wins.
void TCustomInstall::ParseCommandLine()
{
    m_switches = {};
    for (const std::string& parameter : installer().commandLine) {
        const bool valid = parameter.size() >= 2 && (parameter[0] == '-' || parameter[0] == '*');
        std::size_t index = std::string_view::npos;
        if (valid) {
            const char letter = (parameter[1] >= 'A' && parameter[1] <= 'Z')
                                    ? static_cast<char>(parameter[1] - 'A' + 'a')
                                    : parameter[1];
            index = kSwitchLetters.find(letter);
            // An unknown letter after '*' is ignored, while after '-' it is refused below, as is a
            // parameter shorter than two characters.
            if (index == std::string_view::npos && parameter[0] == '*') {
                continue;
            }
        }
        if (index == std::string_view::npos) {
            throw IEInstall("Invalid parameter <%s>. Valid command line parameters are: -b (Build), -d (Debug), -f "
                            "(Transfer to floppies), -e (Called by self-extractor), -r (After reboot)",
                            {parameter});
        }
        std::string text = parameter.substr(2);
        const auto which = static_cast<InstallSwitch>(index);
        // A native path (from a Linux shell) is taken in its Windows form.
        if ((which == InstallSwitch::Source || which == InstallSwitch::SelfExtract) && !text.empty() &&
            text[0] == '/') {
            // A path that no drive mapping covers is kept as it was typed.
            text = installer().drives.toWindows(fs::path(text)).value_or(text);
        }
        // The position in kSwitchLetters doubles as the enum value, so the letters, the enum and
        // the array size have to change together.
        m_switches[index] = std::move(text);
    }
}

void TCustomInstall::formLoaded()
{
    // A failure before Installing is set gives a message and exit code 1. One inside
    // ContinueAfterReboot, which sets Installing, also goes through the bad-install notices.
    try {
        startUp();
    } catch (...) {
        HandleException(std::current_exception());
    }
}

void TCustomInstall::startUp()
{
    // Comes first because the source folder, the run record and the choice of mode below all read
    // the switches.
    ParseCommandLine();
    // A debug run has no built folder of its own to start from, so -d also needs -s with a text.
    if (hasSwitch(InstallSwitch::Debug) && switchText(InstallSwitch::Source).empty()) {
        throw IEInstall("You forgot to pass in the build directory. In Run | Parameters, follow this format: -d "
                        "\"-sC:\\My Build\"");
    }
    if (hasSwitch(InstallSwitch::Source)) {
        SourceFolder = switchText(InstallSwitch::Source);
    } else {
        // Without -s the files are looked for beside the installer program.
        SourceFolder = RemoveBackslash(windowsForm(installer().installerProgram.parent_path()));
    }
    // Fills RunKey early, with no start date; Install registers again with true once startTime is
    // known.
    RegisterRun(false);
    FindLocalArchive();
    ApplicationPort& application = port<ApplicationPort>();
    const bool onForm = owner() != nullptr && owner()->kind() == ConfigurationForm::Kind::Form;
    const bool mainForm = application.hasMainForm() || onForm;
    // The automatic install starts from the main form's first activation, so without such a form
    // it would never begin.
    if (!mainForm && RunAutomatic) {
        throw IEInstall("Application.MainForm is undefined and the TInstall is not on a form. Therefore, therefore the "
                        "TInstall can't run the installation automatically");
    }
    // itFull is the fallback, itDefault wins over everything, and itCompact comes between them.
    // With itFull and itCompact both offered, the result is itCompact.
    SetCurrentInstallType(TInstallType::itFull);
    if (InstallTypes().contains(TInstallType::itDefault)) {
        SetCurrentInstallType(TInstallType::itDefault);
    } else if (InstallTypes().contains(TInstallType::itCompact)) {
        SetCurrentInstallType(TInstallType::itCompact);
    }
    // A build or a floppy transfer ends the program here and never hooks the main form. If both
    // switches are given, the build runs.
    if (hasSwitch(InstallSwitch::Build) || hasSwitch(InstallSwitch::Floppies)) {
        if (hasSwitch(InstallSwitch::Build)) {
            BuildFromBuildInf(*this);
        } else {
            TransferToFloppies(*this, "a:");
        }
        application.terminate(exitCode);
        return;
    }
    // The continuation runs at once and does not wait for the form to be activated.
    if (hasSwitch(InstallSwitch::Reboot)) {
        ContinueAfterReboot();
        return;
    }
    if (mainForm) {
        application.hookMainForm(*this);
        // Remembered so that the destructor unhooks a form that was never activated, or one whose
        // install is started by hand.
        m_hooked = true;
        if (m_hideMainForm) {
            application.moveMainFormOffScreen();
        }
    }
}

void TCustomInstall::HookMainForm()
{
    if (m_activated) {
        return;
    }
    // Set before any work, so an activation that arrives while Install is still running returns at
    // once.
    m_activated = true;
    ApplicationPort& application = port<ApplicationPort>();
    if (m_autoMaximizeWindow) {
        application.maximizeMainForm();
    }
    if (RunAutomatic) {
        application.unhookMainForm();
        m_hooked = false;
        // Exceptions are handled here because the caller is the form's activation. Code that calls
        // Install itself gets them thrown and has to pass them to HandleException.
        try {
            Install();
        } catch (...) {
            HandleException(std::current_exception());
        }
    }
}

// Resets the state of the previous run, registers this one, reads the archive information and then
// hands over to installSteps. Exceptions leave this method; HandleException turns them into an
// exit code and notices.
void TCustomInstall::Install()
{
    InstallFailed = false;
    // Has to be taken before RegisterRun(true), which stores it as the last run date.
    startTime = toSerialDate(port<Clock>().nowUtc());
    // While this is set, ActiveX failures are collected in the list emptied below;
    // retryDeferredActiveX gives them a second try after the tree walk.
    installer().deferActiveXFailures = true;
    installer().DeferredActiveXFiles.clear();
    UnfinishedCount = 0;
    pendingCleanup.reset();
    installer().UserAbortRequested = false;
    // Set ahead of the checks below, since HandleException uses it to choose between a plain
    // start-up message and the full bad-install path.
    Installing = true;

    if (m_useLoadingProgram && !hasSwitch(InstallSwitch::Source)) {
        throw IEInstall("The path of the loading program was not passed correctly. If you are running your install "
                        "project in the IDE, then you need to add two command line parameters. In Run | Parameters | "
                        "\"Run Parameters\", type in: -d \"-sBUILDPATH\" where BUILDPATH is the path into which you "
                        "built the distributables. Example: -d \"-sC:\\My Build\".");
    }
    RegisterRun(true);
    // A continuation of another copy still pending owns the record's work list; this run adds to it.
    if (!otherContinuationPending(installer().installerProgram)) {
        ClearUnfinished();
    }
    if (hasSwitch(InstallSwitch::SelfExtract)) {
        // The archive is part of the self-extractor and its files start at this offset, so it must
        // be set before ReadArchiveInfo reads them.
        installer().archive->Offset = ReadSelfExtractInfo(GetArchivePath()).filesStart;
    }
    ReadArchiveInfo();
    if (OnAfterInitialized) {
        OnAfterInitialized(*this);
    }
    NotifyHelpers(this, broadcast::kBeforeInstall, nullptr);
    // An event handler or helper called above may already have failed the run through
    // HandleException without an exception reaching this point; then nothing gets installed.
    if (!InstallFailed) {
        installSteps();
    }
}

// Runs the tree walk, the ActiveX retry and the phases, then takes one of three ends: a restart, a
// declined restart, or finishGoodInstall. The first two terminate without finishing, because the
// continuation does that at the next login.
void TCustomInstall::installSteps()
{
    // Shared by the good and the failing path, so the event is raised once either way, before the
    // error travels on.
    auto afterInstallObjects = [this] {
        if (OnAfterInstallObjects) {
            OnAfterInstallObjects(*this, installer().archive->Abort);
        }
    };
    try {
        TFileContainer::Install();
        retryDeferredActiveX();
        for (const Phase& phase : kPhases) {
            InstallByRegisteredType(phase.type, phase.text);
        }
    } catch (...) {
        afterInstallObjects();
        throw;
    }
    afterInstallObjects();

    // Unfinished entries register a continuation even when no restart was asked for.
    if (UnfinishedCount > 0 || Reboot) {
        RegisterRestart();
    }
    // Kept apart because a helper or OnBeforeReboot may clear Reboot. The copy tells a declined
    // restart from one that was never needed.
    const bool rebootWanted = Reboot;
    if (rebootWanted) {
        if (const Translator* translator = installer().translator; translator != nullptr) {
            // ContinueAfterReboot reads this value, so the next start speaks the language chosen
            // in this run.
            WriteRegInteger(kLocalMachine, installer().RunKey, "Language", translator->targetLanguage());
        }
        NotifyHelpers(this, broadcast::kRebootNeeded, nullptr);
        // Reboot is tested again since a helper may have cleared it during the broadcast; the
        // event is then not raised.
        if (Reboot && OnBeforeReboot) {
            bool continueReboot = true;
            OnBeforeReboot(*this, continueReboot);
            if (!continueReboot) {
                Reboot = false;
            }
        }
    }
    if (Reboot) {
        RebootWindows();
        port<ApplicationPort>().terminate(exitCode);
        return;
    }
    if (rebootWanted) {
        // The restart was declined: the run record and the continuation stay for the next login.
        port<ApplicationPort>().terminate(exitCode);
        return;
    }
    finishGoodInstall();
}

// Shared by a direct install and by the continuation after a restart. The notices come first,
// while RunKey still names the record that RemoveRunRecord takes away.
void TCustomInstall::finishGoodInstall()
{
    NotifyGoodInstall();
    WriteCleanupBatch();
    RemoveRunRecord();
    if (RunAutomatic) {
        // The steps below still run after this call, so terminate has to return here rather than
        // end the process on the spot.
        Shutdown();
    }
    RunAfterInstallFiles();
    // Cleared last, so an exception from any step above is still treated as a failed install.
    Installing = false;
}

void TCustomInstall::InstallByRegisteredType(int type, std::string_view text)
{
    auto& containers = installer().InstallContainers;
    // Installing a container may change the live list, so the loop walks a copy. Containers added
    // meanwhile are not visited in this pass.
    const std::vector<TInstallContainer*> snapshot = containers;
    bool first = true;
    bool shown = false;
    for (TInstallContainer* container : snapshot) {
        // The pointer is looked up in the live list before it is used, because a container removed
        // during the pass may no longer exist. The order of the two tests matters.
        if (std::find(containers.begin(), containers.end(), container) == containers.end() ||
            registeredTypeOf(*container) != type) {
            continue;
        }
        // The message waits for the first matching container, so a phase with nothing to do shows
        // no text.
        if (first && !isBlank(text)) {
            ShowStatusMessage(translateText(text));
            shown = true;
        }
        first = false;
        container->Install();
    }
    if (shown) {
        HideStatusMessage();
    }
}

// Sorts a failure into three cases: before an install (message, exit code 1), cancelled by the
// user (exit code 2, no message), and any other failure of an install (notices, message, exit code
// 1).
void TCustomInstall::HandleException(std::exception_ptr error)
{
    auto textOf = [](std::exception_ptr e) -> std::string {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            return ex.what();
        } catch (...) {
            return "Unknown error";
        }
    };
    ApplicationPort& application = port<ApplicationPort>();
    try {
        if (!Installing) {
            ui().messageBox(MessageType::Error, textOf(error), Buttons::Ok);
            exitCode = 1;
            application.terminate(exitCode);
            return;
        }
        // Cleared before the notices go out, so a further failure reported from them takes the
        // short path above instead of notifying again.
        Installing = false;
        InstallFailed = true;
        bool userAbort = false;
        try {
            std::rethrow_exception(error);
        } catch (const EAIUserAbort&) {
            userAbort = true;
        } catch (...) {
        }
        // A cancel also cleans up and removes the run record, and it shuts down only in automatic
        // mode. An ordinary failure keeps the record and calls Shutdown in both modes.
        if (userAbort) {
            exitCode = 2;
            NotifyBadInstall();
            WriteCleanupBatch();
            RemoveRunRecord();
            if (RunAutomatic) {
                Shutdown();
            }
            return;
        }
        exitCode = 1;
        NotifyBadInstall();
        ui().messageBox(MessageType::Error, textOf(error), Buttons::Ok);
        // The exit code must be set by now, as Shutdown passes it to terminate.
        Shutdown();
    } catch (...) {
        // The notices, the message box or Shutdown threw. The second error is dropped, and an
        // automatic run still ends with the exit code set so far.
        if (RunAutomatic) {
            application.terminate(exitCode);
        }
    }
}

void TCustomInstall::retryDeferredActiveX()
{
    // From now on a failure ends the install.
    installer().deferActiveXFailures = false;
    // Works on a copy, so the loop is not disturbed if a registration changes the shared list.
    const std::vector<ContainerFile*> deferred = installer().DeferredActiveXFiles;
    for (ContainerFile* file : deferred) {
        file->RegisterActiveX();
    }
    installer().DeferredActiveXFiles.clear();
}

void TCustomInstall::RunAfterInstallFiles()
{
    const std::vector<ContainerFile*> files = installer().InstallFiles;
    for (ContainerFile* file : files) {
        if (!file->runAfterInstall()) {
            continue;
        }
        const std::string path = file->destinationPath();
        bool defaultAction = true;
        if (OnBeforeRunFile) {
            // The handler can set defaultAction to false to keep this file from being started; the
            // remaining files are still offered.
            OnBeforeRunFile(*this, path, defaultAction);
        }
        if (!defaultAction) {
            continue;
        }
        const auto native = installer().drives.toNative(path);
        // A Windows path without a native counterpart is skipped silently.
        if (!native) {
            continue;
        }
        // A program is started directly, never through a shell; any other file goes to the desktop.
        struct stat info
        {
        };
        // All three tests must hold for a direct start. A document, a file without execute
        // permission and a missing file all go to openDocument.
        if (::stat(native->c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(native->c_str(), X_OK) == 0) {
            port<ApplicationPort>().startProgram({native->string()}, native->parent_path());
        } else {
            port<ApplicationPort>().openDocument(*native);
        }
    }
}

// Gives the answer only, and true when no handler is set; stopping the run is up to the caller.
bool TCustomInstall::DoUserAbort()
{
    bool quitOut = true;
    if (OnUserAbort) {
        OnUserAbort(*this, quitOut);
    }
    return quitOut;
}

void TCustomInstall::Shutdown()
{
    // OnBeforeShutdown can set this to false to keep the application running after the install has
    // ended.
    bool quitOut = true;
    if (OnBeforeShutdown) {
        OnBeforeShutdown(*this, quitOut);
    }
    if (quitOut) {
        port<ApplicationPort>().terminate(exitCode);
    }
}

void TCustomInstall::RebootWindows()
{
    // The host is never restarted: a program keeps running from a replaced file, and the next login
    // finishes the install.
    if (OnFailedReboot) {
        OnFailedReboot(*this);
        return;
    }
    ui().messageBox(MessageType::Information,
                    translateText("Could not reboot windows. Please manually reboot windows."), Buttons::Ok);
}

void TCustomInstall::NotifyGoodInstall()
{
    if (OnBeforeNotifyGoodInstall) {
        OnBeforeNotifyGoodInstall(*this);
    }
    // Two rounds: the second broadcast starts after the first has returned, so helpers can rely in
    // it on the work of the first.
    NotifyHelpers(this, broadcast::kGoodInstall, nullptr);
    NotifyHelpers(this, broadcast::kAfterGoodInstall, nullptr);
    if (OnAfterNotifyGoodInstall) {
        OnAfterNotifyGoodInstall(*this);
    }
}

void TCustomInstall::NotifyBadInstall()
{
    if (OnBeforeNotifyBadInstall) {
        OnBeforeNotifyBadInstall(*this);
    }
    // The same two rounds as for a good install. HandleException has already set the exit code and
    // InstallFailed by this time.
    NotifyHelpers(this, broadcast::kBadInstall, nullptr);
    NotifyHelpers(this, broadcast::kAfterBadInstall, nullptr);
    if (OnAfterNotifyBadInstall) {
        OnAfterNotifyBadInstall(*this);
    }
}

void TCustomInstall::ReadArchiveInfo()
{
    // Makes repeated calls harmless: the archive is read and the events are raised once.
    if (ArchiveInfoRead) {
        return;
    }
    if (OnBeforeReadArchiveInfo) {
        OnBeforeReadArchiveInfo(*this);
    }
    NotifyHelpers(this, broadcast::kBeforeReadArchiveInfo, nullptr);
    {
        // The inner block ends the busy cursor before the after-read event and broadcast run.
        BusyCursor busy;
        ShowStatusMessage(translateText("Reading file information..."));
        readChildArchiveInfo();
        if (m_distributeType != TDistributeType::dtTraditional) {
            ReadRemoteFileList(*this);
        }
        HideStatusMessage();
    }
    // Set after the reading, so a read that throws can be tried again, and before the event, so a
    // handler that calls this method returns at once.
    ArchiveInfoRead = true;
    if (OnAfterReadArchiveInfo) {
        OnAfterReadArchiveInfo(*this);
    }
    NotifyHelpers(this, broadcast::kAfterReadArchiveInfo, nullptr);
}

bool TCustomInstall::NeedsDownload() const
{
    if (m_distributeType == TDistributeType::dtTraditional) {
        return false;
    }
    for (const TInstallContainer* container : installer().InstallContainers) {
        const auto* fileContainer = dynamic_cast<const TFileContainer*>(container);
        // Leaves out this object, which would otherwise call itself without end if it is in the
        // list; its own answer comes from the base class below.
        if (fileContainer != nullptr && fileContainer != this && fileContainer->NeedsDownload()) {
            return true;
        }
    }
    return TFileContainer::NeedsDownload();
}

void TCustomInstall::Compress(TCompressOptions options)
{
    BuiltNetArchives.clear();
    for (ContainerFile* file : installer().InstallFiles) {
        if (auto* installFile = dynamic_cast<TCustomInstallFile*>(file)) {
            // Has to happen before the tree is compressed, so that no state from an earlier build
            // carries over into this one.
            installFile->BuildState = 0;
        }
    }
    TFileContainer::Compress(options);
}

void TCustomInstall::AfterRestart()
{
    ContinueAfterReboot();
}

// Run records, restart and clean-up.

void TCustomInstall::RegisterRun(bool create)
{
    RunRecordFile run;
    run.program = installer().installerProgram;
    // 0.0 stands for no date yet, as at start-up and in a continuation.
    run.lastRunDate = create ? startTime : 0.0;
    if (hasSwitch(InstallSwitch::SelfExtract)) {
        // Joins the folder from -s and the name from -e: "-sC:\Temp" with "-esetup.exe" gives
        // "C:\Temp\setup.exe".
        run.selfExtract = AddBackslash(switchText(InstallSwitch::Source)) + switchText(InstallSwitch::SelfExtract);
    }
    installer().RunKey = registerRunRecord(run, create);
}

void TCustomInstall::RemoveRunRecord()
{
    // The record stays for a continuation of another copy still pending: it is the one that start finds.
    if (!otherContinuationPending(installer().installerProgram)) {
        removeRunRecord(installer().RunKey, installer().installerProgram);
    }
    // Cleared even when the record stays, so whatever needs the key has to run before this.
    installer().RunKey.clear();
}

void TCustomInstall::ClearUnfinished()
{
    clearUnfinished(installer().RunKey);
}

// The number tells ContinueAfterReboot what the name means: 1 is a file to remove, 0 a container
// whose AfterRestart is to be called. Other numbers are passed over there. The count is what makes
// installSteps register a restart.
void TCustomInstall::AddUnfinished(const std::string& name, int number)
{
    ++UnfinishedCount;
    addUnfinished(installer().RunKey, name, number);
}

std::vector<std::string> TCustomInstall::ReadUnfinished()
{
    return readUnfinished(installer().RunKey);
}

void TCustomInstall::RegisterRestart()
{
    RestartStart start;
    start.installerProgram = installer().installerProgram;
    if (hasSwitch(InstallSwitch::SelfExtract)) {
        start.selfExtractArchive = GetArchivePath();
    }
    start.useLoadingProgram = m_useLoadingProgram;
    start.sourceFolder = SourceFolder;
    if (installer().commandLine.size() >= 2) {
        start.secondParameter = installer().commandLine[1];
    }
    start.cleanup = hasSwitch(InstallSwitch::Cleanup);
    // Read before registerRestart, which puts the new continuation in the earlier one's place.
    const std::optional<fs::path> earlier = continuationProgram();
    registerRestart(start, Information.ProductName);
    // The new continuation takes over the queue and the record; the copy the earlier one started is left
    // to nobody.
    std::error_code ec;
    // The earlier copy is removed only if it is a different program and lies in a loader folder;
    // an installer started from elsewhere is left alone. A comparison that fails counts as
    // different.
    if (earlier && !fs::equivalent(*earlier, installer().installerProgram, ec) && loaderFolderOf(*earlier)) {
        removeInstallerCopy(*earlier);
    }
}

void TCustomInstall::ContinueAfterReboot()
{
    // A replacement whose target is still in use stays queued, and with it the continuation, its record
    // and this copy, until a start finds the target free.
    if (pendingReplacementsQueued()) {
        RebootWindows();
        installer().application->terminate(exitCode);
        return;
    }
    // As the system removes a RunOnce value before it runs it.
    removeContinuation(installer().installerProgram);
    // Set before the work starts, so a failure in it is reported as a failed install.
    Installing = true;
    // Fills RunKey, which the language and the unfinished list below are read from.
    RegisterRun(false);
    if (Translator* translator = installer().translator; translator != nullptr) {
        const std::string& runKey = installer().RunKey;
        translator->setTargetLanguage(
            runKey.empty() ? translator->targetLanguage()
                           : ReadRegInteger(kLocalMachine, runKey, "Language", translator->targetLanguage()));
    }
    const std::vector<std::string> lines = ReadUnfinished();
    // Emptied before the loop, so an entry that AfterRestart adds is not wiped with the old ones.
    ClearUnfinished();
    for (const std::string& line : lines) {
        const UnfinishedEntry entry = parseUnfinished(line);
        const std::string& name = entry.name;
        if (entry.number == 1) {
            removeUnfinishedFile(name);
        } else if (entry.number == 0) {
            const std::vector<TInstallContainer*> containers = installer().InstallContainers;
            for (TInstallContainer* container : containers) {
                // Names are compared without case, and every container with that name is called,
                // not just the first.
                if (equalsNoCase(container->Name(), name)) {
                    container->AfterRestart();
                }
            }
        }
    }
    finishGoodInstall();
}

void TCustomInstall::WriteCleanupBatch()
{
    // Cleaning up needs a loading program and the -c switch, and a debug run is excluded so that
    // the build folder keeps its files.
    if (!m_useLoadingProgram || !hasSwitch(InstallSwitch::Cleanup) || hasSwitch(InstallSwitch::Debug)) {
        return;
    }
    if (OnBeforeCleanup) {
        bool continueCleanup = true;
        OnBeforeCleanup(*this, continueCleanup);
        if (!continueCleanup) {
            return;
        }
    }
    const fs::path& program = installer().installerProgram;
    const fs::path folder = program.parent_path();
    // The pre-setup files, and the checksum list a net build ships beside them.
    std::vector<std::string> shipped = m_presetupFiles;
    shipped.emplace_back(kNetChecksumsFileName);
    for (const std::string& entry : shipped) {
        // Only the base name is used, so an entry that carries a folder can match nothing outside
        // the installer's own folder. Entries that give no usable name are skipped.
        const std::optional<std::string> name = safeBaseName(fileNamePart(entry));
        if (!name) {
            continue;
        }
        const fs::path file = findFileNoCase(folder, *name);
        std::error_code ec;
        // symlink_status does not follow links, so a symbolic link is not a regular file here and
        // stays. Errors are ignored, and a file that cannot be removed does not stop the clean-up.
        if (fs::is_regular_file(fs::symlink_status(file, ec))) {
            fs::remove(file, ec);
        }
    }
    // The program itself is still running, so its removal is only planned here and left to the
    // destructor.
    pendingCleanup = CleanupPlan{program, folder};
}

void TCustomInstall::runCleanupPlan()
{
    if (!pendingCleanup) {
        return;
    }
    // The installer's own copy, then its folder when nothing else is left in it; never recursive.
    ::unlink(pendingCleanup->program.c_str());
    ::rmdir(pendingCleanup->folder.c_str());
    // Dropped after use, so a second call does nothing.
    pendingCleanup.reset();
}

} // namespace quil
