// SPDX-License-Identifier: MIT
#include "installer/Component.h"

#include "core/AsciiCase.h"
#include "platform/ZipArchive.h"

#include <algorithm>
#include <stdexcept>

namespace quil {
namespace {

// Ties named components to the form that owns them. A component enters its form's list when it is
// made, and that list drives name lookup, the calls that end loading, and clean-up. Freeing goes
// through destroyComponent, which marks the component, tells the others through Notification and
// then deletes it; the destructor takes it off the list. FormNames lets the naming code work on
// one component through a small interface instead of the form itself.
class FormNames : public ComponentNames
{
public:
    FormNames(ConfigurationForm& form, Component& component) : m_form(form), m_component(component)
    {
    }
    bool nameTaken(std::string_view name) const override
    {
        const Component* holder = m_form.FindComponent(name);
        // The component's own name does not count as taken, so giving it the name it already has
        // succeeds.
        return holder != nullptr && holder != &m_component;
    }
    void setName(std::string name) override
    {
        m_component.setName(name);
    }
    int ownerComponentCount() const override
    {
        return m_form.ComponentCount();
    }

private:
    ConfigurationForm& m_form;
    Component& m_component;
};

} // namespace

Component::Component(ConfigurationForm* owner) : m_owner(owner)
{
    if (m_owner != nullptr) {
        m_owner->m_components.push_back(this);
    }
}

Component::~Component()
{
    m_destroying = true;
    if (m_owner != nullptr) {
        // Does nothing when destroyComponent has already made the announcement; it covers a
        // component that is deleted directly.
        m_owner->announceRemoval(*this);
        auto& list = m_owner->m_components;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

void Component::setName(std::string_view name)
{
    if (!name.empty() && !isValidComponentName(name)) {
        throw EComponentError(std::string(name) + " is not a valid component name");
    }
    if (m_owner != nullptr && !name.empty()) {
        const Component* holder = m_owner->FindComponent(name);
        if (holder != nullptr && holder != this) {
            throw EComponentError("A component named " + std::string(name) + " already exists");
        }
    }
    // Reached after both checks, so a refused name leaves the old one in place. An empty name
    // skips the checks and clears it.
    m_name = std::string(name);
}

bool Component::loading() const noexcept
{
    return m_owner != nullptr && m_owner->isLoading();
}

ConfigurationForm::ConfigurationForm(Kind kind, std::string name) : m_kind(kind), m_name(std::move(name))
{
}

ConfigurationForm::~ConfigurationForm()
{
    // The last made goes first; freeing one may free others it owns.
    while (!m_components.empty()) {
        destroyComponent(m_components.back());
    }
}

Component* ConfigurationForm::Components(int index) const
{
    if (index < 0 || index >= ComponentCount()) {
        throw std::out_of_range("component index " + std::to_string(index) + " is out of range");
    }
    return m_components[static_cast<std::size_t>(index)];
}

Component* ConfigurationForm::FindComponent(std::string_view name) const
{
    // Unnamed components carry an empty name too, so without this test a search for "" would
    // return the first of them.
    if (name.empty()) {
        return nullptr;
    }
    for (Component* c : m_components) {
        if (equalsNoCase(c->Name(), name)) {
            return c;
        }
    }
    return nullptr;
}

std::unique_ptr<ComponentNames> ConfigurationForm::namesFor(Component& component)
{
    return std::make_unique<FormNames>(*this, component);
}

void ConfigurationForm::beginLoading()
{
    m_loading = true;
}

void ConfigurationForm::endLoading()
{
    m_loading = false;
    // A Loaded may make further components; those made meanwhile are loaded as well.
    for (std::size_t i = 0; i < m_components.size(); ++i) {
        m_components[i]->Loaded();
    }
    // A copy, since a formLoaded may make or free components. The search in the live list skips
    // those freed meanwhile; those made here get no formLoaded from this pass.
    const std::vector<Component*> all = m_components;
    for (Component* c : all) {
        if (std::find(m_components.begin(), m_components.end(), c) != m_components.end()) {
            c->formLoaded();
        }
    }
}

void ConfigurationForm::announceRemoval(Component& component)
{
    if (component.m_announced) {
        return;
    }
    component.m_announced = true;
    const std::vector<Component*> others = m_components;
    for (Component* other : others) {
        if (other != &component && std::find(m_components.begin(), m_components.end(), other) != m_components.end()) {
            other->Notification(&component);
        }
    }
}

void ConfigurationForm::destroyComponent(Component* component)
{
    if (component == nullptr || component->m_destroying) {
        return;
    }
    // Marked first, so that a Notification handler which frees the same component again returns at
    // once. The others are told while the object is still whole; by the time ~Component runs, its
    // derived part is gone.
    component->m_destroying = true;
    announceRemoval(*component);
    delete component;
}

void destroyComponent(Component* component)
{
    if (component == nullptr || component->destroying()) {
        return;
    }
    if (component->owner() != nullptr) {
        component->owner()->destroyComponent(component);
    } else {
        delete component;
    }
}

} // namespace quil
