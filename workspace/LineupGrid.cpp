// SPDX-License-Identifier: MIT
#include "workspace/LineupGrid.h"

#include <QApplication>
#include <QDataStream>
#include <QDropEvent>
#include <QFont>
#include <QHeaderView>
#include <QMimeData>
#include <QPalette>
#include <QStyle>

#include <algorithm>

namespace quil {

// Shows the line-up lists as tables and lets a player be dragged from one to another. The table
// model keeps no copy of the cells but reads the shared LineupModel on demand, so reload() must
// follow a change to the lists. A drag carries only a grid and a player number. The receiving view
// decodes them, asks lineupDropCommand whether that pair of grids is allowed, and hands them to
// its dropped callback; the view itself changes no list.
QMimeData* lineupRowMime(LineupGrid source, int player)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The reader must take the same types in the same order. QDataStream writes big-endian by
    // default, so grid 1 and player 300 become the eight bytes 00 00 00 01 00 00 01 2C.
    out << static_cast<qint32>(source) << static_cast<qint32>(player);
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(kLineupRowMime), bytes);
    return mime;
}

std::optional<std::pair<LineupGrid, int>> lineupRowFromMime(const QMimeData* mime)
{
    if (mime == nullptr || !mime->hasFormat(QString::fromLatin1(kLineupRowMime))) {
        return std::nullopt;
    }
    QDataStream in(mime->data(QString::fromLatin1(kLineupRowMime)));
    qint32 grid = -1;
    qint32 player = 0;
    in >> grid >> player;
    // Data that is too short sets the stream's status. The range is checked before the cast, with
    // Backups taken as the highest grid; the player number is not checked here, so users of the
    // result must not assume that it exists.
    if (in.status() != QDataStream::Ok || grid < 0 || grid > static_cast<qint32>(LineupGrid::Backups)) {
        return std::nullopt;
    }
    return std::make_pair(static_cast<LineupGrid>(grid), static_cast<int>(player));
}

LineupTableModel::LineupTableModel(LineupGrid grid, const LineupModel& model, QObject* parent)
    : QAbstractTableModel(parent), m_grid(grid), m_model(model)
{
}

void LineupTableModel::reload()
{
    // There is nothing to change between the two calls. The reset makes attached views read the
    // row count and cells again, and it also clears their selection and current row.
    beginResetModel();
    endResetModel();
}

int LineupTableModel::rowCount(const QModelIndex& parent) const
{
    // An empty list still shows one (empty) row.
    return parent.isValid() ? 0 : std::max(1, m_model.list(m_grid).count);
}

int LineupTableModel::columnCount(const QModelIndex& parent) const
{
    // A table has no child rows, so a valid parent gives 0. The same count of 4 is used by the
    // loop in LineupGridView::setModel.
    return parent.isValid() ? 0 : 4;
}

QVariant LineupTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) {
        return {};
    }
    const LineupList& list = m_model.list(m_grid);
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(lineupCell(m_grid, list, index.row(), index.column()));
    case Qt::FontRole:
        if (lineupRowLook(list, index.row()) == LineupRowLook::Bye) {
            QFont f;
            f.setItalic(true);
            return f;
        }
        return {};
    case Qt::BackgroundRole:
        // A bye row gets this background as well as the italic font; other rows that are not plain
        // get the background alone.
        if (lineupRowLook(list, index.row()) != LineupRowLook::Plain) {
            return QApplication::palette().brush(QPalette::Button);
        }
        return {};
    default:
        return {};
    }
}

QVariant LineupTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    const std::vector<std::string> columns = lineupColumns(m_grid);
    return section >= 0 && section < static_cast<int>(columns.size())
               ? QVariant(QString::fromStdString(columns[static_cast<std::size_t>(section)]))
               : QVariant();
}

Qt::ItemFlags LineupTableModel::flags(const QModelIndex& index) const
{
    // The one row of an empty list holds no player: it can be neither current nor selected.
    if (!index.isValid() || m_model.list(m_grid).at(index.row()) == nullptr) {
        return Qt::NoItemFlags;
    }
    // Only rows that hold a player get this far, so the filler row cannot start a drag.
    return QAbstractTableModel::flags(index) | Qt::ItemIsDragEnabled;
}

QStringList LineupTableModel::mimeTypes() const
{
    return {QString::fromLatin1(kLineupRowMime)};
}

QMimeData* LineupTableModel::mimeData(const QModelIndexList& indexes) const
{
    // Selecting a row yields one index per cell, all for the same player, so the first index with
    // an entry is enough. Without one the result is null and the view starts no drag.
    for (const QModelIndex& index : indexes) {
        if (const LineupEntry* entry = m_model.list(m_grid).at(index.row())) {
            return lineupRowMime(m_grid, entry->player);
        }
    }
    return nullptr;
}

Qt::DropActions LineupTableModel::supportedDragActions() const
{
    return Qt::MoveAction;
}

LineupGridView::LineupGridView(LineupGrid grid, QWidget* parent) : QTableView(parent), m_grid(grid)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    // Matches the only action the model offers for its drags.
    setDefaultDropAction(Qt::MoveAction);
    setDropIndicatorShown(false);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setMinimumSectionSize(fontMetrics().horizontalAdvance(QStringLiteral("##")) + 8);
}

void LineupGridView::setModel(QAbstractItemModel* model)
{
    // The base call comes first because the header has no sections to size until a model is
    // attached.
    QTableView::setModel(model);
    // Each column is as wide as the longest text it can show (so it never changes as players move); the
    // name takes what is left.
    const QFontMetrics cells = fontMetrics();
    const QFontMetrics captions = horizontalHeader()->fontMetrics();
    const int margin = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this) + 12;
    const int name = lineupNameColumn(m_grid);
    QHeaderView* header = horizontalHeader();
    for (int column = 0; column < 4; ++column) {
        header->setSectionResizeMode(column, column == name ? QHeaderView::Stretch : QHeaderView::Interactive);
        if (column == name) {
            continue;
        }
        int widest = 0;
        for (const std::string& text : lineupColumnTexts(m_grid, column)) {
            const QString shown = QString::fromStdString(text);
            // A text may be shown in a cell or in the header, and their fonts can differ, so the
            // wider of the two measurements counts.
            widest = std::max({widest, cells.horizontalAdvance(shown), captions.horizontalAdvance(shown)});
        }
        // With a header margin of 4 pixels, margin is 2 * 4 + 12 = 20, so a widest text of 48
        // pixels gives a column of 68.
        setColumnWidth(column, widest + margin);
    }
}

bool LineupGridView::accepts(const QMimeData* mime) const
{
    const auto row = lineupRowFromMime(mime);
    return row && lineupDropCommand(row->first, m_grid).has_value();
}

void LineupGridView::dragEnterEvent(QDragEnterEvent* event)
{
    // The base class is not called, so the answer depends on the source grid alone and not on the
    // row under the pointer.
    if (accepts(event->mimeData())) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void LineupGridView::dragMoveEvent(QDragMoveEvent* event)
{
    if (accepts(event->mimeData())) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void LineupGridView::dropEvent(QDropEvent* event)
{
    const auto row = lineupRowFromMime(event->mimeData());
    // Checked again here because the decoded grid and player are needed for the callback.
    if (!row || !lineupDropCommand(row->first, m_grid)) {
        event->ignore();
        return;
    }
    // Copy, not move: the source view must not remove anything itself; the command rebuilds the lists.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // Calling an empty std::function throws, so a view with no handler accepts the drop and does
    // nothing more.
    if (dropped) {
        dropped(row->first, row->second);
    }
}

} // namespace quil
