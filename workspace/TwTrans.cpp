// SPDX-License-Identifier: MIT
#include "workspace/TwTrans.h"

#include "core/Clock.h"
#include "core/UiPort.h"
#include "league/LeagueData.h"
#include "league/Positions.h"
#include "league/ProgramState.h"
#include "owner/LineupSession.h"
#include "owner/MainWindowModel.h"
#include "owner/TeamIdentity.h"
#include "platform/SettingsStore.h"
#include "workspace/DialogRunner.h"
#include "workspace/FormState.h"
#include "workspace/LineupGrid.h"
#include "workspace/TwMail.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace quil {
namespace {

// Builds and runs the tabbed line-up window: three player grids with commands between them, and
// further pages for roster moves, trades, review, charges and options. Line-up commands go to
// m_model and the other pages' work goes to m_pages; afterwards a refresh method rebuilds the
// widgets from that state, so the widgets are a copy. Combo boxes are set under signal blockers
// wherever a change would call back into a handler. ShowTransactions frames it all: it prepares
// the session, takes a snapshot before the dialog runs, and then accepts the session or cancels it
// with that snapshot.
QString qtext(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QPushButton* button(QWidget* parent, const char* name, const char* caption)
{
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromUtf8(name));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // whichever has the focus. With this off, Enter stays with the OK button.
    b->setAutoDefault(false);
    return b;
}

QLabel* label(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromUtf8(name));
    // Plain text keeps a name holding angle brackets or an ampersand sequence from being read as
    // markup.
    l->setTextFormat(Qt::PlainText);
    return l;
}

// The grids are read-only and select one whole row, so the current row alone tells the handlers
// what is meant.
QTableWidget* table(QWidget* parent, const char* name, std::initializer_list<const char*> headers)
{
    auto* t = new QTableWidget(parent);
    t->setObjectName(QString::fromUtf8(name));
    t->setColumnCount(static_cast<int>(headers.size()));
    QStringList labels;
    for (const char* h : headers) {
        labels.push_back(QString::fromUtf8(h));
    }
    t->setHorizontalHeaderLabels(labels);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->verticalHeader()->setVisible(false);
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

// Fills a grid's rows; `italic` and `marked` (the button-face colour) per row.
void fillTable(QTableWidget* t, const std::vector<std::vector<std::string>>& rows, const std::vector<bool>& italic = {},
               const std::vector<bool>& marked = {})
{
    // Surplus rows and their items are removed here. Rows that remain get new items below, and
    // setItem deletes the item it replaces.
    t->setRowCount(static_cast<int>(rows.size()));
    const QColor face = t->palette().color(QPalette::Button);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            auto* item = new QTableWidgetItem(qtext(rows[r][c]));
            // A flag list may be shorter than the rows or empty; missing entries count as false.
            // With three rows and one flag, only the first row can be italic.
            if (r < italic.size() && italic[r]) {
                QFont f = item->font();
                f.setItalic(true);
                item->setFont(f);
            }
            if (r < marked.size() && marked[r]) {
                item->setBackground(face);
            }
            t->setItem(static_cast<int>(r), static_cast<int>(c), item);
        }
    }
}

// Gives -1 when the table has no current row, so a caller must check it or pass it to a method
// that takes it.
int selectedRow(const QTableWidget* t)
{
    return t->currentRow();
}

// One line of the charges page. Neighbouring rows with the same group text share a group box, so
// the rows of a group must stay together.
struct KittyRowText
{
    const char* group;
    const char* caption;
};

// The Kitty Setup page's rows, in the order of KittySetupPage::kEntries.
constexpr KittyRowText kKittyRows[] = {
    {"Starters", "Starting a Player"},
    {"Starters", "Benching a Player"},
    {"Starters", "Putting a Player on Backup"},
    {"Roster Moves", "Picking Up a Player"},
    {"Roster Moves", "Dropping a Player"},
    {"Roster Moves", "Putting a Player on IR"},
    {"Roster Moves", "Removing a Player from IR"},
    {"Roster Moves", "Protecting a Player"},
    {"Roster Moves", "Unprotecting a Player"},
    {"Trades", "Trading a Player away"},
    {"Trades", "Receiving a Player"},
};

// The row of a team in the team lists.
int teamOrderRow(int teamId)
{
    // TeamOrderIndex counts from 1 and combo rows from 0: an index of 3 gives row 2. An index of 0
    // is held at row 0, and so is a team number outside 1 to kMaxTeams.
    return teamId >= 1 && teamId <= kMaxTeams ? std::max(league().TeamOrderIndex[teamId] - 1, 0) : 0;
}

// The position in this list ties each text to its object name in kOptionNames and to the value
// arrays in loadSettingsPages and readSettingsPages. Reordering one alone would attach a setting
// to the wrong check box.
constexpr const char* kOptionTexts[] = {
    "Allow Fantasy Players to be on Injured Reserve",
    "Allow Fantasy Players to be in a Protected Pool",
    "Players on IR count against Roster Limits",
    "Player in the Protected Pool count against Roster Limits",
    "Create a Salary Cap Entry for Injured Reserve Transactions",
    "Create a Salary Cap Entry for Protected Pool Transactions",
};
constexpr const char* kOptionNames[] = {"sfAllowIR",         "sfAllowProtected", "sfIRCounts",
                                        "sfProtectedCounts", "sfIRSalaryEntry",  "sfProtectedSalaryEntry"};

} // namespace

// m_model must be constructed before the body, since the grid models built inside FormCreate take
// a reference to it.
TwTrans::TwTrans(SettingsStore& storage, std::optional<int> ownerTeam, QWidget* parent)
    : QDialog(parent), m_storage(storage), m_model(ownerTeam)
{
    FormCreate();
}

TwTrans::~TwTrans() = default;

