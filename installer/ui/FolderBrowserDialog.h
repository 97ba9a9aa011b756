// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>

#include <exception>
#include <filesystem>
#include <functional>

class QFileSystemModel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace quil {

class TOpenFolderDialog;

// The folder browser behind the destination page's Browse button: a tree of the native folders, a path
// edit, "&New Folder" (shown while OK is enabled), OK and Cancel. The browser's model keeps the rules;
// whatever it throws is parked and rethrown by the caller of exec().
class FolderBrowserDialog : public QDialog
{
    Q_OBJECT

public:
    FolderBrowserDialog(TOpenFolderDialog& browser, QWidget* parent = nullptr);
    ~FolderBrowserDialog() override;

    // The exception a handler parked, or null.
    std::exception_ptr parked() const
    {
        return m_parked;
    }

private:
    void guard(const std::function<void()>& action);
    void selectInTree(const std::filesystem::path& folder);
    void showState();

    TOpenFolderDialog& m_browser;
    QFileSystemModel* m_folders;
    QTreeView* m_tree;
    QLineEdit* m_pathEdit;
    QPushButton* m_newFolder;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    bool m_selecting = false;
    std::exception_ptr m_parked;
};

} // namespace quil
