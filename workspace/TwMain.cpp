// SPDX-License-Identifier: MIT
#include "workspace/TwMain.h"
#include "workspace/ToolbarIcons.h"

#include "core/Clock.h"
#include "core/CommonTexts.h"
#include "core/Cp1252.h"
#include "core/UiPort.h"
#include "owner/RegistryKeys.h"
#include "platform/FileSystem.h"
#include "reports/ReportState.h"
#include "reports/RtfReader.h"
#include "reports/ui/ReportWindows.h"
#include "workspace/AppData.h"
#include "workspace/FormState.h"
#include "workspace/LeagueDateField.h"
#include "workspace/TwAboutBox.h"
#include "workspace/TwIndividualStats.h"
#include "workspace/TwPlayers.h"
#include "workspace/TwPreferences.h"
#include "workspace/TwSelectPlayer.h"
#include "workspace/TwSetupInternet.h"
#include "workspace/TwStatsChecker.h"
#include "workspace/TwTeamStats.h"
#include "workspace/TwTrans.h"

#include <QAction>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextFrameFormat>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace quil {
namespace {

// Builds the main window and connects its menus, toolbar and date panel to a MainWindowModel,
// which does the work behind most commands. Widgets and actions are looked up by object name, so
// one name list serves both building and enabling. State flows one way: refresh asks the model for
// texts and command states and writes them to the widgets. Report menus are filled from entry
// lists, and a click passes the entry's tag to m_reportMenus. The large text area shows the owner
// information or a finished report, and startup and shutdown run through m_startup.
QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Takes the length from the view, so it also serves text without a closing null. std::string
// arguments land here too.
QString text(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The information file is a few kilobytes; anything this large is not one.
constexpr std::uint64_t kOwnerInfoCap = 16u << 20;

// The form's sizes are written for its 8-point base font; on screen they keep their ratio to the
// desktop's own font, which the window uses instead of the form's Arial.
constexpr double kFormBasePoints = 8.0;

// Scales the desktop font by formPoints / 8: on a 10-point desktop a form size of 12 gives 15
// points. A font set in pixels reports no point size and is scaled by its pixel size, so 16 pixels
// become 24. A formPoints of 0 returns the desktop font as it is.
QFont formFont(const QFont& desktop, int formPoints)
{
    QFont f = desktop;
    if (formPoints > 0 && desktop.pointSizeF() > 0) {
        f.setPointSizeF(desktop.pointSizeF() * formPoints / kFormBasePoints);
    } else if (formPoints > 0 && desktop.pixelSize() > 0) {
        f.setPixelSize(qRound(desktop.pixelSize() * formPoints / kFormBasePoints));
    }
    return f;
}

// A pointSize of 0 keeps the desktop's size. A null name is for fixed captions that no code looks
// up.
QLabel* label(QWidget* parent, const char* name, const char* caption, bool bold, int pointSize = 0)
{
    auto* l = new QLabel(text(caption), parent);
    l->setTextFormat(Qt::PlainText);
    if (name != nullptr) {
        l->setObjectName(text(name));
    }
    QFont f = formFont(l->font(), pointSize);
    f.setBold(bold);
    l->setFont(f);
    return l;
}

// The week label's texts at their widest, and its two looks: in the season and out of it.
constexpr int kWeekPointsInSeason = 14;
constexpr int kWeekPointsOutside = 12;

} // namespace

// wRegistryStore must be declared before m_startup and m_model, since both are built from it and
// members are initialised in the order of their declaration.
TwMain::TwMain(std::vector<std::string> commandLine, QWidget* parent, const ReportBuilderTable& builders)
    : QMainWindow(parent), wRegistryStore(SettingsStore::defaultFile()),
      m_startup(wRegistryStore, std::move(commandLine)), m_model(wRegistryStore), m_reportMenus(builders)
{
    setObjectName(QStringLiteral("wMain"));
    setWindowTitle(QString::fromUtf8(kMainCaption.data(), static_cast<qsizetype>(kMainCaption.size())));
    // The desktop's font, as menus and pop-ups use it (the form's Arial 8 is missing on most desktops).
    resize(640, 480);

    // The build steps come before the last three lines: the view methods use the widgets made
    // here, and FormCreate finds the actions by name.
    buildMenus();
    buildToolbar();
    buildClient();
    m_installedView.emplace(*this);

    restoreFormState(*this, wRegistryStore, kMainSection);
    FormCreate();
}

TwMain::~TwMain()
{
    // Taken down first, while the window and its widgets are still whole, so nothing can reach a
    // half-destroyed window through it.
    m_installedView.reset();
}

void TwMain::showLeagueDate(DayNumber day)
{
    setLeagueDateField(day);
}

void TwMain::showOwnerInfo()
{
    mViewZELKClick();
}

bool TwMain::showPreferences()
{
    return ShowPreferences(this);
}

void TwMain::showTransactions()
{
    // The application data's storage is used once there is one, and until then the store this
    // window opened itself. The Internet setup command makes the same choice.
    ShowTransactions(m_appData != nullptr ? m_appData->ProgramStorage : wRegistryStore, this);
}

std::optional<int> TwMain::selectPlayer()
{
    return RunSelectPlayer(this);
}

void TwMain::editTeamStats(int unit)
{
    EditTeamStats(unit, this);
}

void TwMain::editIndividualStats(int player)
{
    EditIndividualStats(player, this);
}

void TwMain::showStatsChecker(StatsCheckerModel& model)
{
    RunStatsChecker(model, this);
}

void TwMain::showPlayerInformation()
{
    BrowsePlayers(this);
}

double TwMain::logicalDpi() const
{
    const QScreen* s = screen();
    // A window may have no screen, in which case the normal resolution stands in.
    return s != nullptr ? s->logicalDotsPerInch() : kNormalDpi;
}

// The object name is the key by which setEnabled finds the action later, so it must match the
// names used in FormCreate and refresh.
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
    // The name goes on the menu and on its action. fillReportMenu looks for a QMenu, while
    // setEnabled looks for a QAction, and disabling that action turns off the whole menu.
    m->menuAction()->setObjectName(text(name));
    return m;
}