// The order matters: the page builders create the widgets, m_model.create() prepares the data, the
// combo boxes are filled from it, and only then can refresh() show it. The stored form state is
// applied last, to a complete window.
void TwTrans::FormCreate()
{
    setObjectName(QStringLiteral("TwTrans"));
    setWindowTitle(qtext(kLineupCaption));
    if (program().LargeFonts) {
        QFont small = font();
        small.setPointSize(7);
        setFont(small);
    }
    setMinimumSize(640, 480);
    resize(900, 560);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    // The pages are built without a parent; addTab gives them one, and with it an owner.
    sfNotebook = new QTabWidget(this);
    sfNotebook->setObjectName(QStringLiteral("sfNotebook"));
    // Starters has to stay the first tab, because the loop below hides the tabs from index 1 on.
    sfNotebook->addTab(buildStartersPage(), QStringLiteral("&Starters"));
    sfNotebook->addTab(buildRosterMovesPage(), QStringLiteral("&Roster Moves"));
    sfNotebook->addTab(buildTradesPage(), QStringLiteral("Tra&des"));
    sfNotebook->addTab(buildReviewPage(), QStringLiteral("Re&view"));
    sfNotebook->addTab(buildKittySetupPage(), QStringLiteral("&Kitty Setup"));
    sfNotebook->addTab(buildOptionsPage(), QStringLiteral("&Options"));
    // The commissioner's pages: this program never shows them.
    for (int i = 1; i < kLineupPageCount; ++i) {
        sfNotebook->setTabVisible(i, false);
    }
    outer->addWidget(sfNotebook, 1);

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    QPushButton* ok = button(this, "OKBtn", "OK");
    // As button() switches auto-default off, this is what makes Enter press OK.
    ok->setDefault(true);
    QPushButton* cancel = button(this, "CancelBtn", "Cancel");
    QPushButton* help = button(this, "HelpBtn", "&Help");
    QPushButton* report = button(this, "sfReport", "Report...");
    sfReport = report;
    for (QPushButton* b : {ok, cancel, help, report}) {
        row->addWidget(b);
    }
    outer->addLayout(row);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, &TwTrans::HelpBtnClick);
    connect(report, &QPushButton::clicked, this, &TwTrans::sfReportClick);

    // Another season than the home one shows in the dark frame colours.
    slSeason->setText(qtext(lineupSeasonText()));
    // slSeason was created by buildStartersPage. Both the window and the label need
    // autoFillBackground, or the changed Window colour would not be painted.
    if (program().CurrentSeason != kHomeSeason) {
        QPalette form = palette();
        form.setColor(QPalette::Window, form.color(QPalette::Dark));
        setPalette(form);
        setAutoFillBackground(true);
        QPalette look = slSeason->palette();
        look.setColor(QPalette::Window, form.color(QPalette::Shadow));
        look.setColor(QPalette::WindowText, form.color(QPalette::Base));
        slSeason->setPalette(look);
        slSeason->setAutoFillBackground(true);
    }

    m_model.create();
    {
        // Adding the first entry moves an empty combo box from index -1 to 0. Unblocked, that
        // would call sfTeamChange and switch the model's team before its own index is set; the
        // single refresh() below does the work instead.
        const QSignalBlocker block(sfStarterTeam);
        for (const std::string& entry : m_model.teamEntries()) {
            sfStarterTeam->addItem(qtext(entry));
        }
        sfStarterTeam->setCurrentIndex(m_model.teamIndex());
        for (QComboBox* c : {sfRosterTeam, sfTradeATeam, sfTradeBTeam}) {
            // The roster and trade B boxes have handlers as well, which must not run while the
            // lists are still being filled.
            const QSignalBlocker blockOther(c);
            for (const std::string& entry : m_model.teamEntries()) {
                c->addItem(qtext(entry));
            }
        }
    }
    for (int position = 1; position <= kRosterMovesPositionButtons; ++position) {
        // Positions count from 1 and the button list from 0, so position 1 is element 0.
        QToolButton* b = m_positionButtons[static_cast<std::size_t>(position - 1)];
        b->setText(qtext(positionById(position).code));
        b->setToolTip(qtext(positionById(position).name));
        b->setChecked(true);
        b->setVisible(RosterMovesPage::positionButtonVisible(position));
    }
    // Set once here; refresh() leaves this button alone.
    sfCopy->setEnabled(m_model.states().copy);
    refresh();
    // ShowTransactions saves under the same section name, so the two calls must keep sharing it.
    restoreFormState(*this, m_storage, kLineupSection);
}

