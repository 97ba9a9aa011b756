// SPDX-License-Identifier: MIT
#include "installer/InstallObject.h"

#include "installer/Install.h"
#include "installer/InstallerState.h"
#include "installer/StandardPathSpecifiers.h"

namespace quil {

// Links an object to its container and keeps its destination in step with that link. A change of
// container updates both helper lists, then, outside loading, the destination properties.
TInstallObject::TInstallObject(ConfigurationForm* owner) : TInstallContainer(owner)
{
}

void TInstallObject::moveTo(TInstallContainer* container)
{
    if (container != nullptr) {
        container->AddHelper(this);
    }
    // m_container changes only after both lists are updated, so parentContainer() still gives the
    // old container during these calls.
    if (m_container != nullptr) {
        m_container->RemoveHelper(this);
    }
    m_container = container;
}

void TInstallObject::SetContainer(TInstallContainer* container)
{
    if (container == m_container) {
        return;
    }
    moveTo(container);
    if (loading()) {
        return;
    }
    auto* containerDestDir = installer().StandardPathSpecifiers.find<TpsContainerDestDir>();
    // With none, only the container-relative specifier is dropped; another chosen specifier stays.
    if (container != nullptr) {
        if (containerDestDir != nullptr) {
            SetDestDirType(containerDestDir);
        }
        SetDestDir("");
    } else if (containerDestDir != nullptr && DestDirType() == containerDestDir) {
        SetDestDirType(nullptr);
    }
}

void TInstallObject::ContainerDestroyed(TInstallContainer* container)
{
    TInstallContainer::ContainerDestroyed(container);
    // Clearing the link keeps a later moveTo from calling RemoveHelper on a destroyed container.
    if (m_container == container) {
        m_container = nullptr;
    }
}

void TInstallObject::Install()
{
    const TCustomInstall* root = installer().install;
    if (root == nullptr || !root->Installing || m_container == nullptr || m_container->Processed) {
        TInstallContainer::Install();
    }
}

} // namespace quil
