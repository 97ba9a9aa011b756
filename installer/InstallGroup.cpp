// SPDX-License-Identifier: MIT
#include "installer/InstallGroup.h"

#include "installer/Exceptions.h"
#include "installer/Install.h"
#include "installer/InstallerState.h"

namespace quil {

// Limits where a group can sit in the install tree: a null container is first replaced by the
// run's install, and the type check runs before the base class changes any link.
TCustomInstallGroup::TCustomInstallGroup(ConfigurationForm* owner) : TFileContainer(owner)
{
}

void TCustomInstallGroup::SetContainer(TInstallContainer* container)
{
    if (container == nullptr) {
        container = installer().install;
    }
    // Still null when the run has no install; null then goes on to the base class without
    // throwing.
    if (container != nullptr && dynamic_cast<TCustomInstall*>(container) == nullptr &&
        dynamic_cast<TCustomInstallGroup*>(container) == nullptr) {
        throw IEInstallGroup(
            "A TInstallGroup component can only be contained by a TInstall, or another TInstallGroup component");
    }
    TFileContainer::SetContainer(container);
}

} // namespace quil
