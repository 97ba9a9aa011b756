// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>

#include "installer/KitForm.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quil {

class TBaseFormContainer;
class TCustomBaseInstallDlg;
class TDialogManager;
class TDiskParameter;
class TInstallContainer;
enum class TManagerType : std::uint8_t;

// The kinds of the installer's forms.
extern const FormKind kWelcomeFormKind;
extern const FormKind kSelectDestinationFormKind;
extern const FormKind kGoodInstallFormKind;
extern const FormKind kCopyFileFormKind;
extern const FormKind kInstallStatusFormKind;
extern const FormKind kFormContainerKind;

// A wizard page: its dialog (or none), its manager (looked up by type when it is made), its order, and
// the bottom strip's buttons. Inside a frame the buttons move between the frame's pages.
class TBaseInstallForm : public TKitForm
{
public:
    // Page size and the width of the left panel with the theme picture.
    static constexpr int kPageWidth = 470;
    static constexpr int kPageHeight = 368;
    static constexpr int kThemePanelWidth = 136;

    TBaseInstallForm(const FormKind& kind, TManagerType ownManager, int ownOrder);

    TCustomBaseInstallDlg* Dialog = nullptr;
    TDialogManager* DialogManager = nullptr;
    TInstallContainer* Container = nullptr;
    int Order = 0;
    // The frame holding the page, or null when it runs alone.
    TBaseFormContainer* frame() const noexcept
    {
        return m_frame;
    }
    void setFrame(TBaseFormContainer* frame) noexcept
    {
        m_frame = frame;
    }

    Control ThemeBitmap{"ThemeBitmap", ControlKind::Image};
    Control Bevel1{"Bevel1", ControlKind::Bevel};
    Control BackBtn{"BackBtn", ControlKind::Button, "< Previous"};
    Control ProceedBtn{"ProceedBtn", ControlKind::Button, "Next >"};
    Control CancelBtn{"CancelBtn", ControlKind::Button, "Cancel"};

    virtual bool IsFirstPage() const;
    virtual bool IsLastPage() const;
    virtual void LeavePage()
    {
    }
    virtual void CancelWithoutAsking();
    virtual void GoNext();
    virtual void GoPrevious();
    virtual void EnterPage();
    virtual bool SkipPage() const
    {
        return false;
    }
    virtual void CancelWizard();

    void click(Control& button) override;
    // A close request (the title bar's close button) is the Cancel button: it asks as Cancel does and
    // closes once the wizard is cancelled; a page without a cancel button refuses it.
    bool CloseQuery() override;

protected:
    // BackBtn visible unless this is the first page.
    void updateBackButton();
    // The modal result Cancel for the frame, or for the page outside one.
    void cancel();

private:
    TBaseFormContainer* m_frame = nullptr;
};

class TWelcomeForm : public TBaseInstallForm
{
public:
    TWelcomeForm();
    Control Label1{"Label1", ControlKind::Label, "This program will install the software on your computer."};
    Control Label2{"Label2", ControlKind::Label,
                   "It is strongly recommended that you exit all Windows programs before running this setup. If you "
                   "need to close any programs, click Cancel to quit the setup and then close the programs."};
    Control Label3{"Label3", ControlKind::Label, "Click Next to continue with the installation."};
    void UpdatePage() override;
};

class TSelectDestinationForm : public TBaseInstallForm
{
public:
    TSelectDestinationForm();
    Control Label1{"Label1", ControlKind::Label, "Which directory do you want to install this program into?"};
    Control Label2{"Label2", ControlKind::Label, "To install to the directory displayed below, click Next."};
    Control Label3{"Label3", ControlKind::Label,
                   "To install to a different directory, click Browse and select another directory."};
    Control gbDirectory{"gbDirectory", ControlKind::GroupBox, "Destination Directory"};
    Control edDestDir{"edDestDir", ControlKind::Edit};
    Control BrowseBtn{"BrowseBtn", ControlKind::Button, "&Browse"};

    void UpdatePage() override;
    void click(Control& button) override;
    // The typed folder becomes the whole destination (not while the page itself fills the edit).
    void typeText(Control& edit, std::string_view text) override;
    // Goes on unless the destination is a folder no product belongs in, which is refused with a message.
    void GoNext() override;
    // Runs the folder browser from the destination; a confirmed folder becomes the destination.
    void Browse();

private:
    bool m_updating = false;
};

class TGoodInstallForm : public TBaseInstallForm
{
public:
    TGoodInstallForm();
    Control Label1{"Label1", ControlKind::Label,
                   "The software has been properly installed. You may start the software by clicking on the icon."};
    Control FinishBtn{"FinishBtn", ControlKind::Button, "Finish"};
    void UpdatePage() override;
};

