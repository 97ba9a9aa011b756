// SPDX-License-Identifier: MIT
#include "installer/StandardPathSpecifiers.h"

#include "installer/ApiRoutines.h"
#include "installer/Exceptions.h"
#include "installer/Install.h"
#include "installer/InstallGroup.h"
#include "installer/InstallerState.h"
#include "installer/Registry.h"
#include "installer/ShellFolders.h"
#include "installer/Strings.h"

namespace quil {
namespace {

// Turns the standard path specifiers into Windows paths at the moment they are asked, and holds
// the table their instances are made from. EnsurePathSpecifier takes a row of that table, creates
// the instance and names it; from then on the work goes through CheckTarget, the description
// methods and GetPath. Specifiers that depend on the object or on the install test it before use
// and throw IEPathSpecifier, while the others ignore the object. The install, the registered
// classes and the existing instances are shared through installer(), so a result follows its state
// at the time of the call.
constexpr int kLocalMachine = 4;

// With a form, the instance is created through that form; with a null owner it comes from a plain
// new and no form owns it.
template <typename T> TCustomPathSpecifier* makeSpecifier(ConfigurationForm* owner)
{
    return owner != nullptr ? &owner->create<T>() : new T(nullptr);
}

// The test is a dynamic_cast, so an instance of a class derived from T counts too, and null gives
// false.
template <typename T> bool isInstance(const TCustomPathSpecifier* specifier)
{
    return dynamic_cast<const T*>(specifier) != nullptr;
}

// Binds T's maker and type test to its names as plain function pointers, so rows for different
// classes share one type and the table can be walked in a loop.
template <typename T> constexpr PathSpecifierClass entry(std::string_view className, std::string_view defaultName)
{
    return {className, defaultName, &makeSpecifier<T>, &isInstance<T>};
}

// "%s must be a %s to use the %s path specifier" unless the object is an install object.
const TInstallObject& requireInstallObject(Component* object, std::string_view defaultName)
{
    // A null object also casts to null, so it takes the same throw, with an empty name in the
    // message.
    const auto* installObject = dynamic_cast<const TInstallObject*>(object);
    if (installObject == nullptr) {
        throw IEPathSpecifier("%s must be a %s to use the %s path specifier",
                              {object != nullptr ? std::string_view(object->Name()) : std::string_view(),
                               std::string_view("TInstallObject"), defaultName});
    }
    return *installObject;
}

// The object only supplies the name for the message and may be null. Callers get a reference, so
// they need no null test of their own.
TCustomInstall& requireInstall(Component* object)
{
    TCustomInstall* root = installer().install;
    if (root == nullptr) {
        throw IEPathSpecifier("There is no TInstall component so the path specifier could not be expanded for %s",
                              {object != nullptr ? std::string_view(object->Name()) : std::string_view()});
    }
    return *root;
}

} // namespace

// The order of the rows is the registration order. The size is also written in the header's
// declaration, so a new row means changing both. Each row repeats the strings its class returns
// from className and DefaultName; keep them in step.
const std::array<PathSpecifierClass, 14> kStandardPathSpecifierClasses = {
    entry<TpsBDEDLL>("TpsBDEDLL", "psBDEDLL"),
    entry<TpsCommonFiles>("TpsCommonFiles", "psCommonFiles"),
    entry<TpsContainerArchiveFile>("TpsContainerArchiveFile", "psContainerArchiveFile"),
    entry<TpsContainerDestDir>("TpsContainerDestDir", "psContainerDestDir"),
    entry<TpsDesktopMenu>("TpsDesktopMenu", "psDesktopMenu"),
    entry<TpsInstallSource>("TpsInstallSource", "psInstallSource"),
    entry<TpsMainInstall>("TpsMainInstall", "psMainInstall"),
    entry<TpsProgramFiles>("TpsProgramFiles", "psProgramFiles"),
    entry<TpsProgramMenu>("TpsProgramMenu", "psProgramMenu"),
    entry<TpsStartMenu>("TpsStartMenu", "psStartMenu"),
    entry<TpsStartupMenu>("TpsStartupMenu", "psStartupMenu"),
    entry<TpsSystem>("TpsSystem", "psSystem"),
    entry<TpsMainArchiveFile>("TpsMainArchiveFile", "psMainArchiveFile"),
    entry<TpsWindow>("TpsWindow", "psWindow"),
};

// With onlyWhenMissing false the search is skipped and a further instance is made even if one
// exists. A null result therefore means that an instance was found, not that creation failed.
TCustomPathSpecifier* EnsurePathSpecifier(const PathSpecifierClass& cls, ConfigurationForm* owner, bool onlyWhenMissing)
{
    const TPathSpecifierList& instances = installer().PathSpecifierInstances;
    if (onlyWhenMissing) {
        for (int i = 0; i < instances.Count(); ++i) {
            // Matches by type and not by name, so an instance that was renamed still counts as
            // present.
            if (cls.isInstance(instances.Items(i))) {
                return nullptr;
            }
        }
    }
    TCustomPathSpecifier* made = cls.make(owner);
    if (owner != nullptr) {
        // Another component on the form may already hold the default name, so the name is settled
        // against the form's own set of names.
        SetUniqueComponentName(*owner->namesFor(*made), cls.defaultName);
    } else {
        // Without a form there is no set of names to compare with, so the default name is used as
        // it stands.
        made->setName(cls.defaultName);
    }
    return made;
}

void EnsureStandardPathSpecifiers(ConfigurationForm* owner)
{
    if (owner == nullptr) {
        return;
    }
    // Walks the installer's registered classes and not the table above, so a class must be
    // registered before this call to get an instance here.
    const TPathSpecifierClassList& classes = installer().PathSpecifierClasses;
    for (int i = 0; i < classes.Count(); ++i) {
        EnsurePathSpecifier(classes.Items(i), owner, true);
    }
}

// psBDEDLL
std::string TpsBDEDLL::GetDescription()
{
    return "Borland Database Engine DLL Path";
}
std::string TpsBDEDLL::GetShortName()
{
    return "BDE DLL";
}
std::string TpsBDEDLL::GetPath(Component*)
{
    std::string path = ReadRegString(kLocalMachine, "\\Software\\Borland\\Database Engine", "DLLPath", "");
    // A value of nothing but spaces counts as missing too, and the usual folder under Program
    // Files takes its place.
    if (isBlank(path)) {
        path = GetProgramFilesDir() + "\\Borland\\Common Files\\BDE";
    }
    // The registry value may list several folders in one string, and only the first is wanted.
    // With a semicolon as delimiter, "C:\BDE;D:\Old" gives "C:\BDE"; the fallback path has one
    // field and comes back whole.
    return GetField(path, 1);
}

// psCommonFiles
std::string TpsCommonFiles::GetDescription()
{
    return "Path of the common files directory under the program files directory";
}
std::string TpsCommonFiles::GetShortName()
{
    return "Common files";
}
std::string TpsCommonFiles::GetPath(Component*)
{
    return GetCommonFilesDir();
}

// psContainerArchiveFile
void TpsContainerArchiveFile::CheckTarget(Component* object)
{
    // The tests go from general to specific: an install object, then a container, then the right
    // kind of container. Each relies on the one before, and the message names the first that
    // fails.
    const TInstallObject& installObject = requireInstallObject(object, DefaultName());
    if (installObject.Container() == nullptr) {
        throw IEPathSpecifier("Cannot use ddContainerArchiveFile for %s unless you assign a Container",
                              {installObject.Name()});
    }
    // Having a container is not enough here: only a TFileRelated has the GetArchivePath that
    // GetPath calls.
    if (dynamic_cast<const TFileRelated*>(installObject.Container()) == nullptr) {
        throw IEPathSpecifier("Cannot use the ddContainerArchiveFile path specifier for %s because the Container is "
                              "not a TFileRelated descendant",
                              {installObject.Name()});
    }
}
std::string TpsContainerArchiveFile::GetDescription()
{
    return "Path to the archive file of the container";
}
std::string TpsContainerArchiveFile::GetShortName()
{
    return "Container archive file";
}
std::string TpsContainerArchiveFile::GetPath(Component* object)
{
    // Must come first: it throws unless both casts on the next line succeed, and their results are
    // used without a null test.
    CheckTarget(object);
    auto* container = dynamic_cast<TFileRelated*>(dynamic_cast<TInstallObject*>(object)->Container());
    return container->GetArchivePath();
}

// psContainerDestDir
void TpsContainerDestDir::CheckTarget(Component* object)
{
    const TInstallObject& installObject = requireInstallObject(object, DefaultName());
    if (installObject.Container() == nullptr) {
        throw IEPathSpecifier("Cannot use ddContainerDestDir for %s unless you assign a Container",
                              {installObject.Name()});
    }
}
std::string TpsContainerDestDir::GetDescription()
{
    return "Path of the group (container)";
}
std::string TpsContainerDestDir::GetShortName()
{
    return GetDescription();
}
// The container the object names, or null when the check refuses it (the plain description serves then).
TInstallContainer* TpsContainerDestDir::describedContainer(Component* object)
{
    // Runs the same check as GetPath and turns its refusal into null, so that describing an object
    // does not throw for a missing container. Other exceptions pass through.
    try {
        CheckTarget(object);
    } catch (const IEPathSpecifier&) {
        return nullptr;
    }
    return dynamic_cast<TInstallObject*>(object)->Container();
}
std::string TpsContainerDestDir::GetDescriptionFor(Component* object)
{
    // The first matching case wins, so the order of the tests decides for a container that fits
    // more than one. A group described as "Help files" gives "Path of the <Help files> group"; a
    // container of none of the tested types is shown by its component name.
    TInstallContainer* container = describedContainer(object);
    if (container == nullptr) {
        return GetDescription();
    }
    if (dynamic_cast<TCustomInstall*>(container) != nullptr) {
        return "Main installation directory";
    }
    if (const auto* group = dynamic_cast<TCustomInstallGroup*>(container)) {
        return formatMessage("Path of the <%s> group", {group->Description});
    }
    if (const auto* fileContainer = dynamic_cast<TFileContainer*>(container)) {
        return formatMessage("Path of the <%s> directory", {fileContainer->Description});
    }
    return formatMessage("Path of the <%s> group", {container->Name()});
}
std::string TpsContainerDestDir::GetShortNameFor(Component* object)
{
    TInstallContainer* container = describedContainer(object);
    if (container == nullptr) {
        // Gives the same text as GetShortName, which itself returns the description.
        return GetDescription();
    }
    if (dynamic_cast<TCustomInstall*>(container) != nullptr) {
        return "Main installation directory";
    }
    if (const auto* fileContainer = dynamic_cast<TFileContainer*>(container)) {
        return formatMessage("<%s>", {fileContainer->Description});
    }
    return formatMessage("<%s>", {container->Name()});
}
std::string TpsContainerDestDir::GetPath(Component* object)
{
    CheckTarget(object);
    // The container is asked on each call and nothing is kept, so a later change of container or
    // of its directory shows in the next result.
    return dynamic_cast<TInstallObject*>(object)->Container()->GetDestinationDir();
}

// psDesktopMenu
std::string TpsDesktopMenu::GetDescription()
{
    return "Path of the Desktop";
}
std::string TpsDesktopMenu::GetShortName()
{
    return "Desktop";
}
std::string TpsDesktopMenu::GetPath(Component*)
{
    return GetDesktopDir();
}

// psInstallSource
void TpsInstallSource::CheckTarget(Component* object)
{
    // Any object will do, null included; what matters is that an install exists, since its source
    // folder is the answer.
    requireInstall(object);
}
std::string TpsInstallSource::GetDescription()
{
    return "Path from which the user ran the install";
}
std::string TpsInstallSource::GetShortName()
{
    return "Install source";
}
std::string TpsInstallSource::GetPath(Component* object)
{
    // Drops one trailing backslash, so "C:\Setup\" becomes "C:\Setup" and callers can append their
    // own separator.
    return RemoveBackslash(requireInstall(object).SourceFolder);
}

// psMainInstall
void TpsMainInstall::CheckTarget(Component* object)
{
    const TCustomInstall& root = requireInstall(object);
    // The path given is the install's own destination directory, so the install cannot use this
    // specifier to say where that directory is.
    if (object == &root) {
        throw IEPathSpecifier("Cannot use the ddMainInstallDir path specifier for a TInstall component");
    }
}
std::string TpsMainInstall::GetDescription()
{
    return "Main installation directory";
}
std::string TpsMainInstall::GetShortName()
{
    return "Main install dir";
}
std::string TpsMainInstall::GetPath(Component* object)
{
    // Besides refusing the install itself, this guarantees that installer().install is not null
    // when the next line uses it.
    CheckTarget(object);
    return installer().install->GetDestinationDir();
}

// psProgramFiles
std::string TpsProgramFiles::GetDescription()
{
    return "Path of the program files directory";
}
std::string TpsProgramFiles::GetShortName()
{
    return "Program files";
}
std::string TpsProgramFiles::GetPath(Component*)
{
    return GetProgramFilesDir();
}

// psProgramMenu
std::string TpsProgramMenu::GetDescription()
{
    return "Path of the Programs folder under the Start Menu";
}
std::string TpsProgramMenu::GetShortName()
{
    return "Program menu";
}
std::string TpsProgramMenu::GetPath(Component*)
{
    return GetProgramsMenuDir();
}

// psStartMenu
std::string TpsStartMenu::GetDescription()
{
    return "Path of Start Menu";
}
std::string TpsStartMenu::GetShortName()
{
    return "Start menu";
}
std::string TpsStartMenu::GetPath(Component*)
{
    return GetStartMenuDir();
}

// psStartupMenu
std::string TpsStartupMenu::GetDescription()
{
    return "Path of the Startup folder in the Programs folder under the Start Menu";
}
std::string TpsStartupMenu::GetShortName()
{
    return "Startup menu";
}
std::string TpsStartupMenu::GetPath(Component*)
{
    return GetStartupDir();
}

// psSystem
std::string TpsSystem::GetDescription()
{
    return "Path of system directory";
}
std::string TpsSystem::GetShortName()
{
    return "System dir";
}
std::string TpsSystem::GetPath(Component*)
{
    // The folder may come with a trailing backslash; it is removed to keep the form the other
    // folder specifiers give.
    return RemoveBackslash(GetSystemDir());
}

// psMainArchiveFile
void TpsMainArchiveFile::CheckTarget(Component* object)
{
    requireInstall(object);
}
std::string TpsMainArchiveFile::GetDescription()
{
    return "Archive containing most or all non-internet installation files";
}
std::string TpsMainArchiveFile::GetShortName()
{
    return "Main archive";
}
std::string TpsMainArchiveFile::GetPath(Component* object)
{
    // Makes the same test as CheckTarget and yields the install in one step.
    const TCustomInstall& root = requireInstall(object);
    // In a self-extracting install the archive is the executable itself, so its name comes from
    // the switch and ArchiveFolder plays no part. Source folder "D:\Setup" with the name
    // "Setup.exe" gives "D:\Setup\Setup.exe".
    if (root.hasSwitch(InstallSwitch::SelfExtract)) {
        const std::string name = root.switchText(InstallSwitch::SelfExtract);
        // The switch was given without a name. Going on would return the bare source folder as if
        // it were the archive, so the install stops with a usage hint.
        if (isBlank(name)) {
            throw IEInstall("You forgot to pass in the name of the self-extracting executable. Usage example: "
                            "\"-eSetup.exe\"");
        }
        return AddBackslash(root.SourceFolder) + name;
    }
    // ArchiveFolder wins when it is set. "E:\Disk" gives "E:\Disk\files.1"; if both folders are
    // empty no backslash is added and the result is just "files.1".
    const std::string& folder = isBlank(ArchiveFolder) ? root.SourceFolder : ArchiveFolder;
    return AddBackslash(folder) + "files.1";
}

// psWindow
std::string TpsWindow::GetDescription()
{
    return "Path of the Windows directory";
}
std::string TpsWindow::GetShortName()
{
    return "Windows dir";
}
std::string TpsWindow::GetPath(Component*)
{
    return RemoveBackslash(GetWindowsDir());
}

} // namespace quil
