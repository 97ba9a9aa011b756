// SPDX-License-Identifier: MIT
#pragma once

#include "owner/PreferencesModel.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace quil {

// "Setup Preferences": the owner's team and password, the league opened at start-up, the folders, the
// default report format and the statistics season of reports. Bound to PreferencesModel.
class TwPreferences : public QDialog
{
    Q_OBJECT

public:
    explicit TwPreferences(QWidget* parent = nullptr);

    void sfAutoOpenFileClick();
    void sfAutoOpenFileNameClick();
    void folderClick(PreferencesFolder folder);
    void HelpBtnClick();

    PreferencesModel& model()
    {
        return m_model;
    }
    // The controls' values as OK reads them.
    PreferencesChoices choices() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fill();
    void showFolder(PreferencesFolder folder);
    QPushButton* folderButton(PreferencesFolder folder) const;

    PreferencesModel m_model;
    QTabWidget* sfNotebook = nullptr;
    QCheckBox* sfAutoOpenFile = nullptr;
    QRadioButton* sfSpecificLeague = nullptr;
    QRadioButton* sfLastLeague = nullptr;
    QPushButton* sfAutoOpenFileName = nullptr;
    QComboBox* sfTeam = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* sfPassword = nullptr;
    QPushButton* sfLeagueDir = nullptr;
    QPushButton* sfOwnerFileDir = nullptr;
    QPushButton* sfReportDir = nullptr;
    QComboBox* sfReportType = nullptr;
    QCheckBox* sfUseLastSeason = nullptr;
    QComboBox* sfFanTeamFormat = nullptr;
    QCheckBox* sfHideNoTeam = nullptr;
};

// Runs the dialog modally. OK stores the choices and recomputes what depends on them; Cancel, Escape and
// the close box put every setting back as it was. True on OK.
bool ShowPreferences(QWidget* parent = nullptr);

} // namespace quil
