// SPDX-License-Identifier: MIT
#include "workspace/DialogRunner.h"

#include <QDialog>

#include <utility>

namespace quil {
namespace {

DialogRunner& runner()
{
    static DialogRunner current;
    return current;
}

} // namespace

int runDialog(QDialog& dialog)
{
    if (runner()) {
        return runner()(dialog);
    }
    return dialog.exec();
}

void setDialogRunner(DialogRunner next)
{
    runner() = std::move(next);
}

ScopedDialogRunner::ScopedDialogRunner(DialogRunner next) : m_previous(std::move(runner()))
{
    runner() = std::move(next);
}

ScopedDialogRunner::~ScopedDialogRunner()
{
    runner() = std::move(m_previous);
}

} // namespace quil
