// SPDX-License-Identifier: MIT
#include "workspace/TwPlayers.h"

#include "core/UiPort.h"
#include "league/Positions.h"
#include "league/ProTeams.h"
#include "workspace/DialogRunner.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QStringListModel>
#include <QTabWidget>
#include <QVBoxLayout>

#include <filesystem>
#include <memory>

namespace quil {
namespace {

// The decoder may allocate at most this much for one picture.
constexpr int kPictureAllocationMb = 64;
// Highest position id given a row in the position drop-down. Row 0 is "(none)", so 22 makes 23
// rows, 0 to 22, and row and id stay equal.
constexpr int kLastPosition = 22;
// Highest pro team id, used the same way for the team drop-down: rows 0 to 31, with "(none)" at 0.
constexpr int kLastProTeam = 31;

// Takes the length from the view, so the text needs no terminating null.
QString qtext(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QStringList qlist(const std::vector<std::string>& rows)
{
    QStringList out;
    out.reserve(static_cast<qsizetype>(rows.size()));
    for (const std::string& r : rows) {
        out.push_back(qtext(r));
    }
    return out;
}

// QDialog makes its push buttons auto-default, and Enter would then press whichever one has the
// focus. Turning that off leaves Enter to the window's default button, which FormCreate makes OK.
QPushButton* button(QWidget* parent, const char* name, const char* caption)
{
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromUtf8(name));
    b->setAutoDefault(false);
    return b;
}

// Plain text is forced because QLabel otherwise guesses the format, and a text that looks like
// markup would be rendered instead of shown as written.
QLabel* label(QWidget* parent, const char* name, const char* caption = "")
{
    auto* l = new QLabel(QString::fromUtf8(caption), parent);
    l->setObjectName(QString::fromUtf8(name));
    l->setTextFormat(Qt::PlainText);
    return l;
}

// A read-only line for a value that the window shows but does not let the owner edit; showPlayer
// fills it through setField.
QLineEdit* field(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromUtf8(name));
    e->setReadOnly(true);
    return e;
}

void setField(QLineEdit* e, const std::string& text, bool visible)
{
    e->setText(qtext(text));
    e->setVisible(visible);
}

// The view does not take ownership of the model, so the caller must give the model an owner that
// keeps it as long as the view.
QListView* listView(QWidget* parent, const char* name, QStringListModel* model)
{
    auto* v = new QListView(parent);
    v->setObjectName(QString::fromUtf8(name));
    v->setModel(model);
    // The rows of a QStringListModel are editable; without this a double click could overwrite a
    // row's text in the list.
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    // Lets the view measure one row and reuse its size, which keeps long lists quick to lay out.
    // It holds because each row is a single text in the same font.
    v->setUniformItemSizes(true);
    return v;
}

// Gives the current row counted from 0, or -1 when there is none, as with an empty list.
int selectedRow(const QListView* v)
{
    const QModelIndex i = v->currentIndex();
    return i.isValid() ? i.row() : -1;
}

} // namespace

TwPlayers::TwPlayers(QWidget* parent) : QDialog(parent)
{
    FormCreate();
}

TwPlayers::~TwPlayers() = default;

