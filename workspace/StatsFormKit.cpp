// SPDX-License-Identifier: MIT
#include "workspace/StatsFormKit.h"

#include "workspace/DialogKit.h"

#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <initializer_list>

namespace quil {

// Provides an editable grid of plays and the form layout around it. The model keeps plain numbers
// and turns them into names for display; the delegate opens an editor on a cell, fills it from the
// model's edit role and writes the result back through setData, which checks it and tells the
// view. Column 0 holds the row number, so grid column n is entry n - 1 of the stored columns and
// rows. Call commitOpenEditor before reading rows(), or a value still being typed is missed.
PlayGridModel::PlayGridModel(std::vector<PlayColumn> columns, std::vector<std::vector<int>> rows, QObject* parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns)), m_rows(std::move(rows))
{
}

int PlayGridModel::rowCount(const QModelIndex& parent) const
{
    // A table's cells have no children, so a valid parent gives 0.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int PlayGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size()) + 1;
}

QVariant PlayGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) {
        return {};
    }
    if (index.column() == 0) {
        return role == Qt::DisplayRole ? QVariant(index.row() + 1) : QVariant();
    }
    const int value = m_rows[static_cast<std::size_t>(index.row())][static_cast<std::size_t>(index.column() - 1)];
    const PlayColumn& c = column(index.column());
    // The raw number, for name columns too; the delegate depends on it to set up its editors.
    if (role == Qt::EditRole) {
        return value;
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    if (c.names.empty()) {
        return value;
    }
    // With three names, 2 shows the third and 7 shows "(7)", so an unknown stored value stays
    // visible.
    if (value >= 0 && value < static_cast<int>(c.names.size())) {
        return qtext(c.names[static_cast<std::size_t>(value)]);
    }
    return QStringLiteral("(%1)").arg(value);
}

bool PlayGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.column() == 0 || index.row() >= rowCount() ||
        index.column() >= columnCount()) {
        return false;
    }
    const PlayColumn& c = column(index.column());
    const int v = value.toInt();
    // A value of the drop-down's extra item is the stored one and kept as it is.
    if (c.names.empty() && (v < c.min || v > c.max)) {
        // A number out of range is refused, not clamped: with a range of 0 to 99, entering 120
        // leaves the cell as it was.
        return false;
    }
    m_rows[static_cast<std::size_t>(index.row())][static_cast<std::size_t>(index.column() - 1)] = v;
    // Without this signal the view would go on showing the old value.
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

QVariant PlayGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= columnCount()) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    // Section 0 is handled apart because column() subtracts 1 and has no entry for it.
    return section == 0 ? QStringLiteral("#") : qtext(column(section).title);
}

Qt::ItemFlags PlayGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    const Qt::ItemFlags base = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Column 0 stays read-only, which also keeps the delegate from asking column() for an entry
    // that does not exist.
    return index.column() == 0 ? base : base | Qt::ItemIsEditable;
}

QWidget* PlayGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    // The cast holds while the view sits directly on a PlayGridModel; a proxy model in between
    // would break it.
    const auto* model = static_cast<const PlayGridModel*>(index.model());
    const PlayColumn& c = model->column(index.column());
    if (!c.names.empty()) {
        // Left empty here; setEditorData fills it once the cell's value is known.
        return new QComboBox(parent);
    }
    auto* box = new QSpinBox(parent);
    box->setRange(c.min, c.max);
    box->setFrame(false);
    return box;
}

void PlayGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const auto* model = static_cast<const PlayGridModel*>(index.model());
    const int value = index.data(Qt::EditRole).toInt();
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        fillChoices(*box, model->column(index.column()).names, value);
    } else if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
        spin->setValue(value);
    }
}

void PlayGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        // Writes the item's data, not its position, so a stored value shown as "(7)" goes back as
        // 7.
        model->setData(index, choiceValue(*box), Qt::EditRole);
    } else if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
        // Takes in text typed but not yet accepted by the box, so value() is not the previous
        // number.
        spin->interpretText();
        model->setData(index, spin->value(), Qt::EditRole);
    }
}

