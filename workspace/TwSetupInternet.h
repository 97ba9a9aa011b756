// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>

#include <string_view>

class QLineEdit;
class QTabWidget;

namespace quil {

class SettingsStore;

inline constexpr std::string_view kSetupInternetSection = "TwSetupInternet";
inline constexpr std::string_view kSetupInternetCaption = "Setup Internet";
inline constexpr int kSetupInternetHelpContext = 1910;

// "Setup Internet": the outgoing mail server and the owner's address that the line-up e-mail uses.
class TwSetupInternet : public QDialog
{
    Q_OBJECT

public:
    TwSetupInternet(SettingsStore& storage, QWidget* parent = nullptr);
    ~TwSetupInternet() override;

    // OK: the two texts into the settings, as typed.
    void OKBtnClick();
    void HelpBtnClick();

private:
    void FormCreate();

    SettingsStore& m_storage;
    QTabWidget* sfNotebook = nullptr;
    QLineEdit* sfSMTPhost = nullptr;
    QLineEdit* sfEmail = nullptr;
};

// Runs the dialog on its one page (whatever `page` asks); its placement is kept in `storage`.
void ShowSetupInternet(int page, SettingsStore& storage, QWidget* parent = nullptr);

} // namespace quil
