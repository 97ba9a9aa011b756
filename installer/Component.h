// SPDX-License-Identifier: MIT
#pragma once

#include "installer/Components.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quil {

class ConfigurationForm;

// The base of everything that travels as a parameter object of the install tree's events and broadcasts
// (components, the parameter records, lists of them); receivers check the kind with dynamic_cast.
class KitObject
{
public:
    KitObject() = default;
    KitObject(const KitObject&) = default;
    KitObject& operator=(const KitObject&) = default;
    virtual ~KitObject() = default;
};

// A named part of the configuration. A component with an owner belongs to that form, which frees it;
// one without an owner belongs to whoever made it.
class Component : public KitObject
{
public:
    explicit Component(ConfigurationForm* owner);
    ~Component() override;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    ConfigurationForm* owner() const noexcept
    {
        return m_owner;
    }
    const std::string& Name() const noexcept
    {
        return m_name;
    }
    // A name must be valid and, on a form, unique without regard to case (EComponentError otherwise).
    virtual void setName(std::string_view name);
    int Tag = 0;

    // The class name the configuration knows it by ("TInstallFile").
    virtual std::string_view className() const
    {
        return "TComponent";
    }
    // While its form is loading, property setters only store.
    bool loading() const noexcept;
    // Called once loading is complete, in creation order.
    virtual void Loaded()
    {
    }
    // Called when the form has loaded and every component's Loaded has run.
    virtual void formLoaded()
    {
    }
    // Another component of the form is going: drop every reference to it.
    virtual void Notification(Component* removed)
    {
        (void)removed;
    }

    // Set while the component is being freed.
    bool destroying() const noexcept
    {
        return m_destroying;
    }

private:
    friend class ConfigurationForm;
    ConfigurationForm* m_owner;
    std::string m_name;
    bool m_destroying = false;
    bool m_announced = false;
};

// The form (or data module) that owns the configuration's components in creation order.
class ConfigurationForm : public KitObject
{
public:
    enum class Kind { Form, DataModule };
    explicit ConfigurationForm(Kind kind = Kind::Form, std::string name = "Form1");
    ~ConfigurationForm() override;
    ConfigurationForm(const ConfigurationForm&) = delete;
    ConfigurationForm& operator=(const ConfigurationForm&) = delete;

    Kind kind() const noexcept
    {
        return m_kind;
    }
    const std::string& Name() const noexcept
    {
        return m_name;
    }
    std::string Caption;
    int Width = 0;
    int Height = 0;

    // Makes a component on this form; the form frees it.
    template <typename T, typename... Args> T& create(Args&&... args)
    {
        return *new T(this, std::forward<Args>(args)...);
    }

    int ComponentCount() const noexcept
    {
        return static_cast<int>(m_components.size());
    }
    Component* Components(int index) const;
    // The component of that name, without regard to case, or null.
    Component* FindComponent(std::string_view name) const;
    // The form's naming interface for one of its components (SetUniqueComponentName).
    std::unique_ptr<ComponentNames> namesFor(Component& component);

    bool isLoading() const noexcept
    {
        return m_loading;
    }
    void beginLoading();
    // Ends loading: every component's Loaded in creation order, then every component's formLoaded.
    void endLoading();

    // Frees a component: every other component of the form is told first, so that references drop.
    void destroyComponent(Component* component);

private:
    friend class Component;
    void announceRemoval(Component& component);

    Kind m_kind;
    std::string m_name;
    std::vector<Component*> m_components;
    bool m_loading = false;
};

// Frees a component through its form when it has one, else directly.
void destroyComponent(Component* component);

} // namespace quil
