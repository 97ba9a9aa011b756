// SPDX-License-Identifier: MIT
#include "installer/InstallerView.h"

#include "installer/InstallerState.h"

namespace quil {

InstallerView& installerView()
{
    return *installer().view;
}

} // namespace quil
