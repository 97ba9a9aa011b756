// SPDX-License-Identifier: MIT
#pragma once

#include "owner/PlayerInfoModel.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QPushButton;
class QStringListModel;
class QTabWidget;

namespace quil {

// "Player Information": one player of the index at a time, his name (manual players only) and the
// position the league counts him at, his pro data and owners, and the deletion of manual players.
class TwPlayers : public QDialog
{
    Q_OBJECT

public:
    explicit TwPlayers(QWidget* parent = nullptr);
    ~TwPlayers() override;

    PlayerInfoModel& model()
    {
        return m_model;
    }

    void sfPrevPlayerClick();
    void sfNextPlayerClick();
    void sfFindClick();
    void sfPositionActivated(int index);
    void sfShowPictureClick();
    void sfDeletePlayerClick();
    void sfBatchDeleteClick();
    void sfNotebookChange(int page);
    void HelpBtnClick();

public slots:
    void accept() override;

private:
    void FormCreate();
    QWidget* buildInfoPage();
    QWidget* buildFantasyPage();
    QWidget* buildMaintenancePage();
    void showPlayer();
    void showPicture();
    void fillMaintenanceLists();
    void enableMaintenance();

    PlayerInfoModel m_model;

    QGroupBox* slPlayerInfo = nullptr;
    QLineEdit* sfPlayerName = nullptr;
    QComboBox* sfPosition = nullptr;
    QPushButton* sfPrevPlayer = nullptr;
    QPushButton* sfNextPlayer = nullptr;
    QPushButton* sfFind = nullptr;
    QTabWidget* sfNotebook = nullptr;
    QComboBox* sfNFLTeam = nullptr;
    QLabel* slProDivision = nullptr;
    QLineEdit* sfDraftYear = nullptr;
    QLineEdit* sfDraftRound = nullptr;
    QLineEdit* sfDraftPick = nullptr;
    QLineEdit* sfDraftTeam = nullptr;
    QLineEdit* sfCollege = nullptr;
    QLineEdit* sfHeight = nullptr;
    QLineEdit* sfPounds = nullptr;
    QLineEdit* sfBirthDate = nullptr;
    QLineEdit* sfAge = nullptr;
    QCheckBox* sfShowPicture = nullptr;
    QLabel* sfPicture = nullptr;
    QListWidget* sfFanTeam = nullptr;
    QListView* sfDeletePlayers = nullptr;
    QListView* sfReplacePlayers = nullptr;
    QStringListModel* m_deleteRows = nullptr;
    QStringListModel* m_replaceRows = nullptr;
    QPushButton* sfDeletePlayer = nullptr;
    QPushButton* sfBatchDelete = nullptr;
    QPushButton* sfAddPlayer = nullptr;
};

// Browse Players: the window over the index of every position, run modally; its closing steps after.
void BrowsePlayers(QWidget* parent = nullptr);

} // namespace quil