QWidget* TwTrans::buildStartersPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("sfStartersPage"));
    auto* layout = new QGridLayout(page);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setHorizontalSpacing(8);

    auto* teamRow = new QHBoxLayout;
    sfPrevStarterTeam = button(page, "sfPrevStarterTeam", "<");
    sfStarterTeam = new QComboBox(page);
    sfStarterTeam->setObjectName(QStringLiteral("sfStarterTeam"));
    sfStarterTeam->setMinimumContentsLength(24);
    sfNextStarterTeam = button(page, "sfNextStarterTeam", ">");
    slSeason = label(page, "slSeason");
    slSeason->setContentsMargins(6, 2, 6, 2);
    for (QPushButton* b : {sfPrevStarterTeam, sfNextStarterTeam}) {
        // Ties the width to the height to keep the arrow buttons narrow: a height hint of 24 gives
        // a width of 32.
        b->setFixedWidth(b->sizeHint().height() + 8);
    }
    teamRow->addWidget(sfPrevStarterTeam);
    teamRow->addWidget(sfStarterTeam, 1);
    teamRow->addWidget(sfNextStarterTeam);
    teamRow->addSpacing(12);
    teamRow->addWidget(slSeason);
    teamRow->addStretch(1);
    layout->addLayout(teamRow, 0, 0, 1, 3);

    slBenchRoster = label(page, "slBenchRoster");
    slStarterError = label(page, "slStarterError");
    slBackupRoster = label(page, "slBackupRoster");
    sfBenchGrid = new LineupGridView(LineupGrid::Bench, page);
    sfBenchGrid->setObjectName(QStringLiteral("sfBenchGrid"));
    sfStarterGrid = new LineupGridView(LineupGrid::Starters, page);
    sfStarterGrid->setObjectName(QStringLiteral("sfStarterGrid"));
    sfBackupGrid = new LineupGridView(LineupGrid::Backups, page);
    sfBackupGrid->setObjectName(QStringLiteral("sfBackupGrid"));
    // The three table models share m_model, so one command can change several of them at once.
    // That is why refresh() reloads all three.
    m_benchModel = new LineupTableModel(LineupGrid::Bench, m_model, this);
    m_starterModel = new LineupTableModel(LineupGrid::Starters, m_model, this);
    m_backupModel = new LineupTableModel(LineupGrid::Backups, m_model, this);
    sfBenchGrid->setModel(m_benchModel);
    sfStarterGrid->setModel(m_starterModel);
    sfBackupGrid->setModel(m_backupModel);
    for (LineupGridView* v : {sfBenchGrid, sfStarterGrid, sfBackupGrid}) {
        // The target grid is worked out from the view that received the drop. If lineupDropCommand
        // gives no command for that pair of grids, the drop is ignored; otherwise it takes the
        // same path as a button click.
        v->dropped = [this, v](LineupGrid source, int player) {
            if (const auto command = lineupDropCommand(source, v == sfBenchGrid     ? LineupGrid::Bench
                                                               : v == sfStarterGrid ? LineupGrid::Starters
                                                                                    : LineupGrid::Backups)) {
                runOnPlayer(*command, source, player);
            }
        };
    }
    sfStart = button(page, "sfStart", "Start");
    sfBench = button(page, "sfBench", "Bench");
    sfBackup = button(page, "sfBackup", "Backup");
    sfUnBackup = button(page, "sfUnBackup", "Bench a Backup");
    sfStartAll = button(page, "sfStartAll", "Start All");
    sfBenchAll = button(page, "sfBenchAll", "Bench All");
    sfCopy = button(page, "sfCopy", "Copy");
    sfCopy->setToolTip(QStringLiteral("Copy last week's line-up"));
    sfBenchAllTeams = button(page, "sfBenchAllTeams", "Send Lineup..");

    auto* commands = new QVBoxLayout;
    for (QPushButton* b : {sfStart, sfBench, sfStartAll, sfBenchAll}) {
        commands->addWidget(b);
    }
    commands->addSpacing(12);
    for (QPushButton* b : {sfBackup, sfUnBackup}) {
        commands->addWidget(b);
    }
    commands->addStretch(1);
    commands->addWidget(sfCopy);
    commands->addWidget(sfBenchAllTeams);

    auto* benchColumn = new QVBoxLayout;
    benchColumn->addWidget(slBenchRoster);
    benchColumn->addWidget(sfBenchGrid, 1);
    auto* rightColumn = new QVBoxLayout;
    rightColumn->addWidget(slStarterError);
    rightColumn->addWidget(sfStarterGrid, 3);
    rightColumn->addSpacing(6);
    rightColumn->addWidget(slBackupRoster);
    rightColumn->addWidget(sfBackupGrid, 2);
    layout->addLayout(benchColumn, 1, 0);
    layout->addLayout(commands, 1, 1);
    layout->addLayout(rightColumn, 1, 2);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(2, 1);
    layout->setRowStretch(1, 1);

    // The arrow buttons only move this combo box and rely on this connection to switch the team.
    connect(sfStarterTeam, &QComboBox::currentIndexChanged, this, &TwTrans::sfTeamChange);
    connect(sfPrevStarterTeam, &QPushButton::clicked, this, &TwTrans::sfPrevStarterTeamClick);
    connect(sfNextStarterTeam, &QPushButton::clicked, this, &TwTrans::sfNextStarterTeamClick);
    connect(sfStart, &QPushButton::clicked, this, &TwTrans::sfStartClick);
    connect(sfBench, &QPushButton::clicked, this, &TwTrans::sfBenchClick);
    connect(sfBackup, &QPushButton::clicked, this, &TwTrans::sfBackupClick);
    connect(sfUnBackup, &QPushButton::clicked, this, &TwTrans::sfUnBackupClick);
    connect(sfStartAll, &QPushButton::clicked, this, &TwTrans::sfStartAllClick);
    connect(sfBenchAll, &QPushButton::clicked, this, &TwTrans::sfBenchAllClick);
    connect(sfCopy, &QPushButton::clicked, this, &TwTrans::sfCopyClick);
    connect(sfBenchAllTeams, &QPushButton::clicked, this, &TwTrans::sfBenchAllTeamsClick);
    // The clicked row is already current when doubleClicked arrives, so the button handlers can be
    // reused and the index is not needed.
    connect(sfBenchGrid, &QAbstractItemView::doubleClicked, this, [this] { sfStartClick(); });
    connect(sfStarterGrid, &QAbstractItemView::doubleClicked, this, [this] { sfBenchClick(); });
    connect(sfBackupGrid, &QAbstractItemView::doubleClicked, this, [this] { sfUnBackupClick(); });
    return page;
}

void TwTrans::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A window can be shown more than once, for example after being hidden; only the first time
    // schedules the reminders.
    if (!m_activated) {
        m_activated = true;
        // The zero timer lets the show event finish and control return to the event loop before a
        // message box can open.
        QTimer::singleShot(0, this, &TwTrans::FormActivate);
    }
}

void TwTrans::FormActivate()
{
    if (m_reminded) {
        return;
    }
    // Set before the first box, so that a call arriving while a box is open returns at once and
    // the reminders don't appear twice.
    m_reminded = true;
    for (const LineupReminder& r : lineupReminders(port<Clock>().today())) {
        ui().messageBox(r.type, r.text, Buttons::Ok);
    }
}

// Rebuilds the labels, grids and button states from m_model. It puts each grid that has players
// back on row 0, so a caller wanting another row must set it afterwards, as run() does.
void TwTrans::refresh()
{
    QFont bold = slStarterError->font();
    bold.setBold(m_model.starterLabelBold());
    slStarterError->setFont(bold);
    slStarterError->setText(qtext(m_model.starterLabel()));
    slBenchRoster->setText(qtext(m_model.benchLabel()));
    slBackupRoster->setText(qtext(m_model.backupLabel()));
    for (LineupTableModel* m : {m_benchModel, m_starterModel, m_backupModel}) {
        m->reload();
    }
    for (const LineupGrid grid : {LineupGrid::Bench, LineupGrid::Starters, LineupGrid::Backups}) {
        LineupGridView* v = view(grid);
        // The reload has cleared the current row, and the commands need one to act on.
        if (m_model.list(grid).count > 0) {
            v->setCurrentIndex(v->model()->index(0, 0));
        } else {
            v->selectionModel()->clear(); // an empty list has no current row
        }
    }
    // Start and Backup share one state, as both take a player from the bench grid.
    const LineupCommandStates s = m_model.states();
    sfStart->setEnabled(s.start);
    sfBackup->setEnabled(s.start);
    sfBench->setEnabled(s.bench);
    sfUnBackup->setEnabled(s.unBackup);
    sfStartAll->setEnabled(true);
    sfBenchAll->setEnabled(true);
    sfBenchAllTeams->setEnabled(s.sendLineup);
}

// Also reached when the arrow buttons move the combo box. The model must switch first, since
// refresh() reads the labels and lists of the selected team.
void TwTrans::sfTeamChange(int index)
{
    m_model.selectTeam(index);
    refresh();
}

void TwTrans::sfPrevStarterTeamClick()
{
    // Stops at the first team without wrapping round.
    if (sfStarterTeam->currentIndex() > 0) {
        sfStarterTeam->setCurrentIndex(sfStarterTeam->currentIndex() - 1);
    }
}

