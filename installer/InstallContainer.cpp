// SPDX-License-Identifier: MIT
#include "installer/InstallContainer.h"

#include "core/AsciiCase.h"
#include "installer/Exceptions.h"
#include "installer/FileContainer.h"
#include "installer/Install.h"
#include "installer/InstallObject.h"
#include "installer/InstallerState.h"
#include "installer/ParameterObjects.h"
#include "installer/PathSpecifier.h"
#include "installer/StandardPathSpecifiers.h"
#include "installer/UninstallRecord.h"
#include "platform/ZipArchive.h"

#include <algorithm>

namespace quil {
// Keeps one node of the install tree: its child pointers, its destination directory and the flags
// that decide whether it is processed. Install runs the events, broadcasts and filters, then
// InstallContents calls Install on the children, so control descends the tree recursively.
// Messages go down through NotifyHelpers, which reads m_listeners, a filtered view of m_children
// that the methods adding and removing children keep in step. Containers share the list
// installer().InstallContainers: the destructor walks it so that others drop their pointers to the
// dying object, and SetCurrentInstallType walks it to set the run's type.
TInstallContainer::TInstallContainer(ConfigurationForm* owner) : Component(owner)
{
    if (owner != nullptr) {
        EnsureStandardPathSpecifiers(owner);
    }
    addInstallContainer(this);
}

// The children are only forgotten here, not deleted. A container that holds this object as a child
// drops its pointer in ContainerDestroyed.
TInstallContainer::~TInstallContainer()
{
    auto& containers = installer().InstallContainers;
    // ContainerDestroyed is virtual and could change the shared list, so the loop walks a copy and
    // looks each entry up in the live list before using its pointer.
    const std::vector<TInstallContainer*> others = containers;
    for (TInstallContainer* other : others) {
        if (other != this && std::find(containers.begin(), containers.end(), other) != containers.end()) {
            other->ContainerDestroyed(this);
        }
    }
    m_children.clear();
    m_listeners.clear();
    containers.erase(std::remove(containers.begin(), containers.end(), this), containers.end());
}

void TInstallContainer::Notification(Component* removed)
{
    Component::Notification(removed);
    // A kept pointer would dangle once the specifier is gone. With null here GetDestinationDir
    // falls back on m_destDir alone.
    if (m_destDirType != nullptr && static_cast<Component*>(m_destDirType) == removed) {
        m_destDirType = nullptr;
    }
}

TInstallObject* TInstallContainer::Helpers(int index) const
{
    if (index < 0 || index >= HelperCount()) {
        throw IEInstallContainer(
            "Tried to reference a helper component in the following component: %s. The following index was used: %d",
            {Name(), static_cast<long long>(index)});
    }
    return m_children[static_cast<std::size_t>(index)].object;
}

// Returns a copy of the list, so a caller can walk it while children are added or removed.
std::vector<TInstallObject*> TInstallContainer::children() const
{
    std::vector<TInstallObject*> out;
    out.reserve(m_children.size());
    for (const Child& child : m_children) {
        out.push_back(child.object);
    }
    return out;
}

void TInstallContainer::AddHelper(TInstallObject* object)
{
    if (object == nullptr) {
        throw IEInstallContainer("Cannot add a blank base helper component to %s", {Name()});
    }
    // The walk starts at this object and goes up, so it rejects adding a container to itself as
    // well as adding one of its ancestors. Either would make the recursive install endless. It
    // runs before the insertion, so the list is unchanged when it raises.
    for (const TInstallContainer* c = this; c != nullptr; c = c->parentContainer()) {
        if (c == object) {
            throw IEInstallContainer("Circular reference");
        }
    }
    // The type is read once and stored with the pointer, so later sorting and filtering need no
    // virtual call on the child.
    const Child entry{object, object->RegisteredType(), equalsNoCase(object->className(), "TINSTALLBDE")};
    std::size_t index = 0;
    if (!entry.first) {
        // The first child whose type is not below the new one's, past those held at the front.
        const auto front = std::find_if(m_children.begin(), m_children.end(), [](const Child& c) { return !c.first; });
        // Among equal types the newcomer goes first: with 1000, 2000, 3000 in the list, another
        // 2000 gets index 1, ahead of the older 2000.
        const auto at = std::lower_bound(front, m_children.end(), entry.type,
                                         [](const Child& c, int type) { return c.type < type; });
        index = static_cast<std::size_t>(at - m_children.begin());
    }
    m_children.insert(m_children.begin() + static_cast<std::ptrdiff_t>(index), entry);
    // The listeners are rebuilt rather than appended to, because the new child may sit in the
    // middle and broadcasts follow list order.
    if (entry.type >= 2000 || entry.first) {
        rebuildListeners();
    }
}

// An object that is not a child is ignored. Erasing keeps the order of the rest, so m_listeners
// needs no rebuild.
void TInstallContainer::RemoveHelper(TInstallObject* object)
{
    const auto it =
        std::find_if(m_children.begin(), m_children.end(), [object](const Child& c) { return c.object == object; });
    if (it == m_children.end()) {
        return;
    }
    m_children.erase(it);
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), object), m_listeners.end());
}