QAction* TwMain::addButton(const char* name, const char* caption, const char* hint)
{
    // The hint serves as tool tip and status text, which matters where two buttons share the
    // caption "Open".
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
    // Calls the given model method when the action fires. The model is a member of this window,
    // and the connection ends with the window.
    const auto bind = [this](QAction* a, auto method) {
        connect(a, &QAction::triggered, this, [this, method] { (m_model.*method)(); });
    };

    QMenu* file = addMenu(nullptr, "mFile", "&File");
    QAction* open = addCommand(file, "mFileOpen", "&Open League...");
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    bind(open, &MainWindowModel::openLeague);
    bind(addCommand(file, "mFileOpenZip", "&Open Weekly Owner Zip &File..."), &MainWindowModel::importOwnerZip);
    connect(addCommand(file, "mFileExit", "E&xit "), &QAction::triggered, this, &TwMain::mFileExitClick);

    QMenu* setup = addMenu(nullptr, "mSetup", "S&etup");
    placeholder(addMenu(setup, "mSetupReports", "&Modify Report"));
    addMenu(setup, "mNewReport", "Ne&w Report");
    // Every report type, tagged with its type. The setup dialog that makes the new definition is not built yet.
    fillReportMenu("mNewReport", ReportMenuModel::newReportMenu(), &TwMain::mNewReportClick);
    placeholder(addMenu(setup, "mDeleteReport", "&Delete Report"));
    setup->addSeparator();
    QAction* commish = addCommand(setup, "mUseCommish", "&Use Commish Reports");
    // Qt flips the check mark itself on a click; refresh then sets it to the real state.
    commish->setCheckable(true);
    connect(commish, &QAction::triggered, this, &TwMain::mUseCommishClick);
    connect(addCommand(setup, "mCopyCommish", "&Copy Commish Settings..."), &QAction::triggered, this,
            &TwMain::mCopyCommishClick);
    setup->addSeparator();
    // The storage is chosen at the click, not while the menu is built, because m_appData may be
    // set later.
    connect(addCommand(setup, "Internet1", "&Internet..."), &QAction::triggered, this,
            [this] { ShowSetupInternet(1, m_appData != nullptr ? m_appData->ProgramStorage : wRegistryStore, this); });
    bind(addCommand(setup, "Preferences1", "P&references..."), &MainWindowModel::preferences);
    setup->addSeparator();
    bind(addCommand(setup, "NextSeason1", "&Next Season"), &MainWindowModel::nextSeason);
    bind(addCommand(setup, "PreviousSeason1", "&Previous Season"), &MainWindowModel::previousSeason);

    QMenu* season = addMenu(nullptr, "mSeason", "&Season Tasks");
    bind(addCommand(season, "mPlayerTransactions", "&Starters..."), &MainWindowModel::starters);
    bind(addCommand(season, "mBrowsePlayers", "&Browse Players..."), &MainWindowModel::browsePlayers);
    bind(addCommand(season, "mStatsChecker", "Stats &Checker..."), &MainWindowModel::statsChecker);
    bind(addCommand(season, "mViewStats", "&View Stats..."), &MainWindowModel::viewStats);
    season->addSeparator();
    bind(addCommand(season, "mNextWeek", "&Next Week"), &MainWindowModel::nextWeek);
    bind(addCommand(season, "mPrevWeek", "&Previous Week"), &MainWindowModel::previousWeek);
    // Never shown; it carries its enable state.
    addCommand(season, "mSalary", "Salary Cap Management...")->setVisible(false);

    placeholder(addMenu(nullptr, "mReports", "&Reports"));

    QMenu* tools = addMenu(nullptr, "mTools", "&Tools");
    bind(addCommand(tools, "mToolsRecalc", "Re&calculate Scores"), &MainWindowModel::recalculateScores);
    addCommand(tools, "mToolsReset", "Re&set League...")->setVisible(false);

    placeholder(addMenu(nullptr, "mView", "&View"));

    QMenu* help = addMenu(nullptr, "mHelp", "&Help");
    connect(addCommand(help, "About1", "&About"), &QAction::triggered, this, [this] { ShowAbout(this); });
}

