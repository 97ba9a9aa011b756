// SPDX-License-Identifier: MIT
#include "installer/InstallerView.h"

#include "installer/InstallerState.h"

namespace quil {

// Resolves the view port to the view held by the installer's state, which must exist.
template <> InstallerView& defaultPort<InstallerView>()
{
    return *installer().view;
}

InstallerView& installerView()
{
    return port<InstallerView>();
}

} // namespace quil
