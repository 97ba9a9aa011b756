// SPDX-License-Identifier: MIT
#pragma once

#include "installer/ui/KitWindow.h"

namespace quil {

class TBaseInstallForm;

// A wizard page (welcome, destination, setup complete): the theme picture on a left panel, the page's
// word-wrapped texts and its folder box on the right, and under a line the strip with BackBtn,
// ProceedBtn or FinishBtn and CancelBtn from left to right. Alone it is a dialog of its own; inside the
// frame it is one of the frame's pages.
class WizardPage : public KitWindow
{
    Q_OBJECT

public:
    WizardPage(TBaseInstallForm& page, QtInstallerView& view, QWidget* parent = nullptr);
};

} // namespace quil
