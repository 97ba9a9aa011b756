// SPDX-License-Identifier: MIT
#pragma once

#include "installer/ui/KitWindow.h"

namespace quil {

class TCopyFileForm;

// The progress window while files are copied or downloaded: the current file, "File progress" and
// "Total progress", and Cancel. It has no close button and ignores close requests and Esc: Cancel is the
// way out.
class CopyFileWindow : public KitWindow
{
    Q_OBJECT

public:
    CopyFileWindow(TCopyFileForm& form, QtInstallerView& view);
};

} // namespace quil
