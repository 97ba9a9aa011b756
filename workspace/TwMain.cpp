// SPDX-License-Identifier: MIT
#include "workspace/TwMain.h"

#include "core/UiPort.h"
#include "workspace/FormState.h"
#include "workspace/RegistryKeys.h"

#include <QAction>
#include <QCloseEvent>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace quil {
namespace {

QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

QLabel* label(QWidget* parent, const char* name, const char* caption, bool bold, int pointSize = 0)
{
    auto* l = new QLabel(text(caption), parent);
    l->setTextFormat(Qt::PlainText);
    if (name != nullptr) {
        l->setObjectName(text(name));
    }
    QFont f = l->font();
    f.setBold(bold);
    if (pointSize > 0) {
        f.setPointSize(pointSize);
    }
    l->setFont(f);
    return l;
}

} // namespace

TwMain::TwMain(std::vector<std::string> commandLine, QWidget* parent)
    : QMainWindow(parent), wRegistryStore(SettingsStore::defaultFile()),
      m_startup(wRegistryStore, std::move(commandLine))
{
    setObjectName(QStringLiteral("wMain"));
    setWindowTitle(QString::fromUtf8(kMainCaption.data(), static_cast<qsizetype>(kMainCaption.size())));
    QFont base(QStringLiteral("Arial"));
    base.setStyleHint(QFont::SansSerif);
    base.setPointSize(8);
    setFont(base);
    resize(640, 480);

    buildMenus();
    buildToolbar();
    buildClient();
    m_startup.hooks.logicalDpi = [this] {
        const QScreen* s = screen();
        return s != nullptr ? s->logicalDotsPerInch() : kNormalDpi;
    };

    restoreFormState(*this, wRegistryStore, kMainSection);
    FormCreate();
}

TwMain::~TwMain() = default;

QAction* TwMain::addCommand(QMenu* menu, const char* name, const char* caption)
{
    QAction* a = menu->addAction(text(caption));
    a->setObjectName(text(name));
    return a;
}

QMenu* TwMain::addMenu(QMenu* parent, const char* name, const char* caption)
{
    QMenu* m = parent != nullptr ? parent->addMenu(text(caption)) : menuBar()->addMenu(text(caption));
    m->setObjectName(text(name));
    m->menuAction()->setObjectName(text(name));
    return m;
}

QAction* TwMain::addButton(const char* name, const char* caption, const char* hint)
{
    QAction* a = sfToolbar->addAction(text(caption));
    a->setObjectName(text(name));
    a->setToolTip(text(hint));
    a->setStatusTip(text(hint));
    return a;
}

void TwMain::buildMenus()
{
    // Lists whose items come from the report definitions show one inactive line until they are filled.
    const auto placeholder = [](QMenu* m) { m->addAction(QStringLiteral("(not available yet)"))->setEnabled(false); };
    const auto later = [this](QAction* a) { connect(a, &QAction::triggered, this, &TwMain::notAvailable); };

    QMenu* file = addMenu(nullptr, "mFile", "&File");
    QAction* open = addCommand(file, "mFileOpen", "&Open League...");
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    later(open);
    later(addCommand(file, "mFileOpenZip", "&Open Weekly Owner Zip &File..."));
    connect(addCommand(file, "mFileExit", "E&xit "), &QAction::triggered, this, &TwMain::mFileExitClick);

    QMenu* setup = addMenu(nullptr, "mSetup", "S&etup");
    placeholder(addMenu(setup, "mSetupReports", "&Modify Report"));
    placeholder(addMenu(setup, "mNewReport", "Ne&w Report"));
    placeholder(addMenu(setup, "mDeleteReport", "&Delete Report"));
    setup->addSeparator();
    later(addCommand(setup, "mUseCommish", "&Use Commish Reports"));
    later(addCommand(setup, "mCopyCommish", "&Copy Commish Settings..."));
    setup->addSeparator();
    later(addCommand(setup, "Internet1", "&Internet..."));
    later(addCommand(setup, "Preferences1", "P&references..."));
    setup->addSeparator();
    later(addCommand(setup, "NextSeason1", "&Next Season"));
    later(addCommand(setup, "PreviousSeason1", "&Previous Season"));

    QMenu* season = addMenu(nullptr, "mSeason", "&Season Tasks");
    later(addCommand(season, "mPlayerTransactions", "&Starters..."));
    later(addCommand(season, "mBrowsePlayers", "&Browse Players..."));
    later(addCommand(season, "mStatsChecker", "Stats &Checker..."));
    later(addCommand(season, "mViewStats", "&View Stats..."));
    season->addSeparator();
    later(addCommand(season, "mNextWeek", "&Next Week"));
    later(addCommand(season, "mPrevWeek", "&Previous Week"));
    // Never shown; it carries its enable state.
    addCommand(season, "mSalary", "Salary Cap Management...")->setVisible(false);

    placeholder(addMenu(nullptr, "mReports", "&Reports"));

    QMenu* tools = addMenu(nullptr, "mTools", "&Tools");
    later(addCommand(tools, "mToolsRecalc", "Re&calculate Scores"));
    addCommand(tools, "mToolsReset", "Re&set League...")->setVisible(false);

    placeholder(addMenu(nullptr, "mView", "&View"));

    QMenu* help = addMenu(nullptr, "mHelp", "&Help");
    later(addCommand(help, "About1", "&About"));
}