// A window shown while files are copied: it follows the status broadcasts.
class TBaseDuringCopyForm : public TKitForm
{
public:
    TBaseDuringCopyForm(const FormKind& kind, TManagerType ownManager);
    TCustomBaseInstallDlg* Dialog = nullptr;
    TDialogManager* DialogManager = nullptr;

    // The Cancel button: the install agrees, then the copying and downloading stop at their next step.
    virtual void CancelCopy();
    // A TFileStatusParameter or a TDownloadStatusParameter.
    virtual void UpdateProgress(KitObject* status)
    {
        (void)status;
    }
    // No close button: the Cancel button is the way out.
    bool CloseQuery() override
    {
        return false;
    }
};

class TCopyFileForm : public TBaseDuringCopyForm
{
public:
    static constexpr int kWidth = 474;
    static constexpr int kHeight = 146;

    TCopyFileForm();
    Control lblHeader{"lblHeader", ControlKind::Label, "Processing"};
    Control lblCopyingFile{"lblCopyingFile", ControlKind::Label, "---"};
    Control lblFileProgress{"lblFileProgress", ControlKind::Label, "File progress"};
    Control ProgressBar1{"ProgressBar1", ControlKind::ProgressBar};
    Control lblTotalProgress{"lblTotalProgress", ControlKind::Label, "Total progress"};
    Control ProgressBar2{"ProgressBar2", ControlKind::ProgressBar};
    Control UnzipPicture{"UnzipPicture", ControlKind::Image};
    Control TransferPicture{"TransferPicture", ControlKind::Image};
    Control CancelBtn{"CancelBtn", ControlKind::Button, "Cancel"};

    void UpdateProgress(KitObject* status) override;
    void click(Control& button) override;
};

// The frameless window that shows one status text in the middle of the screen.
class TInstallStatusForm : public TKitForm
{
public:
    static constexpr int kWidth = 428;
    static constexpr int kHeight = 58;

    TInstallStatusForm();
    Control Background{"Background", ControlKind::Panel};
    Control StatusPicture{"StatusPicture", ControlKind::Image};
    Control pnlMessage{"pnlMessage", ControlKind::Panel};
    Control lblMessage{"lblMessage", ControlKind::Label};

    // Sizes the label to `text` and the window to the label, centred on the screen.
    void showText(std::string_view text);
    bool CloseQuery() override
    {
        return false;
    }
};

// The window that asks for the next disk (the product registers none).
class TBaseChangeDiskForm : public TKitForm
{
public:
    TBaseChangeDiskForm(const FormKind& kind, TManagerType ownManager);
    TDialogManager* DialogManager = nullptr;
    // The disk asked for.
    virtual void setDisk(const TDiskParameter& disk)
    {
        (void)disk;
    }
};

// The wizard's frame: the pages of one manager, one shown at a time.
class TBaseFormContainer : public TKitForm
{
public:
    TBaseFormContainer();
    ~TBaseFormContainer() override;

    // Makes the pages of CurrentDialogManager from the page registry and sorts them by order.
    void BuildPages();
    int PageCount() const noexcept
    {
        return static_cast<int>(m_pages.size());
    }
    TBaseInstallForm& Pages(int index) const
    {
        return *m_pages[static_cast<std::size_t>(index)];
    }
    // The index of the page shown (the hidden tab control's), -1 before the first is shown.
    int Tabs = -1;
    TBaseInstallForm* currentPage() const;
    // Shows the first page that is not skipped.
    void FormShow();
    bool ShowPage(int index, bool backwards);
    void NextPage();
    void PreviousPage();
    bool finished() const noexcept
    {
        return m_finished;
    }
    // Allowed once the wizard finished or was cancelled; otherwise the shown page's Cancel answers it.
    bool CloseQuery() override;

private:
    std::vector<std::unique_ptr<TBaseInstallForm>> m_pages;
    bool m_finished = false;
};

// How the destination is shown in edDestDir: its native path, or the Windows text when it has none.
std::string destinationDisplayText(std::string_view windowsPath);
// The destination a typed text names: a text beginning with "/" is a native path and "~" or "~/..." lies
// under $HOME, both taken in their Windows form; any other text is a Windows path as typed.
std::string destinationFromTyped(std::string_view text);
// Whether a native folder is one no product belongs in: the root, the home folder itself, a folder of the
// system (/usr, /etc, /bin, /dev, ...) or anything below the kernel's own folders (/proc, /sys).
bool isUnfitDestination(const std::filesystem::path& native);

} // namespace quil