// Builds the widgets first and fills them last. showPlayer and fillMaintenanceLists write to
// widgets and list models that the page builders create, so they must stay below the addTab calls.
void TwPlayers::FormCreate()
{
    setObjectName(QStringLiteral("TwPlayers"));
    setWindowTitle(qtext(kPlayerInfoCaption));
    setMinimumSize(620, 430);
    resize(660, 460);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);

    slPlayerInfo = new QGroupBox(this);
    slPlayerInfo->setObjectName(QStringLiteral("slPlayerInfo"));
    auto* top = new QHBoxLayout(slPlayerInfo);
    top->addWidget(new QLabel(QStringLiteral("Name:"), slPlayerInfo));
    sfPlayerName = new QLineEdit(slPlayerInfo);
    sfPlayerName->setObjectName(QStringLiteral("sfPlayerName"));
    sfPlayerName->setMaxLength(static_cast<int>(kNameChars));
    // textEdited is sent for the owner's typing but not for setText. So the setText below does not
    // call this handler again, and showPlayer can fill the name without writing it back to the
    // model.
    connect(sfPlayerName, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Names are capitals only.
        const int caret = sfPlayerName->cursorPosition();
        // setText puts the caret at the end, which is why the position is read before and restored
        // after. Otherwise a letter typed in the middle of a name would send the next one to its
        // end.
        sfPlayerName->setText(text.toUpper());
        sfPlayerName->setCursorPosition(caret);
        m_model.setNameText(sfPlayerName->text().toStdString());
    });
    top->addWidget(sfPlayerName, 2);
    top->addWidget(new QLabel(QStringLiteral("Pos:"), slPlayerInfo));
    sfPosition = new QComboBox(slPlayerInfo);
    sfPosition->setObjectName(QStringLiteral("sfPosition"));
    // Takes row 0, so that the loop puts position id p in row p. showPlayer uses the id as a row,
    // and sfPositionActivated passes the row to the model unconverted.
    sfPosition->addItem(QStringLiteral("(none)"));
    for (int p = 1; p <= kLastPosition; ++p) {
        sfPosition->addItem(qtext(positionById(p).name));
    }
    // activated is sent when the owner picks a row, even the one already current, so picking the
    // same position again still reaches the model.
    connect(sfPosition, &QComboBox::activated, this, &TwPlayers::sfPositionActivated);
    top->addWidget(sfPosition, 1);
    sfPrevPlayer = button(slPlayerInfo, "sfPrevPlayer", "&Prev");
    sfPrevPlayer->setToolTip(QStringLiteral("Previous Player"));
    sfNextPlayer = button(slPlayerInfo, "sfNextPlayer", "&Next");
    sfNextPlayer->setToolTip(QStringLiteral("Next Player"));
    sfFind = button(slPlayerInfo, "sfFind", "&Find");
    sfFind->setToolTip(QStringLiteral("Find a Player based on the Name"));
    for (QPushButton* b : {sfPrevPlayer, sfNextPlayer, sfFind}) {
        top->addWidget(b);
    }
    connect(sfPrevPlayer, &QPushButton::clicked, this, &TwPlayers::sfPrevPlayerClick);
    connect(sfNextPlayer, &QPushButton::clicked, this, &TwPlayers::sfNextPlayerClick);
    connect(sfFind, &QPushButton::clicked, this, &TwPlayers::sfFindClick);
    outer->addWidget(slPlayerInfo);

    sfNotebook = new QTabWidget(this);
    sfNotebook->setObjectName(QStringLiteral("sfNotebook"));
    // The order of the tabs matters: they are numbered from 0 as added, and sfNotebookChange knows
    // the maintenance page as number 2. A tab put in before it would need that number changed too.
    sfNotebook->addTab(buildInfoPage(), QStringLiteral("Player Information"));
    sfNotebook->addTab(buildFantasyPage(), QStringLiteral("Fantasy Information"));
    sfNotebook->addTab(buildMaintenancePage(), QStringLiteral("Player Maintenance"));
    auto* changes = new QWidget;
    changes->setObjectName(QStringLiteral("sfPositionChangesPage"));
    sfNotebook->addTab(changes, QStringLiteral("Player Position Changes"));
    connect(sfNotebook, &QTabWidget::currentChanged, this, &TwPlayers::sfNotebookChange);
    outer->addWidget(sfNotebook, 1);

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addStretch(1);
    QPushButton* ok = button(this, "OkBtn", "OK");
    ok->setDefault(true);
    QPushButton* cancel = button(this, "CancelBtn", "Cancel");
    QPushButton* help = button(this, "HelpBtn", "&Help");
    for (QPushButton* b : {ok, cancel, help}) {
        row->addWidget(b);
    }
    outer->addLayout(row);
    connect(ok, &QPushButton::clicked, this, &TwPlayers::accept);
    // Cancel goes straight to QDialog::reject, as Esc does, so savePlayerEdits in accept is not
    // run.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, &TwPlayers::HelpBtnClick);

    showPlayer();
    fillMaintenanceLists();
    // fillMaintenanceLists selects a first row in the delete list only, so the replacement list
    // gets its starting row here, once.
    if (m_replaceRows->rowCount() > 0) {
        sfReplacePlayers->setCurrentIndex(m_replaceRows->index(0));
    }
    sfFind->setFocus();
}

