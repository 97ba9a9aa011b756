// SPDX-License-Identifier: MIT
#include "installer/DialogManager.h"

#include "core/UiPort.h"
#include "installer/ContainerFile.h"
#include "installer/DialogRegistry.h"
#include "installer/Exceptions.h"
#include "installer/Install.h"
#include "installer/InstallDialogs.h"
#include "installer/InstallerState.h"
#include "installer/InstallerView.h"
#include "installer/ParameterObjects.h"
#include "installer/WizardPages.h"

#include <algorithm>
#include <utility>

namespace quil {
namespace {

// The parameter object of a progress broadcast, of class T; a missing or wrong one raises.
template <typename T> T* statusParameter(const TInstallContainer& receiver, KitObject* po, std::string_view className)
{
    // A null gets its own text here, because the cast below would turn it into null as well and
    // report it as a wrong class.
    if (po == nullptr) {
        throw IException("%s got a nil PO parameter", {receiver.Name()});
    }
    auto* parameter = dynamic_cast<T*>(po);
    if (parameter == nullptr) {
        // The class name is joined in first; the %s that remains is filled with the receiver's
        // name by the exception.
        const std::string text = "The PO object passed to %s is not a " + std::string(className) + " object";
        throw IException(text, {receiver.Name()});
    }
    return parameter;
}

// While a wizard or change-disk form runs, its manager is the current one.
class CurrentManager
{
public:
    explicit CurrentManager(TDialogManager* manager)
    {
        installer().CurrentDialogManager = manager;
    }
    ~CurrentManager()
    {
        // Runs on every way out of the scope, so the throw of EAIUserAbort after a Cancel clears
        // the pointer too.
        installer().CurrentDialogManager = nullptr;
    }
    CurrentManager(const CurrentManager&) = delete;
    CurrentManager& operator=(const CurrentManager&) = delete;
};

// The broadcast on which each kind of manager runs its wizard.
constexpr std::pair<TManagerType, int> kWizardMoments[] = {
    {TManagerType::dmBeforeInstall, broadcast::kBeforeInstall},
    {TManagerType::dmAfterGoodInstall, broadcast::kAfterGoodInstall},
    {TManagerType::dmAfterBadInstall, broadcast::kAfterBadInstall},
    {TManagerType::dmReboot, broadcast::kRebootNeeded},
};

ScreenPlace placeOnScreen(TZuzivuduDialogPosition position, int width, int height, int left, int top)
{
    const InstallerView& view = installerView();
    return PositionOnScreen(position, width, height, left, top, view.screenSize(), view.captionHeight());
}

} // namespace

TDialogManager::TDialogManager(ConfigurationForm* owner) : TInstallObject(owner)
{
}

TDialogManager::~TDialogManager()
{
    // The dialogs are not owned here; each is told, so that it can let go of this manager.
    for (TCustomBaseInstallDlg* dialog : m_dialogs) {
        dialog->managerDestroyed(this);
    }
    for (const auto& form : m_progressForms) {
        // The link is cut only when the dialog still points to this very form; one that has since
        // been given another form keeps it.
        if (form->Dialog != nullptr && form->Dialog->form() == form.get()) {
            form->Dialog->setForm(nullptr);
        }
    }
    if (installer().CurrentDialogManager == this) {
        installer().CurrentDialogManager = nullptr;
    }
}

void TDialogManager::AddDialog(TCustomBaseInstallDlg* dialog)
{
    if (dialog == nullptr) {
        throw IException("Cannot add a NIL Dialog to the Dialog Manager %s", {Name()});
    }
    // A dialog that is already listed is left where it is, so adding it twice changes neither the
    // order nor the count.
    if (std::find(m_dialogs.begin(), m_dialogs.end(), dialog) == m_dialogs.end()) {
        m_dialogs.push_back(dialog);
    }
}

void TDialogManager::RemoveDialog(TCustomBaseInstallDlg* dialog)
{
    std::erase(m_dialogs, dialog);
}

void TDialogManager::ShowWizard()
{
    // Declared before the frame, so the frame is destroyed first and this manager stays the
    // current one for the frame's whole life.
    const CurrentManager current(this);
    const std::unique_ptr<TBaseFormContainer> frame = std::make_unique<TBaseFormContainer>();
    frame->Width = Width;
    frame->Height = Height;
    const ScreenPlace place = placeOnScreen(Position, Width, Height, RelativeLeftOffset, RelativeTopOffset);
    frame->Left = place.left;
    frame->Top = place.top;
    frame->BuildPages();
    // With no pages to show, the wizard is skipped and the install goes on as if it had been
    // completed.
    if (frame->PageCount() == 0) {
        return;
    }
    frame->FormShow();
    // Cancel is the one result that stops the install; any other way of closing the wizard counts
    // as going on.
    if (installerView().runModal(*frame) == ModalResult::Cancel) {
        throw EAIUserAbort();
    }
    ui().processEvents();
}

void TDialogManager::ShowChangeDisk(KitObject* po)
{
    const TBIFList* registry = installer().ChangeDiskForms.get();
    if (registry == nullptr || registry->Count() == 0) {
        return;
    }
    // Only the first registered form is used, even when the registry holds several.
    const TBIFEntry& entry = BIFListEntry(registry, 0);
    const CurrentManager current(this);
    const std::unique_ptr<TKitForm> form = entry.FormClass->create();
    auto* diskForm = dynamic_cast<TBaseChangeDiskForm*>(form.get());
    // A form that belongs to another manager is freed again without being shown. This comes before
    // the checks of po, so a manager that is not concerned does not raise for a bad parameter.
    if (diskForm == nullptr || diskForm->DialogManager != this) {
        return;
    }
    if (po == nullptr) {
        throw PlainException("The ParameterObject is Nil in the TDialogManager. Cannot show the change disk form");
    }
    const auto* list = dynamic_cast<const TParameterList*>(po);
    if (list == nullptr) {
        throw PlainException("TChangeDiskDlg--PO is not a TList object");
    }
    if (list->Items.size() < 2) {
        throw PlainException("TChangeDiskDlg--Not engouh parameters for status event");
    }
    auto* file = dynamic_cast<TInstallContainer*>(list->Items[0]);
    // The first item must be both an install container, whose Tag is set below, and a
    // ContainerFile; either one alone is refused.
    if (file == nullptr || dynamic_cast<const ContainerFile*>(list->Items[0]) == nullptr) {
        throw PlainException("TChangeDiskDlg says bad first parameter");
    }
    const auto* disk = dynamic_cast<const TDiskParameter*>(list->Items[1]);
    if (disk == nullptr) {
        throw PlainException("TChangeDiskDlg says bad second parameter");
    }
    file->Tag = 1;
    diskForm->setDisk(*disk);
    diskForm->UpdatePage();
    diskForm->Translate();
    if (installerView().runModal(*diskForm) == ModalResult::Cancel) {
        throw EAIUserAbort();
    }
}

void TDialogManager::UpdateProgressForms(KitObject* status)
{
    InstallerView& view = installerView();
    // The forms are made at the first status and kept for the later ones. When none of the
    // registered forms belongs to this manager the list stays empty, and the next status walks the
    // registry again.
    if (m_progressForms.empty()) {
        const TBIFList* registry = installer().ProgressForms.get();
        const int count = registry != nullptr ? registry->Count() : 0;
        for (int i = 0; i < count; ++i) {
            const TBIFEntry& entry = BIFListEntry(registry, i);
            std::unique_ptr<TKitForm> made = entry.FormClass->create();
            auto* form = dynamic_cast<TBaseDuringCopyForm*>(made.get());
            if (form == nullptr || form->DialogManager != this) {
                // The form just made is freed here, as `made` still owns it.
                continue;
            }
            // Ownership passes to a pointer of the derived type; nothing between the two lines can
            // throw and lose the form.
            made.release();
            std::unique_ptr<TBaseDuringCopyForm> owned(form);
            // A form with a dialog takes its size and place from the dialog; one without keeps its
            // own size and is centred.
            if (TCustomBaseInstallDlg* dialog = entry.Dialog) {
                form->Dialog = dialog;
                dialog->setForm(form);
                form->Width = dialog->Width;
                form->Height = dialog->Height;
                const ScreenPlace place = placeOnScreen(dialog->Position, dialog->Width, dialog->Height,
                                                        dialog->RelativeLeftOffset, dialog->RelativeTopOffset);
                form->Left = place.left;
                form->Top = place.top;
                form->UpdatePage();
                dialog->Translate();
            } else {
                const ScreenPlace place =
                    placeOnScreen(TZuzivuduDialogPosition::ydpCenter, form->Width, form->Height, 0, 0);
                form->Left = place.left;
                form->Top = place.top;
                form->UpdatePage();
                form->Translate();
            }
            view.showModeless(*form);
            m_progressForms.push_back(std::move(owned));
        }
    }
    // Forms made just above get this status as well, so they do not open empty and wait for the
    // next one.
    for (const auto& form : m_progressForms) {
        form->UpdateProgress(status);
    }
}

void TDialogManager::CloseProgressForms()
{
    // Taken out first: hiding may run pending events that call in again.
    std::vector<std::unique_ptr<TBaseDuringCopyForm>> closing = std::move(m_progressForms);
    // A moved-from vector has no promised content; this makes it surely empty before events can
    // call in again.
    m_progressForms.clear();
    for (const auto& form : closing) {
        installerView().hide(*form);
        if (form->Dialog != nullptr && form->Dialog->form() == form.get()) {
            form->Dialog->setForm(nullptr);
        }
    }
}

void TDialogManager::ReceiveMessage(TInstallContainer* sender, int code, KitObject* po)
{
    TInstallObject::ReceiveMessage(sender, code, po);
    // The wizard runs when both the manager's type and the broadcast match one row: a dmReboot
    // manager reacts to kRebootNeeded and lets kBeforeInstall pass.
    for (const auto& [type, moment] : kWizardMoments) {
        if (ManagerType == type && code == moment) {
            ShowWizard();
            return;
        }
    }
    if (ManagerType == TManagerType::dmDuringCopyFiles) {
        // kStatus and kDataReceived feed the same forms but carry different parameter classes, so
        // each is checked against its own. kFinished closes the forms, and a later status would
        // make new ones.
        if (code == broadcast::kStatus) {
            UpdateProgressForms(statusParameter<TFileStatusParameter>(*this, po, "TFileStatusParameter"));
        } else if (code == broadcast::kDataReceived) {
            UpdateProgressForms(statusParameter<TDownloadStatusParameter>(*this, po, "TDownloadStatusParameter"));
        } else if (code == broadcast::kFinished) {
            CloseProgressForms();
        }
    } else if (ManagerType == TManagerType::dmChangeDisk && code == broadcast::kNewDisk) {
        ShowChangeDisk(po);
    }
}

TDialogManager* FindDialogManager(TManagerType type)
{
    const TCustomInstall* install = installer().install;
    // Without an install no manager can match, and a null here must not be compared with the null
    // container of a manager that stands alone.
    if (install == nullptr) {
        return nullptr;
    }
    for (TInstallContainer* container : installer().InstallContainers) {
        auto* manager = dynamic_cast<TDialogManager*>(container);
        if (manager != nullptr && manager->ManagerType == type && manager->Container() == install) {
            return manager;
        }
    }
    return nullptr;
}

} // namespace quil