void TInstallContainer::rebuildListeners()
{
    m_listeners.clear();
    for (const Child& child : m_children) {
        if (child.type >= 2000 && child.object->hearsBroadcasts()) {
            m_listeners.push_back(child.object);
        }
    }
}

// Comp has no return statement after calling this, so it must always raise.
void TInstallContainer::compFailed(int index, int componentType) const
{
    throw IEInstallContainer("Bad call to the Comp procedure which returns a TInstallObject for a TInstallContainer "
                             "component. The parameters are probably reversed. Index: %d, ComponentType: %d",
                             {static_cast<long long>(index), static_cast<long long>(componentType)});
}

int TInstallContainer::FileContainerCount() const
{
    return static_cast<int>(std::count_if(m_children.begin(), m_children.end(), [](const Child& c) {
        return dynamic_cast<TFileContainer*>(c.object) != nullptr;
    }));
}

// The index counts file containers only: with children file, other, file, index 1 gives the third
// child. A negative index matches nothing and raises like one that is too large.
TFileContainer* TInstallContainer::FileContainers(int index) const
{
    int seen = 0;
    for (const Child& child : m_children) {
        if (auto* fc = dynamic_cast<TFileContainer*>(child.object)) {
            if (seen++ == index) {
                return fc;
            }
        }
    }
    throw IEInstallContainer(
        "Tried to reference a helper component in the following component: %s. The following index was used: %d",
        {Name(), static_cast<long long>(index)});
}

void TInstallContainer::SetDestDir(std::string_view value)
{
    m_destDir = std::string(value);
}

void TInstallContainer::SetDestDirType(TCustomPathSpecifier* specifier)
{
    // The check comes before the assignment, so the old specifier stays if CheckTarget raises.
    if (specifier != nullptr && !loading()) {
        specifier->CheckTarget(this);
    }
    m_destDirType = specifier;
}

// An empty set would match no install type, and Install would then get past its type test only in
// an itCustom run.
void TInstallContainer::setInstallTypes(TInstallTypeSet types)
{
    m_installTypes = types.empty() ? TInstallTypeSet{TInstallType::itFull} : types;
}

void TInstallContainer::setOrder(int order)
{
    m_order = order;
    if (loading()) {
        return;
    }
    // Only a TInstallObject has a Container, hence the cast. Adding the object again moves it
    // ahead of siblings of the same registered type under the base AddHelper.
    if (auto* self = dynamic_cast<TInstallObject*>(this); self != nullptr && self->Container() != nullptr) {
        self->Container()->RemoveHelper(self);
        self->Container()->AddHelper(self);
    }
}

void TInstallContainer::ContainerDestroyed(TInstallContainer* container)
{
    // Pointers only: the container is already partly destroyed.
    const auto it = std::find_if(m_children.begin(), m_children.end(), [container](const Child& c) {
        return static_cast<TInstallContainer*>(c.object) == container;
    });
    if (it != m_children.end()) {
        m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), it->object), m_listeners.end());
        m_children.erase(it);
    }
}