void TwTrans::sfNextStarterTeamClick()
{
    // With four teams, index 3 gives 4 < 4, which is false, so the last team stays selected.
    if (sfStarterTeam->currentIndex() + 1 < sfStarterTeam->count()) {
        sfStarterTeam->setCurrentIndex(sfStarterTeam->currentIndex() + 1);
    }
}

LineupGridView* TwTrans::view(LineupGrid grid) const
{
    switch (grid) {
    case LineupGrid::Bench:
        return sfBenchGrid;
    case LineupGrid::Starters:
        return sfStarterGrid;
    case LineupGrid::Backups:
        // Backups leaves the switch and takes the return below, which gives the function a result
        // on every path.
        break;
    }
    return sfBackupGrid;
}

int TwTrans::currentRow(LineupGrid grid) const
{
    const QModelIndex index = view(grid)->currentIndex();
    // Without a current row this answers 0, so a row number is passed on even for an empty list.
    return index.isValid() ? index.row() : 0;
}

// The common path of the line-up buttons, double-clicks and drops: take the row, run the command,
// redraw, then follow the selection the model suggests.
void TwTrans::run(LineupCommand command, LineupGrid source)
{
    // Must be read before refresh(), which moves the current row back to 0.
    const int row = currentRow(source);
    const auto selection = m_model.run(command, row);
    refresh();
    // Without a selection from the model the grids stay as refresh() left them, and the focus
    // doesn't move.
    if (selection) {
        LineupGridView* target = view(selection->grid);
        target->setCurrentIndex(target->model()->index(selection->row, 0));
        target->setFocus();
    }
}

// Turns a player number into a row. The drop names a player, while run() works on the current row
// of the source grid.
void TwTrans::runOnPlayer(LineupCommand command, LineupGrid source, int player)
{
    const int row = m_model.list(source).rowOf(player);
    // The player is not in the source list, so there is nothing to move; going on would run the
    // command on another row.
    if (row < 0) {
        return;
    }
    view(source)->setCurrentIndex(view(source)->model()->index(row, 0));
    run(command, source);
}

// The second argument names the grid whose current row goes to the model. A double-click on the
// bench grid ends here too.
void TwTrans::sfStartClick()
{
    run(LineupCommand::Start, LineupGrid::Bench);
}

void TwTrans::sfBenchClick()
{
    run(LineupCommand::Bench, LineupGrid::Starters);
}

// Takes its player from the bench, just as Start does; only sfUnBackupClick reads the backup grid.
void TwTrans::sfBackupClick()
{
    run(LineupCommand::Backup, LineupGrid::Bench);
}

void TwTrans::sfUnBackupClick()
{
    run(LineupCommand::UnBackup, LineupGrid::Backups);
}

// The current bench row is still passed along, because run() has one form for single and
// whole-list commands.
void TwTrans::sfStartAllClick()
{
    run(LineupCommand::StartAll, LineupGrid::Bench);
}

void TwTrans::sfBenchAllClick()
{
    run(LineupCommand::BenchAll, LineupGrid::Starters);
}

void TwTrans::sfCopyClick()
{
    run(LineupCommand::Copy, LineupGrid::Starters);
}

void TwTrans::sfReportClick()
{
    // The report of the line-up kind runs through the reports unit, which is not part of the program yet.
    showInformation(kNotAvailableText);
}

// Opens the send window and runs no line-up command, so the grids need no refresh.
void TwTrans::sfBenchAllTeamsClick()
{
    ShowSendLineup(this);
}

void TwTrans::HelpBtnClick()
{
    ui().showHelp(kLineupHelpContext);
}

