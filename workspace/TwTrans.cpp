// SPDX-License-Identifier: MIT
#include "workspace/TwTrans.h"

#include "core/Clock.h"
#include "core/UiPort.h"
#include "league/ProgramState.h"
#include "owner/LineupSession.h"
#include "owner/MainWindowModel.h"
#include "owner/TeamIdentity.h"
#include "platform/SettingsStore.h"
#include "workspace/DialogRunner.h"
#include "workspace/FormState.h"
#include "workspace/LineupGrid.h"
#include "workspace/TwMail.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace quil {
namespace {

QString qtext(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QPushButton* button(QWidget* parent, const char* name, const char* caption)
{
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromUtf8(name));
    b->setAutoDefault(false);
    return b;
}

QLabel* label(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromUtf8(name));
    l->setTextFormat(Qt::PlainText);
    return l;
}

} // namespace

TwTrans::TwTrans(SettingsStore& storage, std::optional<int> ownerTeam, QWidget* parent)
    : QDialog(parent), m_storage(storage), m_model(ownerTeam)
{
    FormCreate();
}

TwTrans::~TwTrans() = default;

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
    sfNotebook = new QTabWidget(this);
    sfNotebook->setObjectName(QStringLiteral("sfNotebook"));
    sfNotebook->addTab(buildStartersPage(), QStringLiteral("&Starters"));
    outer->addWidget(sfNotebook, 1);

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    QPushButton* ok = button(this, "OKBtn", "OK");
    ok->setDefault(true);
    QPushButton* cancel = button(this, "CancelBtn", "Cancel");
    QPushButton* help = button(this, "HelpBtn", "&Help");
    QPushButton* report = button(this, "sfReport", "Report...");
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
        const QSignalBlocker block(sfStarterTeam);
        for (const std::string& entry : m_model.teamEntries()) {
            sfStarterTeam->addItem(qtext(entry));
        }
        sfStarterTeam->setCurrentIndex(m_model.teamIndex());
    }
    sfCopy->setEnabled(m_model.states().copy);
    refresh();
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
    m_benchModel = new LineupTableModel(LineupGrid::Bench, m_model, this);
    m_starterModel = new LineupTableModel(LineupGrid::Starters, m_model, this);
    m_backupModel = new LineupTableModel(LineupGrid::Backups, m_model, this);
    sfBenchGrid->setModel(m_benchModel);
    sfStarterGrid->setModel(m_starterModel);
    sfBackupGrid->setModel(m_backupModel);
    for (LineupGridView* v : {sfBenchGrid, sfStarterGrid, sfBackupGrid}) {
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
    connect(sfBenchGrid, &QAbstractItemView::doubleClicked, this, [this] { sfStartClick(); });
    connect(sfStarterGrid, &QAbstractItemView::doubleClicked, this, [this] { sfBenchClick(); });
    connect(sfBackupGrid, &QAbstractItemView::doubleClicked, this, [this] { sfUnBackupClick(); });
    return page;
}

void TwTrans::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_activated) {
        m_activated = true;
        QTimer::singleShot(0, this, &TwTrans::FormActivate);
    }
}

void TwTrans::FormActivate()
{
    if (m_reminded) {
        return;
    }
    m_reminded = true;
    for (const LineupReminder& r : lineupReminders(port<Clock>().today())) {
        ui().messageBox(r.type, r.text, Buttons::Ok);
    }
}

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
        if (m_model.list(grid).count > 0) {
            v->setCurrentIndex(v->model()->index(0, 0));
        } else {
            v->selectionModel()->clear(); // an empty list has no current row
        }
    }
    const LineupCommandStates s = m_model.states();
    sfStart->setEnabled(s.start);
    sfBackup->setEnabled(s.start);
    sfBench->setEnabled(s.bench);
    sfUnBackup->setEnabled(s.unBackup);
    sfStartAll->setEnabled(true);
    sfBenchAll->setEnabled(true);
    sfBenchAllTeams->setEnabled(s.sendLineup);
}

void TwTrans::sfTeamChange(int index)
{
    m_model.selectTeam(index);
    refresh();
}

void TwTrans::sfPrevStarterTeamClick()
{
    if (sfStarterTeam->currentIndex() > 0) {
        sfStarterTeam->setCurrentIndex(sfStarterTeam->currentIndex() - 1);
    }
}

void TwTrans::sfNextStarterTeamClick()
{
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
        break;
    }
    return sfBackupGrid;
}

int TwTrans::currentRow(LineupGrid grid) const
{
    const QModelIndex index = view(grid)->currentIndex();
    return index.isValid() ? index.row() : 0;
}

void TwTrans::run(LineupCommand command, LineupGrid source)
{
    const int row = currentRow(source);
    const auto selection = m_model.run(command, row);
    refresh();
    if (selection) {
        LineupGridView* target = view(selection->grid);
        target->setCurrentIndex(target->model()->index(selection->row, 0));
        target->setFocus();
    }
}

void TwTrans::runOnPlayer(LineupCommand command, LineupGrid source, int player)
{
    const int row = m_model.list(source).rowOf(player);
    if (row < 0) {
        return;
    }
    view(source)->setCurrentIndex(view(source)->model()->index(row, 0));
    run(command, source);
}

void TwTrans::sfStartClick()
{
    run(LineupCommand::Start, LineupGrid::Bench);
}

void TwTrans::sfBenchClick()
{
    run(LineupCommand::Bench, LineupGrid::Starters);
}

void TwTrans::sfBackupClick()
{
    run(LineupCommand::Backup, LineupGrid::Bench);
}

void TwTrans::sfUnBackupClick()
{
    run(LineupCommand::UnBackup, LineupGrid::Backups);
}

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

void TwTrans::sfBenchAllTeamsClick()
{
    ShowSendLineup(this);
}

void TwTrans::HelpBtnClick()
{
    ui().showHelp(kLineupHelpContext);
}

void ShowTransactions(SettingsStore& storage, QWidget* parent)
{
    prepareLineupSession();
    std::unique_ptr<TwTrans> window;
    {
        BusyCursor busy;
        window = std::make_unique<TwTrans>(storage, ownerTeamId(), parent);
        refreshLineupPlayers();
    }
    const auto snapshot = std::make_unique<TransactionSnapshot>(takeTransactionSnapshot());
    if (runDialog(*window) == QDialog::Accepted) {
        acceptLineupSession();
    } else {
        cancelLineupSession(*snapshot);
    }
    saveFormState(*window, storage, kLineupSection);
}

} // namespace quil
