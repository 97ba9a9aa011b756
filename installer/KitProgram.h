// SPDX-License-Identifier: MIT
#pragma once

#include "core/UiPort.h"
#include "installer/InstallerState.h"
#include "platform/DriveMap.h"

namespace quil {

// What the kit's Qt-free programs (the loader and the uninstall program) run in: no boxes (they report
// on standard error) and the drives of the environment, as the installer mounts them.
class KitProgramSession
{
public:
    KitProgramSession() : m_installedUi(m_quiet)
    {
        installer().drives = DriveMap::fromEnvironment();
    }
    KitProgramSession(const KitProgramSession&) = delete;
    KitProgramSession& operator=(const KitProgramSession&) = delete;

private:
    RecordingUi m_quiet;
    ScopedPort<UiPort> m_installedUi;
};

} // namespace quil
