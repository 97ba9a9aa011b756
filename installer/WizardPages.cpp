// SPDX-License-Identifier: MIT
#include "installer/WizardPages.h"

#include "core/Rounding.h"
#include "core/UiPort.h"
#include "installer/DialogManager.h"
#include "installer/DialogRegistry.h"
#include "installer/DizaCompress.h"
#include "installer/Exceptions.h"
#include "installer/Install.h"
#include "installer/InstallDialogs.h"
#include "installer/InstallerState.h"
#include "installer/InstallerView.h"
#include "installer/OpenFolderDialog.h"
#include "installer/ParameterObjects.h"
#include "installer/Strings.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <optional>

namespace quil {
namespace {

// Runs the wizard's windows: pages shown one at a time in a container, the windows shown while
// copying, and the status window. BuildPages creates the registered pages that belong to the
// current dialog manager and sorts them by Order; FormShow, NextPage and PreviousPage then move
// among them through ShowPage, which passes over pages that are to be skipped. A page's buttons
// call back into its container, whose modalResult ends the wizard. Pages reach the install
// component through the installer's shared state and test for its absence. The functions at the
// end convert and judge destination paths.
constexpr std::string_view kUnfitDestination =
    "No program belongs in %s. Please choose a folder of its own for it, such as a new folder below your home "
    "folder.";

// One plain function per form class, so that a FormKind can hold its address and create the form
// without knowing the class.
template <typename T> std::unique_ptr<TKitForm> make()
{
    return std::make_unique<T>();
}

// Pictures the windows paint from the style's own icons.
constexpr std::string_view kUnzipPicture = "UNZIP";
constexpr std::string_view kTransferPicture = "TRANSFER";
constexpr std::string_view kStatusPicture = "STATUS";

// Keeps a reported value within the bar: 130 becomes 100 and -5 becomes 0.
int percent(int value)
{
    return std::clamp(value, 0, 100);
}

} // namespace

// Each kind ties a class name to its factory, and the form's constructor passes the same object on
// to its base.
const FormKind kWelcomeFormKind{"TWelcomeForm", &make<TWelcomeForm>};
const FormKind kSelectDestinationFormKind{"TSelectDestinationForm", &make<TSelectDestinationForm>};
const FormKind kGoodInstallFormKind{"TGoodInstallForm", &make<TGoodInstallForm>};
const FormKind kCopyFileFormKind{"TCopyFileForm", &make<TCopyFileForm>};
const FormKind kInstallStatusFormKind{"TInstallStatusForm", &make<TInstallStatusForm>};
const FormKind kFormContainerKind{"TBaseFormContainer", &make<TBaseFormContainer>};

// Pages.

TBaseInstallForm::TBaseInstallForm(const FormKind& kind, TManagerType ownManager, int ownOrder)
    : TKitForm(kind), DialogManager(FindDialogManager(ownManager)), Order(ownOrder)
{
    Width = kPageWidth;
    Height = kPageHeight;
    ProceedBtn.isDefault = true;
    CancelBtn.isCancel = true;
    const TCustomInstall* install = installer().install;
    ThemeBitmap.picture = install != nullptr ? install->DialogThemeBitmap : Picture::builtIn(kDefaultThemePicture);
}

// True when each page before the current one is to be skipped at this moment, so the answer can
// change along with SkipPage. It goes by the container's Tabs and not by this page's own place, so
// it is meant for the page being shown. With Tabs at 2 and pages 0 and 1 skipped it is true.
bool TBaseInstallForm::IsFirstPage() const
{
    if (m_frame == nullptr) {
        return false;
    }
    for (int i = 0; i < m_frame->Tabs && i < m_frame->PageCount(); ++i) {
        if (!m_frame->Pages(i).SkipPage()) {
            return false;
        }
    }
    return true;
}

// Counts places alone, without asking SkipPage: of five pages only the one at Tabs 4 is the last.
bool TBaseInstallForm::IsLastPage() const
{
    return m_frame != nullptr && m_frame->Tabs == m_frame->PageCount() - 1;
}

// Inside a container the container is the window that has to end, so the result goes there; a page
// on its own takes it itself.
void TBaseInstallForm::cancel()
{
    if (m_frame != nullptr) {
        m_frame->modalResult = ModalResult::Cancel;
    } else {
        modalResult = ModalResult::Cancel;
    }
}

void TBaseInstallForm::CancelWithoutAsking()
{
    cancel();
}

// With an install component DoUserAbort decides whether to go through with it; without one there
// is nothing to ask and the page cancels at once.
void TBaseInstallForm::CancelWizard()
{
    TCustomInstall* install = installer().install;
    if (install == nullptr || install->DoUserAbort()) {
        cancel();
    }
}

void TBaseInstallForm::GoNext()
{
    if (m_frame != nullptr) {
        m_frame->NextPage();
    }
}

void TBaseInstallForm::GoPrevious()
{
    if (m_frame != nullptr) {
        m_frame->PreviousPage();
    }
}

void TBaseInstallForm::EnterPage()
{
    UpdatePage();
}

void TBaseInstallForm::click(Control& button)
{
    if (&button == &BackBtn) {
        GoPrevious();
    } else if (&button == &ProceedBtn || button.name == "FinishBtn") {
        // FinishBtn is recognized by its name and takes the same way as ProceedBtn; NextPage ends
        // the wizard when no page follows.
        GoNext();
        // The base GoNext does nothing without a container, so the form's general click handling
        // takes over.
        if (m_frame == nullptr) {
            TKitForm::click(button);
        }
    } else if (&button == &CancelBtn) {
        CancelWizard();
    } else {
        TKitForm::click(button);
    }
}

// Closing the window counts as pressing Cancel: unless the page is cancelled already, the question
// is put, but only where the cancel button can be used. The window may close only if the result is
// then Cancel, so a refusal keeps it open.
bool TBaseInstallForm::CloseQuery()
{
    const auto cancelled = [this] {
        return (m_frame != nullptr ? m_frame->modalResult : modalResult) == ModalResult::Cancel;
    };
    if (!cancelled() && CancelBtn.isCancel && CancelBtn.visible && CancelBtn.enabled) {
        CancelWizard();
    }
    return cancelled();
}

void TBaseInstallForm::updateBackButton()
{
    BackBtn.visible = !IsFirstPage();
}

// Order 5 puts this page ahead of the destination page with its 45, unless a dialog brings another
// order.
TWelcomeForm::TWelcomeForm() : TBaseInstallForm(kWelcomeFormKind, TManagerType::dmBeforeInstall, 5)
{
    Caption = "Welcome";
    StayOnTop = true;
    addControls({&ThemeBitmap, &Label1, &Label2, &Label3, &Bevel1, &BackBtn, &ProceedBtn, &CancelBtn});
}

void TWelcomeForm::UpdatePage()
{
    updateBackButton();
    if (ProceedBtn.visible && Visible) {
        focus(ProceedBtn);
    }
}

TSelectDestinationForm::TSelectDestinationForm()
    : TBaseInstallForm(kSelectDestinationFormKind, TManagerType::dmBeforeInstall, 45)
{
    Caption = "Choose Destination Location";
    addControls({&ThemeBitmap, &Label1, &Label2, &Label3, &gbDirectory, &edDestDir, &BrowseBtn, &Bevel1, &BackBtn,
                 &ProceedBtn, &CancelBtn});
}

void TSelectDestinationForm::UpdatePage()
{
    // While this is set typeText leaves the install component alone, so filling the box cannot be
    // taken for typing and clear the destination type.
    m_updating = true;
    updateBackButton();
    TCustomInstall* install = installer().install;
    const std::string destination = install != nullptr ? install->GetDestinationDir() : std::string();
    // Without a destination there is no folder to choose, so the box, its frame and the browse
    // button go together.
    gbDirectory.visible = !destination.empty();
    edDestDir.visible = gbDirectory.visible;
    BrowseBtn.visible = gbDirectory.visible;
    edDestDir.text = destinationDisplayText(destination);
    focus(ProceedBtn);
    m_updating = false;
}

void TSelectDestinationForm::click(Control& button)
{
    if (&button == &BrowseBtn) {
        Browse();
    } else {
        TBaseInstallForm::click(button);
    }
}

void TSelectDestinationForm::typeText(Control& edit, std::string_view text)
{
    edit.text = std::string(text);
    TCustomInstall* install = installer().install;
    // The text is kept in any case, but only typing in the destination box reaches the install
    // component.
    if (m_updating || &edit != &edDestDir || install == nullptr) {
        return;
    }
    // A folder the user gives stands on its own, so the destination type is cleared along with it,
    // here and in Browse.
    install->SetDestDirType(nullptr);
    install->SetDestDir(destinationFromTyped(text));
}

void TSelectDestinationForm::GoNext()
{
    TCustomInstall* install = installer().install;
    const std::string destination = install != nullptr ? install->GetDestinationDir() : std::string();
    // Judges the install component's destination and not the text of the box, which covers a
    // folder typed, browsed or set beforehand. A path without a native form is not judged and
    // passes.
    const std::optional<std::filesystem::path> native =
        destination.empty() ? std::nullopt : installer().drives.toNative(destination);
    if (native && isUnfitDestination(*native)) {
        ui().messageBox(MessageType::Warning, formatMessage(kUnfitDestination, {native->string()}), Buttons::Ok);
        focus(edDestDir);
        return;
    }
    TBaseInstallForm::GoNext();
}

void TSelectDestinationForm::Browse()
{
    TCustomInstall* install = installer().install;
    if (install == nullptr) {
        return;
    }
    TOpenFolderDialog browser;
    browser.Directory = install->GetDestinationDir();
    // Leaving the folder dialog without a choice changes nothing, the destination type included.
    if (!browser.Execute()) {
        return;
    }
    install->SetDestDirType(nullptr);
    install->SetDestDir(RemoveBackslash(browser.Directory));
    m_updating = true;
    // Shows what the install component now holds, in native form, and not the dialog's own text.
    edDestDir.text = destinationDisplayText(install->DestDir());
    m_updating = false;
}

TGoodInstallForm::TGoodInstallForm() : TBaseInstallForm(kGoodInstallFormKind, TManagerType::dmAfterGoodInstall, 10)
{
    Caption = "Setup complete";
    StayOnTop = true;
    // ProceedBtn is a default button as well, set by the base; UpdatePage shows only one of the
    // two at a time.
    FinishBtn.isDefault = true;
    // No cancel button.
    CancelBtn.visible = false;
    // With this off, CloseQuery does not put the cancel question on this page; the window closes
    // once NextPage has marked the wizard as finished.
    CancelBtn.isCancel = false;
    addControls({&ThemeBitmap, &Label1, &Bevel1, &BackBtn, &ProceedBtn, &FinishBtn});
}

void TGoodInstallForm::UpdatePage()
{
    updateBackButton();
    // FinishBtn stands in for ProceedBtn on the last page, so exactly one of them is visible and
    // can take the focus.
    ProceedBtn.visible = !IsLastPage();
    FinishBtn.visible = !ProceedBtn.visible;
    focus(ProceedBtn.visible ? ProceedBtn : FinishBtn);
}

// Windows shown while copying.

TBaseDuringCopyForm::TBaseDuringCopyForm(const FormKind& kind, TManagerType ownManager)
    : TKitForm(kind), DialogManager(FindDialogManager(ownManager))
{
}

// Stops nothing by itself: it raises one flag on the archive and one on the run, and the window
// stays open. An archive must be in place when this is called.
void TBaseDuringCopyForm::CancelCopy()
{
    TCustomInstall* install = installer().install;
    if (install == nullptr || install->DoUserAbort()) {
        installer().archive->Abort = true;
        installer().UserAbortRequested = true;
    }
}

TCopyFileForm::TCopyFileForm() : TBaseDuringCopyForm(kCopyFileFormKind, TManagerType::dmDuringCopyFiles)
{
    Caption = "Copying installation files";
    Width = kWidth;
    Height = kHeight;
    UnzipPicture.picture = Picture::builtIn(kUnzipPicture);
    TransferPicture.picture = Picture::builtIn(kTransferPicture);
    // Hidden until a download reports progress, and hidden again by the next file status.
    TransferPicture.visible = false;
    addControls({&UnzipPicture, &TransferPicture, &lblHeader, &lblCopyingFile, &lblFileProgress, &ProgressBar1,
                 &lblTotalProgress, &ProgressBar2, &CancelBtn});
}

// The kind of status decides what moves: a file status sets both bars, while a download sets only
// ProgressBar1 and leaves the total as it was. A null status or one of another kind fails both
// casts and returns without a refresh.
void TCopyFileForm::UpdateProgress(KitObject* status)
{
    if (const auto* file = dynamic_cast<const TFileStatusParameter*>(status)) {
        TransferPicture.visible = false;
        ProgressBar2.position = percent(file->ContainerPercent);
        ProgressBar1.position = percent(file->FilePercent);
        lblCopyingFile.caption = file->FileName;
    } else if (const auto* download = dynamic_cast<const TDownloadStatusParameter*>(status)) {
        TransferPicture.visible = true;
        ProgressBar1.position = percent(download->PercentReceived);
        lblCopyingFile.caption = download->FileName;
    } else {
        return;
    }
    installerView().refresh(*this);
}

void TCopyFileForm::click(Control& button)
{
    if (&button == &CancelBtn) {
        CancelCopy();
    } else {
        TBaseDuringCopyForm::click(button);
    }
}

TBaseChangeDiskForm::TBaseChangeDiskForm(const FormKind& kind, TManagerType ownManager)
    : TKitForm(kind), DialogManager(FindDialogManager(ownManager))
{
}

// The status window.

TInstallStatusForm::TInstallStatusForm() : TKitForm(kInstallStatusFormKind)
{
    Frameless = true;
    Width = kWidth;
    Height = kHeight;
    Background.left = 0;
    StatusPicture.picture = Picture::builtIn(kStatusPicture);
    // showText adds these offsets to the width of the text to get the width of the window.
    pnlMessage.left = 56;
    lblMessage.left = 8;
    addControls({&Background, &StatusPicture, &pnlMessage, &lblMessage});
}

// The steps build on each other: the text is translated before it is measured, the measured width
// gives the window's width, and that in turn gives its place on the screen. Calling it again with
// another text repeats all of them.
void TInstallStatusForm::showText(std::string_view text)
{
    InstallerView& view = installerView();
    lblMessage.caption = std::string(text);
    Translate();
    lblMessage.width = view.textWidth(lblMessage.caption, Font);
    lblMessage.height = view.lineHeight(Font);
    // Frameless: the client area is the whole window.
    lblMessage.top = static_cast<int>(roundHalfEven(Height / 2.0 - lblMessage.height / 2.0));
    // A text 100 pixels wide gives 100 + 0 + 56 + 8 + 25 = 189.
    Width = lblMessage.width + Background.left + pnlMessage.left + lblMessage.left + 25;
    const ScreenSize screen = view.screenSize();
    // Halves go to the even number: on a screen 1024 wide a window of 189 would start at 417.5 and
    // is put at 418.
    Left = static_cast<int>(roundHalfEven(screen.width / 2.0 - Width / 2.0));
    Top = static_cast<int>(roundHalfEven(screen.height / 2.0 - kHeight / 2.0));
    view.showModeless(*this);
    view.refresh(*this);
    // The window is modeless and the caller goes on working, so waiting events are handled here to
    // let it appear.
    ui().processEvents();
}

// The frame.

TBaseFormContainer::TBaseFormContainer() : TKitForm(kFormContainerKind)
{
}

// Cuts the links from the dialogs to the pages before m_pages destroys the pages. A dialog that is
// linked to another form by now is left alone. The dialogs are read here, so they must still
// exist.
TBaseFormContainer::~TBaseFormContainer()
{
    for (const auto& page : m_pages) {
        if (page->Dialog != nullptr && page->Dialog->form() == page.get()) {
            page->Dialog->setForm(nullptr);
        }
    }
}

void TBaseFormContainer::BuildPages()
{
    TDialogManager* current = installer().CurrentDialogManager;
    if (current == nullptr) {
        throw PlainException("The current dialog manager is not defined");
    }
    const TBIFList* registry = installer().WizardPageForms.get();
    const int count = registry != nullptr ? registry->Count() : 0;
    if (registry == nullptr) {
        BIFListEntry(registry, 0);
    }
    for (int i = 0; i < count; ++i) {
        const TBIFEntry& entry = BIFListEntry(registry, i);
        TCustomBaseInstallDlg* dialog = entry.Dialog;
        // A dialog decides before its form is made, by its manager and ShouldShow. An entry
        // without a dialog can be judged only afterwards, by the manager the page itself names.
        if (dialog != nullptr && (dialog->DialogManager() != current || !dialog->ShouldShow())) {
            continue;
        }
        std::unique_ptr<TKitForm> form = entry.FormClass->create();
        auto* page = dynamic_cast<TBaseInstallForm*>(form.get());
        // A form that is not taken is destroyed here, as the unique pointer still owns it.
        if (page == nullptr || (dialog == nullptr && page->DialogManager != current)) {
            continue;
        }
        // Listed at once, so that the frame lets go of it and its dialog's link to it on any failure.
        form.release();
        m_pages.emplace_back(page);
        page->setFrame(this);
        if (dialog != nullptr) {
            page->Dialog = dialog;
            page->Container = dialog->Container();
            // The dialog's order replaces the one the page was constructed with.
            page->Order = dialog->Order();
            dialog->setForm(page);
            // Comes after the links in both directions are made, so that the dialog can reach the
            // page it fills.
            dialog->AssignDialogProperties();
        }
        // Translated after the dialog has set its properties, so that texts coming from the dialog
        // are included.
        page->Translate();
        page->Visible = true;
    }
    // An exchange sort by order; pages of equal order may change places.
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        // Orders 45, 5, 10 become 5, 45, 10 in the first round and 5, 10, 45 in the second.
        for (std::size_t j = i + 1; j < m_pages.size(); ++j) {
            if (m_pages[j]->Order < m_pages[i]->Order) {
                std::swap(m_pages[i], m_pages[j]);
            }
        }
    }
}

