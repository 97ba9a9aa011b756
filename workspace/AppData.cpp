// SPDX-License-Identifier: MIT
#include "workspace/AppData.h"

#include <QFileDialog>

namespace quil {

TAppData* AppData = nullptr;

TAppData::TAppData(QWidget* dialogParent) : ProgramStorage(SettingsStore::defaultFile())
{
    setObjectName(QStringLiteral("AppData"));
    AppDataCreate(dialogParent);
}

TAppData::~TAppData()
{
    for (QFileDialog* d : {OpenDialog.data(), SaveDialog.data()}) {
        if (d != nullptr && d->parent() == nullptr) {
            delete d;
        }
    }
}

void TAppData::AppDataCreate(QWidget* dialogParent)
{
    OpenDialog = new QFileDialog(dialogParent);
    OpenDialog->setObjectName(QStringLiteral("OpenDialog"));
    OpenDialog->setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog->setFileMode(QFileDialog::ExistingFile);

    SaveDialog = new QFileDialog(dialogParent);
    SaveDialog->setObjectName(QStringLiteral("SaveDialog"));
    SaveDialog->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog->setFileMode(QFileDialog::AnyFile);
    SaveDialog->setOption(QFileDialog::DontConfirmOverwrite, false);
}

} // namespace quil