void TwMain::buildToolbar()
{
    sfToolbar = addToolBar(QStringLiteral("Toolbar"));
    sfToolbar->setObjectName(QStringLiteral("sfToolbar"));
    sfToolbar->setMovable(false);
    sfToolbar->setFloatable(false);
    sfToolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    sfToolbar->toggleViewAction()->setEnabled(false);

    const auto later = [this](QAction* a) { connect(a, &QAction::triggered, this, &TwMain::notAvailable); };
    later(addButton("mFileOpenBtn", "Open", "Open League"));
    later(addButton("mFileOpenZipBtn", "Open", "Open Weekly Owner ZIP file"));
    sfToolbar->addSeparator();
    later(addButton("mTransBtn", "Starters", "Select Starters"));
    later(addButton("mStatsCheckerBtn", "Stats", "Stats Checker"));
    later(addButton("mBrowsePlayersBtn", "Players", "Browse Players"));
    sfToolbar->addSeparator();
    for (const auto& [name, caption] :
         {std::pair{"mSalaryBtn", "Salary"}, std::pair{"mKittyBtn", "Kitty"}, std::pair{"mSetupReportsBtn", "Setup"}}) {
        addButton(name, caption, caption)->setVisible(false);
    }
}

void TwMain::buildClient()
{
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    auto* column = new QVBoxLayout(client);

    sfDatePanel = new QFrame(client);
    sfDatePanel->setObjectName(QStringLiteral("sfDatePanel"));
    sfDatePanel->setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(sfDatePanel);
    row->addWidget(label(sfDatePanel, nullptr, "Season:", false));
    row->addWidget(label(sfDatePanel, "slSeason", "", true, 12));
    auto* prev = new QToolButton(sfDatePanel);
    prev->setObjectName(QStringLiteral("mPrevBtn"));
    prev->setArrowType(Qt::LeftArrow);
    prev->setToolTip(QStringLiteral("Previous Week"));
    row->addWidget(prev);
    row->addWidget(label(sfDatePanel, "slWeek", "", false, 14));
    auto* next = new QToolButton(sfDatePanel);
    next->setObjectName(QStringLiteral("mNextBtn"));
    next->setArrowType(Qt::RightArrow);
    next->setToolTip(QStringLiteral("Next Week"));
    row->addWidget(next);
    row->addStretch();
    row->addWidget(label(sfDatePanel, nullptr, "League Date:", false));
    row->addWidget(label(sfDatePanel, "slLeagueDate", "", true));
    auto* date = new QDateEdit(sfDatePanel);
    date->setObjectName(QStringLiteral("sfLeagueDate"));
    date->setCalendarPopup(true);
    row->addWidget(date);
    row->addStretch();
    row->addWidget(label(sfDatePanel, nullptr, "Today's Date:", false));
    QLabel* today = label(sfDatePanel, "slTodaysDate", "", true);
    today->setToolTip(QStringLiteral("Click to Transfer Today's Date to the League Date"));
    row->addWidget(today);
    column->addWidget(sfDatePanel);

    slUseCommish =
        label(client, "slUseCommish",
              "You are using the Commissioner's Report Settings - Any Changes you make will not be Saved...", true);
    slUseCommish->setAlignment(Qt::AlignHCenter);
    slUseCommish->hide();
    column->addWidget(slUseCommish);
    slVersion = label(client, "slVersion", "", false);
    slVersion->setAlignment(Qt::AlignHCenter);
    column->addWidget(slVersion);
    slLeague = label(client, "slLeague", "(none)", true);
    slLeague->setAlignment(Qt::AlignHCenter);
    column->addWidget(slLeague);

    sfText = new QTextEdit(client);
    sfText->setObjectName(QStringLiteral("sfText"));
    sfText->setReadOnly(true);
    column->addWidget(sfText, 1);
    setCentralWidget(client);
}

// Before a league is in memory the commands that need one are off; the window refresh turns them on
// as the state allows.
void TwMain::FormCreate()
{
    for (const char* name :
         {"mFileOpen", "mSetup", "mSetupReports", "mSeason", "mSalary", "mReports", "mView", "mToolsReset",
          "mFileOpenBtn", "mSetupReportsBtn", "mTransBtn", "mKittyBtn", "mSalaryBtn"}) {
        if (auto* a = findChild<QAction*>(text(name))) {
            a->setEnabled(false);
        }
    }
    sfDatePanel->setEnabled(false);
}

void TwMain::FormActivate()
{
    if (m_startup.hasRun()) {
        return;
    }
    try {
        m_startup.runOnce();
    } catch (const std::exception& e) {
        showError(e.what());
    }
}

void TwMain::FormClose()
{
    m_startup.shutdown();
    saveFormState(*this, wRegistryStore, kMainSection);
}

void TwMain::closeEvent(QCloseEvent* event)
{
    FormClose();
    event->accept();
}

void TwMain::mFileExitClick()
{
    close();
}

void TwMain::notAvailable()
{
    showInformation("This command is not available yet.");
}

} // namespace quil