// Empties the named menu and fills it again, so it can be called as often as the definitions
// change. Each item calls click with the item's tag.
void TwMain::fillReportMenu(const char* name, const std::vector<ReportMenuEntry>& entries, void (TwMain::*click)(int))
{
    auto* menu = findChild<QMenu*>(text(name));
    if (menu == nullptr) {
        return;
    }
    menu->clear();
    // clear removes the actions, but a submenu is a child object of its own and would stay behind.
    // Without this, each refill would leave another set of hidden submenus.
    for (QMenu* sub : menu->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) {
        delete sub;
    }
    const auto addItem = [this, click](QMenu* m, const ReportMenuItem& item) {
        QAction* a = m->addAction(text(item.caption));
        a->setData(item.tag);
        // The tag is copied because the lambda outlives the entry list, which may be a temporary
        // of the caller.
        const int tag = item.tag;
        connect(a, &QAction::triggered, this, [this, click, tag] { (this->*click)(tag); });
    };
    for (const ReportMenuEntry& entry : entries) {
        switch (entry.kind) {
        case ReportMenuEntry::Kind::Separator:
            menu->addSeparator();
            break;
        case ReportMenuEntry::Kind::Item:
            // An Item entry uses just its first element, so its list must not be empty.
            addItem(menu, entry.items.front());
            break;
        case ReportMenuEntry::Kind::Submenu: {
            // The submenu gets menu as its direct parent, which is how the next refill finds and
            // deletes it.
            QMenu* sub = new QMenu(text(entry.title), menu);
            menu->addMenu(sub);
            for (const ReportMenuItem& item : entry.items) {
                addItem(sub, item);
            }
            break;
        }
        }
    }
}