PlayGridView::PlayGridView(PlayGridModel* model, QWidget* parent) : QTableView(parent), m_model(model)
{
    setObjectName(QStringLiteral("sfTable"));
    setModel(model);
    // The view does not take ownership of a delegate, so the parent is what deletes it.
    setItemDelegate(new PlayGridDelegate(this));
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // A cell opens for editing as soon as it becomes current, so an editor is often still open
    // when the dialog is accepted.
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    resizeColumnToContents(0);
    setColumnWidth(1, 170);
    // Starts on the first editable column; an empty grid has no cell to select.
    if (model->rowCount() > 0) {
        setCurrentIndex(model->index(0, 1));
    }
}

void PlayGridView::commitOpenEditor()
{
    // The cell editors are the viewport's own children.
    for (QWidget* editor : viewport()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // Commits before closing, as closing alone would drop the entry. The value passes through
        // the delegate and setData, so the range check applies here too.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void fillChoices(QComboBox& box, const std::vector<std::string>& names, int value)
{
    // Refilling must not look like a choice by the user, so the box's signals are held back until
    // the end.
    const QSignalBlocker block(&box);
    box.clear();
    for (std::size_t i = 0; i < names.size(); ++i) {
        box.addItem(qtext(names[i]), static_cast<int>(i));
    }
    // With three names and a value of 5, a fourth item "(5)" carrying 5 is added and selected.
    // Without it the box would show another item, and committing would change the stored number.
    if (value < 0 || value >= static_cast<int>(names.size())) {
        box.addItem(QStringLiteral("(%1)").arg(value), value);
        box.setCurrentIndex(box.count() - 1);
    } else {
        box.setCurrentIndex(value);
    }
}

int choiceValue(const QComboBox& box)
{
    // A box without items gives 0.
    return box.currentData().toInt();
}

QSpinBox* numberField(QWidget* parent, const char* name, int min, int max)
{
    auto* box = new QSpinBox(parent);
    // layOutEditor finds fields by object name, so this must equal the name used in the FormRow.
    box->setObjectName(QString::fromUtf8(name));
    box->setRange(min, max);
    box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    box->setAlignment(Qt::AlignRight);
    return box;
}

void layOutEditor(QDialog& dialog, QLayout* title, QWidget* first, const std::vector<FormRow>& rows, QLabel* tableLabel,
                  PlayGridView* table, const DialogButtons& buttons)
{
    auto* fields = new QGridLayout;
    QWidget* previous = first;
    int line = 0;
    for (const FormRow& r : rows) {
        QLabel* label = namedLabel(&dialog, "", r.label);
        if (!r.hint.empty()) {
            label->setToolTip(qtext(r.hint));
        }
        auto* row = new QHBoxLayout;
        bool bound = false;
        for (const std::string_view name : r.fields) {
            if (name.starts_with('|')) {
                row->addWidget(namedLabel(&dialog, "", name.substr(1)));
                continue;
            }
            // The fields must already exist inside the dialog; a name that is not found is skipped
            // and the rest of the row is still laid out.
            auto* field = dialog.findChild<QWidget*>(qtext(name));
            if (field == nullptr) {
                continue;
            }
            if (!r.hint.empty()) {
                field->setToolTip(qtext(r.hint));
            }
            if (!bound) {
                label->setBuddy(field);
                bound = true;
            }
            row->addWidget(field);
            if (previous != nullptr) {
                // Tab order is set in pairs, so `previous` carries the chain from one field to the
                // next, across rows and on to the grid and buttons.
                QWidget::setTabOrder(previous, field);
            }
            previous = field;
        }
        row->addStretch(1);
        fields->addWidget(label, line, 0);
        fields->addLayout(row, line, 1);
        ++line;
    }
    for (QWidget* w : std::initializer_list<QWidget*>{table, buttons.ok, buttons.cancel, buttons.help}) {
        QWidget::setTabOrder(previous, w);
        previous = w;
    }

    auto* right = new QVBoxLayout;
    right->addWidget(tableLabel);
    // The stretch gives spare height to the grid; the one on the right column below gives it the
    // spare width.
    right->addWidget(table, 1);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    for (QPushButton* b : {buttons.ok, buttons.cancel, buttons.help}) {
        buttonRow->addWidget(b);
    }
    right->addLayout(buttonRow);
    auto* body = new QHBoxLayout;
    body->addLayout(fields);
    body->addLayout(right, 1);
    // Constructed on the dialog, this becomes its layout, so the dialog must not have one yet. The
    // layouts built above get their owner as they are added.
    auto* outer = new QVBoxLayout(&dialog);
    outer->addLayout(title);
    outer->addLayout(body);
}

} // namespace quil
