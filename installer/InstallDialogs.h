// SPDX-License-Identifier: MIT
#pragma once

#include "installer/DialogManager.h"
#include "installer/DialogRegistry.h"
#include "installer/KitForm.h"
#include "installer/Picture.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quil {

class TBaseInstallForm;
class TInstallStatusForm;

// A dialog component: it shows one form (a wizard page or a window) and carries what that form takes from
// the configuration.
class TCustomBaseInstallDlg : public TInstallObject
{
public:
    using NotifyEvent = std::function<void(TCustomBaseInstallDlg& dialog)>;
    static constexpr int kRegisteredType = 9000;

    explicit TCustomBaseInstallDlg(ConfigurationForm* owner);
    ~TCustomBaseInstallDlg() override;

    std::string_view className() const override
    {
        return "TBaseInstallDlg";
    }
    int RegisteredType() const override
    {
        return kRegisteredType;
    }
    bool hearsBroadcasts() const override
    {
        return true;
    }

    bool AutoSetFont = true;
    bool AutoTranslate = true;
    bool OverrideMainTranslator = false;
    TDizaLanguage TranslateIntoLanguage = TDizaLanguage::ylUser;
    NotifyEvent OnBeforeExecute;
    NotifyEvent OnAfterExecute;
    TZuzivuduDialogPosition Position = TZuzivuduDialogPosition::ydpCenter;
    int Height = 0;
    int Width = 0;
    int RelativeLeftOffset = 0;
    int RelativeTopOffset = 0;

    TDialogManager* DialogManager() const noexcept
    {
        return m_manager;
    }
    // Leaves the old manager's list and joins the new one's.
    virtual void SetDialogManager(TDialogManager* manager);
    const Picture& ThemeBitmap() const noexcept
    {
        return m_themeBitmap;
    }
    virtual void SetThemeBitmap(const Picture& picture);

    // The form open now (owned by whoever made it), or null.
    TKitForm* form() const noexcept
    {
        return m_form;
    }
    void setForm(TKitForm* form) noexcept
    {
        m_form = form;
    }

    virtual void Translate();
    // Without an open form raises the plain exception; copies the settings, links a page, translates.
    virtual void AssignDialogProperties();
    // OnBeforeExecute, ShowDialog, pending messages, OnAfterExecute; a silent abort gives false.
    virtual bool Execute();
    // True when the form was confirmed; any other end raises EAIUserAbort.
    virtual bool ShowDialog();
    virtual const FormKind& FormClass() const = 0;
    virtual bool ShouldShow()
    {
        return true;
    }

    // The manager is going: the reference is emptied.
    void managerDestroyed(const TDialogManager* manager) noexcept;
    // A page dialog without a manager shows its page alone on its own broadcast.
    void ReceiveMessage(TInstallContainer* sender, int code, KitObject* po) override;

protected:
    // A constructor's registration: the form kind with this dialog, the order, the manager of that type,
    // and the broadcast that shows the page alone (0: none).
    void registerForm(FormRegistry registry, const FormKind& kind, int order, TManagerType managerType,
                      int aloneBroadcast = 0);
    // A page's first-page settings: no BackBtn, ProceedBtn confirms, the theme picture.
    void prepareFirstPage(TBaseInstallForm& page) const;
    // The page's picture: this dialog's when it holds one, else the TInstall's.
    void applyThemeBitmap(TBaseInstallForm& page) const;
    // The open page, or null.
    TBaseInstallForm* page() const;

private:
    TDialogManager* m_manager = nullptr;
    Picture m_themeBitmap;
    TKitForm* m_form = nullptr;
    FormRegistry m_registry = FormRegistry::None;
    int m_aloneBroadcast = 0;
};

class TWelcomeDlg : public TCustomBaseInstallDlg
{
public:
    explicit TWelcomeDlg(ConfigurationForm* owner);
    std::string_view className() const override
    {
        return "TWelcomeDlg";
    }
    const FormKind& FormClass() const override;
    void AssignDialogProperties() override;
};

class TSelectDestinationDlg : public TCustomBaseInstallDlg
{
public:
    explicit TSelectDestinationDlg(ConfigurationForm* owner);
    std::string_view className() const override
    {
        return "TSelectDestinationDlg";
    }
    const FormKind& FormClass() const override;
    void AssignDialogProperties() override;
    // A blank Container raises the plain exception.
    bool ShowDialog() override;
};

class TGoodInstallationDlg : public TCustomBaseInstallDlg
{
public:
    explicit TGoodInstallationDlg(ConfigurationForm* owner);
    std::string_view className() const override
    {
        return "TGoodInstallationDlg";
    }
    const FormKind& FormClass() const override;
    void AssignDialogProperties() override;
};

// The copying progress window.
class TCopyFileDlg : public TCustomBaseInstallDlg
{
public:
    explicit TCopyFileDlg(ConfigurationForm* owner);
    std::string_view className() const override
    {
        return "TCopyFileDlg";
    }
    const FormKind& FormClass() const override;
};

// The status window for long steps: a stack of texts, the last one shown.
class TInstallStatusDlg : public TCustomBaseInstallDlg
{
public:
    explicit TInstallStatusDlg(ConfigurationForm* owner);
    ~TInstallStatusDlg() override;
    std::string_view className() const override
    {
        return "TInstallStatusDlg";
    }
    const FormKind& FormClass() const override;
    void ReceiveMessage(TInstallContainer* sender, int code, KitObject* po) override;

    // The text shown now, or empty.
    const std::string& CurrentText() const noexcept
    {
        return m_current;
    }
    const std::vector<std::string>& texts() const noexcept
    {
        return m_texts;
    }
    TInstallStatusForm* statusForm() const noexcept
    {
        return m_statusForm.get();
    }
    void Push(std::string text);
    void Drop();

private:
    void showCurrent();
    std::vector<std::string> m_texts;
    std::string m_current;
    std::unique_ptr<TInstallStatusForm> m_statusForm;
};

} // namespace quil
