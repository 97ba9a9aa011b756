// SPDX-License-Identifier: MIT
#include "installer/ui/FolderBrowserDialog.h"

#include "installer/OpenFolderDialog.h"

#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace quil {
namespace {

// Shows a folder tree and a path edit over a TOpenFolderDialog, which decides what is selected,
// whether OK is enabled and whether a choice is confirmed. Handlers call that model through
// guard(), which afterwards refreshes the widgets with showState(), or parks the exception and
// rejects the dialog. Tree moves made by the code go through selectInTree(), which sets
// m_selecting so that they are not reported back as the person's choice.
QString qText(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString qPath(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

} // namespace

FolderBrowserDialog::FolderBrowserDialog(TOpenFolderDialog& browser, QWidget* parent)
    : QDialog(parent), m_browser(browser), m_folders(new QFileSystemModel(this)), m_tree(new QTreeView(this)),
      m_pathEdit(new QLineEdit(this)), m_newFolder(new QPushButton(qText(kNewFolderButton), this)),
      m_ok(new QPushButton(tr("OK"), this)), m_cancel(new QPushButton(tr("Cancel"), this))
{
    setObjectName(QStringLiteral("FolderBrowserDialog"));
    setWindowTitle(qText(kFolderBrowserTitle));
    m_tree->setObjectName(QStringLiteral("FolderTree"));
    m_pathEdit->setObjectName(QStringLiteral("PathEdit"));
    m_newFolder->setObjectName(QStringLiteral("NewFolderBtn"));
    m_ok->setObjectName(QStringLiteral("OKBtn"));
    m_cancel->setObjectName(QStringLiteral("CancelBtn"));

    m_folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_folders->setRootPath(QStringLiteral("/"));
    m_tree->setModel(m_folders);
    // Column 0 holds the folder names; the size, type and date columns are hidden.
    for (int column = 1; column < m_folders->columnCount(); ++column) {
        m_tree->hideColumn(column);
    }
    m_tree->header()->hide();
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);

    m_pathEdit->setVisible(m_browser.ShowPathEdit);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_newFolder);
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    m_ok->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tree, 1);
    layout->addWidget(m_pathEdit);
    layout->addLayout(buttons);
    resize(360, 420);

    // setModel() gives the view a new selection model, so this connection has to come after it.
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (m_selecting || !current.isValid()) {
            return;
        }
        guard([&] { m_browser.select(m_folders->filePath(current).toStdString()); });
    });
    // textEdited fires for typing but not for the setText() in showState(), so a refresh is never
    // taken for input. An empty path from typePath() leaves the tree where it is.
    connect(m_pathEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        guard([&] {
            const std::filesystem::path found = m_browser.typePath(text.toStdString());
            if (!found.empty()) {
                selectInTree(found);
            }
        });
    });
    connect(m_pathEdit, &QLineEdit::editingFinished, this, [this] { guard([&] { m_browser.stopTyping(); }); });
    connect(m_newFolder, &QPushButton::clicked, this, [this] {
        guard([&] {
            if (m_browser.newFolder()) {
                selectInTree(m_browser.currentPath());
            }
        });
    });
    // confirmed stays false when confirm() throws, so accept() cannot follow the reject() made by
    // guard().
    connect(m_ok, &QPushButton::clicked, this, [this] {
        bool confirmed = false;
        guard([&] { confirmed = m_browser.confirm(); });
        if (confirmed) {
            accept();
        }
    });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    guard([&] {
        m_browser.start();
        selectInTree(m_browser.initialSelection());
    });
}

FolderBrowserDialog::~FolderBrowserDialog() = default;

// Keeps exceptions from passing through Qt's event dispatch. After a throw showState() is skipped,
// so the failed model is not queried again here.
void FolderBrowserDialog::guard(const std::function<void()>& action)
{
    try {
        action();
    } catch (...) {
        // The first failure is the one kept; a later one does not replace it.
        if (!m_parked) {
            m_parked = std::current_exception();
        }
        reject();
        return;
    }
    showState();
}

void FolderBrowserDialog::selectInTree(const std::filesystem::path& folder)
{
    const QModelIndex index = m_folders->index(qPath(folder));
    if (!index.isValid()) {
        return;
    }
    // The tree follows the model here; the model already stands on the folder.
    m_selecting = true;
    // currentChanged is emitted inside this call, so m_selecting must already be set here and may
    // be cleared only afterwards.
    m_tree->setCurrentIndex(index);
    m_tree->scrollTo(index);
    m_selecting = false;
}

void FolderBrowserDialog::showState()
{
    const QString text = qText(m_browser.pathEditText());
    // Text is not replaced while the person is in the edit, as setText() would move the cursor to
    // the end. A later refresh without the focus catches up.
    if (m_pathEdit->text() != text && !m_pathEdit->hasFocus()) {
        m_pathEdit->setText(text);
    }
    m_ok->setEnabled(m_browser.okEnabled());
    m_newFolder->setVisible(m_browser.newFolderVisible());
}

} // namespace quil
