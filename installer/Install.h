// SPDX-License-Identifier: MIT
#pragma once

#include "installer/FileContainer.h"
#include "installer/Picture.h"

#include <array>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quil {

enum class TDistributeType : std::uint8_t { dtTraditional, dtWeb, dtTraditionalNet };

// The build settings; none changes what the install does.
struct TBuildInfo
{
    bool AddUninstallOnCreate = true;
    std::string AppName;
    std::string AppURL;
    std::string BuildDirectory = "c:\\build";
    std::string CredentialsFile;
    std::string OCXName = "ywsetup";
    std::string PrivateKeyFile;
    bool SignCode = false;
    std::string URLPath;
};

// The product's identity; ProductName names the uninstall key.
struct TInstallInformation
{
    std::string CompanyName = "My Company";
    std::string ProductName = "My product";
    std::string Version = "1.0";
};

// The command-line switches, each with the text that followed it.
enum class InstallSwitch : std::uint8_t { Build, Floppies, Debug, SelfExtract, Reboot, Source, Cleanup };

// What is left to clean up when the installer goes: its own program file, then its folder when empty.
struct CleanupPlan
{
    std::filesystem::path program;
    std::filesystem::path folder;
};

// The root of the install tree and the program's driver: reads the command line at start-up, runs the
// install at the main form's first activation, and ends every run through one exception handler.
class TCustomInstall : public TFileContainer
{
public:
    using NotifyEvent = std::function<void(TCustomInstall& install)>;
    using RebootEvent = std::function<void(TCustomInstall& install, bool& continueReboot)>;
    using BeforeRunFileEvent =
        std::function<void(TCustomInstall& install, const std::string& fileToRun, bool& defaultAction)>;
    using UserAbortEvent = std::function<void(TCustomInstall& install, bool& quitOut)>;
    using CleanupEvent = std::function<void(TCustomInstall& install, bool& continueCleanup)>;
    static constexpr int kRegisteredType = 1000;

    // IEInstall for a second TInstall and for an owner that is no form or data module.
    explicit TCustomInstall(ConfigurationForm* owner);
    ~TCustomInstall() override;

    std::string_view className() const override
    {
        return "TCustomInstall";
    }
    void formLoaded() override;

    // Published properties.
    bool AutoMaximizeWindow() const noexcept
    {
        return m_autoMaximizeWindow;
    }
    void SetAutoMaximizeWindow(bool value);
    TBuildInfo BuildInfo;
    Picture DialogThemeBitmap = Picture::builtIn(kDefaultThemePicture); // shown at 117 x 290
    TDistributeType DistributeType() const noexcept
    {
        return m_distributeType;
    }
    void SetDistributeType(TDistributeType value);
    bool HideMainForm() const noexcept
    {
        return m_hideMainForm;
    }
    void SetHideMainForm(bool value);
    TInstallInformation Information;
    void SetNetLocation(TCustomNetInstallLocation* location) override;
    const std::vector<std::string>& PresetupFiles() const noexcept
    {
        return m_presetupFiles;
    }
    // Blank lines are dropped.
    void SetPresetupFiles(const std::vector<std::string>& files);
    bool Reboot = false;
    bool RunAutomatic = true;
    bool UseLoadingProgram() const noexcept
    {
        return m_useLoadingProgram;
    }
    void SetUseLoadingProgram(bool value);

    // Published events.
    NotifyEvent OnAfterInitialized;
    NotifyEvent OnBeforeReadArchiveInfo;
    NotifyEvent OnAfterReadArchiveInfo;
    NotifyEvent OnBeforeNotifyBadInstall;
    NotifyEvent OnAfterNotifyBadInstall;
    NotifyEvent OnBeforeNotifyGoodInstall;
    NotifyEvent OnAfterNotifyGoodInstall;
    NotifyEvent OnFailedReboot;
    RebootEvent OnBeforeReboot;
    BeforeRunFileEvent OnBeforeRunFile;
    UserAbortEvent OnBeforeShutdown;
    UserAbortEvent OnUserAbort;
    CleanupEvent OnBeforeCleanup;

    // Run state.
    bool hasSwitch(InstallSwitch s) const noexcept
    {
        return m_switches[static_cast<std::size_t>(s)].has_value();
    }
    // The text that followed the switch (empty when absent).
    std::string switchText(InstallSwitch s) const;
    std::string SourceFolder;
    bool Installing = false;
    bool InstallFailed = false;
    int UnfinishedCount = 0;
    std::optional<CleanupPlan> pendingCleanup;
    // The net archives the current build wrote (Windows paths).
    std::set<std::string> BuiltNetArchives;
    // The exit code of the run: 0 normal (a restart pending or declined included), 1 failure, 2 cancel.
    int exitCode = 0;
    double startTime = 0.0; // serial date of the install's start

    // IEInstall "Invalid parameter <%s>..." for a parameter it refuses.
    void ParseCommandLine();
    // The start-up steps once the form has loaded (formLoaded runs them and hands a failure to
    // HandleException).
    void startUp();
    // The main form's first activation.
    void HookMainForm();
    void Install() override;
    void InstallByRegisteredType(int type, std::string_view text);
    // The one place an exception of the run ends up.
    void HandleException(std::exception_ptr error);
    bool DoUserAbort();
    void Shutdown();
    void RunAfterInstallFiles();
    void RebootWindows();
    void NotifyGoodInstall();
    void NotifyBadInstall();
    void ReadArchiveInfo() override;
    bool NeedsDownload() const override;
    // Clears every file's build state, then compresses the whole tree.
    void Compress(TCompressOptions options) override;
    void AfterRestart() override;

    // Run records, restart and clean-up.
    void RegisterRun(bool create);
    void RemoveRunRecord();
    void RegisterRestart();
    void WriteCleanupBatch();
    void ClearUnfinished();
    void AddUnfinished(const std::string& name, int number);
    std::vector<std::string> ReadUnfinished();
    void ContinueAfterReboot();

private:
    void installSteps();
    void retryDeferredActiveX();
    // The end of a good install: "Setup complete", clean-up, the run record gone, shut-down, the files
    // to start.
    void finishGoodInstall();
    void runCleanupPlan();

    bool m_autoMaximizeWindow = true;
    TDistributeType m_distributeType = TDistributeType::dtTraditional;
    bool m_hideMainForm = false;
    std::vector<std::string> m_presetupFiles;
    bool m_useLoadingProgram = true;
    std::array<std::optional<std::string>, 7> m_switches;
    bool m_hooked = false;
    bool m_activated = false;
};

class TInstall : public TCustomInstall
{
public:
    using TCustomInstall::TCustomInstall;
    std::string_view className() const override
    {
        return "TInstall";
    }
};

} // namespace quil