// Replaces the contents of all four definition-driven menus, including their inactive placeholder
// lines, and ends with refresh so that the enable states fit the new lists.
void TwMain::createReportMenu()
{
    const ReportMenus menus = ReportMenuModel::menus();
    fillReportMenu("mReports", menus.reports, &TwMain::mReportClick);
    fillReportMenu("mView", menus.view, &TwMain::mViewClick);
    fillReportMenu("mSetupReports", menus.modify, &TwMain::mSetupReportsClick);
    fillReportMenu("mDeleteReport", menus.remove, &TwMain::mDeleteReportClick);
    if (auto* modify = findChild<QMenu*>(QStringLiteral("mSetupReports"))) {
        // The access key moves from M to R when the real list replaces the placeholder.
        modify->setTitle(QStringLiteral("Modify &Report"));
    }
    refresh();
}

void TwMain::mNewReportClick(int /*type*/)
{
    notAvailable();
}

void TwMain::mReportClick(int tag)
{
    // A true result means the menus are built again; otherwise the present items and their tags
    // stay in use.
    if (m_reportMenus.runReport(tag)) {
        createReportMenu();
    }
}

void TwMain::mViewClick(int tag)
{
    // Without a view request the text on screen stays as it was.
    const std::optional<ReportViewRequest> view = m_reportMenus.viewReport(tag);
    if (!view) {
        return;
    }
    sfText->clear();
    // The font is set before the load, so the report is laid out in it from the start. If the load
    // fails, the area stays empty and the margins are left alone.
    sfText->document()->setDefaultFont(reportFixedFont(view->fontSize));
    if (loadPlainText(view->textFile.string())) {
        // After the load, which lays the document out anew.
        setTextMargins(view->topTwips, view->bottomTwips, view->leftTwips, view->rightTwips);
    }
}

void TwMain::mSetupReportsClick(int tag)
{
    if (m_reportMenus.modifyReport(tag)) {
        createReportMenu();
    }
}

void TwMain::mDeleteReportClick(int tag)
{
    m_reportMenus.deleteReport(tag);
    // Rebuilt whether or not the model removed anything.
    createReportMenu();
}

void TwMain::mUseCommishClick()
{
    // The click has already changed the check mark, so refresh sets it again from the report
    // state, and the mark cannot disagree with what the model did.
    m_reportMenus.useCommishReports();
    refresh();
    createReportMenu();
}

void TwMain::mCopyCommishClick()
{
    if (m_reportMenus.copyCommishReports()) {
        createReportMenu();
    }
}

