// SPDX-License-Identifier: MIT
#pragma once

#include "platform/SettingsStore.h"
#include "workspace/Startup.h"

#include <QMainWindow>

#include <string>
#include <vector>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QTextEdit;
class QToolBar;

namespace quil {

inline constexpr std::string_view kMainCaption = "ZELK Rosterkeep 1999";

// The owner program's main window: its frame of menus, toolbar, date panel and text view, the start-up
// work of its first activation and the shut-down when it closes.
class TwMain : public QMainWindow
{
    Q_OBJECT

public:
    // `commandLine`: the program's parameters (the league to open).
    explicit TwMain(std::vector<std::string> commandLine = {}, QWidget* parent = nullptr);
    ~TwMain() override;

    // The first activation's start-up work; the program calls it once the window is shown. Later calls
    // do nothing.
    void FormActivate();
    // The start-up work and its hooks into units linked in later.
    Startup& startup()
    {
        return m_startup;
    }
    SettingsStore& registryStore()
    {
        return wRegistryStore;
    }

public slots:
    void mFileExitClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    // Commands whose windows are not part of the program yet.
    void notAvailable();

private:
    void buildMenus();
    void buildToolbar();
    void buildClient();
    QAction* addCommand(QMenu* menu, const char* name, const char* caption);
    QMenu* addMenu(QMenu* parent, const char* name, const char* caption);
    QAction* addButton(const char* name, const char* caption, const char* hint);
    void FormCreate();
    void FormClose();

    SettingsStore wRegistryStore;
    Startup m_startup;

    QToolBar* sfToolbar = nullptr;
    QFrame* sfDatePanel = nullptr;
    QLabel* slUseCommish = nullptr;
    QLabel* slVersion = nullptr;
    QLabel* slLeague = nullptr;
    QTextEdit* sfText = nullptr;
};

} // namespace quil
