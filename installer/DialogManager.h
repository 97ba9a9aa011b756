// SPDX-License-Identifier: MIT
#pragma once

#include "installer/InstallObject.h"
#include "installer/ScreenPosition.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace quil {

class TBaseDuringCopyForm;
class TCustomBaseInstallDlg;

enum class TManagerType : std::uint8_t {
    dmBeforeInstall,
    dmAfterGoodInstall,
    dmAfterBadInstall,
    dmDuringCopyFiles,
    dmChangeDisk,
    dmReboot
};

// Shows a set of wizard pages at one moment of the install, or the progress or change-disk windows.
class TDialogManager : public TInstallObject
{
public:
    static constexpr int kRegisteredType = 9000;

    explicit TDialogManager(ConfigurationForm* owner);
    ~TDialogManager() override;

    std::string_view className() const override
    {
        return "TDialogManager";
    }
    int RegisteredType() const override
    {
        return kRegisteredType;
    }
    bool hearsBroadcasts() const override
    {
        return true;
    }

    TManagerType ManagerType = TManagerType::dmBeforeInstall;
    int Height = 395;
    int Width = 478;
    TZuzivuduDialogPosition Position = TZuzivuduDialogPosition::ydpCenter;
    int RelativeLeftOffset = 0;
    int RelativeTopOffset = 0;

    // Null raises IException.
    void AddDialog(TCustomBaseInstallDlg* dialog);
    void RemoveDialog(TCustomBaseInstallDlg* dialog);
    const std::vector<TCustomBaseInstallDlg*>& dialogs() const noexcept
    {
        return m_dialogs;
    }
    // The progress forms open now.
    const std::vector<std::unique_ptr<TBaseDuringCopyForm>>& progressForms() const noexcept
    {
        return m_progressForms;
    }

    // Runs this manager's pages in a wizard frame; a Cancel raises EAIUserAbort.
    void ShowWizard();
    // po: the list [install file, TDiskParameter].
    void ShowChangeDisk(KitObject* po);
    // status: a TFileStatusParameter or a TDownloadStatusParameter.
    void UpdateProgressForms(KitObject* status);
    void CloseProgressForms();

    void ReceiveMessage(TInstallContainer* sender, int code, KitObject* po) override;

private:
    std::vector<TCustomBaseInstallDlg*> m_dialogs;
    std::vector<std::unique_ptr<TBaseDuringCopyForm>> m_progressForms;
};

// The first manager of that type, in the order of the install containers, whose container is the TInstall.
TDialogManager* FindDialogManager(TManagerType type);

} // namespace quil
