// SPDX-License-Identifier: MIT
#pragma once

#include "installer/PathSpecifier.h"
#include "installer/PathSpecifierList.h"

#include <array>
#include <string>

namespace quil {

// Declares the specifiers that stand for well-known places, so that an install object can name a
// place and have it turned into a path only when needed. Each class takes its constructor from
// TStandardPathSpecifier and overrides the names, the two texts and GetPath; those that need
// something of the object or the install also override CheckTarget. Instances are normally made by
// EnsurePathSpecifier from a row of kStandardPathSpecifierClasses, which must exist for each class
// here. The objects keep no computed path, so GetPath works it out anew on each call.
class TInstallContainer;

// The fourteen standard path specifier classes, registered in this order. Each gives the folder its row
// names (without a trailing backslash); those that look at the object check it first.
class TpsBDEDLL : public TStandardPathSpecifier
{
public:
    using TStandardPathSpecifier::TStandardPathSpecifier;
    std::string_view className() const override
    {
        return "TpsBDEDLL";
    }
    // EnsurePathSpecifier names a new instance from the table row and not from this method, so the
    // two strings must stay equal.
    std::string_view DefaultName() const override
    {
        return "psBDEDLL";
    }
    std::string GetDescription() override;
    std::string GetShortName() override;
    // Reads the registry first and falls back to a folder under Program Files; the object is
    // ignored.
    std::string GetPath(Component* object) override;
};

// Depends on no object and no install, so GetPath can be called with null.
class TpsCommonFiles : public TStandardPathSpecifier
{
public:
    using TStandardPathSpecifier::TStandardPathSpecifier;
    std::string_view className() const override
    {
        return "TpsCommonFiles";
    }
    std::string_view DefaultName() const override
    {
        return "psCommonFiles";
    }
    std::string GetDescription() override;
    std::string GetShortName() override;
    std::string GetPath(Component* object) override;
};

// Unlike the folder specifiers, GetPath gives the full path of a file: the archive of the object's
// container.
class TpsContainerArchiveFile : public TStandardPathSpecifier
{
public:
    using TStandardPathSpecifier::TStandardPathSpecifier;
    std::string_view className() const override
    {
        return "TpsContainerArchiveFile";
    }
    // Also goes into the message CheckTarget throws for an object that is not a TInstallObject.
    std::string_view DefaultName() const override
    {
        return "psContainerArchiveFile";
    }
    // Throws IEPathSpecifier unless the object is a TInstallObject whose container is a
    // TFileRelated.
    void CheckTarget(Component* object) override;
    std::string GetDescription() override;
    std::string GetShortName() override;
    std::string GetPath(Component* object) override;
};

// Places an object in the directory of its container, whatever that container is. TInstallMainLink
// is tied to this specifier, which puts its shortcut in the program-menu folder.
class TpsContainerDestDir : public TStandardPathSpecifier
{
public:
    using TStandardPathSpecifier::TStandardPathSpecifier;
    std::string_view className() const override
    {
        return "TpsContainerDestDir";
    }
    std::string_view DefaultName() const override
    {
        return "psContainerDestDir";
    }
    // Throws IEPathSpecifier for anything but a TInstallObject with a container.
    void CheckTarget(Component* object) override;
    // Names the actual container where there is one, and falls back to the general text where
    // CheckTarget would refuse the object.
    std::string GetDescriptionFor(Component* object) override;
    std::string GetShortNameFor(Component* object) override;
    std::string GetDescription() override;
    std::string GetShortName() override;
    std::string GetPath(Component* object) override;

private:
    // The object's container, or null when the check refuses the object.
    TInstallContainer* describedContainer(Component* object);
};

class TpsDesktopMenu : public TStandardPathSpecifier
{
public:
    using TStandardPathSpecifier::TStandardPathSpecifier;
    std::string_view className() const override
    {
        return "TpsDesktopMenu";
    }
    std::string_view DefaultName() const override
    {
        return "psDesktopMenu";
    }
    std::string GetDescription() override;
    std::string GetShortName() override;
    std::string GetPath(Component* object) override;
};

// Reads the source folder of the running install, so it works only while installer() has one.
class TpsInstallSource : public TStandardPathSpecifier
{
public:
    using TStandardPathSpecifier::TStandardPathSpecifier;
    std::string_view className() const override
    {
        return "TpsInstallSource";
    }
    std::string_view DefaultName() const override
    {
        return "psInstallSource";
    }
    // Fails only when there is no install; the object itself is not examined.
    void CheckTarget(Component* object) override;
    std::string GetDescription() override;
    std::string GetShortName() override;
    std::string GetPath(Component* object) override;
};

// Gives the destination directory of the install. An object needs no container for this, in
// contrast to TpsContainerDestDir.
class TpsMainInstall : public TStandardPathSpecifier
{
public:
    using TStandardPathSpecifier::TStandardPathSpecifier;
    std::string_view className() const override
    {
        return "TpsMainInstall";
    }
    std::string_view DefaultName() const override
    {
        return "psMainInstall";
    }
    // Throws IEPathSpecifier when there is no install, and for the install itself, whose directory
    // this is.
    void CheckTarget(Component* object) override;
    std::string GetDescription() override;
    std::string GetShortName() override;
    std::string GetPath(Component* object) override;
};

class TpsProgramFiles : public TStandardPathSpecifier
{
public:
    using TStandardPathSpecifier::TStandardPathSpecifier;
    std::string_view className() const override
    {
        return "TpsProgramFiles";
    }
    std::string_view DefaultName() const override
    {
        return "psProgramFiles";
    }
    std::string GetDescription() override;
    std::string GetShortName() override;
    std::string GetPath(Component* object) override;
};

// The destination specifier TMainLinkGroup always keeps, so the product's menu folder is created
// below this path.
class TpsProgramMenu : public TStandardPathSpecifier
{
public:
    using TStandardPathSpecifier::TStandardPathSpecifier;
    std::string_view className() const override
    {
        return "TpsProgramMenu";
    }
    std::string_view DefaultName() const override
    {
        return "psProgramMenu";
    }
    std::string GetDescription() override;
    std::string GetShortName() override;
    std::string GetPath(Component* object) override;
};

class TpsStartMenu : public TStandardPathSpecifier
{
public:
    using TStandardPathSpecifier::TStandardPathSpecifier;
    std::string_view className() const override
    {
        return "TpsStartMenu";
    }
    std::string_view DefaultName() const override
    {
        return "psStartMenu";
    }
    std::string GetDescription() override;
    std::string GetShortName() override;
    std::string GetPath(Component* object) override;
};

// The Startup folder is looked up on its own, not built from the path TpsProgramMenu gives.
class TpsStartupMenu : public TStandardPathSpecifier
{
public:
    using TStandardPathSpecifier::TStandardPathSpecifier;
    std::string_view className() const override
    {
        return "TpsStartupMenu";
    }
    std::string_view DefaultName() const override
    {
        return "psStartupMenu";
    }
    std::string GetDescription() override;
    std::string GetShortName() override;
    std::string GetPath(Component* object) override;
};

// Like TpsWindow, removes the trailing backslash from the folder it is given.
class TpsSystem : public TStandardPathSpecifier
{
public:
    using TStandardPathSpecifier::TStandardPathSpecifier;
    std::string_view className() const override
    {
        return "TpsSystem";
    }
    std::string_view DefaultName() const override
    {
        return "psSystem";
    }
    std::string GetDescription() override;
    std::string GetShortName() override;
    std::string GetPath(Component* object) override;
};

// GetPath gives a file and not a folder: the self-extracting executable when that switch is set,
// otherwise "files.1" in ArchiveFolder or the source folder.
class TpsMainArchiveFile : public TStandardPathSpecifier
{
public:
    using TStandardPathSpecifier::TStandardPathSpecifier;
    std::string_view className() const override
    {
        return "TpsMainArchiveFile";
    }
    std::string_view DefaultName() const override
    {
        return "psMainArchiveFile";
    }
    // Checks only that an install exists. A self-extract switch without a name passes here and
    // raises IEInstall in GetPath.
    void CheckTarget(Component* object) override;
    // A folder that replaces the source folder when it is not blank; not stored.
    std::string ArchiveFolder;
    std::string GetDescription() override;
    std::string GetShortName() override;
    std::string GetPath(Component* object) override;
};

class TpsWindow : public TStandardPathSpecifier
{
public:
    using TStandardPathSpecifier::TStandardPathSpecifier;
    std::string_view className() const override
    {
        return "TpsWindow";
    }
    std::string_view DefaultName() const override
    {
        return "psWindow";
    }
    std::string GetDescription() override;
    std::string GetShortName() override;
    std::string GetPath(Component* object) override;
};

// The registered classes, in registration order.
extern const std::array<PathSpecifierClass, 14> kStandardPathSpecifierClasses;

// Makes an instance of the class on `owner`, named by its DefaultName, unless `onlyWhenMissing` and one
// (of any owner) exists already. Gives the instance made, or null.
TCustomPathSpecifier* EnsurePathSpecifier(const PathSpecifierClass& cls, ConfigurationForm* owner,
                                          bool onlyWhenMissing);
// Every registered class, when missing; nothing without an owner.
void EnsureStandardPathSpecifiers(ConfigurationForm* owner);

} // namespace quil
