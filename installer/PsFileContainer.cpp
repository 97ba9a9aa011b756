// SPDX-License-Identifier: MIT
#include "installer/PsFileContainer.h"

#include "installer/ContainerFile.h"
#include "installer/Exceptions.h"
#include "installer/FileContainer.h"
#include "installer/InstallerState.h"

namespace quil {

namespace {
// Resolves a path to the destination folder of a linked file container. The link runs both ways:
// SetFileContainer makes the container adopt this specifier, and when either side goes away the
// pointer held by the other has to be cleared. With no container linked, the texts fall back to a
// fixed message and the path is empty.
constexpr std::string_view kUnknownContainer = "Path specifier for unknown file container";
}

TpsFileContainer::TpsFileContainer(ConfigurationForm* owner) : TCustomPathSpecifier(owner)
{
}

TpsFileContainer::~TpsFileContainer()
{
    // A container that has since adopted another specifier must keep it, so it is released only
    // while it still refers to this one.
    if (m_fileContainer != nullptr && m_fileContainer->pathSpecifier() == this) {
        m_fileContainer->adoptPathSpecifier(nullptr, false);
    }
}

void TpsFileContainer::SetFileContainer(TFileContainer* container)
{
    m_fileContainer = container;
    if (container != nullptr && container->pathSpecifier() != this) {
        container->adoptPathSpecifier(this);
    }
}

void TpsFileContainer::setName(std::string_view name)
{
    if (ConfigurationForm* form = owner(); form != nullptr && !name.empty()) {
        Component* holder = form->FindComponent(name);
        if (holder != nullptr && holder != this) {
            // With the counter at 0 the present holder becomes nameClash1; the increment comes
            // first, so each clash uses a new number.
            holder->setName("nameClash" + std::to_string(++installer().nameClashCount));
        }
    }
    TCustomPathSpecifier::setName(name);
}

void TpsFileContainer::Notification(Component* removed)
{
    TCustomPathSpecifier::Notification(removed);
    if (m_fileContainer != nullptr && static_cast<Component*>(m_fileContainer) == removed) {
        // Without this the destructor would call into a container that is already removed.
        m_fileContainer = nullptr;
    }
}

void TpsFileContainer::CheckTarget(Component* object)
{
    if (dynamic_cast<TFileContainer*>(object) != nullptr || dynamic_cast<ContainerFile*>(object) != nullptr) {
        throw IEPathSpecifier("A file container cannot reference another file container or group");
    }
}

std::string TpsFileContainer::GetDescription()
{
    if (m_fileContainer == nullptr) {
        return std::string(kUnknownContainer);
    }
    return "Path into which " + m_fileContainer->Description + " will be installed";
}

std::string TpsFileContainer::GetShortName()
{
    if (m_fileContainer == nullptr) {
        return std::string(kUnknownContainer);
    }
    return "<" + m_fileContainer->Description + ">";
}

std::string TpsFileContainer::GetPath(Component* object)
{
    (void)object;
    return m_fileContainer != nullptr ? m_fileContainer->GetDestinationDir() : std::string();
}

} // namespace quil
