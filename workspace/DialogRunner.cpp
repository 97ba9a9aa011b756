// SPDX-License-Identifier: MIT
#include "workspace/DialogRunner.h"

#include <QDialog>

namespace quil {

// The free runDialog looks up the port on each call, so a replaced runner takes effect at once.
int DialogRunner::runDialog(QDialog& dialog)
{
    return dialog.exec();
}

template <> DialogRunner& defaultPort<DialogRunner>()
{
    static DialogRunner modal;
    return modal;
}

int runDialog(QDialog& dialog)
{
    return port<DialogRunner>().runDialog(dialog);
}

} // namespace quil