// Buttons carry the names of their menu commands' counterparts with "Btn" at the end, and refresh
// sets such pairs together. Most share a model method with the menu command.
void TwMain::buildToolbar()
{
    sfToolbar = addToolBar(QStringLiteral("Toolbar"));
    sfToolbar->setObjectName(QStringLiteral("sfToolbar"));
    sfToolbar->setMovable(false);
    sfToolbar->setFloatable(false);
    // A picture on every button tells the two "Open" buttons apart; the caption stays under it.
    sfToolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // This action sits in the window's context menu; with it disabled the user cannot hide the
    // toolbar there.
    sfToolbar->toggleViewAction()->setEnabled(false);

    const auto bind = [this](QAction* a, auto method) {
        connect(a, &QAction::triggered, this, [this, method] { (m_model.*method)(); });
    };
    // Returns the action it was given, so that naming, picture and binding fit in one expression.
    const auto pictured = [](QAction* a, ToolbarIcon icon) {
        a->setIcon(toolbarIcon(icon));
        return a;
    };
    bind(pictured(addButton("mFileOpenBtn", "Open", "Open League"), ToolbarIcon::OpenLeague),
         &MainWindowModel::openLeague);
    bind(pictured(addButton("mFileOpenZipBtn", "Open", "Open Weekly Owner ZIP file"), ToolbarIcon::ImportOwnerZip),
         &MainWindowModel::importOwnerZip);
    sfToolbar->addSeparator();
    bind(pictured(addButton("mTransBtn", "Starters", "Select Starters"), ToolbarIcon::Starters),
         &MainWindowModel::starters);
    bind(pictured(addButton("mStatsCheckerBtn", "Stats", "Stats Checker"), ToolbarIcon::StatsChecker),
         &MainWindowModel::statsChecker);
    bind(pictured(addButton("mBrowsePlayersBtn", "Players", "Browse Players"), ToolbarIcon::BrowsePlayers),
         &MainWindowModel::browsePlayers);
    sfToolbar->addSeparator();
    // Hidden buttons still exist as actions, so the calls that set their enable state by name find
    // them.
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
    slSeason = label(sfDatePanel, "slSeason", "", true, 12);
    // A label does not paint its own background by default. Without this, the dark look that
    // refresh gives to other seasons would not show.
    slSeason->setAutoFillBackground(true);
    row->addWidget(slSeason);
    auto* prev = new QToolButton(sfDatePanel);
    prev->setObjectName(QStringLiteral("mPrevBtn"));
    prev->setArrowType(Qt::LeftArrow);
    prev->setToolTip(QStringLiteral("Previous Week"));
    connect(prev, &QToolButton::clicked, this, [this] { m_model.previousWeek(); });
    row->addWidget(prev);
    slWeek = label(sfDatePanel, "slWeek", "", false, kWeekPointsInSeason);
    slWeek->setAutoFillBackground(true);
    slWeek->setAlignment(Qt::AlignCenter);
    // Fixes the width while the label is still empty, so the row does not shift when the first
    // text arrives.
    fitWeekLabel();
    row->addWidget(slWeek);
    auto* next = new QToolButton(sfDatePanel);
    next->setObjectName(QStringLiteral("mNextBtn"));
    next->setArrowType(Qt::RightArrow);
    next->setToolTip(QStringLiteral("Next Week"));
    connect(next, &QToolButton::clicked, this, [this] { m_model.nextWeek(); });
    row->addWidget(next);
    row->addStretch();
    row->addWidget(label(sfDatePanel, nullptr, "League Date:", false));
    slLeagueDate = label(sfDatePanel, "slLeagueDate", "", true);
    row->addWidget(slLeagueDate);
    sfLeagueDate = new LeagueDateField(sfDatePanel);
    sfLeagueDate->setObjectName(QStringLiteral("sfLeagueDate"));
    // Only a user's pick comes through here; setDate in setLeagueDateField stays silent.
    connect(sfLeagueDate, &LeagueDateField::datePicked, this,
            [this](const QDate& d) { sfLeagueDateChange(toDayNumber(d)); });
    row->addWidget(sfLeagueDate);
    row->addStretch();
    row->addWidget(label(sfDatePanel, nullptr, "Today's Date:", false));
    slTodaysDate = label(sfDatePanel, "slTodaysDate", "", true);
    slTodaysDate->setToolTip(QStringLiteral("Click to Transfer Today's Date to the League Date"));
    // A QLabel has no clicked signal, so its mouse events are caught in eventFilter.
    slTodaysDate->installEventFilter(this);
    row->addWidget(slTodaysDate);
    column->addWidget(sfDatePanel);

    slUseCommish =
        label(client, "slUseCommish",
              "You are using the Commissioner's Report Settings - Any Changes you make will not be Saved...", true);
    slUseCommish->setAlignment(Qt::AlignHCenter);
    // Hidden until refresh learns from the model that the commissioner's reports are in use.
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
    // The stretch of 1 gives all spare height to the text area; the rows above keep their natural
    // height.
    column->addWidget(sfText, 1);
    setCentralWidget(client);
}

// Before a league is in memory the commands that need one are off; the window refresh turns them on
// as the state allows.
void TwMain::FormCreate()
{
    // Turning off a menu such as mSeason covers all its commands, so those need no names of their
    // own here.
    for (const char* name :
         {"mFileOpen", "mSetup", "mSetupReports", "mSeason", "mSalary", "mReports", "mView", "mToolsReset",
          "mFileOpenBtn", "mSetupReportsBtn", "mTransBtn", "mKittyBtn", "mSalaryBtn"}) {
        setEnabled(name, false);
    }
    // Covers the week arrows and the date field, and also the click on today's date, because
    // eventFilter asks this panel.
    sfDatePanel->setEnabled(false);
    // New definitions need the setup dialog, which is not built yet.
    setEnabled("mNewReport", false);
    setEnabled("mUseCommish", false);
}

