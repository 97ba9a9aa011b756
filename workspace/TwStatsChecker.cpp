// SPDX-License-Identifier: MIT
#include "workspace/TwStatsChecker.h"

#include "workspace/DialogKit.h"
#include "workspace/DialogRunner.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPalette>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTreeView>

namespace quil {
namespace {

// Shows an outline tree beside a list of text lines, both fed from one StatsCheckerModel.
// FormCreate copies the model's nodes into tree items once and tags each item with its node
// number. A click or Enter on an item ends in sfOutlineClick, which hands that number to the model
// and acts on the answer: fold or unfold the item, or re-read the list and place its selection.
// BreakdownListModel keeps no lines of its own and reads them from the model, so the list is
// current only after reload().
constexpr int kClientWidth = 630;
constexpr int kClientHeight = 452;
constexpr int kNodeRole = Qt::UserRole + 1;

// Enter on an outline item is a click.
class OutlineView : public QTreeView
{
public:
    using QTreeView::QTreeView;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // With no valid current item, Enter is left to the base class, so clicked is not emitted
        // with an invalid index.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid()) {
            emit clicked(currentIndex());
            return;
        }
        QTreeView::keyPressEvent(event);
    }
};

} // namespace

// Only a reference is kept, so the StatsCheckerModel must outlive this list model.
BreakdownListModel::BreakdownListModel(const StatsCheckerModel& model, QObject* parent)
    : QAbstractListModel(parent), m_model(model)
{
}

// A full reset is used because one click may change both the number and the text of the lines. It
// also clears the view's current row and selection.
void BreakdownListModel::reload()
{
    beginResetModel();
    endResetModel();
}

int BreakdownListModel::rowCount(const QModelIndex& parent) const
{
    // In a flat list a valid parent is a line, and lines have no children, hence 0.
    return parent.isValid() ? 0 : static_cast<int>(m_model.lines().size());
}

QVariant BreakdownListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const BreakdownLine& line = m_model.lines()[static_cast<std::size_t>(index.row())];
    if (role == Qt::DisplayRole) {
        return qtext(line.text);
    }
    if (role == Qt::BackgroundRole && line.header) {
        // The brush is taken from the palette at paint time, so header lines follow a change of
        // colours.
        return QApplication::palette().brush(QPalette::Button);
    }
    return {};
}

TwStatsChecker::TwStatsChecker(StatsCheckerModel& model, QWidget* parent) : QDialog(parent), m_model(model)
{
    FormCreate();
}

void TwStatsChecker::FormCreate()
{
    setObjectName(QStringLiteral("TwStatsChecker"));
    setWindowTitle(qtext(kStatsCheckerCaption));

    m_outline = new QStandardItemModel(this);
    std::vector<QStandardItem*> items;
    items.reserve(m_model.nodes().size());
    // items[i] stays the tree item of node i. A node may therefore only name a parent that stands
    // before it: node 5 with parent 2 is put under items[2], which already exists, while a
    // negative parent means top level.
    for (std::size_t i = 0; i < m_model.nodes().size(); ++i) {
        const StatsOutlineNode& n = m_model.nodes()[i];
        auto* item = new QStandardItem(qtext(n.text));
        item->setEditable(false);
        item->setData(static_cast<int>(i), kNodeRole);
        QStandardItem* parentItem =
            n.parent < 0 ? m_outline->invisibleRootItem() : items[static_cast<std::size_t>(n.parent)];
        parentItem->appendRow(item);
        items.push_back(item);
    }
    sfOutline = new OutlineView(this);
    sfOutline->setObjectName(QStringLiteral("sfOutline"));
    sfOutline->header()->hide();
    sfOutline->setUniformRowHeights(true);
    // Folding is decided in sfOutlineClick; a second toggle by the view on a double-click could
    // undo it.
    sfOutline->setExpandsOnDoubleClick(false);
    sfOutline->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sfOutline->setModel(m_outline);
    sfOutline->setFixedSize(281, 417);

    m_lines = new BreakdownListModel(m_model, this);
    sfStats = new QListView(this);
    sfStats->setObjectName(QStringLiteral("sfStats"));
    sfStats->setUniformItemSizes(true);
    sfStats->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sfStats->setModel(m_lines);
    sfStats->setFixedSize(305, 379);

    QLabel* selectLabel = namedLabel(this, "", "Select Player:");
    QLabel* slSeason = namedLabel(this, "slSeason", m_model.seasonText());
    QLabel* statsLabel = namedLabel(this, "", "Stats Breakdown:");
    const DialogButtons buttons = dialogButtons(*this, kStatsCheckerHelpContext);

    auto* grid = new QGridLayout(this);
    auto* left = new QHBoxLayout;
    left->addWidget(selectLabel);
    left->addWidget(slSeason);
    left->addStretch(1);
    grid->addLayout(left, 0, 0);
    grid->addWidget(sfOutline, 1, 0, 2, 1);
    grid->addWidget(statsLabel, 0, 1);
    grid->addWidget(sfStats, 1, 1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(buttons.ok);
    row->addWidget(buttons.cancel);
    row->addWidget(buttons.help);
    grid->addLayout(row, 2, 1);

    setTabOrder(sfOutline, sfStats);
    setTabOrder(sfStats, buttons.ok);
    setTabOrder(buttons.ok, buttons.cancel);
    setTabOrder(buttons.cancel, buttons.help);
    connect(sfOutline, &QTreeView::clicked, this, &TwStatsChecker::sfOutlineClick);

    fixAndCentre(*this, kClientWidth, kClientHeight);
    sfOutline->setFocus();
}

void TwStatsChecker::sfOutlineClick(const QModelIndex& index)
{
    if (!index.isValid()) {
        return;
    }
    // The model updates its lines during this call, so it must come before the list is reloaded.
    const StatsClickAnswer answer = m_model.click(index.data(kNodeRole).toInt());
    if (answer.toggle) {
        sfOutline->setExpanded(index, !sfOutline->isExpanded(index));
        return;
    }
    // The reset drops the current row, so the reload has to precede the selection below.
    m_lines->reload();
    if (answer.selectedLine) {
        sfStats->setCurrentIndex(m_lines->index(*answer.selectedLine));
    }
    // Scrolling comes last because setting the current row may scroll the list by itself.
    if (answer.firstVisibleLine) {
        sfStats->scrollTo(m_lines->index(*answer.firstVisibleLine), QAbstractItemView::PositionAtTop);
    }
}

void RunStatsChecker(StatsCheckerModel& model, QWidget* parent)
{
    TwStatsChecker window(model, parent);
    runDialog(window);
}

} // namespace quil
