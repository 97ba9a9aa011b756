// SPDX-License-Identifier: MIT
#pragma once

#include "owner/LineupModel.h"

#include <QAbstractTableModel>
#include <QTableView>

#include <functional>

namespace quil {

// The drag data of a line-up row: the grid it came from and the player.
inline constexpr const char* kLineupRowMime = "application/x-quil-lineup-row";
QMimeData* lineupRowMime(LineupGrid source, int player);
// The grid and player of drag data; nothing for foreign data.
std::optional<std::pair<LineupGrid, int>> lineupRowFromMime(const QMimeData* mime);

// One of the line-up window's lists as a table; cells are read from the lists and the player tables
// whenever they are shown.
class LineupTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    LineupTableModel(LineupGrid grid, const LineupModel& model, QObject* parent = nullptr);

    LineupGrid grid() const
    {
        return m_grid;
    }
    // The lists changed.
    void reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override;

private:
    LineupGrid m_grid;
    const LineupModel& m_model;
};

// A line-up grid: rows drag from the cells, columns move by their headers, and rows from the grids
// the drop rule accepts are handed to `dropped`.
class LineupGridView : public QTableView
{
    Q_OBJECT

public:
    explicit LineupGridView(LineupGrid grid, QWidget* parent = nullptr);
    void setModel(QAbstractItemModel* model) override;

    // (source grid, player) of an accepted drop.
    std::function<void(LineupGrid, int)> dropped;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool accepts(const QMimeData* mime) const;

    LineupGrid m_grid;
};

} // namespace quil