// A name that matches no action is passed over without a message, so a misspelt name shows up only
// as a command that keeps its old state.
void TwMain::setEnabled(const char* name, bool on)
{
    if (auto* a = findChild<QAction*>(text(name))) {
        a->setEnabled(on);
    }
}

// Rewrites every text and state from the model instead of tracking changes, so it can be called
// after any command and in any state. It needs the widgets that buildClient makes.
void TwMain::refresh()
{
    const MainWindowTexts t = m_model.texts();
    slUseCommish->setVisible(t.useCommishVisible);
    slVersion->setText(text(t.version));

    slWeek->setText(text(t.week));
    // Scaled from the window's font, not the label's. On a 10-point desktop this gives 17.5 points
    // each time; starting from the label's own font, the next refresh would give over 30.
    QFont weekFont = formFont(font(), t.weekInSeason ? kWeekPointsInSeason : kWeekPointsOutside);
    weekFont.setUnderline(!t.weekInSeason);
    slWeek->setFont(weekFont);
    fitWeekLabel();

    slTodaysDate->setText(text(t.today));
    slSeason->setText(text(t.season));
    // The home season on the button face; any other season stands out dark.
    const QPalette base = sfDatePanel->palette();
    // Starts from the panel's palette because the labels' own palettes were changed by the last
    // refresh. For another season the text colour becomes the background and the base colour the
    // text, so the contrast holds in light and dark themes.
    QPalette look = base;
    look.setColor(QPalette::Window, base.color(t.homeSeasonLook ? QPalette::Button : QPalette::WindowText));
    look.setColor(QPalette::WindowText, t.homeSeasonLook ? QColor(Qt::black) : base.color(QPalette::Base));
    slSeason->setPalette(look);
    slWeek->setPalette(look);

    slLeague->setText(text(t.league));
    // While a league is in memory the title is left as it stands.
    if (!t.leagueInMemory) {
        setWindowTitle(text(kMainCaption));
    }
    // The label and the field always show the league date.
    setLeagueDateField(program().LeagueDate);

    // From here on, a menu command and its toolbar button take the same flag, so the two cannot
    // differ.
    const CommandStates c = m_model.states();
    for (const char* name : {"mFileOpen", "mFileOpenBtn"}) {
        setEnabled(name, c.openLeague);
    }
    setEnabled("mSetup", c.setupMenu);
    // The switch has no rule of its own: it follows the Setup menu.
    setEnabled("mUseCommish", c.setupMenu);
    if (auto* commish = findChild<QAction*>(QStringLiteral("mUseCommish"))) {
        // setChecked does not fire triggered, so this does not lead back into mUseCommishClick.
        commish->setChecked(reportState().UseCommishReports);
    }
    // The week and date controls follow the Setup menu's flag too.
    sfDatePanel->setEnabled(c.setupMenu);
    for (const char* name : {"mSetupReports", "mSetupReportsBtn", "mDeleteReport"}) {
        setEnabled(name, c.modifyReport);
    }
    setEnabled("mSeason", c.seasonTasks);
    for (const char* name : {"mPlayerTransactions", "mTransBtn"}) {
        setEnabled(name, c.starters);
    }
    for (const char* name : {"mStatsChecker", "mStatsCheckerBtn"}) {
        setEnabled(name, c.statsChecker);
    }
    setEnabled("mViewStats", c.viewStats);
    setEnabled("mView", c.viewMenu);
    for (const char* name : {"mBrowsePlayers", "mBrowsePlayersBtn"}) {
        setEnabled(name, c.browsePlayers);
    }
    setEnabled("mReports", c.reports);
    setEnabled("mToolsReset", c.resetLeague);
    setEnabled("mKittyBtn", c.kittyButton);
    for (const char* name : {"mSalary", "mSalaryBtn"}) {
        setEnabled(name, c.salary);
    }
}