// The move buttons and position buttons are made in loops and kept in lists. Other methods reach
// them by index, so the order in which they are created is part of the page's contract.
QWidget* TwTrans::buildRosterMovesPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("sfRosterMovesPage"));
    auto* layout = new QGridLayout(page);
    auto* teamRow = new QHBoxLayout;
    QPushButton* prev = button(page, "sfPrevRosterTeam", "<");
    sfRosterTeam = new QComboBox(page);
    sfRosterTeam->setObjectName(QStringLiteral("sfRosterTeam"));
    QPushButton* next = button(page, "sfNextRosterTeam", ">");
    slCurrentRoster = label(page, "slCurrentRoster");
    slCurrentRoster->setText(QStringLiteral("  Current Roster:"));
    teamRow->addWidget(prev);
    teamRow->addWidget(sfRosterTeam, 1);
    teamRow->addWidget(next);
    teamRow->addWidget(slCurrentRoster);
    layout->addLayout(teamRow, 0, 0);

    auto* counters = new QHBoxLayout;
    counters->addWidget(new QLabel(QStringLiteral("Total Transactions:"), page));
    slTotalTransactions = label(page, "slTotalTransactions");
    counters->addWidget(slTotalTransactions);
    counters->addWidget(new QLabel(QStringLiteral("Pickups:"), page));
    slPickups = label(page, "slPickups");
    counters->addWidget(slPickups);
    counters->addStretch(1);
    layout->addLayout(counters, 0, 1);

    sfRosterGrid = table(page, "sfRosterGrid", {"Pos", "Player Name", "IR", "Pr", "Pro Team"});
    sfPlayerGrid = table(page, "sfPlayerGrid", {"Player Name", "Pos", "Pro Team", "Health"});
    // eventFilter watches this grid and the search field, which lets typing in the list start a
    // search and the arrow keys lead back.
    sfPlayerGrid->installEventFilter(this);
    layout->addWidget(sfRosterGrid, 1, 0);
    layout->addWidget(sfPlayerGrid, 1, 1);

    auto* moves = new QHBoxLayout;
    sfPickup = button(page, "sfPickup", "Pickup");
    moves->addWidget(sfPickup);
    connect(sfPickup, &QPushButton::clicked, this, &TwTrans::sfPickupClick);
    const std::pair<const char*, const char*> moveButtons[] = {{"sfDrop", "Drop"},
                                                               {"sfPutOnIR", "Put on IR"},
                                                               {"sfRemoveIR", "Remove IR"},
                                                               {"sfProtect", "Protect"},
                                                               {"sfUnProtect", "UnProtect"}};
    // Entry i belongs to button i above. sfNotebookPageChange relies on the same order: 1 and 2
    // are the IR buttons, 3 and 4 the protection buttons.
    const TransactionType moveTypes[] = {TransactionType::Drop, TransactionType::InjuredReserveOn,
                                         TransactionType::InjuredReserveOff, TransactionType::Protect,
                                         TransactionType::Unprotect};
    for (std::size_t i = 0; i < std::size(moveButtons); ++i) {
        QPushButton* b = button(page, moveButtons[i].first, moveButtons[i].second);
        const TransactionType type = moveTypes[i];
        // The type is captured by value, since the loop variable is gone by the time the button is
        // clicked.
        connect(b, &QPushButton::clicked, this, [this, type] { sfRosterMoveClick(type); });
        m_moveButtons.push_back(b);
        moves->addWidget(b);
    }
    moves->addStretch(1);
    layout->addLayout(moves, 2, 0);

    auto* filter = new QHBoxLayout;
    for (int position = 1; position <= kRosterMovesPositionButtons; ++position) {
        auto* b = new QToolButton(page);
        b->setObjectName(QStringLiteral("sfPosButton%1").arg(position));
        b->setCheckable(true);
        // The handler gets the position, counted from 1, and not the index in m_positionButtons.
        connect(b, &QToolButton::clicked, this, [this, position] { SpeedButton1Click(position); });
        m_positionButtons.push_back(b);
        filter->addWidget(b);
    }
    filter->addStretch(1);
    sfPlayerSort = new QComboBox(page);
    sfPlayerSort->setObjectName(QStringLiteral("sfPlayerSort"));
    for (const char* sort : {"Name", "Position", "NFL Team / Name", "NFL Team / Position", "Point Value"}) {
        sfPlayerSort->addItem(QString::fromUtf8(sort));
    }
    filter->addWidget(sfPlayerSort);
    sfFind = new QLineEdit(page);
    sfFind->setObjectName(QStringLiteral("sfFind"));
    sfFind->installEventFilter(this);
    filter->addWidget(sfFind);
    QPushButton* clear = button(page, "sfFindClear", "Clear");
    filter->addWidget(clear);
    layout->addLayout(filter, 2, 1);

    connect(sfRosterTeam, &QComboBox::currentIndexChanged, this, &TwTrans::sfRosterTeamChange);
    // Holding the index at 0 makes a click on the first team harmless: the index doesn't change,
    // so no signal is sent.
    connect(prev, &QPushButton::clicked, this,
            [this] { sfRosterTeam->setCurrentIndex(std::max(sfRosterTeam->currentIndex() - 1, 0)); });
    connect(next, &QPushButton::clicked, this, [this] {
        // With four teams the index is held at 3, so a click on the last team changes nothing.
        sfRosterTeam->setCurrentIndex(std::min(sfRosterTeam->currentIndex() + 1, sfRosterTeam->count() - 1));
    });
    // activated is sent for a choice by the user only, so setting the index in code doesn't sort
    // the list again.
    connect(sfPlayerSort, &QComboBox::activated, this, &TwTrans::sfPlayerSortChange);
    connect(sfFind, &QLineEdit::textChanged, this, &TwTrans::sfFindChange);
    // Clearing sends textChanged, so sfFindChange also runs, with an empty text.
    connect(clear, &QPushButton::clicked, sfFind, &QLineEdit::clear);
    connect(sfPlayerGrid, &QTableWidget::cellDoubleClicked, this, [this] { sfPickupClick(); });
    connect(sfRosterGrid, &QTableWidget::cellDoubleClicked, this, [this] { sfRosterMoveClick(TransactionType::Drop); });
    return page;
}

QWidget* TwTrans::buildTradesPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("sfTradesPage"));
    auto* layout = new QGridLayout(page);
    sfTradeATeam = new QComboBox(page);
    sfTradeATeam->setObjectName(QStringLiteral("sfTradeATeam"));
    sfTradeBTeam = new QComboBox(page);
    sfTradeBTeam->setObjectName(QStringLiteral("sfTradeBTeam"));
    sfTradeAGrid = table(page, "sfTradeAGrid", {"Pos", "Player Name", "Pro Team"});
    sfTradeBGrid = table(page, "sfTradeBGrid", {"Pos", "Player Name", "Pro Team"});
    sfTradeGrid = table(page, "sfTradeGrid", {"Source Team", "Kitty", "Player", "Destination Team", "Kitty"});
    layout->addWidget(sfTradeATeam, 0, 0);
    layout->addWidget(sfTradeBTeam, 0, 1);
    layout->addWidget(sfTradeAGrid, 1, 0);
    layout->addWidget(sfTradeBGrid, 1, 1);
    auto* buttons = new QHBoxLayout;
    // Composing a trade is the commissioner's: these do nothing here.
    for (const auto& [name, caption] : {std::pair{"sfTradeA", "Trade A"}, std::pair{"sfTradeB", "Trade B"},
                                        std::pair{"sfExecuteTrade", "Execute Trade"}}) {
        buttons->addWidget(button(page, name, caption));
    }
    QPushButton* remove = button(page, "sfRemoveTradePlayer", "Remove Player from current trade");
    buttons->addWidget(remove);
    buttons->addStretch(1);
    layout->addLayout(buttons, 2, 0, 1, 2);
    layout->addWidget(sfTradeGrid, 3, 0, 1, 2);
    // refreshTrades sets this combo box itself and must block this signal, or handler and refresh
    // would call each other.
    connect(sfTradeBTeam, &QComboBox::currentIndexChanged, this, &TwTrans::sfTradeBTeamChange);
    connect(remove, &QPushButton::clicked, this, &TwTrans::sfRemoveTradePlayerClick);
    // The handler reads the current row of the trade grid, which the double-click has just set.
    connect(sfTradeGrid, &QTableWidget::cellDoubleClicked, this, [this] { sfRemoveTradePlayerClick(); });
    return page;
}

QWidget* TwTrans::buildReviewPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("sfReviewPage"));
    auto* layout = new QVBoxLayout(page);
    slInvalidTransactions = label(page, "slInvalidTransactions");
    slInvalidTransactions->setText(qtext(kInvalidTransactionsText));
    layout->addWidget(slInvalidTransactions);
    sfReviewGrid = table(page, "sfReviewGrid", {"Date", "Wk", "Team", "Player", "Transaction", "Kitty"});
    sfReviewTradeGrid =
        table(page, "sfReviewTradeGrid", {"Source Team", "Kitty", "Player", "Destination Team", "Kitty"});
    layout->addWidget(sfReviewGrid, 3);
    layout->addWidget(sfReviewTradeGrid, 1);
    auto* buttons = new QHBoxLayout;
    QPushButton* deleteTransaction = button(page, "sfDeleteTransaction", "Delete Transaction");
    QPushButton* deleteTrade = button(page, "sfDeleteTrade", "Delete Trade");
    buttons->addWidget(deleteTransaction);
    buttons->addWidget(deleteTrade);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    // The signal delivers the new row first, and the lambda takes only that. The lower grid so
    // follows the transaction chosen in the upper one.
    connect(sfReviewGrid, &QTableWidget::currentCellChanged, this, [this](int row) { sfReviewSelect(row); });
    connect(deleteTransaction, &QPushButton::clicked, this, &TwTrans::sfDeleteTransactionClick);
    connect(deleteTrade, &QPushButton::clicked, this, &TwTrans::sfDeleteTradeClick);
    return page;
}

