// SPDX-License-Identifier: MIT
#pragma once

#include "installer/ui/KitWindow.h"

namespace quil {

class TInstallStatusForm;

// The frameless window that shows one status text in the middle of the screen, sized by its model to the
// text. It ignores close requests and Esc.
class StatusWindow : public KitWindow
{
    Q_OBJECT

public:
    StatusWindow(TInstallStatusForm& form, QtInstallerView& view);
    void sync() override;

private:
    TInstallStatusForm& m_status;
};

} // namespace quil