void TwMain::fitWeekLabel()
{
    // As wide as its widest text in either look, so the arrows beside it never move under the mouse.
    int widest = 0;
    // Measures three captions in two looks, six widths in all. "Week #22" stands for the two-digit
    // weeks.
    for (const int points : {kWeekPointsInSeason, kWeekPointsOutside}) {
        QFont f = formFont(font(), points);
        f.setUnderline(points == kWeekPointsOutside);
        const QFontMetrics metrics(f);
        for (const char* caption : {"Week #22", "PostSeason", "PreSeason"}) {
            widest = std::max(widest, metrics.horizontalAdvance(text(caption)));
        }
    }
    // With a label's defaults, margin 0, no frame and indent -1, a widest text of 80 pixels gives
    // a width of 83.
    slWeek->setFixedWidth(widest + 2 * slWeek->margin() + 2 * slWeek->frameWidth() + slWeek->indent() + 4);
}

void TwMain::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // The desktop's font may change while the program runs.
    if (event->type() == QEvent::FontChange && slWeek != nullptr) {
        // slWeek is tested because a font change can arrive before buildClient has made the label.
        // Only the width is renewed here; the label's font follows at the next refresh.
        fitWeekLabel();
    }
}

// Updates the picker and the bold text together and does not tell the model, so it is the right
// call for a date that comes from the model.
void TwMain::setLeagueDateField(DayNumber day)
{
    sfLeagueDate->setDate(toQDate(day)); // never signals
    slLeagueDate->setText(text(formatDate(day, "mm/dd/yyyy")));
}

void TwMain::sfLeagueDateChange(DayNumber day)
{
    // The way for dates chosen by the user, from the picker or by the click on today's date.
    m_model.leagueDateChanged(day);
}

