// SPDX-License-Identifier: MIT
#pragma once

#include "owner/SelectPlayerModel.h"

#include <QAbstractTableModel>
#include <QDialog>

#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace quil {

// The rows of the Select Player dialog: three columns read from the model whenever they are shown.
class SelectPlayerListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    SelectPlayerListModel(const SelectPlayerModel& model, int rowHeight, QObject* parent = nullptr);
    // The model made a new list.
    void reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    const SelectPlayerModel& m_model;
    int m_rowHeight;
};

// The "Select Player" dialog: the players of the index in name order, one pro team or all, found by
// typing the start of the name.
class TwSelectPlayer : public QDialog
{
    Q_OBJECT

public:
    explicit TwSelectPlayer(QWidget* parent = nullptr);

    SelectPlayerModel& model()
    {
        return m_model;
    }
    // The player of OK; nothing when the list is empty.
    std::optional<int> selectedPlayer() const
    {
        return m_model.accept();
    }

    void sfFindChange(const QString& text);
    void sfFindClearClick();
    void sfProTeamChange(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void showSelection();
    int firstVisibleRow() const;

    SelectPlayerModel m_model;
    SelectPlayerListModel* m_rows = nullptr;
    QTreeView* sfPlayer = nullptr;
    QComboBox* sfProTeam = nullptr;
    QLineEdit* sfFind = nullptr;
    QPushButton* sfFindClear = nullptr;
};

// Runs the dialog modally: the picked player, or nothing (Cancel, or OK on an empty list).
std::optional<int> RunSelectPlayer(QWidget* parent = nullptr);

} // namespace quil
