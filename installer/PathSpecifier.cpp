// SPDX-License-Identifier: MIT
#include "installer/PathSpecifier.h"

#include "installer/InstallerState.h"

namespace quil {

// Gives path specifiers their base behaviour: each instance enters itself in a list of the
// installer state on construction and leaves it on destruction, and unless a derived class
// overrides more, every descriptive text comes from GetDescription.
TCustomPathSpecifier::TCustomPathSpecifier(ConfigurationForm* owner) : Component(owner)
{
    installer().PathSpecifierInstances.Add(this);
}

TCustomPathSpecifier::~TCustomPathSpecifier()
{
    installer().PathSpecifierInstances.Remove(this);
}

void TCustomPathSpecifier::CheckTarget(Component* object)
{
    (void)object;
}

std::string TCustomPathSpecifier::GetDescription()
{
    return "Unspecified";
}

std::string TCustomPathSpecifier::GetDescriptionFor(Component* object)
{
    (void)object;
    return GetDescription();
}

std::string TCustomPathSpecifier::GetPath(Component* object)
{
    std::string path;
    // An unset handler leaves the path empty, which is also the result when a handler writes
    // nothing.
    if (OnResolvePath) {
        OnResolvePath(object, path);
    }
    return path;
}

std::string TCustomPathSpecifier::GetShortName()
{
    return GetDescription();
}

std::string TCustomPathSpecifier::GetShortNameFor(Component* object)
{
    return GetDescriptionFor(object);
}

TStandardPathSpecifier::TStandardPathSpecifier(ConfigurationForm* owner) : TCustomPathSpecifier(owner)
{
    installer().StandardPathSpecifiers.Add(this);
}

TStandardPathSpecifier::~TStandardPathSpecifier()
{
    // Runs before the base destructor, so the object leaves this list first.
    installer().StandardPathSpecifiers.Remove(this);
}

} // namespace quil
