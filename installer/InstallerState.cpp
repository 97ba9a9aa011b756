// SPDX-License-Identifier: MIT
#include "installer/InstallerState.h"

namespace quil {

InstallerState::InstallerState() : drives(DriveMap::fromEnvironment())
{
    versionResource = std::make_unique<TVersionResource>(drives);
}

void InstallerState::reset()
{
    drives = DriveMap::fromEnvironment();
    windows = WindowsFacts{};
    versionResource = std::make_unique<TVersionResource>(drives);
}

InstallerState& installer()
{
    static InstallerState state;
    return state;
}

} // namespace quil