// Null while Tabs points at no page, which callers have to test for.
TBaseInstallForm* TBaseFormContainer::currentPage() const
{
    if (Tabs < 0 || Tabs >= PageCount()) {
        return nullptr;
    }
    return m_pages[static_cast<std::size_t>(Tabs)].get();
}

void TBaseFormContainer::FormShow()
{
    // Going backwards from 0 leaves the range at once, so the first call tries page 0 alone; if
    // that is skipped, the second looks for the first page after it.
    if (!ShowPage(0, true)) {
        ShowPage(0, false);
    }
}

// Shows the page at index or, when that is to be skipped, the nearest one in the given direction.
// With page 1 skipped, index 1 forwards shows page 2 and backwards page 0. When the range runs out
// it gives false and has changed nothing, which lets callers try the other direction.
bool TBaseFormContainer::ShowPage(int index, bool backwards)
{
    while (index >= 0 && index < PageCount()) {
        TBaseInstallForm& page = Pages(index);
        if (page.SkipPage()) {
            index += backwards ? -1 : 1;
            continue;
        }
        // A page that is shown again is entered anew but not left first.
        if (Tabs != index) {
            if (TBaseInstallForm* old = currentPage()) {
                old->LeavePage();
            }
        }
        // Must be set before EnterPage, because the page's update asks IsFirstPage and IsLastPage,
        // which read it.
        Tabs = index;
        Caption = page.Caption;
        page.EnterPage();
        return true;
    }
    return false;
}