QWidget* TwTrans::buildKittySetupPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("sfKittySetupPage"));
    auto* layout = new QVBoxLayout(page);
    QGroupBox* box = nullptr;
    QGridLayout* grid = nullptr;
    std::string group;
    for (std::size_t i = 0; i < std::size(kKittyRows); ++i) {
        // A change of group text opens a new box. The first row always does, as group starts
        // empty, so box and grid are set before they are used.
        if (group != kKittyRows[i].group) {
            group = kKittyRows[i].group;
            box = new QGroupBox(QString::fromUtf8(kKittyRows[i].group), page);
            grid = new QGridLayout(box);
            layout->addWidget(box);
        }
        // The entry number goes into the three object names: an entry of 7 gives sfKitty7,
        // sfKitty7Amt and sfKitty7Prompt.
        const QString k = QString::number(KittySetupPage::kEntries[i]);
        auto* on = new QCheckBox(QString::fromUtf8(kKittyRows[i].caption), box);
        on->setObjectName(QStringLiteral("sfKitty") + k);
        auto* amount = new QLineEdit(box);
        amount->setObjectName(QStringLiteral("sfKitty") + k + QStringLiteral("Amt"));
        amount->setValidator(new QDoubleValidator(amount));
        auto* prompt = new QCheckBox(QStringLiteral("Prompt for Kitty Amount with each Transaction"), box);
        prompt->setObjectName(QStringLiteral("sfKitty") + k + QStringLiteral("Prompt"));
        // toggled is sent only when the state changes. loadSettingsPages therefore sets the
        // enabled state itself as well.
        connect(on, &QCheckBox::toggled, amount, &QWidget::setEnabled);
        connect(on, &QCheckBox::toggled, prompt, &QWidget::setEnabled);
        // Read once before adding, because the first widget placed in the new row raises the count
        // and would push the next one a row down.
        const int row = grid->rowCount();
        grid->addWidget(on, row, 0);
        grid->addWidget(amount, row, 1);
        grid->addWidget(prompt, row, 2);
        m_kittyOn.push_back(on);
        m_kittyAmount.push_back(amount);
        m_kittyPrompt.push_back(prompt);
    }
    // After the loop, box and grid still belong to the last group, so these two buttons land in
    // the Trades box only while that group stands last.
    sfTradesPerTeam = new QRadioButton(QStringLiteral("Charge Trades per Team"), box);
    sfTradesPerTeam->setObjectName(QStringLiteral("sfTradesPerTeam"));
    sfTradesPerPlayer = new QRadioButton(QStringLiteral("Charge Trades per Player"), box);
    sfTradesPerPlayer->setObjectName(QStringLiteral("sfTradesPerPlayer"));
    grid->addWidget(sfTradesPerTeam, grid->rowCount(), 0);
    // The first radio button has just added a row. With a count of 3 it went to row 3, the count
    // became 4, and 4 - 1 puts the second beside it in row 3.
    grid->addWidget(sfTradesPerPlayer, grid->rowCount() - 1, 1);
    layout->addStretch(1);
    return page;
}

QWidget* TwTrans::buildOptionsPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("sfOptionsPage"));
    auto* layout = new QVBoxLayout(page);
    for (std::size_t i = 0; i < std::size(kOptionTexts); ++i) {
        auto* c = new QCheckBox(QString::fromUtf8(kOptionTexts[i]), page);
        c->setObjectName(QString::fromUtf8(kOptionNames[i]));
        // The position in m_options is that of kOptionTexts, which the load and read methods
        // depend on.
        m_options.push_back(c);
        layout->addWidget(c);
    }
    layout->addStretch(1);
    return page;
}

// Copies the charges and options from m_pages into the controls; readSettingsPages is the way
// back. Entry i of charges belongs to row i of the charges page, so kKittyRows needs a row for
// each charge.
void TwTrans::loadSettingsPages()
{
    const KittySetupPage& kitty = m_pages.kittySetup;
    for (std::size_t i = 0; i < kitty.charges.size(); ++i) {
        m_kittyOn[i]->setChecked(kitty.charges[i].on);
        // Amounts are shown with two decimals, so 2.5 appears as 2.50.
        m_kittyAmount[i]->setText(QString::number(kitty.charges[i].amount, 'f', 2));
        m_kittyPrompt[i]->setChecked(kitty.charges[i].prompt);
        // Needed because setChecked sends no signal when the box already had that state, for
        // example a charge that is off from the start.
        m_kittyAmount[i]->setEnabled(kitty.charges[i].on);
        m_kittyPrompt[i]->setEnabled(kitty.charges[i].on);
    }
    (kitty.perTeam ? sfTradesPerTeam : sfTradesPerPlayer)->setChecked(true);
    const OptionsPage& o = m_pages.options;
    // Same order as kOptionTexts.
    const bool values[] = {o.injuredReserve,  o.protectedPool, o.irCounts,
                           o.protectedCounts, o.irSalaryEntry, o.protectedSalaryEntry};
    for (std::size_t i = 0; i < m_options.size(); ++i) {
        m_options[i]->setChecked(values[i]);
    }
}

// Reads every row, including amounts and prompts that are disabled, so switching a charge off
// doesn't lose its amount.
void TwTrans::readSettingsPages()
{
    KittySetupPage& kitty = m_pages.kittySetup;
    for (std::size_t i = 0; i < kitty.charges.size(); ++i) {
        kitty.charges[i] = {m_kittyOn[i]->isChecked(), m_kittyAmount[i]->text().toDouble(),
                            m_kittyPrompt[i]->isChecked()};
    }
    kitty.perTeam = sfTradesPerTeam->isChecked();
    OptionsPage& o = m_pages.options;
    // Pointers into the options page, in the order of kOptionTexts, so the loop can write each
    // flag through its index.
    bool* values[] = {&o.injuredReserve,  &o.protectedPool, &o.irCounts,
                      &o.protectedCounts, &o.irSalaryEntry, &o.protectedSalaryEntry};
    for (std::size_t i = 0; i < m_options.size(); ++i) {
        *values[i] = m_options[i]->isChecked();
    }
}