// The parameter lives on this stack frame, so a receiver that needs the text after the broadcast
// must copy it.
void TInstallContainer::ShowStatusMessage(std::string_view text)
{
    TMessageParameter parameter{std::string(text)};
    NotifyHelpers(this, broadcast::kShowStatus, &parameter);
}

void TInstallContainer::HideStatusMessage()
{
    NotifyHelpers(this, broadcast::kHideStatus, nullptr);
}

void TInstallContainer::DoInformationEventControl(TInstallContainer* sender, int code, KitObject* po)
{
    (void)sender;
    (void)code;
    (void)po;
}

void TInstallContainer::ReceiveMessage(TInstallContainer* sender, int code, KitObject* po)
{
    (void)sender;
    (void)code;
    (void)po;
}

// The two parts are joined as they are, with no separator added: "C:\App\" and "bin" give
// "C:\App\bin".
std::string TInstallContainer::GetDestinationDir()
{
    if (m_destDirType == nullptr) {
        return m_destDir;
    }
    return m_destDirType->GetPath(this) + m_destDir;
}

int TInstallContainer::RegisteredType() const
{
    throw IEInstallContainer("Class must declare a registered type");
}

void TInstallContainer::Install()
{
    try {
        // The handler and the first broadcast run before Include is tested, so they can still
        // switch this object on or off. An excluded object has therefore sent kBeforeProcess but
        // sends no kAfterProcess.
        if (OnBeforeProcess) {
            OnBeforeProcess(*this);
        }
        NotifyHelpers(this, broadcast::kBeforeProcess, nullptr);
        if (!Include) {
            return;
        }
        if (processHook) {
            processHook(*this);
        }
        NotifyHelpers(this, broadcast::kAboutToInstall, nullptr);
        // An itCustom run skips the set test and depends on Include alone. The hook and
        // kAboutToInstall have already run for an object that stops here.
        if (CurrentInstallType != TInstallType::itCustom && !m_installTypes.contains(CurrentInstallType)) {
            return;
        }
        InstallContents();
        Processed = true;
        // Written only after the contents are installed, so a SilentAbort from them leaves no
        // uninstall entry from this step.
        if (const TCustomInstall* root = installer().install; root != nullptr && Uninstall) {
            WriteUninstallInfo(uninstallKey(root->Information.ProductName));
        }
        if (OnAfterProcess) {
            OnAfterProcess(*this);
        }
        NotifyHelpers(this, broadcast::kAfterProcess, nullptr);
    } catch (const SilentAbort&) {
        // Ends this object's install only; the walk goes on with the next sibling.
    }
}

// Children run in list order, by ascending registered type after those held at the front.
// InstallWithParent is false by default, so a child must opt in.
void TInstallContainer::InstallContents()
{
    Processed = true;
    for (TInstallObject* child : children()) {
        if (child->InstallWithParent) {
            child->Install();
        }
    }
}

// Gives the outcome of Install's two filters without firing events or broadcasts.
bool TInstallContainer::IsIncluded() const
{
    return Include && (CurrentInstallType == TInstallType::itCustom || m_installTypes.contains(CurrentInstallType));
}

// The loop walks a copy because a receiver may change m_listeners. One that is added during the
// broadcast does not get the current message.
void TInstallContainer::NotifyHelpers(TInstallContainer* sender, int code, KitObject* po)
{
    if (m_listeners.empty()) {
        return;
    }
    const std::vector<TInstallObject*> receivers = m_listeners;
    for (TInstallObject* receiver : receivers) {
        // A receiver may have removed itself or another one meanwhile.
        if (std::find(m_listeners.begin(), m_listeners.end(), receiver) != m_listeners.end()) {
            receiver->ReceiveMessage(sender, code, po);
        }
    }
}

// A container created after this call starts with itFull, so the call must come once the
// containers exist.
void SetCurrentInstallType(TInstallType type)
{
    for (TInstallContainer* container : installer().InstallContainers) {
        container->CurrentInstallType = type;
    }
}

} // namespace quil
