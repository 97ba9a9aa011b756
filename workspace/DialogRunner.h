// SPDX-License-Identifier: MIT
#pragma once

#include "core/ScopedPort.h"

class QDialog;

namespace quil {

// How the program runs a modal window. The default runs its `exec()`; tests install a runner that drives
// the window through its controls and gives the result, so no test waits in a nested event loop.
class DialogRunner
{
public:
    virtual ~DialogRunner() = default;
    // Runs the window modally; its result (QDialog::Accepted or Rejected).
    virtual int runDialog(QDialog& dialog);
};

template <> DialogRunner& defaultPort<DialogRunner>();

// The window run by the runner in use.
int runDialog(QDialog& dialog);

} // namespace quil
