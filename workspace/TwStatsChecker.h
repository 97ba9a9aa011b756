// SPDX-License-Identifier: MIT
#pragma once

#include "owner/StatsCheckerModel.h"

#include <QAbstractListModel>
#include <QDialog>

class QListView;
class QStandardItemModel;
class QTreeView;

namespace quil {

// The breakdown lines as a list; header lines on the button face.
class BreakdownListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit BreakdownListModel(const StatsCheckerModel& model, QObject* parent = nullptr);
    void reload();
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    const StatsCheckerModel& m_model;
};

// The "Stats Checker" window: the outline of players with their week points and the breakdown list.
class TwStatsChecker : public QDialog
{
    Q_OBJECT

public:
    explicit TwStatsChecker(StatsCheckerModel& model, QWidget* parent = nullptr);

    // A click (or Enter) on an outline item.
    void sfOutlineClick(const QModelIndex& index);

private:
    void FormCreate();

    StatsCheckerModel& m_model;
    QStandardItemModel* m_outline = nullptr;
    BreakdownListModel* m_lines = nullptr;
    QTreeView* sfOutline = nullptr;
    QListView* sfStats = nullptr;
};

// Runs the window over a model whose outline is built.
void RunStatsChecker(StatsCheckerModel& model, QWidget* parent = nullptr);

} // namespace quil
