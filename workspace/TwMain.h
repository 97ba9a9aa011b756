// SPDX-License-Identifier: MIT
#pragma once

#include "owner/MainWindowModel.h"
#include "owner/MainWindowView.h"
#include "owner/ReportMenuModel.h"
#include "owner/Startup.h"
#include "platform/SettingsStore.h"

#include <QMainWindow>

#include <optional>
#include <string>
#include <vector>

class QAction;
class QEvent;
class QFrame;
class QLabel;
class QMenu;
class QTextEdit;
class QToolBar;

namespace quil {

class LeagueDateField;
class TAppData;

inline constexpr std::string_view kMainCaption = "ZELK Rosterkeep 1999";

// The owner program's main window: its frame of menus, toolbar, date panel and text view, the start-up
// work of its first activation and the shut-down when it closes. It is the program's main-window view
// while it exists.
class TwMain : public QMainWindow, public MainWindowView
{
    Q_OBJECT

public:
    // `commandLine`: the program's parameters (the league to open).
    // The report menus run the reports with the builders of the table, which must outlive the window.
    explicit TwMain(std::vector<std::string> commandLine = {}, QWidget* parent = nullptr,
                    const ReportBuilderTable& builders = reportBuilders());
    ~TwMain() override;

    // The program's data module, made after the window (null: none). The windows other than the main one
    // keep their settings in its store.
    void setAppData(TAppData* appData)
    {
        m_appData = appData;
    }

    // The first activation's start-up work; the program calls it once the window is shown. Later calls
    // do nothing.
    void FormActivate();
    Startup& startup()
    {
        return m_startup;
    }
    SettingsStore& registryStore()
    {
        return wRegistryStore;
    }
    // The window's behaviour.
    MainWindowModel& model()
    {
        return m_model;
    }

    // The main-window view. refresh(): every label and command state from the program's state.
    void refresh() override;
    // Rebuilds "&Reports", "&View", "Modify &Report" and "&Delete Report" from the report definitions.
    void createReportMenu() override;
    void showLeagueDate(DayNumber day) override;
    void showOwnerInfo() override;
    double logicalDpi() const override;
    // Starters, after its password gate: the line-up window.
    bool showPreferences() override;
    void showTransactions() override;
    // The statistics windows: the Select Player dialog (the picked player, nothing when cancelled) and
    // the team and individual statistics editors.
    bool hasStatsWindows() const override
    {
        return true;
    }
    std::optional<int> selectPlayer() override;
    void editTeamStats(int unit) override;
    void editIndividualStats(int player) override;
    void showStatsChecker(StatsCheckerModel& model) override;
    // Browse Players: the Player Information window.
    void showPlayerInformation() override;

    // Shows OwnerInf.RTF of the program folder in the text view.
    void mViewZELKClick();
    // The text view for the report lists: a rich-text or plain (Windows-1252) file, cursor at the
    // start; false, after saying why, when it cannot be read.
    bool loadTextFile(const std::string& path);
    // One margin for the whole document, or the four apart (twips).
    void setTextMargins(int twips);
    void setTextMargins(int top, int bottom, int left, int right);
    // A UTF-8 plain text file, never read as rich text (a report line may begin with "{\\rtf").
    bool loadPlainText(const std::string& path);
    void setTextFont(const std::string& family, int pointSize);

public slots:
    void mFileExitClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    // Commands whose windows are not part of the program yet.
    void notAvailable();
    void mUseCommishClick();
    void mCopyCommishClick();

private:
    void buildMenus();
    void fillReportMenu(const char* name, const std::vector<ReportMenuEntry>& entries, void (TwMain::*click)(int));
    void mNewReportClick(int type);
    void mReportClick(int tag);
    void mViewClick(int tag);
    void mSetupReportsClick(int tag);
    void mDeleteReportClick(int tag);
    void buildToolbar();
    void buildClient();
    QAction* addCommand(QMenu* menu, const char* name, const char* caption);
    QMenu* addMenu(QMenu* parent, const char* name, const char* caption);
    QAction* addButton(const char* name, const char* caption, const char* hint);
    void FormCreate();
    void FormClose();
    void setEnabled(const char* name, bool on);
    void setLeagueDateField(DayNumber day);
    void fitWeekLabel();
    void sfLeagueDateChange(DayNumber day);

    SettingsStore wRegistryStore;
    Startup m_startup;
    MainWindowModel m_model;
    ReportMenuModel m_reportMenus;

    QToolBar* sfToolbar = nullptr;
    QFrame* sfDatePanel = nullptr;
    QLabel* slSeason = nullptr;
    QLabel* slWeek = nullptr;
    QLabel* slLeagueDate = nullptr;
    QLabel* slTodaysDate = nullptr;
    LeagueDateField* sfLeagueDate = nullptr;
    QLabel* slUseCommish = nullptr;
    QLabel* slVersion = nullptr;
    QLabel* slLeague = nullptr;
    QTextEdit* sfText = nullptr;
    // The window is the main-window view while it exists.
    std::optional<ScopedPort<MainWindowView>> m_installedView;
    TAppData* m_appData = nullptr;
};

} // namespace quil