bool TwMain::eventFilter(QObject* watched, QEvent* event)
{
    // A click on today's date moves the league date there, as a pick in the date field would.
    if (watched == slTodaysDate && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (sfDatePanel->isEnabled()) {
            // Asks the clock again instead of reading the label, which may still show yesterday
            // after midnight.
            const DayNumber today = port<Clock>().today();
            // setDate is silent, so the model has to be told by the next call.
            sfLeagueDate->setDate(toQDate(today));
            sfLeagueDateChange(today);
        }
        // The click counts as handled even when the panel is disabled and nothing moved.
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TwMain::mViewZELKClick()
{
    const std::string& dir = program().ProgramDir;
    const std::string path = findOwnerInfo(dir);
    // A missing file is reported in the text area, where its contents would have been, and not in
    // a message box.
    if (path.empty()) {
        sfText->clear();
        sfText->show();
        // The folder and the file name are joined without a separator, so the path reads well only
        // if ProgramDir ends in one.
        sfText->setPlainText(text(std::string(kFileNotFoundText) + dir + std::string(kOwnerInfoFileName)));
        sfText->moveCursor(QTextCursor::Start);
        return;
    }
    loadTextFile(path);
}

// Shows an RTF or plain text file and returns false when it cannot be read. The area is cleared
// first, so after a failure it is empty and no older text can be taken for this file.
bool TwMain::loadTextFile(const std::string& path)
{
    sfText->clear();
    sfText->show();
    Bytes bytes;
    try {
        bytes = readFile(path, kOwnerInfoCap);
    } catch (const std::exception& e) {
        showError(e.what());
        return false;
    }
    // A view of bytes, not a copy; bytes must stay unchanged while raw is in use.
    const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!looksLikeRtf(raw)) {
        // Plain text is taken as Windows-1252 here, while loadPlainText takes its file as UTF-8.
        sfText->setPlainText(text(cp1252ToUtf8(raw)));
    } else {
        QTextCursor cursor(sfText->document());
        for (const RtfRun& run : readRtf(raw).runs) {
            // Starts from the paragraph's present format, so only the alignment changes.
            QTextBlockFormat block = cursor.blockFormat();
            switch (run.alignment) {
            case RtfAlignment::Left:
                block.setAlignment(Qt::AlignLeft);
                break;
            case RtfAlignment::Centre:
                block.setAlignment(Qt::AlignHCenter);
                break;
            case RtfAlignment::Right:
                block.setAlignment(Qt::AlignRight);
                break;
            case RtfAlignment::Justify:
                block.setAlignment(Qt::AlignJustify);
                break;
            }
            // The alignment belongs to the whole paragraph. If two runs in one paragraph differ,
            // the later one wins, and paragraphs begun by a line break in the inserted text
            // inherit it.
            cursor.setBlockFormat(block);
            // A new format for each run, so bold or italic does not carry over from the run
            // before.
            QTextCharFormat format;
            format.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
            format.setFontItalic(run.italic);
            format.setFontUnderline(run.underline);
            cursor.insertText(text(run.text), format);
        }
    }
    // Text inserted at the view's own cursor pushes that cursor to the end; this brings the view
    // back to the top.
    sfText->moveCursor(QTextCursor::Start);
    return true;
}

void TwMain::setTextMargins(int twips)
{
    setTextMargins(twips, twips, twips, twips);
}

// Puts the margins on the document's root frame. They belong to the present layout, so a new text
// needs them set again after it is loaded.
void TwMain::setTextMargins(int top, int bottom, int left, int right)
{
    constexpr double kTwipsPerInch = 1440.0;
    // A twip is 1/1440 inch: at 96 dots per inch, 720 twips give 48 pixels. Negative margins count
    // as 0, and the horizontal resolution serves all four sides.
    const auto pixels = [this](int twips) { return std::max(0, twips) / kTwipsPerInch * sfText->logicalDpiX(); };
    QTextDocument* document = sfText->document();
    // Qt's own document margin would add to the frame's, so it is set to 0.
    document->setDocumentMargin(0);
    QTextFrameFormat frame = document->rootFrame()->frameFormat();
    frame.setTopMargin(pixels(top));
    frame.setBottomMargin(pixels(bottom));
    frame.setLeftMargin(pixels(left));
    frame.setRightMargin(pixels(right));
    document->rootFrame()->setFrameFormat(frame);
}

// Unlike loadTextFile, this neither clears the area first nor looks for RTF. A failed read leaves
// whatever text was there.
bool TwMain::loadPlainText(const std::string& path)
{
    sfText->show();
    Bytes bytes;
    try {
        bytes = readFile(path, kOwnerInfoCap);
    } catch (const std::exception& e) {
        showError(e.what());
        return false;
    }
    const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    sfText->setPlainText(text(raw));
    sfText->moveCursor(QTextCursor::Start);
    return true;
}

// Sets the document's default font; a size of 0 or less keeps Qt's default size for the family.
void TwMain::setTextFont(const std::string& family, int pointSize)
{
    QFont f(text(family));
    if (pointSize > 0) {
        f.setPointSize(pointSize);
    }
    sfText->document()->setDefaultFont(f);
}

void TwMain::FormActivate()
{
    // A window is activated many times, but the startup belongs to the first.
    if (m_startup.hasRun()) {
        return;
    }
    try {
        m_startup.runOnce();
    } catch (const std::exception& e) {
        // Startup errors are shown here, because an exception must not escape into Qt's event
        // loop.
        showError(e.what());
    }
}

void TwMain::FormClose()
{
    // The shutdown runs before the window's state is written under the same section that the
    // constructor restores from.
    m_startup.shutdown();
    saveFormState(*this, wRegistryStore, kMainSection);
}

void TwMain::closeEvent(QCloseEvent* event)
{
    // The Exit command arrives here too, since close() sends this event, so the shutdown needs no
    // second call there. The close is accepted without a question.
    FormClose();
    event->accept();
}

void TwMain::mFileExitClick()
{
    close();
}

void TwMain::notAvailable()
{
    showInformation(kNotAvailableText);
}

} // namespace quil
