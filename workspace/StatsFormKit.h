// SPDX-License-Identifier: MIT
#pragma once

// What the two statistics editors share: the scoring-plays grid (a table model over rows of numbers,
// with drop-downs for the types), choices that keep a stored value no item names, and the rows of
// labelled number fields.

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QTableView>

#include "workspace/DialogKit.h"

#include <string>
#include <string_view>
#include <vector>

class QComboBox;
class QDialog;
class QLabel;
class QLayout;
class QSpinBox;
class QWidget;

namespace quil {

// One column of the grid after "#": a drop-down of names (the item index is the value) or a number.
struct PlayColumn
{
    std::string title;
    std::vector<std::string> names; // empty: a number from min to max
    int min = 0;
    int max = 0;
};

// The grid's rows, numbered from 1 in the first column.
class PlayGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    PlayGridModel(std::vector<PlayColumn> columns, std::vector<std::vector<int>> rows, QObject* parent = nullptr);

    const std::vector<std::vector<int>>& rows() const
    {
        return m_rows;
    }
    const PlayColumn& column(int section) const
    {
        return m_columns[static_cast<std::size_t>(section - 1)];
    }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::vector<PlayColumn> m_columns;
    std::vector<std::vector<int>> m_rows;
};

// The grid's editors: a drop-down for a column of names, a spin box in range otherwise.
class PlayGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};

// The grid view `sfTable` over its model.
class PlayGridView : public QTableView
{
    Q_OBJECT

public:
    explicit PlayGridView(PlayGridModel* model, QWidget* parent = nullptr);
    PlayGridModel& grid() const
    {
        return *m_model;
    }
    // An open cell editor's value goes into the model (OK keeps what was typed).
    void commitOpenEditor();

private:
    PlayGridModel* m_model;
};

// A drop-down of `names` (item index = value) set to `value`; a value no item names is shown as "(n)", an
// extra item that keeps it.
void fillChoices(QComboBox& box, const std::vector<std::string>& names, int value);
// The value of the chosen item.
int choiceValue(const QComboBox& box);

// A spin box with its object name and range.
QSpinBox* numberField(QWidget* parent, const char* name, int min, int max);

// A row of the form: its label (bound to the first field) with a hint on the label and its fields.
// A field name starting with '|' is a label of its own ("|Lost:") placed between the fields.
struct FormRow
{
    std::string_view label;
    std::string_view hint;
    std::vector<std::string_view> fields;
};
// Lays out a statistics editor: its title line on top, the rows of fields at the left, the grid under its
// label at the right with the buttons below it. Tab order: `first` (when given), the rows' fields, the
// grid, OK, Cancel, Help.
void layOutEditor(QDialog& dialog, QLayout* title, QWidget* first, const std::vector<FormRow>& rows, QLabel* tableLabel,
                  PlayGridView* table, const DialogButtons& buttons);

} // namespace quil
