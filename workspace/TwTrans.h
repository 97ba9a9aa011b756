// SPDX-License-Identifier: MIT
#pragma once

#include "owner/LineupModel.h"
#include "owner/LineupPages.h"

#include <QDialog>

#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTabWidget;
class QToolButton;

namespace quil {

class LineupGridView;
class LineupTableModel;
class SettingsStore;

inline constexpr std::string_view kLineupSection = "TwTrans";

// The line-up window ("Transactions & Starters"): one team's bench, starters and numbered backups for
// the week, the commands that move players between them, and the way to the line-up e-mail.
class TwTrans : public QDialog
{
    Q_OBJECT

public:
    // `storage`: where its placement is kept; `ownerTeam`: the owner's team id.
    TwTrans(SettingsStore& storage, std::optional<int> ownerTeam, QWidget* parent = nullptr);
    ~TwTrans() override;

    LineupModel& model()
    {
        return m_model;
    }

    // The reminders, once per opening (queued after the window first shows).
    void FormActivate();

    void sfTeamChange(int index);
    void sfPrevStarterTeamClick();
    void sfNextStarterTeamClick();
    void sfStartClick();
    void sfBenchClick();
    void sfBackupClick();
    void sfUnBackupClick();
    void sfStartAllClick();
    void sfBenchAllClick();
    void sfCopyClick();
    void sfReportClick();
    void sfBenchAllTeamsClick();
    void HelpBtnClick();

    // The commissioner pages, hidden in this program: the notebook's page change (leaving `from`, entering
    // `to`) and OK's store of a settings page showing.
    LineupPages& pages()
    {
        return m_pages;
    }
    void sfNotebookPageChange(int from, int to);
    void storeCurrentPage();
    void sfRosterTeamChange(int index);
    void sfPickupClick();
    void sfRosterMoveClick(TransactionType type);
    void SpeedButton1Click(int position);
    void sfPlayerSortChange(int index);
    void sfFindChange(const QString& text);
    void sfTradeBTeamChange(int index);
    void sfRemoveTradePlayerClick();
    void sfReviewSelect(int row);
    void sfDeleteTransactionClick();
    void sfDeleteTradeClick();

protected:
    void showEvent(QShowEvent* event) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    QWidget* buildStartersPage();
    QWidget* buildRosterMovesPage();
    QWidget* buildTradesPage();
    QWidget* buildReviewPage();
    QWidget* buildKittySetupPage();
    QWidget* buildOptionsPage();
    void refreshRosterMoves();
    void refreshPlayerGrid();
    void refreshTrades();
    void refreshReview();
    void loadSettingsPages();
    void readSettingsPages();
    void refresh();
    void run(LineupCommand command, LineupGrid source);
    void runOnPlayer(LineupCommand command, LineupGrid source, int player);
    LineupGridView* view(LineupGrid grid) const;
    int currentRow(LineupGrid grid) const;

    SettingsStore& m_storage;
    LineupModel m_model;
    bool m_activated = false; // shown once: the reminders are queued
    bool m_reminded = false;

    QTabWidget* sfNotebook = nullptr;
    QComboBox* sfStarterTeam = nullptr;
    QPushButton* sfPrevStarterTeam = nullptr;
    QPushButton* sfNextStarterTeam = nullptr;
    QLabel* slSeason = nullptr;
    QLabel* slStarterError = nullptr;
    QLabel* slBenchRoster = nullptr;
    QLabel* slBackupRoster = nullptr;
    LineupGridView* sfBenchGrid = nullptr;
    LineupGridView* sfStarterGrid = nullptr;
    LineupGridView* sfBackupGrid = nullptr;
    LineupTableModel* m_benchModel = nullptr;
    LineupTableModel* m_starterModel = nullptr;
    LineupTableModel* m_backupModel = nullptr;
    QPushButton* sfStart = nullptr;
    QPushButton* sfBench = nullptr;
    QPushButton* sfBackup = nullptr;
    QPushButton* sfUnBackup = nullptr;
    QPushButton* sfStartAll = nullptr;
    QPushButton* sfBenchAll = nullptr;
    QPushButton* sfCopy = nullptr;
    QPushButton* sfBenchAllTeams = nullptr;
    QPushButton* sfReport = nullptr;

    LineupPages m_pages;
    int m_page = 0;
    QComboBox* sfRosterTeam = nullptr;
    QTableWidget* sfRosterGrid = nullptr;
    QTableWidget* sfPlayerGrid = nullptr;
    std::vector<QToolButton*> m_positionButtons;
    QComboBox* sfPlayerSort = nullptr;
    QLineEdit* sfFind = nullptr;
    QLabel* slTotalTransactions = nullptr;
    QLabel* slPickups = nullptr;
    QLabel* slCurrentRoster = nullptr;
    QPushButton* sfPickup = nullptr;
    std::vector<QPushButton*> m_moveButtons; // Drop, Put on IR, Remove IR, Protect, UnProtect
    QComboBox* sfTradeATeam = nullptr;
    QComboBox* sfTradeBTeam = nullptr;
    QTableWidget* sfTradeAGrid = nullptr;
    QTableWidget* sfTradeBGrid = nullptr;
    QTableWidget* sfTradeGrid = nullptr;
    QTableWidget* sfReviewGrid = nullptr;
    QTableWidget* sfReviewTradeGrid = nullptr;
    QLabel* slInvalidTransactions = nullptr;
    std::vector<QCheckBox*> m_kittyOn;
    std::vector<QLineEdit*> m_kittyAmount;
    std::vector<QCheckBox*> m_kittyPrompt;
    QRadioButton* sfTradesPerTeam = nullptr;
    QRadioButton* sfTradesPerPlayer = nullptr;
    std::vector<QCheckBox*> m_options;
};

// The Starters command after its password gate: opens the line-up window on the owner's team and keeps
// (OK) or drops (Cancel) the line-up changes made in it.
void ShowTransactions(SettingsStore& storage, QWidget* parent = nullptr);

} // namespace quil