void TBaseFormContainer::NextPage()
{
    const int current = Tabs;
    if (!ShowPage(current + 1, false)) {
        ShowPage(current + 1, true);
    }
    // An unchanged Tabs means that no page follows. On the last of five pages index 5 is out of
    // range both ways; when the later pages are all skipped, the way back from current + 1 lands
    // on the current page again.
    if (Tabs == current) {
        m_finished = true;
        modalResult = ModalResult::Ok;
    }
}

void TBaseFormContainer::PreviousPage()
{
    const int current = Tabs;
    // When the pages before are all skipped, this leads forwards to the current page again; from
    // page 0 both calls fail and nothing changes.
    if (!ShowPage(current - 1, true)) {
        ShowPage(current - 1, false);
    }
}

bool TBaseFormContainer::CloseQuery()
{
    // A finished or cancelled wizard closes without a question. Otherwise the current page
    // decides, and its cancelling sets this container's modalResult; with no page shown the window
    // stays open.
    if (m_finished || modalResult == ModalResult::Cancel) {
        return true;
    }
    TBaseInstallForm* page = currentPage();
    return page != nullptr && page->CloseQuery();
}

// Destination paths.

std::string destinationDisplayText(std::string_view windowsPath)
{
    if (windowsPath.empty()) {
        return {};
    }
    const std::optional<std::filesystem::path> native = installer().drives.toNative(windowsPath);
    // A path that no drive covers is shown as it is.
    return native ? native->string() : std::string(windowsPath);
}