// Takes the settings controls into m_pages, lets m_pages handle the step from one page to the
// other, and then rebuilds the widgets of the new page. m_page remembers that page for
// storeCurrentPage.
void TwTrans::sfNotebookPageChange(int from, int to)
{
    // Comes before pageChange, so that m_pages works with what the controls hold now.
    readSettingsPages();
    m_pages.pageChange(static_cast<LineupPage>(from), static_cast<LineupPage>(to));
    m_page = to;
    switch (static_cast<LineupPage>(to)) {
    case LineupPage::Starters: {
        // With the signal blocked, sfTeamChange doesn't run. The model is told through
        // teamChange() instead, and the page is refreshed once.
        const QSignalBlocker block(sfStarterTeam);
        sfStarterTeam->setCurrentIndex(teamOrderRow(program().CurrentTeam));
        m_model.teamChange();
        refresh();
        break;
    }
    case LineupPage::RosterMoves: {
        // Unblocked, a new index would call sfRosterTeamChange and fill the page before the sort
        // order and the buttons are set.
        const QSignalBlocker block(sfRosterTeam);
        sfRosterTeam->setCurrentIndex(teamOrderRow(program().CurrentTeam));
        const QSignalBlocker blockSort(sfPlayerSort);
        sfPlayerSort->setCurrentIndex(m_pages.rosterMoves.sortIndex());
        // These indexes follow the order in buildRosterMovesPage: Drop is 0, Put on IR 1, Remove
        // IR 2, Protect 3 and UnProtect 4.
        m_moveButtons[1]->setVisible(m_pages.rosterMoves.irButtonsVisible());
        m_moveButtons[2]->setVisible(m_pages.rosterMoves.irButtonsVisible());
        m_moveButtons[3]->setVisible(m_pages.rosterMoves.protectButtonsVisible());
        m_moveButtons[4]->setVisible(m_pages.rosterMoves.protectButtonsVisible());
        refreshRosterMoves();
        break;
    }
    case LineupPage::Trades:
        refreshTrades();
        break;
    case LineupPage::Review:
        refreshReview();
        break;
    // Both settings pages are loaded together, just as readSettingsPages reads them together.
    case LineupPage::KittySetup:
    case LineupPage::Options:
        loadSettingsPages();
        break;
    }
    // A page without a report type has the Report button disabled.
    sfReport->setEnabled(lineupPageReportType(static_cast<LineupPage>(to)).has_value());
}

void TwTrans::storeCurrentPage()
{
    // The controls must reach m_pages first, or accept() would work on older settings.
    readSettingsPages();
    m_pages.accept(static_cast<LineupPage>(m_page));
}

// Run after a move, a pickup or a change of team, since each can alter the counters, both lists
// and what is allowed next.
void TwTrans::refreshRosterMoves()
{
    const RosterMovesPage& page = m_pages.rosterMoves;
    slTotalTransactions->setText(QString::number(page.totalTransactions()));
    slPickups->setText(QString::number(page.pickups()));
    slCurrentRoster->setText(qtext(page.rosterLabel()));
    std::vector<std::vector<std::string>> rows;
    std::vector<bool> italic;
    std::vector<bool> marked;
    for (const RosterMoveRow& r : page.rosterRows()) {
        rows.push_back({r.position, r.name, r.injured, r.protectedText, r.proTeam});
        // Italic stands for a bye here, while the coloured background follows the row's own mark.
        italic.push_back(r.bye);
        marked.push_back(r.marked);
    }
    fillTable(sfRosterGrid, rows, italic, marked);
    refreshPlayerGrid();
    for (QPushButton* b : m_moveButtons) {
        b->setEnabled(page.movesEnabled());
    }
    sfPickup->setEnabled(page.pickupEnabled());
}

// Kept apart from refreshRosterMoves so that a new filter or sort order refills only this list.
void TwTrans::refreshPlayerGrid()
{
    std::vector<std::vector<std::string>> rows;
    std::vector<bool> marked;
    for (const PlayerListRow& r : m_pages.rosterMoves.playerRows()) {
        rows.push_back({r.name, r.position, r.proTeam, r.health});
        // In this grid the coloured background means that the player has reached the owner limit.
        marked.push_back(r.atOwnerLimit);
    }
    fillTable(sfPlayerGrid, rows, {}, marked);
}

void TwTrans::sfRosterTeamChange(int index)
{
    const LeagueData& L = league();
    // A combo box without a selection reports -1, which is turned away here together with indexes
    // past the last team.
    if (index >= 0 && index < L.TeamOrderCount) {
        // TeamOrder counts from 1, so combo row 0 reads TeamOrder[1]. teamOrderRow goes the other
        // way.
        m_pages.rosterMoves.teamChange(L.TeamOrder[index + 1]);
        refreshRosterMoves();
    }
}

void TwTrans::sfPickupClick()
{
    const auto player = m_pages.rosterMoves.listedPlayer(selectedRow(sfPlayerGrid));
    // A row that matches no listed player gives no value, and pickup may refuse; in both cases the
    // page stays as it is.
    if (player && m_pages.rosterMoves.pickup(*player)) {
        refreshRosterMoves();
        // Asked for after the pickup, because the new player's row is known only then. The loop
        // selects it in the roster grid.
        const auto rows = m_pages.rosterMoves.rosterRows();
        for (std::size_t r = 0; r < rows.size(); ++r) {
            if (rows[r].player == *player) {
                sfRosterGrid->setCurrentCell(static_cast<int>(r), 0);
            }
        }
    }
}

void TwTrans::sfRosterMoveClick(TransactionType type)
{
    // The grid was filled from this same list, so the row number of the one is used as the index
    // of the other.
    const auto rows = m_pages.rosterMoves.rosterRows();
    const int row = selectedRow(sfRosterGrid);
    // The lower bound catches the -1 of a grid without a current row, before the value is used as
    // an index.
    if (row >= 0 && row < static_cast<int>(rows.size()) &&
        m_pages.rosterMoves.move(type, rows[static_cast<std::size_t>(row)].player)) {
        refreshRosterMoves();
    }
}

void TwTrans::SpeedButton1Click(int position)
{
    m_pages.rosterMoves.positionButtonClick(position);
    // A click on one position may change what is shown for others, so each button is set again
    // from the page's state and not just the one clicked.
    for (int p = 1; p <= kRosterMovesPositionButtons; ++p) {
        m_positionButtons[static_cast<std::size_t>(p - 1)]->setChecked(RosterMovesPage::positionShown(p));
    }
    refreshPlayerGrid();
}

