// SPDX-License-Identifier: MIT
#pragma once

#include "core/ui/SharedFileDialogs.h"
#include "platform/SettingsStore.h"

#include <QFileDialog>
#include <QObject>
#include <QPointer>

class QWidget;

namespace quil {

// The data module: created once after the main window and living to the end of the run. It holds the
// shared file-open and file-save dialogs, each made on its first use, and the registry store of the windows
// other than the main one.
class TAppData : public QObject, public SharedFileDialogs
{
    Q_OBJECT

public:
    // The dialogs belong to `dialogParent` (the main window).
    explicit TAppData(QWidget* dialogParent);
    ~TAppData() override;

    QFileDialog* OpenDialog() override;
    QFileDialog* SaveDialog() override; // asks before overwriting; no read-only box
    SettingsStore ProgramStorage;

private:
    QPointer<QWidget> m_dialogParent;
    QPointer<QFileDialog> m_openDialog;
    QPointer<QFileDialog> m_saveDialog;
};

} // namespace quil