QWidget* TwPlayers::buildInfoPage()
{
    // Made without a parent; addTab in FormCreate takes the page over, and the page then deletes
    // its own child widgets.
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("sfInfoPage"));
    auto* layout = new QGridLayout(page);

    auto* teamRow = new QHBoxLayout;
    teamRow->addWidget(new QLabel(QStringLiteral("Team:"), page));
    sfNFLTeam = new QComboBox(page);
    sfNFLTeam->setObjectName(QStringLiteral("sfNFLTeam"));
    // As with positions, row 0 stands for no team and team t lands in row t, so showPlayer can set
    // the row from the team id directly.
    sfNFLTeam->addItem(QStringLiteral("(none)"));
    for (int t = 1; t <= kLastProTeam; ++t) {
        sfNFLTeam->addItem(qtext(ProTeamName(t, kFullName, false)));
    }
    // Display only: the row is set by showPlayer, and the owner cannot change it here.
    sfNFLTeam->setEnabled(false);
    teamRow->addWidget(sfNFLTeam);
    slProDivision = label(page, "slProDivision");
    teamRow->addWidget(slProDivision);
    teamRow->addStretch(1);
    layout->addLayout(teamRow, 0, 0, 1, 2);

    auto* draftBox = new QGroupBox(QStringLiteral(" NFL Draft Info "), page);
    auto* draft = new QFormLayout(draftBox);
    sfDraftYear = field(draftBox, "sfDraftYear");
    sfDraftRound = field(draftBox, "sfDraftRound");
    sfDraftPick = field(draftBox, "sfDraftPick");
    sfDraftTeam = field(draftBox, "sfDraftTeam");
    sfCollege = field(draftBox, "sfCollege");
    draft->addRow(QStringLiteral("Year:"), sfDraftYear);
    draft->addRow(QStringLiteral("Round:"), sfDraftRound);
    draft->addRow(QStringLiteral("Pick:"), sfDraftPick);
    draft->addRow(QStringLiteral("Team:"), sfDraftTeam);
    draft->addRow(QStringLiteral("College:"), sfCollege);
    layout->addWidget(draftBox, 1, 0);

    auto* specsBox = new QGroupBox(QStringLiteral(" Player Specs "), page);
    auto* specs = new QFormLayout(specsBox);
    sfHeight = field(specsBox, "sfHeight");
    sfPounds = field(specsBox, "sfPounds");
    sfBirthDate = field(specsBox, "sfBirthDate");
    sfAge = field(specsBox, "sfAge");
    specs->addRow(QStringLiteral("Ht:"), sfHeight);
    specs->addRow(QStringLiteral("Wt:"), sfPounds);
    specs->addRow(QStringLiteral("Born:"), sfBirthDate);
    specs->addRow(QStringLiteral("Age:"), sfAge);
    layout->addWidget(specsBox, 1, 1);

    sfShowPicture = new QCheckBox(QStringLiteral("Show Pictures (if available)"), page);
    sfShowPicture->setObjectName(QStringLiteral("sfShowPicture"));
    // The box starts unticked, so no picture file is looked for until the owner ticks it. Each
    // change of the tick runs showPicture again for the current player.
    connect(sfShowPicture, &QCheckBox::toggled, this, &TwPlayers::sfShowPictureClick);
    layout->addWidget(sfShowPicture, 2, 0);
    sfPicture = label(page, "sfPicture");
    // The picture spans rows 2 and 3 of the right column. Row 3 takes the spare height, so a tall
    // picture has room without pushing the boxes above apart.
    layout->addWidget(sfPicture, 2, 1, 2, 1, Qt::AlignLeft | Qt::AlignTop);
    layout->setRowStretch(3, 1);
    return page;
}

QWidget* TwPlayers::buildFantasyPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("sfFantasyPage"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("Owned by Fantasy Team(s):"), page));
    sfFanTeam = new QListWidget(page);
    sfFanTeam->setObjectName(QStringLiteral("sfFanTeam"));
    layout->addWidget(sfFanTeam, 1);
    return page;
}