void TwTrans::sfPlayerSortChange(int index)
{
    // The page must have the new order first, as refreshPlayerGrid asks it for the rows.
    m_pages.rosterMoves.sortChange(index);
    refreshPlayerGrid();
}

void TwTrans::sfFindChange(const QString& text)
{
    // Without a match the current row stays where it was.
    if (const auto row = m_pages.rosterMoves.findChange(text.toStdString())) {
        sfPlayerGrid->setCurrentCell(*row, 0);
    }
}

// Handles keys for the player grid and the search field. Returning true uses the key up;
// everything else goes on to QDialog.
bool TwTrans::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) {
        return QDialog::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    // Keys such as the arrows, Enter and Tab carry no printable text and keep their normal use in
    // the grid.
    if (watched == sfPlayerGrid && !key->text().isEmpty() && key->text().at(0).isPrint()) {
        // A character typed in the list starts a new search.
        sfFind->setFocus();
        // Replaces the old search text, and through textChanged moves the grid to the first match
        // at once. The grid doesn't see the key, so its built-in keyboard search stays out of the
        // way.
        sfFind->setText(key->text());
        // The next key goes to the field and must follow the first: typing m and then o has to
        // give mo.
        sfFind->setCursorPosition(static_cast<int>(sfFind->text().size()));
        return true;
    }
    if (watched == sfFind) {
        // Using the key up here keeps Escape from reaching the dialog, which would close as
        // cancelled.
        if (key->key() == Qt::Key_Escape) {
            sfFind->clear();
            return true;
        }
        // The key only moves the focus. The grid never receives it, so the row found by the search
        // stays current.
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            sfPlayerGrid->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TwTrans::refreshTrades()
{
    // Setting trade B's box would otherwise call sfTradeBTeamChange, which calls this method
    // again.
    const QSignalBlocker blockA(sfTradeATeam);
    const QSignalBlocker blockB(sfTradeBTeam);
    sfTradeATeam->setCurrentIndex(teamOrderRow(m_pages.trades.teamA()));
    sfTradeBTeam->setCurrentIndex(m_pages.trades.teamBIndex());
    // The same filling runs for both sides, with each grid paired with its team, so the two lists
    // can't come to differ in layout.
    for (const auto& [grid, team] :
         {std::pair{sfTradeAGrid, m_pages.trades.teamA()}, std::pair{sfTradeBGrid, m_pages.trades.teamB()}}) {
        std::vector<std::vector<std::string>> rows;
        for (const auto& r : TradesPage::rosterRows(team)) {
            rows.push_back({r[0], r[1], r[2]});
        }
        fillTable(grid, rows);
    }
    std::vector<std::vector<std::string>> trade;
    for (const TradeGridRow& r : m_pages.trades.tradeRows()) {
        trade.push_back({r.sourceTeam, r.sourceKitty, r.player, r.destinationTeam, r.destinationKitty});
    }
    fillTable(sfTradeGrid, trade);
}

void TwTrans::sfTradeBTeamChange(int index)
{
    // The page may settle on something other than the requested index, so refreshTrades sets the
    // box from the page again.
    m_pages.trades.teamBChange(index);
    refreshTrades();
}

void TwTrans::sfRemoveTradePlayerClick()
{
    // The row may be -1 when the trade grid has no current row; the page is given it unchecked.
    m_pages.trades.removeTradeRow(selectedRow(sfTradeGrid));
    refreshTrades();
}

void TwTrans::refreshReview()
{
    const ReviewPage& page = m_pages.review;
    slInvalidTransactions->setVisible(page.highlightVisible());
    std::vector<std::vector<std::string>> rows;
    std::vector<bool> rejected;
    for (const ReviewRow& r : page.rows()) {
        rows.push_back({r.date, r.week, r.team, r.player, r.transactionText, r.kitty});
        rejected.push_back(r.rejected);
    }
    // Changing the number of rows can move the current cell and call sfReviewSelect halfway
    // through. The call at the end does that job once, on the finished grid.
    const QSignalBlocker block(sfReviewGrid);
    // One flag list serves twice, so a rejected row is both italic and coloured.
    fillTable(sfReviewGrid, rows, rejected, rejected);
    sfReviewSelect(selectedRow(sfReviewGrid));
}

// Fills the lower grid for a transaction row. It is called on a change of row and by
// refreshReview, which may pass -1 if nothing is current.
void TwTrans::sfReviewSelect(int row)
{
    std::vector<std::vector<std::string>> rows;
    std::vector<bool> rejected;
    for (const ReviewTradeRow& r : m_pages.review.tradeRows(row)) {
        rows.push_back({r.cells.sourceTeam, r.cells.sourceKitty, r.cells.player, r.cells.destinationTeam,
                        r.cells.destinationKitty});
        rejected.push_back(r.rejected);
    }
    fillTable(sfReviewTradeGrid, rows, rejected, rejected);
}

void TwTrans::sfDeleteTransactionClick()
{
    // The grids are refilled only if the page reports that it deleted something.
    if (m_pages.review.deleteTransaction(selectedRow(sfReviewGrid))) {
        refreshReview();
    }
}

void TwTrans::sfDeleteTradeClick()
{
    // A trade line is found by two rows, the transaction in the upper grid and the line in the
    // lower one. Both are read before the refresh changes them.
    if (m_pages.review.deleteTrade(selectedRow(sfReviewGrid), selectedRow(sfReviewTradeGrid))) {
        refreshReview();
    }
}

void ShowTransactions(SettingsStore& storage, QWidget* parent)
{
    // The session is prepared before the window exists, because the window's constructor already
    // reads the line-up data.
    prepareLineupSession();
    std::unique_ptr<TwTrans> window;
    {
        // The busy cursor lasts until the end of this block, so it is gone before the dialog waits
        // for the user.
        BusyCursor busy;
        window = std::make_unique<TwTrans>(storage, ownerTeamId(), parent);
        refreshLineupPlayers();
    }
    // Taken when loading is complete and before the user can change anything, so cancelling goes
    // back to the state in which the window opened.
    const auto snapshot = std::make_unique<TransactionSnapshot>(takeTransactionSnapshot());
    if (runDialog(*window) == QDialog::Accepted) {
        acceptLineupSession();
        // The window object is still alive after the dialog closes, so its controls can be read
        // here.
        window->storeCurrentPage();
    } else {
        cancelLineupSession(*snapshot);
    }
    // Runs after OK and after Cancel, so the form state is kept even when the changes are not.
    saveFormState(*window, storage, kLineupSection);
}

} // namespace quil
