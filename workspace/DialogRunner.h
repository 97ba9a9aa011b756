// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

class QDialog;

namespace quil {

// How the program runs a modal window: `exec()` by default. Tests install a script that drives the
// window through its controls and gives the result (QDialog::Accepted or Rejected), so no test waits
// in a nested event loop.
using DialogRunner = std::function<int(QDialog&)>;

int runDialog(QDialog& dialog);
// An empty runner restores `exec()`.
void setDialogRunner(DialogRunner runner);

// Installs a runner for the lifetime of a scope (tests).
class ScopedDialogRunner
{
public:
    explicit ScopedDialogRunner(DialogRunner runner);
    ~ScopedDialogRunner();
    ScopedDialogRunner(const ScopedDialogRunner&) = delete;
    ScopedDialogRunner& operator=(const ScopedDialogRunner&) = delete;

private:
    DialogRunner m_previous;
};

} // namespace quil
