// SPDX-License-Identifier: MIT
#pragma once

#include "installer/Component.h"

#include <functional>
#include <string>
#include <string_view>

namespace quil {

// A component that computes a base folder (or file path) for an install object when the install runs.
// Every instance is in PathSpecifierInstances while it lives.
class TCustomPathSpecifier : public Component
{
public:
    using ResolvePathEvent = std::function<void(Component* object, std::string& path)>;

    explicit TCustomPathSpecifier(ConfigurationForm* owner);
    ~TCustomPathSpecifier() override;

    std::string_view className() const override
    {
        return "TCustomPathSpecifier";
    }
    virtual std::string_view DefaultName() const
    {
        return "";
    }
    ResolvePathEvent OnResolvePath;

    // IEPathSpecifier when this specifier cannot serve the object; the base accepts all.
    virtual void CheckTarget(Component* object);
    virtual std::string GetDescription();
    virtual std::string GetDescriptionFor(Component* object);
    // The folder (without a trailing backslash) or file path for the object.
    virtual std::string GetPath(Component* object);
    virtual std::string GetShortName();
    virtual std::string GetShortNameFor(Component* object);
};

// A specifier of one of the registered standard classes; also in StandardPathSpecifiers while it lives.
class TStandardPathSpecifier : public TCustomPathSpecifier
{
public:
    explicit TStandardPathSpecifier(ConfigurationForm* owner);
    ~TStandardPathSpecifier() override;
    std::string_view className() const override
    {
        return "TStandardPathSpecifier";
    }
};

} // namespace quil
