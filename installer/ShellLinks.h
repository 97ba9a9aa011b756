// SPDX-License-Identifier: MIT
#pragma once

#include "installer/InstallObject.h"
#include "installer/PathSpecifier.h"
#include "installer/PathSpecifierList.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quil {

class TCustomInstallShellLink;

// How a shortcut is written: decided by the platform, as a launcher, or as a Program Manager item.
enum class TMethodType : std::uint8_t { mtAutoDetect, mtShellLinkInterface, mtProgramManager };

// What a shortcut's install writes.
enum class ShortcutRoute : std::uint8_t { Nothing, Launcher, LinkEntry, ProgramManagerItem };

// The path of the installed object a shortcut links to: an install file's full path, else the linked
// object's destination directory.
class TpsObjectLink : public TStandardPathSpecifier
{
public:
    using TStandardPathSpecifier::TStandardPathSpecifier;
    std::string_view className() const override
    {
        return "TpsObjectLink";
    }
    std::string_view DefaultName() const override
    {
        return "psObjectLink";
    }
    // IEPathSpecifier for anything but a shortcut, and for a shortcut without ObjectLink.
    void CheckTarget(Component* object) override;
    std::string GetDescription() override;
    std::string GetShortName() override;
    std::string GetPath(Component* object) override;
};

// The class entry EnsurePathSpecifier makes psObjectLink from.
extern const PathSpecifierClass kObjectLinkSpecifierClass;

// A folder of shortcuts. Installed by the driver after every file; its install creates the folder, so that
// its shortcuts follow in the next pass. A folder whose container goes is freed with it.
class TCustomShellLinkGroup : public TInstallObject
{
public:
    static constexpr int kRegisteredType = 7000;

    explicit TCustomShellLinkGroup(ConfigurationForm* owner);
    ~TCustomShellLinkGroup() override;

    std::string_view className() const override
    {
        return "TCustomShellLinkGroup";
    }
    int RegisteredType() const override
    {
        return kRegisteredType;
    }
    void Notification(Component* removed) override;
    // Broadcasts -991, creates the destination directory with its parents, then the contents step.
    void InstallContents() override;
};

// The product's one folder in the Programs menu: its destination specifier is always psProgramMenu, and
// its DestDir starts as "\" + the install's product name ("\MainFolderName" without a TInstall).
class TMainLinkGroup : public TCustomShellLinkGroup
{
public:
    // IEShellLinkGroup when one exists already.
    explicit TMainLinkGroup(ConfigurationForm* owner);
    ~TMainLinkGroup() override;

    std::string_view className() const override
    {
        return "TMainLinkGroup";
    }
    // Any value sets the psProgramMenu instance again.
    void SetDestDirType(TCustomPathSpecifier* specifier) override;
};

// A shortcut to an installed object or a location, written by the driver's last passes as a freedesktop
// launcher, a Link entry (an internet shortcut) or a Program Manager item.
class TCustomInstallShellLink : public TInstallObject
{
public:
    static constexpr int kRegisteredType = 8000;

    // On a form, makes psObjectLink there first when none exists.
    explicit TCustomInstallShellLink(ConfigurationForm* owner);
    ~TCustomInstallShellLink() override;

    std::string_view className() const override
    {
        return "TCustomInstallShellLink";
    }
    int RegisteredType() const override
    {
        return kRegisteredType;
    }
    void Notification(Component* removed) override;

    // Published fields. Outside loading, LinkName, ObjectLink, ObjectLocation and ObjectLocationType run
    // their conveniences; while loading they only store.
    bool ComReady() const noexcept
    {
        return m_comReady;
    }
    TMethodType Method = TMethodType::mtAutoDetect;
    std::uint16_t HotKey = 0;
    std::string IconFilePath;
    int IconIndex = 0;
    const std::string& LinkName() const noexcept
    {
        return m_linkName;
    }
    void SetLinkName(std::string_view name);
    TInstallObject* ObjectLink() const noexcept
    {
        return m_objectLink;
    }
    void SetObjectLink(TInstallObject* object);
    const std::string& ObjectLocation() const noexcept
    {
        return m_objectLocation;
    }
    void SetObjectLocation(std::string_view location);
    TCustomPathSpecifier* ObjectLocationType() const noexcept
    {
        return m_objectLocationType;
    }
    // Outside loading the specifier first checks this shortcut (IEPathSpecifier).
    void SetObjectLocationType(TCustomPathSpecifier* specifier);
    std::string Parameters;
    std::string WorkingDir;
    // The Program Manager method's scratch list.
    std::vector<std::string> ItemList;

    // ObjectLocationType's path for this shortcut + ObjectLocation; without a type, ObjectLocation
    // without its trailing backslash.
    std::string GetTargetPath();
    // The destination directory, a backslash, LinkName.
    std::string GetLinkFilePath();
    // GetLinkFilePath with ".desktop" for its extension: where a launcher or Link entry goes.
    std::string LauncherPath();
    // What an install would write now, by LinkName, Method, the platform and DestDirType.
    ShortcutRoute route() const;

    // The install operation.
    void InstallContents() override;
    // Records the file the install wrote (nothing when it wrote none).
    void WriteUninstallInfo(const std::string& key) override;
    void ContainerDestroyed(TInstallContainer* container) override;

private:
    void writeLauncher();
    void writeLinkEntry();
    void addProgramManagerItem();
    // The native form of a Windows path; IEInstallShellLink when it has none.
    std::filesystem::path nativeOf(const std::string& windowsPath) const;
    // Creates the folder with its parents; IEInstallShellLink when it cannot.
    void ensureFolder(const std::string& windowsPath) const;
    [[noreturn]] void installFailed(std::string_view reason) const;

    bool m_comReady = false;
    std::string m_linkName;
    TInstallObject* m_objectLink = nullptr;
    std::string m_objectLocation;
    TCustomPathSpecifier* m_objectLocationType = nullptr;
    // The Windows path of the file this run's install wrote, for the uninstall record.
    std::string m_written;
};

class TInstallShellLink : public TCustomInstallShellLink
{
public:
    using TCustomInstallShellLink::TCustomInstallShellLink;
    std::string_view className() const override
    {
        return "TInstallShellLink";
    }
};

// A shortcut in the program-menu folder: its container is always the TMainLinkGroup and its destination
// specifier always psContainerDestDir.
class TInstallMainLink : public TCustomInstallShellLink
{
public:
    // IEInstallShellLink without a TMainLinkGroup.
    explicit TInstallMainLink(ConfigurationForm* owner);
    ~TInstallMainLink() override;

    std::string_view className() const override
    {
        return "TInstallMainLink";
    }
    // IEInstallShellLink for any container but the TMainLinkGroup.
    void SetContainer(TInstallContainer* container) override;
    // Any value sets the psContainerDestDir instance again.
    void SetDestDirType(TCustomPathSpecifier* specifier) override;
};

// The run's lists; a null raises IEInstallShellLinkList "Cannot add a blank entry to the shell link list".
void addShellLink(TCustomInstallShellLink* link);
void addMainLink(TInstallMainLink* link);
void addShellLinkGroup(TCustomShellLinkGroup* group);

} // namespace quil
