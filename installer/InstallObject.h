// SPDX-License-Identifier: MIT
#pragma once

#include "installer/InstallContainer.h"

namespace quil {

// An install container that has a container of its own.
class TInstallObject : public TInstallContainer
{
public:
    explicit TInstallObject(ConfigurationForm* owner);

    std::string_view className() const override
    {
        return "TInstallObject";
    }
    TInstallContainer* Container() const noexcept
    {
        return m_container;
    }
    // The new container adds the object, the old one removes it; outside loading a new container also
    // makes the destination its container's (psContainerDestDir, DestDir cleared), and none drops that.
    virtual void SetContainer(TInstallContainer* container);
    void ContainerDestroyed(TInstallContainer* container) override;
    // Runs only when no TInstall exists, it is not installing, the object has no container, or the
    // container was processed: an object whose container was skipped is skipped too.
    void Install() override;

protected:
    TInstallContainer* parentContainer() const override
    {
        return m_container;
    }
    // The move alone: leave the old container, join the new one.
    void moveTo(TInstallContainer* container);

private:
    TInstallContainer* m_container = nullptr;
};

} // namespace quil