bool isUnfitDestination(const std::filesystem::path& native)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    // Resolves links in the part of the path that exists, so a link to "/usr" is judged as "/usr";
    // the folder itself need not exist yet. If that fails, the path is only tidied as text.
    fs::path folder = fs::weakly_canonical(native, ec);
    if (ec) {
        folder = native.lexically_normal();
    }
    if (!folder.has_filename()) {
        folder = folder.parent_path(); // "/usr/" is "/usr"
    }
    // Has to come before the last test, which reads the first component below the root; the root
    // itself has none.
    if (folder == folder.root_path()) {
        return true;
    }
    // Only the home folder itself is refused, not the folders below it. It is resolved the same
    // way as the destination, so that both forms can be compared.
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        const fs::path homeFolder = fs::weakly_canonical(home, ec);
        if (!ec && folder == homeFolder) {
            return true;
        }
    }
    // These are compared as whole paths: "/opt" is refused, but "/opt/demo" is not.
    static constexpr std::string_view kSystemFolders[] = {"/bin",
                                                          "/boot",
                                                          "/dev",
                                                          "/etc",
                                                          "/lib",
                                                          "/lib32",
                                                          "/lib64",
                                                          "/libx32",
                                                          "/opt",
                                                          "/root",
                                                          "/run",
                                                          "/sbin",
                                                          "/srv",
                                                          "/tmp",
                                                          "/usr",
                                                          "/var",
                                                          "/home",
                                                          "/media",
                                                          "/mnt",
                                                          "/usr/bin",
                                                          "/usr/sbin",
                                                          "/usr/lib",
                                                          "/usr/lib64",
                                                          "/usr/include",
                                                          "/usr/share",
                                                          "/usr/local",
                                                          "/usr/local/bin",
                                                          "/usr/local/lib",
                                                          "/usr/local/share",
                                                          "/var/lib",
                                                          "/var/tmp",
                                                          "/snap"};
    for (const std::string_view system : kSystemFolders) {
        if (folder == fs::path(system)) {
            return true;
        }
    }
    const fs::path top = *std::next(folder.begin()); // the first component below the root
    // Here everything below is refused as well, such as "/proc/1".
    return top == "proc" || top == "sys";
}

// Accepts native paths beside Windows-style ones: a text starting with "/" or the home sign is
// taken as native and converted, and other texts, such as "C:\App" or "~name", are returned as
// typed.
std::string destinationFromTyped(std::string_view text)
{
    std::filesystem::path native;
    if (text.starts_with('/')) {
        native = std::filesystem::path(text);
    } else if (text == "~" || text.starts_with("~/")) {
        const char* home = std::getenv("HOME");
        // Without a home folder the sign cannot be resolved, so the text stays as typed.
        if (home == nullptr || *home == '\0') {
            return std::string(text);
        }
        // With HOME at "/home/user", "~/demo" gives "/home/user/demo"; the first two characters
        // are cut because joining adds the separator.
        native = text == "~" ? std::filesystem::path(home) : std::filesystem::path(home) / std::string(text.substr(2));
    } else {
        return std::string(text);
    }
    // Steps such as ".." are folded before the conversion: "/data/../demo" is converted as
    // "/demo". The fallback, when no drive covers the path, is the text before folding.
    return installer().drives.toWindows(native.lexically_normal()).value_or(native.string());
}

} // namespace quil
