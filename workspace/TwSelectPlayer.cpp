// SPDX-License-Identifier: MIT
#include "workspace/TwSelectPlayer.h"

#include "workspace/DialogKit.h"
#include "workspace/DialogRunner.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <QValidator>

#include <algorithm>

namespace quil {
namespace {

// The tab stops of the list's rows: the name, the position code, the pro team.
constexpr int kNameWidth = 150;
constexpr int kPositionWidth = 30;
constexpr int kTeamWidth = 100;
constexpr int kRowHeight = 14;
constexpr int kVisibleRows = 20;

// Changes the text in place, one character for one, so its length and a cursor position in it stay
// valid. Example: 's' (115) becomes 115 - 97 + 65 = 83, 'S', while 'é' or a digit is outside a to
// z and stays.
void asciiUpper(QString& text)
{
    for (QChar& c : text) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) {
            c = QChar(c.unicode() - 'a' + 'A');
        }
    }
}

// ASCII letters become capitals as they are typed; everything else is kept.
class UpperCaseValidator : public QValidator
{
public:
    using QValidator::QValidator;
    // Rewrites the input and returns Acceptable for whatever it gets, so it converts letters but
    // refuses nothing.
    State validate(QString& input, int&) const override
    {
        asciiUpper(input);
        return Acceptable;
    }
};

} // namespace

// Keeps a reference to the model, not a copy, so the model has to outlive any reading of rows.
SelectPlayerListModel::SelectPlayerListModel(const SelectPlayerModel& model, int rowHeight, QObject* parent)
    : QAbstractTableModel(parent), m_model(model), m_rowHeight(rowHeight)
{
}

void SelectPlayerListModel::reload()
{
    // The reset makes an attached view drop its current row and selection, so a caller that wants
    // a row highlighted must set it again afterwards, as sfProTeamChange does with showSelection.
    beginResetModel();
    endResetModel();
}

int SelectPlayerListModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells have no children. Without the 0 the tree view would find
    // the whole list again under each row.
    return parent.isValid() ? 0 : m_model.rowCount();
}

int SelectPlayerListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kSelectPlayerColumns;
}

QVariant SelectPlayerListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_model.rowCount()) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        return qtext(m_model.cell(index.row(), index.column()));
    }
    if (role == Qt::SizeHintRole) {
        // Only the height is given. The width of -1 is no hint, as the columns get their widths
        // from the header.
        return QSize(-1, m_rowHeight);
    }
    return {};
}

TwSelectPlayer::TwSelectPlayer(QWidget* parent) : QDialog(parent)
{
    FormCreate();
}

void TwSelectPlayer::FormCreate()
{
    setObjectName(QStringLiteral("TwSelectPlayer"));
    setWindowTitle(qtext(kSelectPlayerCaption));

    // Rows 14 pixels high at the base font, taller when the desktop's font needs it.
    const int rowHeight = std::max(kRowHeight, QFontMetrics(font()).height());
    m_rows = new SelectPlayerListModel(m_model, rowHeight, this);
    sfPlayer = new QTreeView(this);
    sfPlayer->setObjectName(QStringLiteral("sfPlayer"));
    sfPlayer->setRootIsDecorated(false);
    // Lets the view measure one row and use that height for all, which holds because data() gives
    // the same height for each row.
    sfPlayer->setUniformRowHeights(true);
    sfPlayer->setItemsExpandable(false);
    sfPlayer->setAllColumnsShowFocus(true);
    sfPlayer->setSelectionMode(QAbstractItemView::SingleSelection);
    sfPlayer->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sfPlayer->header()->hide();
    // The model comes before the header sizes and the selection connection below: the sections and
    // this model's selection model don't exist until it is set.
    sfPlayer->setModel(m_rows);
    sfPlayer->header()->setStretchLastSection(true);
    sfPlayer->header()->resizeSection(0, kNameWidth);
    sfPlayer->header()->resizeSection(1, kPositionWidth);
    // At the base height this is 150 + 30 + 100 = 280 pixels wide and 14 * 20 = 280 high.
    sfPlayer->setMinimumSize(kNameWidth + kPositionWidth + kTeamWidth, rowHeight * kVisibleRows);
    sfPlayer->installEventFilter(this);

    sfProTeam = new QComboBox(this);
    sfProTeam->setObjectName(QStringLiteral("sfProTeam"));
    for (const std::string& entry : SelectPlayerModel::teamEntries()) {
        sfProTeam->addItem(qtext(entry));
    }
    // Filled and set before currentIndexChanged is connected, so building the box doesn't run
    // sfProTeamChange.
    sfProTeam->setCurrentIndex(m_model.teamFilter());

    sfFind = new QLineEdit(this);
    sfFind->setObjectName(QStringLiteral("sfFind"));
    sfFind->setValidator(new UpperCaseValidator(sfFind));
    sfFind->installEventFilter(this);
    QLabel* findLabel = namedLabel(this, "slFind", "&Find:");
    findLabel->setBuddy(sfFind);
    sfFindClear = namedButton(this, "sfFindClear", "Clear");

    const DialogButtons buttons = dialogButtons(*this);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->addWidget(sfPlayer, 0, 0, 1, 4);
    auto* side = new QVBoxLayout;
    side->addWidget(buttons.ok);
    side->addWidget(buttons.cancel);
    side->addStretch(1);
    grid->addLayout(side, 0, 4);
    grid->addWidget(sfProTeam, 1, 0, 1, 4);
    grid->addWidget(findLabel, 2, 0);
    grid->addWidget(sfFind, 2, 1, 1, 2);
    grid->addWidget(sfFindClear, 2, 3);

    setTabOrder(buttons.ok, buttons.cancel);
    setTabOrder(buttons.cancel, sfPlayer);
    setTabOrder(sfPlayer, sfProTeam);
    setTabOrder(sfProTeam, sfFind);
    setTabOrder(sfFind, sfFindClear);

    connect(sfFind, &QLineEdit::textChanged, this, &TwSelectPlayer::sfFindChange);
    connect(sfFindClear, &QPushButton::clicked, this, &TwSelectPlayer::sfFindClearClick);
    connect(sfProTeam, &QComboBox::currentIndexChanged, this, &TwSelectPlayer::sfProTeamChange);
    connect(sfPlayer, &QTreeView::doubleClicked, this, &QDialog::accept);
    // Clicks, arrow keys and rows set from code all reach the model through this one connection.
    // When the current row is cleared, the index is invalid and the model gets -1.
    connect(sfPlayer->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { m_model.select(current.row()); });

    showSelection();
    sfFind->setFocus();
    fixAndCentre(*this);
}