QWidget* TwPlayers::buildMaintenancePage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("sfMaintenancePage"));
    auto* layout = new QGridLayout(page);
    auto* addRow = new QHBoxLayout;
    addRow->addWidget(new QLabel(QStringLiteral("Click on this button to Add a Player to the database..."), page));
    sfAddPlayer = button(page, "sfAddPlayer", "Add Player");
    addRow->addWidget(sfAddPlayer);
    addRow->addStretch(1);
    layout->addLayout(addRow, 0, 0, 1, 2);
    auto* note = new QLabel(QStringLiteral("To Delete a Player, select a Player from the list on the left.  Then "
                                           "select a Replacement Player (optionally) from the list on the right.  "),
                            page);
    note->setWordWrap(true);
    layout->addWidget(note, 1, 0, 1, 2);
    layout->addWidget(
        new QLabel(QStringLiteral("(Note: You can only Delete a player that you added to the database)"), page), 2, 0,
        1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Select a Player to Delete..."), page), 3, 0);
    layout->addWidget(new QLabel(QStringLiteral("Select a Replacement Player..."), page), 3, 1);
    // The dialog owns both models, since the views do not. They must exist before the views are
    // made and before fillMaintenanceLists runs.
    m_deleteRows = new QStringListModel(this);
    m_replaceRows = new QStringListModel(this);
    sfDeletePlayers = listView(page, "sfDeletePlayers", m_deleteRows);
    sfReplacePlayers = listView(page, "sfReplacePlayers", m_replaceRows);
    layout->addWidget(sfDeletePlayers, 4, 0);
    layout->addWidget(sfReplacePlayers, 4, 1);
    layout->setRowStretch(4, 1);
    auto* buttons = new QHBoxLayout;
    sfDeletePlayer = button(page, "sfDeletePlayer", "Delete Player");
    sfBatchDelete = button(page, "sfBatchDelete", "Batch Delete...");
    buttons->addWidget(sfDeletePlayer);
    buttons->addWidget(sfBatchDelete);
    buttons->addStretch(1);
    layout->addLayout(buttons, 5, 0, 1, 2);
    connect(sfDeletePlayer, &QPushButton::clicked, this, &TwPlayers::sfDeletePlayerClick);
    connect(sfBatchDelete, &QPushButton::clicked, this, &TwPlayers::sfBatchDeleteClick);
    return page;
}

// Copies the model's texts for the current player into the widgets. The handlers that move to,
// find or delete a player call it afterwards, so a new field of the player needs its line here to
// stay current.
void TwPlayers::showPlayer()
{
    const PlayerInfoTexts& t = m_model.shown();
    slPlayerInfo->setTitle(qtext(t.caption));
    sfPlayerName->setText(qtext(t.name));
    sfPlayerName->setEnabled(t.nameEnabled);
    {
        // Showing a player is no choice of the owner's: no save runs.
        const QSignalBlocker block(sfPosition);
        sfPosition->setCurrentIndex(t.position);
    }
    sfNFLTeam->setCurrentIndex(t.proTeam);
    slProDivision->setText(qtext(t.division));
    setField(sfDraftYear, t.draftYear, t.draftVisible);
    // Round and pick need both flags. With draftVisible true and draftRoundVisible false, year and
    // team show while the round is hidden; with draftVisible false all four are hidden.
    setField(sfDraftRound, t.draftRound, t.draftVisible && t.draftRoundVisible);
    setField(sfDraftPick, t.draftPick, t.draftVisible && t.draftPickVisible);
    setField(sfDraftTeam, t.draftTeam, t.draftVisible);
    setField(sfCollege, t.college, t.collegeVisible);
    setField(sfHeight, t.height, t.heightVisible);
    setField(sfPounds, t.weight, t.weightVisible);
    setField(sfBirthDate, t.birthDate, t.birthVisible);
    // The age has no flag of its own and is shown or hidden together with the birth date.
    setField(sfAge, t.age, t.birthVisible);
    // addItems appends, so without the clear the teams of the player shown before would stay in
    // the list.
    sfFanTeam->clear();
    sfFanTeam->addItems(qlist(t.fanTeams));
    showPicture();
}

// Empties the label before anything else, so every early return below leaves no picture rather
// than that of the previous player.
void TwPlayers::showPicture()
{
    sfPicture->clear();
    sfPicture->adjustSize();
    if (!sfShowPicture->isChecked()) {
        return;
    }
    // The program's settings name no picture folder: the file is looked for in the current folder.
    const auto bytes = playerPictureBytes(std::filesystem::current_path(), m_model.browsePlayer());
    // No picture for this player is an ordinary case and is passed over without a message.
    if (!bytes) {
        return;
    }
    // QBuffer keeps a pointer to this array and the reader one to the buffer, so the three must be
    // declared in this order and live until read() is done.
    QByteArray encoded(reinterpret_cast<const char*>(bytes->data()), static_cast<qsizetype>(bytes->size()));
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::ReadOnly);
    // The limit is static in QImageReader and holds for every reader in the program from here on.
    // A picture that needs more makes read() return a null image, which is handled below.
    QImageReader::setAllocationLimit(kPictureAllocationMb);
    QImageReader reader(&buffer, "bmp");
    // With false the reader honours the "bmp" named above instead of ignoring it and choosing a
    // decoder from the bytes alone.
    reader.setDecideFormatFromContent(false);
    const QImage image = reader.read();
    if (image.isNull()) {
        return;
    }
    sfPicture->setPixmap(QPixmap::fromImage(image));
    sfPicture->adjustSize();
}

