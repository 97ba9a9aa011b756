// SPDX-License-Identifier: MIT
#include "workspace/AppData.h"

#include <QFileDialog>

namespace quil {

// Creates the shared open and save dialogs on first request and returns the same instance
// afterwards. The parent widget normally owns them; if it deletes one, the QPointer member becomes
// null and the next request creates another.
TAppData::TAppData(QWidget* dialogParent) : ProgramStorage(SettingsStore::defaultFile()), m_dialogParent(dialogParent)
{
    setObjectName(QStringLiteral("AppData"));
}

TAppData::~TAppData()
{
    // A dialog made after the parent widget was gone has no owner, so it is deleted here. One with
    // a parent is left to that parent.
    for (QFileDialog* d : {m_openDialog.data(), m_saveDialog.data()}) {
        if (d != nullptr && d->parent() == nullptr) {
            delete d;
        }
    }
}

QFileDialog* TAppData::OpenDialog()
{
    if (m_openDialog == nullptr) {
        m_openDialog = new QFileDialog(m_dialogParent);
        m_openDialog->setObjectName(QStringLiteral("OpenDialog"));
        m_openDialog->setAcceptMode(QFileDialog::AcceptOpen);
        m_openDialog->setFileMode(QFileDialog::ExistingFile);
    }
    return m_openDialog;
}

QFileDialog* TAppData::SaveDialog()
{
    if (m_saveDialog == nullptr) {
        m_saveDialog = new QFileDialog(m_dialogParent);
        m_saveDialog->setObjectName(QStringLiteral("SaveDialog"));
        m_saveDialog->setAcceptMode(QFileDialog::AcceptSave);
        m_saveDialog->setFileMode(QFileDialog::AnyFile);
        m_saveDialog->setOption(QFileDialog::DontConfirmOverwrite, false);
    }
    return m_saveDialog;
}

} // namespace quil