int TwSelectPlayer::firstVisibleRow() const
{
    // The point is in viewport coordinates, so this is the row at the top edge after scrolling. An
    // empty list has no index there and counts as row 0.
    const QModelIndex top = sfPlayer->indexAt(QPoint(0, 0));
    return top.isValid() ? top.row() : 0;
}

void TwSelectPlayer::showSelection()
{
    const auto row = m_model.selectedRow();
    if (!row) {
        sfPlayer->selectionModel()->clear();
        return;
    }
    sfPlayer->setCurrentIndex(m_rows->index(*row, 0));
}

void TwSelectPlayer::sfFindChange(const QString& text)
{
    // The model gets the top row as well as the text, and may answer with a new top row. Without a
    // selected row in the answer, highlight and scroll position stay as they are.
    const FindAnswer answer = m_model.findChanged(text.toStdString(), firstVisibleRow());
    if (!answer.selectedRow) {
        return;
    }
    const QModelIndex row = m_rows->index(*answer.selectedRow, 0);
    sfPlayer->selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Scrolls after the current row is set, because the view may scroll by itself on that change.
    // Example: with first visible row 40 and selected row 45, row 40 goes to the top and the
    // highlight is on the sixth line.
    if (answer.firstVisibleRow) {
        sfPlayer->scrollTo(m_rows->index(*answer.firstVisibleRow, 0), QAbstractItemView::PositionAtTop);
    } else {
        sfPlayer->scrollTo(row, QAbstractItemView::EnsureVisible);
    }
}

// Serves both the Clear button and Escape in the search field. It leaves the list's current row
// alone.
void TwSelectPlayer::sfFindClearClick()
{
    m_model.clearFind();
    {
        // Emptying the field is no search of its own.
        const QSignalBlocker block(sfFind);
        sfFind->clear();
    }
    sfFind->setFocus();
}

void TwSelectPlayer::sfProTeamChange(int index)
{
    // The order matters: the model changes its list first, reload() then makes the view read it
    // and lose its highlight, and showSelection() puts the highlight on the model's row.
    m_model.teamChanged(index);
    m_rows->reload();
    showSelection();
}

bool TwSelectPlayer::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) {
        return QDialog::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    if (watched == sfFind) {
        switch (key->key()) {
        // Returning true consumes the key. Otherwise Escape would go on to QDialog and close the
        // window.
        case Qt::Key_Escape:
            sfFindClearClick();
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
            // This press only moves the focus; it is consumed, so the current row changes with the
            // next one.
            sfPlayer->setFocus();
            return true;
        default:
            break;
        }
    } else if (watched == sfPlayer) {
        // A printable character starts a new search; control and navigation keys keep their meaning.
        const QString text = key->text();
        // Shift is allowed, so capitals count as typing. Arrow keys have no text, and Enter and
        // Escape give control characters, so they go on to the list and the dialog.
        const bool printable = !text.isEmpty() && text.at(0).isPrint() &&
                               (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0;
        if (printable) {
            QString typed = text;
            asciiUpper(typed);
            sfFind->setFocus();
            sfFind->setText(typed); // the search runs on the change
            // Leaves the cursor behind the letter with nothing selected, so the next key adds to
            // it: 's' then 'm' gives "SM", not "M".
            sfFind->deselect();
            sfFind->setCursorPosition(static_cast<int>(sfFind->text().size()));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

std::optional<int> RunSelectPlayer(QWidget* parent)
{
    TwSelectPlayer dialog(parent);
    if (runDialog(dialog) != QDialog::Accepted) {
        return std::nullopt;
    }
    // Read while the dialog and its model still exist. Cancel has returned above, so a row
    // highlighted before Cancel is never reported.
    return dialog.selectedPlayer();
}

} // namespace quil