// Called at start-up and after each successful deletion. Setting the strings resets the model and
// loses the current row, so the first row of the delete list is selected again; an empty list is
// left with none.
void TwPlayers::fillMaintenanceLists()
{
    m_deleteRows->setStringList(qlist(m_model.deleteRows()));
    // Filled only while empty, so later calls keep both the rows and the owner's chosen
    // replacement.
    if (m_replaceRows->rowCount() == 0) {
        m_replaceRows->setStringList(qlist(m_model.replaceRows()));
    }
    if (m_deleteRows->rowCount() > 0) {
        sfDeletePlayers->setCurrentIndex(m_deleteRows->index(0));
    }
}

void TwPlayers::enableMaintenance()
{
    const bool any = m_model.maintenanceEnabled();
    // The element type is spelled out because the list mixes view and button pointers, from which
    // the compiler could not deduce a common type.
    for (QWidget* w : std::initializer_list<QWidget*>{sfDeletePlayers, sfDeletePlayer, sfBatchDelete}) {
        w->setEnabled(any);
    }
}

void TwPlayers::sfPrevPlayerClick()
{
    m_model.prevPlayer();
    showPlayer();
}

void TwPlayers::sfNextPlayerClick()
{
    m_model.nextPlayer();
    showPlayer();
}

void TwPlayers::sfFindClick()
{
    // The window is redrawn whatever the search did; if the current player is unchanged, the same
    // texts are simply set again.
    m_model.findPlayer();
    showPlayer();
}

void TwPlayers::sfPositionActivated(int index)
{
    // The drop-down keeps the owner's choice even when he does not store it, so the question returns.
    m_model.positionChosen(index);
}

void TwPlayers::sfShowPictureClick()
{
    showPicture();
}

void TwPlayers::sfDeletePlayerClick()
{
    // With no row selected the delete list passes -1 on to the model, while the replacement is
    // raised from -1 to 0, so an absent choice there counts as the first row. When the model
    // reports false, the window is left as it is.
    if (m_model.deletePlayer(selectedRow(sfDeletePlayers), std::max(selectedRow(sfReplacePlayers), 0))) {
        fillMaintenanceLists();
        sfDeletePlayers->setEnabled(m_model.maintenanceEnabled());
        showPlayer();
    }
}

void TwPlayers::sfBatchDeleteClick()
{
    // A true result is followed by the same steps as a single deletion: new rows, the state of the
    // list, then the current player's texts.
    if (m_model.batchDelete()) {
        fillMaintenanceLists();
        sfDeletePlayers->setEnabled(m_model.maintenanceEnabled());
        showPlayer();
    }
}

// The maintenance controls get their state on entering their tab, so the model is asked at that
// moment and not while the window is being built.
void TwPlayers::sfNotebookChange(int page)
{
    if (page == 2) {
        enableMaintenance();
    }
}

void TwPlayers::HelpBtnClick()
{
    ui().showHelp(kPlayerInfoHelpContext);
}

// Reached through OK. The edits are saved while the window is still open, and QDialog::accept then
// closes it with the Accepted result that BrowsePlayers tests.
void TwPlayers::accept()
{
    m_model.savePlayerEdits();
    QDialog::accept();
}

void BrowsePlayers(QWidget* parent)
{
    // Declared outside the block so that the window outlives the busy cursor, which covers only
    // the building and first filling and is gone before the dialog waits for the owner.
    std::unique_ptr<TwPlayers> window;
    {
        BusyCursor busy;
        window = std::make_unique<TwPlayers>(parent);
    }
    const bool ok = runDialog(*window) == QDialog::Accepted;
    // Runs for OK and Cancel alike, while the window and its model still exist. After OK,
    // savePlayerEdits has already run by now.
    window->model().finish(ok);
}

} // namespace quil
