// SPDX-License-Identifier: MIT
#include "installer/InstallDialogs.h"

#include "core/UiPort.h"
#include "installer/Exceptions.h"
#include "installer/Install.h"
#include "installer/InstallerState.h"
#include "installer/InstallerView.h"
#include "installer/ParameterObjects.h"
#include "installer/WizardPages.h"

namespace quil {
namespace {

// The message parameter of a status broadcast; a missing or wrong one raises.
const TMessageParameter& messageParameter(const TInstallContainer& receiver, const KitObject* po)
{
    // Tested apart from the cast below, which also gives null for a null pointer and would report
    // a wrong type instead.
    if (po == nullptr) {
        throw IException("%s got a nil PO parameter", {receiver.Name()});
    }
    const auto* message = dynamic_cast<const TMessageParameter*>(po);
    if (message == nullptr) {
        throw IException("The PO object passed to %s is not a TMessageParameter object", {receiver.Name()});
    }
    // The reference points into the sender's object, so it is good only while the broadcast runs.
    return *message;
}

// Forgets the dialog's form when the form goes.
struct FormLink
{
    // The dialog must outlive this link, since the destructor calls back into it.
    TCustomBaseInstallDlg& dialog;
    ~FormLink()
    {
        dialog.setForm(nullptr);
    }
};

} // namespace

// Adds itCustom to the three types a container starts with.
TCustomBaseInstallDlg::TCustomBaseInstallDlg(ConfigurationForm* owner) : TInstallObject(owner)
{
    setInstallTypes({TInstallType::itFull, TInstallType::itDefault, TInstallType::itCompact, TInstallType::itCustom});
}

// Undoes what registerForm and SetDialogManager set up, so that neither the open form, the
// registry nor the manager keeps a pointer to this dialog.
TCustomBaseInstallDlg::~TCustomBaseInstallDlg()
{
    // An open form outlives its dialog only as a form without one.
    if (auto* open = dynamic_cast<TBaseInstallForm*>(m_form)) {
        open->Dialog = nullptr;
    } else if (auto* progress = dynamic_cast<TBaseDuringCopyForm*>(m_form)) {
        progress->Dialog = nullptr;
    }
    // m_registry is still None for a dialog that did not call registerForm, such as
    // TInstallStatusDlg.
    if (TBIFList* registry = formRegistry(m_registry)) {
        registry->Remove(this);
    }
    if (m_manager != nullptr) {
        m_manager->RemoveDialog(this);
    }
}

// Called from the constructors of derived dialogs. FindDialogManager may give null; the dialog
// then stays without a manager, and ReceiveMessage can show it alone on aloneBroadcast.
void TCustomBaseInstallDlg::registerForm(FormRegistry registry, const FormKind& kind, int order,
                                         TManagerType managerType, int aloneBroadcast)
{
    m_registry = registry;
    m_aloneBroadcast = aloneBroadcast;
    if (TBIFList* list = formRegistry(registry)) {
        list->Add(kind, this);
    }
    setOrder(order);
    SetDialogManager(FindDialogManager(managerType));
}

// Setting the same manager again does nothing, so the dialog is not removed and added anew.
// m_manager already holds the new manager when AddDialog runs.
void TCustomBaseInstallDlg::SetDialogManager(TDialogManager* manager)
{
    if (manager == m_manager) {
        return;
    }
    if (m_manager != nullptr) {
        m_manager->RemoveDialog(this);
    }
    m_manager = manager;
    if (manager != nullptr) {
        manager->AddDialog(this);
    }
}

// Only empties the pointer and does not call RemoveDialog, because the manager is going away. A
// call from a manager this dialog no longer uses changes nothing.
void TCustomBaseInstallDlg::managerDestroyed(const TDialogManager* manager) noexcept
{
    if (m_manager == manager) {
        m_manager = nullptr;
    }
}

void TCustomBaseInstallDlg::SetThemeBitmap(const Picture& picture)
{
    m_themeBitmap = picture;
}

// Null both without a form and for a form that is not a wizard page, so callers need one test for
// both cases.
TBaseInstallForm* TCustomBaseInstallDlg::page() const
{
    return dynamic_cast<TBaseInstallForm*>(m_form);
}

void TCustomBaseInstallDlg::Translate()
{
    if (m_form == nullptr) {
        return;
    }
    // The settings go to the form first, so that they are in place when its own Translate runs.
    m_form->AutoSetFont = AutoSetFont;
    m_form->AutoTranslate = AutoTranslate;
    m_form->OverrideMainTranslator = OverrideMainTranslator;
    m_form->TranslateIntoLanguage = TranslateIntoLanguage;
    m_form->Translate();
}

// setForm or ShowDialog must have stored the form before this is called. Overrides call this
// version first and then set up their page, which is by then linked and translated.
void TCustomBaseInstallDlg::AssignDialogProperties()
{
    if (m_form == nullptr) {
        throw PlainException("Cannot AssignDialogProperties for %s because the Dialog is Nil", {Name()});
    }
    if (TBaseInstallForm* form = page()) {
        form->Dialog = this;
        form->Container = Container();
    }
    Translate();
}

void TCustomBaseInstallDlg::ReceiveMessage(TInstallContainer* sender, int code, KitObject* po)
{
    TInstallObject::ReceiveMessage(sender, code, po);
    // Zero means no broadcast, so a dialog such as TCopyFileDlg does not react here. TWelcomeDlg
    // registers kWelcome (-982) and runs on that code only while it has no manager; with one,
    // showing it is left to the manager.
    if (m_aloneBroadcast != 0 && code == m_aloneBroadcast && m_manager == nullptr) {
        Execute();
    }
}

void TCustomBaseInstallDlg::prepareFirstPage(TBaseInstallForm& form) const
{
    form.BackBtn.visible = false;
    form.ProceedBtn.modalResult = ModalResult::Ok;
    applyThemeBitmap(form);
}

// With no picture of its own and no install object, the form keeps the picture it already has.
void TCustomBaseInstallDlg::applyThemeBitmap(TBaseInstallForm& form) const
{
    if (!m_themeBitmap.empty()) {
        form.ThemeBitmap.picture = m_themeBitmap;
    } else if (const TCustomInstall* install = installer().install) {
        form.ThemeBitmap.picture = install->DialogThemeBitmap;
    }
}

// The handlers are inside the try block too: a SilentAbort from OnBeforeExecute keeps the dialog
// from showing, and one from ShowDialog skips OnAfterExecute.
bool TCustomBaseInstallDlg::Execute()
{
    try {
        if (OnBeforeExecute) {
            OnBeforeExecute(*this);
        }
        const bool shown = ShowDialog();
        ui().processEvents();
        if (OnAfterExecute) {
            OnAfterExecute(*this);
        }
        return shown;
    } catch (const SilentAbort&) {
        return false;
    }
}

bool TCustomBaseInstallDlg::ShowDialog()
{
    // A dialog that need not be shown counts as confirmed, so the caller goes on as after Ok.
    if (!ShouldShow()) {
        return true;
    }
    const std::unique_ptr<TKitForm> form = FormClass().create();
    // Declared after the form and so destroyed before it: m_form is emptied while the form still
    // exists, also when an exception leaves this method.
    const FormLink link{*this};
    m_form = form.get();
    InstallerView& view = installerView();
    // The place comes from the form's own size, centered with zero offsets. The dialog's Position,
    // Width, Height and offsets are not read here.
    const ScreenPlace place = PositionOnScreen(TZuzivuduDialogPosition::ydpCenter, form->Width, form->Height, 0, 0,
                                               view.screenSize(), view.captionHeight());
    form->Left = place.left;
    form->Top = place.top;
    AssignDialogProperties();
    // Each button that should let the installation go on must therefore give ModalResult::Ok.
    if (view.runModal(*form) != ModalResult::Ok) {
        throw EAIUserAbort();
    }
    return true;
}

// The pages' dialogs.

TWelcomeDlg::TWelcomeDlg(ConfigurationForm* owner) : TCustomBaseInstallDlg(owner)
{
    registerForm(FormRegistry::Pages, kWelcomeFormKind, 10, TManagerType::dmBeforeInstall, broadcast::kWelcome);
}

const FormKind& TWelcomeDlg::FormClass() const
{
    return kWelcomeFormKind;
}

void TWelcomeDlg::AssignDialogProperties()
{
    // The base call comes first because it links the form to this dialog and its container.
    TCustomBaseInstallDlg::AssignDialogProperties();
    if (TBaseInstallForm* form = page()) {
        prepareFirstPage(*form);
    }
}

TSelectDestinationDlg::TSelectDestinationDlg(ConfigurationForm* owner) : TCustomBaseInstallDlg(owner)
{
    registerForm(FormRegistry::Pages, kSelectDestinationFormKind, 45, TManagerType::dmBeforeInstall,
                 broadcast::kDestinationPage);
}

const FormKind& TSelectDestinationDlg::FormClass() const
{
    return kSelectDestinationFormKind;
}

void TSelectDestinationDlg::AssignDialogProperties()
{
    TCustomBaseInstallDlg::AssignDialogProperties();
    if (TBaseInstallForm* form = page()) {
        prepareFirstPage(*form);
        // Runs after the base call, so the page already has its Container.
        form->UpdatePage();
        // Set again after UpdatePage so that the button ends up hidden whatever that call did to
        // it.
        form->BackBtn.visible = false;
    }
}

bool TSelectDestinationDlg::ShowDialog()
{
    // Tested before ShouldShow and before a form is created, so a dialog without a container fails
    // even if it would not have been shown.
    if (Container() == nullptr) {
        throw PlainException("Cannot run this dialog %s with a blank Container property", {Name()});
    }
    return TCustomBaseInstallDlg::ShowDialog();
}

TGoodInstallationDlg::TGoodInstallationDlg(ConfigurationForm* owner) : TCustomBaseInstallDlg(owner)
{
    registerForm(FormRegistry::Pages, kGoodInstallFormKind, 10, TManagerType::dmAfterGoodInstall,
                 broadcast::kGoodInstall);
}

const FormKind& TGoodInstallationDlg::FormClass() const
{
    return kGoodInstallFormKind;
}

void TGoodInstallationDlg::AssignDialogProperties()
{
    TCustomBaseInstallDlg::AssignDialogProperties();
    if (auto* form = dynamic_cast<TGoodInstallForm*>(page())) {
        prepareFirstPage(*form);
        // Without this, closing the page with FinishBtn could end in EAIUserAbort, since
        // ShowDialog accepts only Ok.
        form->FinishBtn.modalResult = ModalResult::Ok;
    }
}

// The progress window's dialog.

TCopyFileDlg::TCopyFileDlg(ConfigurationForm* owner) : TCustomBaseInstallDlg(owner)
{
    // The size and place are set before registerForm, so a manager that takes the dialog there
    // already finds them.
    Height = TCopyFileForm::kHeight;
    Width = TCopyFileForm::kWidth;
    Position = TZuzivuduDialogPosition::ydpBottomCenter;
    RelativeLeftOffset = 0;
    RelativeTopOffset = 30;
    registerForm(FormRegistry::Progress, kCopyFileFormKind, 0, TManagerType::dmDuringCopyFiles);
}

const FormKind& TCopyFileDlg::FormClass() const
{
    return kCopyFileFormKind;
}

// The status window's dialog.

TInstallStatusDlg::TInstallStatusDlg(ConfigurationForm* owner) : TCustomBaseInstallDlg(owner)
{
}

TInstallStatusDlg::~TInstallStatusDlg()
{
    // m_statusForm is destroyed before the base destructor runs, and that destructor inspects
    // m_form. Emptying it here keeps the base from touching a deleted form.
    setForm(nullptr);
}

const FormKind& TInstallStatusDlg::FormClass() const
{
    return kInstallStatusFormKind;
}

void TInstallStatusDlg::ReceiveMessage(TInstallContainer* sender, int code, KitObject* po)
{
    TCustomBaseInstallDlg::ReceiveMessage(sender, code, po);
    // With a manager set, the status broadcasts are ignored here and the stack stays as it is.
    if (DialogManager() != nullptr) {
        return;
    }
    if (code == broadcast::kShowStatus) {
        Push(messageParameter(*this, po).Text);
    } else if (code == broadcast::kHideStatus) {
        Drop();
    }
}

// Texts nest: after Push("A") and Push("B") the window shows B, one Drop brings A back, and a
// second Drop hides the window.
void TInstallStatusDlg::Push(std::string text)
{
    m_texts.push_back(std::move(text));
    m_current = m_texts.back();
    showCurrent();
}

void TInstallStatusDlg::Drop()
{
    // A hide without a matching show is ignored.
    if (m_texts.empty()) {
        return;
    }
    m_texts.pop_back();
    if (!m_texts.empty()) {
        m_current = m_texts.back();
        showCurrent();
        return;
    }
    // The window is only hidden, not destroyed, so the next Push reuses the same form.
    m_current.clear();
    if (m_statusForm != nullptr) {
        installerView().hide(*m_statusForm);
    }
    ui().processEvents();
}

// The form is made on the first text. setForm must come before AssignDialogProperties, which
// raises without a form; that step runs once, so settings changed later do not reach the form from
// here.
void TInstallStatusDlg::showCurrent()
{
    if (m_statusForm == nullptr) {
        m_statusForm = std::make_unique<TInstallStatusForm>();
        setForm(m_statusForm.get());
        AssignDialogProperties();
    }
    m_statusForm->showText(m_current);
}

} // namespace quil
